#include "stats/graph_option.h"

#include <cctype>

#include "graphfile/graph_writer.h"
#include "sheet_model/data_sheet.h"
#include "session/session.h"

std::string graph_file_name(std::string_view word) {
  if (word.size() >= 2 && std::isalpha(static_cast<unsigned char>(word[1])))
    return std::string(word.substr(1));
  return "GRAPH.ME";
}

bool graph_option(const data_sheet& sheet, std::string_view word, std::string& file) {
  if (word.empty() || (word[0] != 'G' && word[0] != 'g')) return false;
  int index = 0;
  if (sheet.resolve_reference(word, index) && index > 0) return false;
  file = graph_file_name(word);
  return true;
}

bool finish_graph(session& s, graph_file_writer& graph, const std::string& file) {
  if (!check_graph_write(s, graph.file())) return false;
  // What is still buffered is written on closing, and can fail there too.
  if (!graph.close()) return report_error(s, ERR_DISK, "writing GRAPH file");
  show_graph(s, file);
  return true;
}
