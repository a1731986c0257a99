// The graph option of the statistics commands: a first word such as G,
// GOUT or gresults that asks for a graph and names its file.
#pragma once

#include <string>
#include <string_view>

class data_sheet;
class graph_file_writer;
struct session;

/// The graph file named by a graph option word: the rest of the word when
/// its second character is a letter, else "GRAPH.ME".
std::string graph_file_name(std::string_view word);

/// True when `word` begins with G or g and does not name a column of the
/// sheet: a graph is wanted, in the file graph_file_name(word). False
/// (`file` untouched) for any other word, a column labelled GROUP included.
bool graph_option(const data_sheet& sheet, std::string_view word, std::string& file);

/// Ends a graph file a command has written. A write that failed (a full
/// disk) is error 15 "disk error" with "writing GRAPH file", and the graph is
/// not shown; otherwise the file is closed and shown (show_graph). False
/// after the error.
bool finish_graph(session& s, graph_file_writer& graph, const std::string& file);
