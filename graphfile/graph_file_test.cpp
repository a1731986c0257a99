/*
 * Tests read_graph_text and read_graph_path by feeding them text built in memory and checking
 * either the tables that come back or the exact fatal message. read_ok expects success and returns
 * the tables. read_error returns the message and also checks that a failed read left a fresh
 * graph_tables. row_text prints a row compactly so a whole row is compared in one expectation. The
 * cases cover the size limits, key recognition, flags, axis numbers, plain and PARSE-computed
 * items, continuation lines, line ends and the restoring of the evaluator's error routines.
 */
#include "graphfile/graph_file.h"

#include "express/express.h"
#include "probability/checked_math.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

/// The values of a row, "?" for missing and "O" for omitted.
std::string row_text(const graph_tables& t, size_t r) {
  std::string out;
  for (size_t c = 0; c < t.rows[r].size(); ++c) {
    if (c) out += ',';
    float v = t.rows[r][c];
    // The markers are exact float constants, so == finds them. Any other value prints with "%g",
    // for example -14.5 as "-14.5" and 0.5 as "0.5".
    if (v == value_missing) out += '?';
    else if (v == value_omitted) out += 'O';
    else {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%g", double(v));
      out += buf;
    }
  }
  return out;
}

// EXPECT rather than ASSERT: a failed read is reported together with its text and message, and the
// test still gets a graph_tables to go on with.
graph_tables read_ok(const std::string& text) {
  graph_tables t;
  std::string message;
  EXPECT_TRUE(read_graph_text(text, t, message)) << text << "\nfailed with: " << message;
  return t;
}

// "(no error)" is a string that no case expects, so an unexpectedly successful read shows up as a
// mismatch.
std::string read_error(const std::string& text) {
  graph_tables t;
  std::string message;
  if (read_graph_text(text, t, message)) return "(no error)";
  EXPECT_EQ(t, graph_tables{}) << "tables left filled after a failure";
  return message;
}

// Gives an empty string when n is zero or negative.
std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// The first TITLEG is the column heading and each later one adds a column. two_columns therefore
// makes columns A and B, and three_columns makes A, B and C.
const std::string two_columns = "TITLEG:\nTITLEG:A\nTITLEG:B\n";
const std::string three_columns = "TITLEG:\nTITLEG:A\nTITLEG:B\nTITLEG:C\n";

