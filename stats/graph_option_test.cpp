#include "stats/graph_option.h"

#include <gtest/gtest.h>

#include "sheet/data_sheet.h"

TEST(GraphOption, WordsAndFileNames) {
  data_sheet sheet;
  ASSERT_EQ(1, sheet.insert_column(1));
  ASSERT_EQ(1, sheet.insert_column(2));
  sheet.headers[2].label = "GROUP";
  struct {
    const char* word;
    bool wanted;
    const char* file;
  } cases[] = {
      {"G", true, "GRAPH.ME"},     {"g", true, "GRAPH.ME"},
      {"GOUT", true, "OUT"},       {"gmyfile", true, "myfile"},
      {"G1", true, "GRAPH.ME"},    {"G.TXT", true, "GRAPH.ME"},
      {"GROUP", false, ""},        {"group", false, ""},
      {"C1", false, ""},           {"", false, ""},
      {"XG", false, ""},           {"GV1", true, "V1"},
  };
  for (auto& c : cases) {
    std::string file;
    EXPECT_EQ(c.wanted, graph_option(sheet, c.word, file)) << c.word;
    EXPECT_EQ(c.file, file) << c.word;
  }
}
