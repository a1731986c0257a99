#include "graphfile/graph_writer.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "graphfile/graph_file.h"
#include "tests/support/file_text.h"

namespace {

/// A file name in the system's temporary folder, removed when done.
class temp_file {
 public:
  explicit temp_file(const char* stem)
      : path_((std::filesystem::temp_directory_path() /
               (std::string(stem) + "." + std::to_string(getpid())))
                  .string()) {}
  ~temp_file() { std::remove(path_.c_str()); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

TEST(GraphFileWrite, OrderOfTheLines) {
  graph_tables t;
  t.chart = CHART_SCATTER;
  t.title[0] = "Line one";
  t.row_heading = "Rows";
  t.value_title = "Values";
  t.column_title = {"A", ""};
  t.rows = {{1.5f, value_missing}, {value_omitted, -2}, {3, 4}};
  t.row_title = {"first", "", "third"};
  t.axis[AXIS_MINX] = 0;
  t.axis[AXIS_MAXX] = 10;
  t.axis[AXIS_XINC] = 1;
  t.axis[AXIS_YINC] = 0.5f;   // MINY, MAXY not given: left out
  t.layout = LAYOUT_XY;
  t.pairs = {{0, 1, -1}, {1, 0, 2}};
  t.floating_titles = {{0.25f, 0.5f, 90, "Float"}};
  t.flag[FLAG_MEAN] = true;
  t.flag[FLAG_KEY] = false;
  t.keypos = 3;
  t.shade = 10;
  EXPECT_EQ(graph_file_text(t),
            "PARMS:S\n"
            "TITLE:Line one\n"
            "TITLEC:Rows\n"
            "TITLEV:Values\n"
            "TITLEG:\n"
            "TITLEG:A\n"
            "TITLEG:\n"
            "1.500000,:first\n"
            "OMIT,-2.000000\n"
            "3.000000,4.000000:third\n"
            "MINX:0.000000\n"
            "MAXX:10.000000\n"
            "XINC:1.000000\n"
            "YINC:0.500000\n"
            "DATATYPE:XY1,2,-1.000000\n"
            "DATATYPE:XY2,1,2.000000\n"
            "TITLEF:0.250000,0.500000,90,Float\n"
            "XAXIS:ON\nYAXIS:ON\nXTICKS:ON\nYTICKS:ON\nXSCALE:OFF\nYSCALE:OFF\n"
            "MEAN:ON\nXONY:OFF\nYONX:OFF\n"
            "KEY:OFF\nKEYPOS:3\nSHADE:10\n"
            "MAINTITLE:ON\nMAINXTITLE:ON\nXTITLES:ON\nYTITLE:ON\nFLOATTITLES:ON\n"
            "THREED:OFF\n");
}

TEST(GraphFileWrite, OtherLayoutsAndAnEmptyGraph) {
  graph_tables t;
  std::string text = graph_file_text(t);
  EXPECT_EQ(text.substr(0, text.find("XAXIS")), "PARMS:V\nTITLEG:\nDATATYPE:GRC\n");
  const data_layout layouts[] = {LAYOUT_GCR, LAYOUT_GR, LAYOUT_GC};
  for (data_layout l : layouts) {
    t.layout = l;
    t.pairs = {{0, 1, -1}};   // pairs are only written for the XY layout
    text = graph_file_text(t);
    EXPECT_NE(text.find(std::string("\nDATATYPE:") + layout_name[l] + "\n"), std::string::npos);
    EXPECT_EQ(text.find("XY"), std::string::npos);
  }
  t.layout = LAYOUT_XY;   // XY without pairs: the pair the reader would make
  t.pairs.clear();
  EXPECT_NE(graph_file_text(t).find("\nDATATYPE:XY1,2,-1.000000\n"), std::string::npos);
}

/// Texts and rows that a plain write would lose on reading back.
TEST(GraphFileWrite, TextsThatWouldBreakTheFile) {
  graph_tables t;
  t.title[0] = "a\\b";
  t.title[1] = "two\nlines\r";
  t.column_title = {"only"};
  t.rows = {{value_missing}, {1}};
  t.row_title = {"", "back\\slash"};
  t.floating_titles = {{0, 0, 0, "c:\\dos"}};
  std::string text = graph_file_text(t);
  EXPECT_NE(text.find("TITLE:a b\nTITLE:two lines \n"), std::string::npos);
  EXPECT_NE(text.find("TITLEG:only\n:\n1.000000:back slash\n"), std::string::npos);
  EXPECT_NE(text.find("TITLEF:0.000000,0.000000,0,c: dos\n"), std::string::npos);
  graph_tables back;
  std::string message;
  ASSERT_TRUE(read_graph_text(text, back, message)) << message;
  EXPECT_EQ(back.rows, t.rows);
  EXPECT_EQ(back.title[0], "a b");
  EXPECT_EQ(back.title_of_row(1), "back slash");
}

TEST(GraphFileWrite, ExamplesReadBackToTheSameTables) {
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator("examples")) {
    if (entry.path().extension() != ".graph") continue;
    ++files;
    SCOPED_TRACE(entry.path().string());
    graph_tables t, back, again;
    std::string message;
    ASSERT_TRUE(read_graph_path(entry.path().string(), t, message)) << message;
    EXPECT_FALSE(t.rows.empty());
    std::string text = graph_file_text(t);
    ASSERT_TRUE(read_graph_text(text, back, message)) << message << "\n" << text;
    if (file_text(entry.path().string()).find("PARSE") == std::string::npos) {
      EXPECT_EQ(back, t) << text;
    } else {   // computed values keep only six decimals
      ASSERT_EQ(back.rows.size(), t.rows.size());
      for (size_t r = 0; r < t.rows.size(); ++r)
        for (size_t c = 0; c < t.rows[r].size(); ++c)
          EXPECT_NEAR(back.rows[r][c], t.rows[r][c], 1e-6 + 1e-6 * std::fabs(t.rows[r][c]));
    }
    EXPECT_EQ(graph_file_text(back), text);
    // And through a real file.
    temp_file out("graph_round_trip");
    std::FILE* f = std::fopen(out.path().c_str(), "w");
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(write_graph_file(f, t));
    std::fclose(f);
    ASSERT_TRUE(read_graph_path(out.path(), again, message)) << message;
    EXPECT_EQ(again, back);
  }
  EXPECT_GE(files, 8);
}

/// The widest data line the writer can make still reads back.
TEST(GraphFileWrite, WidestRowReadsBack) {
  graph_tables t;
  t.column_title.assign(max_columns, std::string(title_limit, 'c'));
  t.rows.assign(2, std::vector<float>(max_columns, -FLT_MAX));
  t.row_title = {std::string(title_limit, 'r'), ""};
  graph_tables back;
  std::string message;
  ASSERT_TRUE(read_graph_text(graph_file_text(t), back, message)) << message;
  EXPECT_EQ(back, t);
}

TEST(GraphFileWrite, WriteErrorIsReported) {
  std::FILE* f = std::fopen("/dev/full", "w");
  if (!f) GTEST_SKIP() << "no /dev/full";
  std::setvbuf(f, nullptr, _IONBF, 0);
  EXPECT_FALSE(write_graph_file(f, graph_tables{}));
  std::fclose(f);
}

// The file of a frequency distribution for a column AGE with 20, 20, 35,
// written the way a statistics command writes it.
TEST(GraphFileWriter, FrequencyDistribution) {
  temp_file out("graph_writer");
  graph_file_writer g;
  ASSERT_TRUE(g.open(out.path()));
  g.parms(CHART_BAR);
  g.keyed("TITLE", "Distribution of AGE");
  g.keyed("TITLEV", "Number");
  g.keyed("TITLEC", "");
  g.keyed("TITLEG", "AGE");
  g.keyed("TITLEG", "AGE");
  g.keyed("TITLEG", "Number");
  g.keyed("TITLEG", "Cumulative total");
  const float rows[2][3] = {{20, 2, 2}, {35, 1, 3}};
  for (const auto& row : rows) {
    for (float v : row) g.value(v);
    g.end_row();
  }
  g.datatype_xy(1, 2);
  EXPECT_NE(g.file(), nullptr);
  EXPECT_TRUE(g.close());
  EXPECT_FALSE(g.is_open());
  EXPECT_EQ(file_text(out.path()), file_text("examples/frequency.graph"));
}

TEST(GraphFileWriter, ConditionTextsRowTitlesAndOtherItems) {
  temp_file out("graph_writer");
  graph_file_writer g;
  ASSERT_TRUE(g.open(out.path()));
  g.parms(CHART_SCATTER);
  g.keyed("TITLE", "if C1>2\n");   // a condition as read: its own line end
  g.text("  TITLE:and if C2>3\n");
  g.keyed("TITLEG", "");
  g.keyed("TITLEG", "C1>2\n");
  g.keyed("TITLEG", "C2>3\n");
  g.keyed("TITLEG", "bad\\label");
  g.value(value_missing);
  g.value(2.5f);
  g.item("%6.2f", 33.333);
  g.end_row("C3=1\n");
  g.value(value_omitted);
  g.end_row();
  g.datatype(LAYOUT_GC);
  g.datatype_xy(1, 2, 3);
  EXPECT_TRUE(g.close());
  EXPECT_EQ(file_text(out.path()),
            "PARMS:S\n"
            "TITLE:if C1>2\n"
            "  TITLE:and if C2>3\n"
            "TITLEG:\nTITLEG:C1>2\nTITLEG:C2>3\nTITLEG:bad label\n"
            ",2.500000, 33.33:C3=1\n"
            "OMIT\n"
            "DATATYPE:GC\n"
            "DATATYPE:XY1,2,3\n");
  graph_tables t;
  std::string message;
  ASSERT_TRUE(read_graph_path(out.path(), t, message)) << message;
  EXPECT_EQ(t.title[1], "and if C2>3");
  EXPECT_EQ(t.column_count(), 3u);
  EXPECT_EQ(t.rows[0], (std::vector<float>{value_missing, 2.5f, 33.33f}));
  EXPECT_EQ(t.row_title[0], "C3=1");
}

TEST(GraphFileWriter, OpenFailsAndWriteErrorsShow) {
  graph_file_writer g;
  EXPECT_FALSE(g.open("no/such/dir/GRAPH.ME"));
  EXPECT_FALSE(g.is_open());
  g.keyed("TITLE", "nothing happens");   // no file: ignored
  EXPECT_TRUE(g.close());
  if (!g.open("/dev/full")) GTEST_SKIP() << "no /dev/full";
  std::setvbuf(g.file(), nullptr, _IONBF, 0);
  g.keyed("TITLE", "lost");
  EXPECT_NE(std::ferror(g.file()), 0);
  EXPECT_FALSE(g.close());
}

}  // namespace