// Each text must fail with exactly this message. The second case is 6 + 3000 characters, with the
// rest after the backslash dropped, and then 2000 joined characters: 5006 in all, which is over
// the 4998 limit. "1,  3 x 2 :row" shows that the item's blank before the colon stays in the
// echoed message. The last case fails because PARMS:S makes the default pair, whose y column 1
// does not exist when there is only one column.
TEST(GraphFileRead, FatalMessages) {
  struct {
    std::string text;
    const char* message;
  } cases[] = {
      {std::string(logical_line_limit + 1, '1') + "\n", "Data line too long"},
      {"TITLE:" + std::string(3000, 'a') + "\\ dropped\n" + std::string(2000, 'b') + "\n",
       "Data line too long"},
      {"PARMS:s\n", "Unknown PARMS switch"},
      {"PARMS:\n", "Unknown PARMS switch"},
      {"PARMS\n", "Unknown PARMS switch"},
      {"PARMS: V\n", "Unknown PARMS switch"},
      {"PARMS:X\n", "Unknown PARMS switch"},
      {two_columns + "1,2\nTITLE:late\n", "TITLE in the wrong place!"},
      {two_columns + "1,2\nTITLEV:late\n", "TITLEV in the wrong place!"},
      {two_columns + "1,2\nTITLEC:late\n", "TITLEC in the wrong place!"},
      {two_columns + "1,2\nTITLEG:late\n", "TITLEG in the wrong place!"},
      {"TITLE:one\nTITLE:two\nTITLE:three\n", "3 TITLEs"},
      {"TITLE:one\nTITLE:two\nTITLE:\n", "3 TITLEs"},
      {"TITLEV:one\nTITLEV:two\n", "2 TITLEVs"},
      {"TITLEV:one\nTITLEV:\n", "2 TITLEVs"},
      {"TITLEC:one\ntitlec:two\n", "2 TITLECs"},
      {"TITLEF:0.5,0.5,0\n", "Syntax error in TITLEF"},
      {"TITLEF:\n", "Syntax error in TITLEF"},
      {"TITLEF:x,0.5,0,text\n", "Syntax error in TITLEF"},
      {"TITLEF:0.5,0.5,1.5,text\n", "Syntax error in TITLEF"},
      {"TITLEF:0.5,0.5,40000,text\n", "Syntax error in TITLEF"},
      {"TITLEF:1e39,0.5,0,text\n", "Syntax error in TITLEF"},
      {"1,2\n", "Too many values in a row"},
      {"TITLEG:heading only\n1\n", "Too many values in a row"},
      {"word:text\n", "Too many values in a row"},
      {two_columns + "1,2,\n", "Too many values in a row"},
      {two_columns + "1,2,3\n", "Too many values in a row"},
      {two_columns + "3 x 2\n", "3 x 2  - Syntax error"},
      {two_columns + "1,  3 x 2 :row\n", "3 x 2   - Syntax error"},
      {two_columns + "3*\n", "3*  - Syntax error"},
      {two_columns + "3*2 kg\n", "3*2 kg  - Syntax error"},
      {two_columns + "3 4\n", "3 4  - Syntax error"},
      {two_columns + "1e39\n", "1e39  - Number out of range"},
      {two_columns + "3e38*10\n", "3e38*10  - Number out of range"},
      {two_columns + "1/0\n", "1/0  - Number out of range"},
      {two_columns + "0/0\n", "0/0  - Number out of range"},
      {"TITLEG:\n" + repeat("TITLEG:c\n", 101), "Too many TITLEGs"},
      {two_columns + repeat("1,2\n", int(max_rows) + 1), "Too many data rows"},
      {"DATATYPE:XY1\n", "Syntax error in DATATYPE"},
      {"DATATYPE:XY1,\n", "Syntax error in DATATYPE"},
      {"DATATYPE:XYZ\n", "Syntax error in DATATYPE"},
      {"DATATYPE:XY1,2,\n", "Syntax error in DATATYPE"},
      {"DATATYPE:XY1,2,3 x\n", "Syntax error in DATATYPE"},
      {"DATATYPE:XY0,2\n", "Syntax error in DATATYPE"},
      {"DATATYPE:XY1,-2\n", "Syntax error in DATATYPE"},
      {"DATATYPE:XY1,99999999999\n", "Syntax error in DATATYPE"},
      {two_columns + "1,2\nDATATYPE:XY1,3\n", "DATATYPE column out of range"},
      {two_columns + "1,2\nDATATYPE:XY3,1\n", "DATATYPE column out of range"},
      {two_columns + "1,2\nDATATYPE:XY1,2,3\n", "DATATYPE column out of range"},
      {two_columns + "1,2\nDATATYPE:XY1,2,0.5\n", "DATATYPE column out of range"},
      {"PARMS:S\nTITLEG:\nTITLEG:only\n1\n", "DATATYPE column out of range"},
  };
  // Some texts run to megabytes, so only their first 200 characters are printed on failure.
  for (const auto& c : cases) EXPECT_EQ(read_error(c.text), c.message) << c.text.substr(0, 200);
}

TEST(GraphFileRead, LimitsThatStillFit) {
  graph_tables t = read_ok(std::string(logical_line_limit + 100, ' ') + "\n");   // blank: skipped
  // A data line of exactly logical_line_limit characters is still accepted.
  t = read_ok("TITLEG:\nTITLEG:a\n" + std::string(logical_line_limit, '0') + "\n");
  EXPECT_EQ(t.rows.size(), 1u);
  // Only the logical line counts: what follows a backslash is dropped.
  t = read_ok("TITLE:a\\" + std::string(2 * logical_line_limit, 'x') + "\nb\n");
  EXPECT_EQ(t.title[0], "ab");
  // The full 100 columns with 2000 rows: every row is kept, but only the first 100 get a row
  // title.
  t = read_ok("TITLEG:\n" + repeat("TITLEG:c\n", 100) + repeat(repeat("1,", 99) + "1\n", 2000));
  EXPECT_EQ(t.column_count(), 100u);
  EXPECT_EQ(t.row_count(), 2000u);
  EXPECT_EQ(t.row_title.size(), 100u);
  EXPECT_EQ(t.value(1999, 99), 1.0f);
}

