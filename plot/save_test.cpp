#include "plot/save.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "plot/plot_test_util.h"
#include "tests/support/file_text.h"

namespace {

}  // namespace

TEST(Save, TextFileReadsBackToTheSameGraphWithItsAxes) {
  plot_fixture f;
  f.load("PARMS:L\nTITLE:Growth\nTITLEC:Week\nTITLEG:\nTITLEG:Week\nTITLEG:A\n0,10\n1,OMIT\n2,\n"
         "DATATYPE:XY1,2,-0.5\nTITLEF:0.1,0.2,90,note\nTHREED:ON\nKEYPOS:4\nSHADE:6\nMAXY:40\n");
  const std::string path = testing::TempDir() + "plot_save_test.graph";
  ASSERT_TRUE(save_text_file(f.st, path.c_str()));
  graph_tables back;
  std::string message;
  ASSERT_TRUE(read_graph_text(file_text(path), back, message)) << message;
  std::remove(path.c_str());

  // The file now states the axes in use; everything else is as it was.
  const axis_settings& a = f.st.axis;
  const float in_use[AXIS_COUNT] = {a.minx, a.maxx, a.xinc, a.miny, a.maxy, a.yinc};
  for (int i = 0; i < AXIS_COUNT; ++i) EXPECT_EQ(in_use[i], back.axis[i]) << axis_name[i];
  graph_tables want = f.st.tables;
  std::copy(in_use, in_use + AXIS_COUNT, want.axis);
  EXPECT_EQ(want, back);
}

TEST(Save, FailuresAreReported) {
  plot_fixture f;
  f.draw("TITLEG:\nTITLEG:a\n1\n");
  EXPECT_FALSE(save_text_file(f.st, "no/such/dir/GRAPH.ME"));
  EXPECT_FALSE(save_bitmap_file(f.st, "no/such/dir/OUT.MSP", BITMAP_MSP));
  EXPECT_FALSE(save_bitmap_file(f.st, "no/such/dir/out.png", BITMAP_PNG));
  // A write that fails is a failed save, not a success (a full disk).
  std::FILE* full = std::fopen("/dev/full", "w");
  if (!full) GTEST_SKIP() << "no /dev/full here";
  std::fclose(full);
  EXPECT_FALSE(save_text_file(f.st, "/dev/full"));
  EXPECT_FALSE(save_bitmap_file(f.st, "/dev/full", BITMAP_MSP));
}