TEST(GraphFileRead, EmptyTextAndSettingsOnlyGiveDefaults) {
  graph_tables defaults;
  // operator== compares every member, so empty or blank-only text must leave every default in
  // place.
  EXPECT_EQ(read_ok(""), defaults);
  EXPECT_EQ(read_ok("\n  \n\t\r\n"), defaults);
  graph_tables t = read_ok("TITLE:Only settings\nTITLEV:v\nXAXIS:OFF\nMINY:0\n");
  EXPECT_EQ(t.title[0], "Only settings");
  EXPECT_FALSE(t.flag[FLAG_XAXIS]);
  EXPECT_EQ(t.axis[AXIS_MINY], 0.0f);
  EXPECT_EQ(t.axis[AXIS_MAXY], not_given);
  EXPECT_TRUE(t.rows.empty());
  // No columns at all, PARMS:S: the default pair is made and nothing checked.
  t = read_ok("PARMS:S\n");
  EXPECT_EQ(t.layout, LAYOUT_XY);
  ASSERT_EQ(t.pairs.size(), 1u);
  EXPECT_EQ(t.pairs[0], xy_pair{});
}

// Traced results: "3 * 2" gives 6, "3 -2" gives 1, "6/4" gives 1.5 and "-1.5e1+0.5" gives -14.5. "
// 2" fills only the first column, so the rest stay missing. "abc" and "x 3" read as missing rather
// than failing, unlike the digit-led "3 x 2" in FatalMessages. A row title runs from the first
// colon on and keeps any later colons.
TEST(GraphFileRead, DataItems) {
  graph_tables t = read_ok(three_columns +
                           "1,,3\n"
                           "OMITTED, omit ,Omit\n"
                           "3 * 2,3*2, 3-2\n"
                           "6/4,-1.5e1+0.5,3 -2\n"
                           " 2\n"
                           "abc,x 3,.5\n"
                           "1,2,3:Row title: with colon\n"
                           ":only a title\n");
  ASSERT_EQ(t.rows.size(), 8u);
  EXPECT_EQ(row_text(t, 0), "1,?,3");
  EXPECT_EQ(row_text(t, 1), "O,O,O");
  EXPECT_EQ(row_text(t, 2), "6,6,1");
  EXPECT_EQ(row_text(t, 3), "1.5,-14.5,1");
  EXPECT_EQ(row_text(t, 4), "2,?,?");
  EXPECT_EQ(row_text(t, 5), "?,?,0.5");
  EXPECT_EQ(row_text(t, 6), "1,2,3");
  EXPECT_EQ(t.row_title[6], "Row title: with colon");
  EXPECT_EQ(row_text(t, 7), "?,?,?");
  EXPECT_EQ(t.row_title[7], "only a title");
  EXPECT_EQ(t.row_title[0], "");
}

// Before the PARSE line only plain item arithmetic applies. After it, items go through the
// expression evaluator: "sin 0 + 2" is 2, "10 POW 2" is 100, "(1+2)*3" is 9 and "-7 MOD 3" is 2.
// An empty item is still missing and omit is still omitted.
TEST(GraphFileRead, ComputedItems) {
  graph_tables t = read_ok(two_columns +
                           "2 * 3,4\n"        // before PARSE: plain items
                           "PARSE\n"
                           "sin 0 + 2, 10 POW 2\n"
                           "(1+2)*3,-7 MOD 3:computed\n"
                           "omit,\n"
                           "1.23456789, 1 | LN -1\n");
  ASSERT_EQ(t.rows.size(), 5u);
  EXPECT_EQ(row_text(t, 0), "6,4");
  EXPECT_EQ(row_text(t, 1), "2,100");
  EXPECT_EQ(row_text(t, 2), "9,2");
  EXPECT_EQ(t.row_title[2], "computed");
  EXPECT_EQ(row_text(t, 3), "O,?");
  EXPECT_EQ(t.rows[4][0], 1.23457f);   // literals keep six significant digits
  EXPECT_EQ(t.rows[4][1], 1.0f);
}

// Evaluator failures carry the "Problem with maths/parser: " prefix followed by its own text, with
// the offending token upper-cased ("abc" becomes "ABC"). Results that are not finite floats are
// still reported as the item plus "Number out of range". 300 nested parentheses exhaust the
// evaluator's stack.
TEST(GraphFileRead, ComputedItemErrors) {
  struct {
    std::string items;
    const char* message;
  } cases[] = {
      {"2 POW 2", "2 POW 2  - Syntax error"},   // no PARSE line
      {"PARSE\n3 +", "Problem with maths/parser: syntax error "},
      {"PARSE\n2 3", "Problem with maths/parser: syntax error 3"},
      {"PARSE\n1, abc", "Problem with maths/parser: syntax error ABC"},
      {"PARSE\n(1 + 2", "Problem with maths/parser: missing ) "},
      {"PARSE\nLN 0", "Problem with maths/parser: mathematical error in log"},
      {"PARSE\n1,ARCSIN 2", "Problem with maths/parser: mathematical error in asin"},
      {"PARSE\n" + std::string(300, '(') + "1" + std::string(300, ')'),
       "Problem with maths/parser: ran out of stack memory "},
      {"PARSE\n1/0", "1/0  - Number out of range"},
      {"PARSE\n10 POW 39", "10 POW 39  - Number out of range"},
  };
  for (const auto& c : cases) EXPECT_EQ(read_error(two_columns + c.items + "\n"), c.message) << c.items;
}

// Installs a counting error routine and a math hook, then checks that failing reads never call
// them, so the reader must use its own handlers and put these back. Calling expr_report and
// report_math_error afterwards proves both are still installed. The originals are then restored,
// and the returned routine confirms ours was still current.
TEST(GraphFileRead, EvaluatorRoutinesArePutBack) {
  struct counting : expr_error_routine {
    int reports = 0;
    void report(int, std::string_view) override { ++reports; }
    void clear_state() override {}
    bool state_set() const override { return false; }
  } mine;
  // Static, so the capture-less lambda, which must convert to a plain function pointer, can reach
  // the counter.
  static int math_reports;
  math_reports = 0;
  expr_error_routine* before = set_expr_error_routine(&mine);
  math_error_handler hook_before = set_math_error_hook({[](void*, const char*) { ++math_reports; }, nullptr});
  EXPECT_EQ(read_error(two_columns + "PARSE\nLN 0\n"), "Problem with maths/parser: mathematical error in log");
  EXPECT_EQ(read_error(two_columns + "PARSE\n3 +\n"), "Problem with maths/parser: syntax error ");
  EXPECT_EQ(mine.reports, 0);
  EXPECT_EQ(math_reports, 0);
  expr_report(EXPR_SYNTAX, "x");
  report_math_error("log");
  EXPECT_EQ(mine.reports, 1);
  EXPECT_EQ(math_reports, 1);
  set_math_error_hook(hook_before);
  EXPECT_EQ(set_expr_error_routine(before), &mine);
}

TEST(GraphFileRead, RowTitlesOnlyForTheFirstHundredRows) {
  // Rows from the 101st on still read their values, but their ":r" title is not kept.
  graph_tables t = read_ok("TITLEG:\nTITLEG:a\n" + repeat("1:r\n", 150));
  EXPECT_EQ(t.rows.size(), 150u);
  EXPECT_EQ(t.row_title.size(), 100u);
  EXPECT_EQ(t.title_of_row(99), "r");
  EXPECT_EQ(t.title_of_row(100), "");
}

// Keys match in any case and may follow leading blanks, and a value keeps its own leading blanks.
// Here a leading empty TITLE or TITLEV is replaced by the filled one that follows, whereas
// FatalMessages shows that an empty one after a filled one counts. PCF is accepted as a key and
// adds no row. The 100-character column title is cut to 80.
TEST(GraphFileRead, KeysAndTitles) {
  graph_tables t = read_ok(
      "  parms:L\n"
      "TITLE:\n"
      "TITLE:  First line, with commas\n"
      "Title:Second\n"
      "TITLEC:Rows\n"
      "TITLEV:\n"
      "TITLEV:Values\n"
      "TITLEG:Columns\n"
      "TITLEG:\n"
      "TITLEG:" + std::string(100, 'x') + "\n"
      "PCF:whatever\n"
      "1,2\n"
      "PATH:c:\\dos\n"   // the backslash joins the next line: there is none
      );
  EXPECT_EQ(t.chart, CHART_LINE);
  EXPECT_EQ(t.layout, LAYOUT_XY);
  EXPECT_EQ(t.title[0], "  First line, with commas");
  EXPECT_EQ(t.title[1], "Second");
  EXPECT_EQ(t.row_heading, "Rows");
  EXPECT_EQ(t.value_title, "Values");
  EXPECT_EQ(t.column_heading, "Columns");
  ASSERT_EQ(t.column_count(), 2u);
  EXPECT_EQ(t.column_title[0], "");
  EXPECT_EQ(t.column_title[1], std::string(80, 'x'));
  EXPECT_EQ(t.rows.size(), 1u);
}

TEST(GraphFileRead, WhatIsAKey) {
  // A blank before the colon, or a word that is no key: a data line.
  graph_tables t = read_ok("TITLEG:\nTITLEG:a\nTITLE :x\nNOKEY:its title\n");
  ASSERT_EQ(t.rows.size(), 2u);
  EXPECT_EQ(t.title[0], "");
  EXPECT_EQ(t.row_title[0], "x");
  EXPECT_EQ(t.row_title[1], "its title");
  EXPECT_EQ(row_text(t, 1), "?");
  // A key ended by a comma or by the end of the line has an empty value.
  t = read_ok("XTICKS,ON\nYTICKS\nMEAN:ON,\nTITLE,text:more\n");
  EXPECT_FALSE(t.flag[FLAG_XTICKS]);
  EXPECT_FALSE(t.flag[FLAG_YTICKS]);
  EXPECT_FALSE(t.flag[FLAG_MEAN]);
  EXPECT_EQ(t.title[0], "");
}

TEST(GraphFileRead, Flags) {
  struct {
    const char* line;
    bool on;
  } cases[] = {
      {"XSCALE:ON", true},   {"XSCALE:on", true},  {"XSCALE: ON", true}, {"XSCALE:\tOn  rest", true},
      {"XSCALE:yes", false}, {"XSCALE:", false},   {"XSCALE:ONE", false}, {"XSCALE:ON,", false},
      {"XSCALE", false},     {"XSCALE:OFF", false},
  };
  for (const auto& c : cases) {
    graph_tables t = read_ok(std::string(c.line) + "\n");
    EXPECT_EQ(t.flag[FLAG_XSCALE], c.on) << c.line;
  }
  // Every flag by name, each set against its default.
  std::string text;
  for (int f = 0; f < FLAG_COUNT; ++f)
    text += std::string(flag_name[f]) + (flag_default[f] ? ":OFF\n" : ":ON\n");
  graph_tables t = read_ok(text);
  for (int f = 0; f < FLAG_COUNT; ++f) EXPECT_NE(t.flag[f], flag_default[f]) << flag_name[f];
  graph_tables defaults;
  // Ties the member initialiser of graph_tables::flag to the flag_default table, so the two cannot
  // drift apart.
  EXPECT_TRUE(std::equal(std::begin(defaults.flag), std::end(defaults.flag), flag_default));
}

// A setting reads a leading number and ignores trailing text, so "2e2 trailing" gives 200. An
// unreadable value or one beyond float range leaves the previous value: YINC stays 0.25 and MINY
// stays not_given. KEYPOS 9 and x, and SHADE -1, are likewise ignored.
TEST(GraphFileRead, NumbersOfSettings) {
  graph_tables t = read_ok(
      "MINX: -1.5\nMAXX:2e2 trailing\nXINC:abc\nMINY:1e39\nYINC:0.25\nYINC:bad\n"
      "KEYPOS:4\nKEYPOS:9\nKEYPOS:x\nSHADE: 10\nSHADE:-1\n");
  EXPECT_EQ(t.axis[AXIS_MINX], -1.5f);
  EXPECT_EQ(t.axis[AXIS_MAXX], 200.0f);
  EXPECT_EQ(t.axis[AXIS_XINC], not_given);
  EXPECT_EQ(t.axis[AXIS_MINY], not_given);
  EXPECT_EQ(t.axis[AXIS_MAXY], not_given);
  EXPECT_EQ(t.axis[AXIS_YINC], 0.25f);
  EXPECT_EQ(t.keypos, 4);
  EXPECT_EQ(t.shade, 10);
}

// The text is everything after the third comma, commas included. Blanks around the numbers are
// allowed, and an empty text is accepted.
TEST(GraphFileRead, FloatingTitles) {
  graph_tables t = read_ok("TITLEF:0.5,0.3,90,Up the side, with a comma\n"
                           "titlef: 0.1 , 0.6 , -90 ,\n");
  ASSERT_EQ(t.floating_titles.size(), 2u);
  EXPECT_EQ(t.floating_titles[0], (floating_title{0.5f, 0.3f, 90, "Up the side, with a comma"}));
  EXPECT_EQ(t.floating_titles[1], (floating_title{0.1f, 0.6f, -90, ""}));
}

// An explicit DATATYPE layout wins over PARMS:S or PARMS:L in either order, while an unknown
// DATATYPE is ignored. PARMS:V after PARMS:S changes only the chart and keeps layout XY. Pairs
// already read stay when a later DATATYPE changes the layout.
TEST(GraphFileRead, ChartTypeAndLayout) {
  struct {
    const char* text;
    chart_type chart;
    data_layout layout;
    size_t pairs;
  } cases[] = {
      {"", CHART_BAR, LAYOUT_GRC, 0},
      {"PARMS:S\n", CHART_SCATTER, LAYOUT_XY, 1},
      {"PARMS:S\nDATATYPE:GC\n", CHART_SCATTER, LAYOUT_GC, 0},
      {"DATATYPE:GC\nPARMS:S\n", CHART_SCATTER, LAYOUT_GC, 0},
      {"DATATYPE:nonsense\nPARMS:L\n", CHART_LINE, LAYOUT_XY, 1},
      {"PARMS:S\nPARMS:V\n", CHART_BAR, LAYOUT_XY, 1},
      {"DATATYPE:gr\n", CHART_BAR, LAYOUT_GR, 0},
      {"DATATYPE:GRC\n", CHART_BAR, LAYOUT_GRC, 0},
      {"DATATYPE:GCR\n", CHART_BAR, LAYOUT_GCR, 0},
      {"DATATYPE: gc\n", CHART_BAR, LAYOUT_GC, 0},
      {"PARMS:V\nDATATYPE:XY\n", CHART_BAR, LAYOUT_XY, 1},
      {"DATATYPE:XY1,2\nDATATYPE:GR\n", CHART_BAR, LAYOUT_GR, 1},
      {"DATATYPE:XY1,5\nDATATYPE:xy 1 , 9 , -2.5\n", CHART_BAR, LAYOUT_XY, 2},
  };
  for (const auto& c : cases) {
    graph_tables t = read_ok(c.text);
    EXPECT_EQ(t.chart, c.chart) << c.text;
    EXPECT_EQ(t.layout, c.layout) << c.text;
    EXPECT_EQ(t.pairs.size(), c.pairs) << c.text;
  }
  // Columns in the file count from 1: "XY1,5" gives x_column 0 and y_column 4 with the default c
  // of -1, while "1 , 9 , -2.5" keeps -2.5 as c.
  graph_tables t = read_ok("DATATYPE:XY1,5\nDATATYPE:xy 1 , 9 , -2.5\n");
  EXPECT_EQ(t.pairs[0], (xy_pair{0, 4, -1}));
  EXPECT_EQ(t.pairs[1], (xy_pair{0, 8, -2.5f}));
}

TEST(GraphFileRead, ContinuationLines) {
  graph_tables t = read_ok(three_columns + "A,B\\\nC\n" + "1,\\ anything here\n2,\\\n3\n");
  ASSERT_EQ(t.rows.size(), 2u);
  EXPECT_EQ(row_text(t, 0), "?,?,?");   // the one line A,BC: two items that are no numbers
  EXPECT_EQ(row_text(t, 1), "1,2,3");
  // A backslash also joins across a CR LF line end, and one at the very end of the text is
  // harmless.
  t = read_ok("TITLE:joined \\\r\nline\r\nTITLE:last\\");
  EXPECT_EQ(t.title[0], "joined line");
  EXPECT_EQ(t.title[1], "last");
}

TEST(GraphFileRead, CarriageReturnsAndNoFinalLineEnd) {
  // Carriage returns are removed before titles are taken, and a last line without a line end is
  // still read.
  graph_tables t = read_ok("TITLEG:\r\nTITLEG:a\r\n1:title\r\n2");
  ASSERT_EQ(t.rows.size(), 2u);
  EXPECT_EQ(t.row_title[0], "title");
  EXPECT_EQ(row_text(t, 1), "2");
}

TEST(GraphFileRead, PathThatCannotBeOpened) {
  graph_tables t;
  std::string message;
  EXPECT_FALSE(read_graph_path("no/such/dir/GRAPH.ME", t, message));
  EXPECT_EQ(message, "Could not open file no/such/dir/GRAPH.ME");
  // A directory fails with the same message as a path that does not exist.
  EXPECT_FALSE(read_graph_path(".", t, message));
  EXPECT_EQ(message, "Could not open file .");
}

TEST(GraphFileRead, ValueOutsideTheTableIsMissing) {
  // Either index past the table gives value_missing rather than touching rows.
  graph_tables t = read_ok(two_columns + "1,2\n");
  EXPECT_EQ(t.value(0, 1), 2.0f);
  EXPECT_EQ(t.value(0, 2), value_missing);
  EXPECT_EQ(t.value(1, 0), value_missing);
}

}  // namespace
