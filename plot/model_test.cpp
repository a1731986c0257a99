#include "plot/model.h"

#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

#include "plot/plot_test_util.h"

namespace {

std::vector<float> xs(const plot_series& s) {
  std::vector<float> v;
  for (const plot_point& p : s.points) v.push_back(p.x);
  return v;
}

}  // namespace

TEST(Model, RowsAndColumnsGroupsSeriesTitlesAndSpans) {
  plot_fixture f;
  f.load("TITLEC:Row heading\nTITLEG:Col heading\nTITLEG:A\nTITLEG:B\n1,2:r1\n3,4:r2\n5,6:r3\n");
  const plot_state& st = f.st;
  ASSERT_EQ(3u, st.series.size());
  const float want_x[3][2] = {{1, 2}, {4, 5}, {7, 8}};
  for (int r = 0; r < 3; ++r) {
    const plot_series& s = st.series[r];
    EXPECT_EQ((std::vector<float>{want_x[r][0], want_x[r][1]}), xs(s)) << "row " << r;
    EXPECT_EQ(3 * r + 1, s.label_position);
    EXPECT_EQ("r" + std::to_string(r + 1), text_of(st, s.title));
    EXPECT_EQ(3, s.points[0].color);
    EXPECT_EQ(4, s.points[1].color);
    ASSERT_TRUE(s.mean.defined);
    EXPECT_FLOAT_EQ(3 * r + 0.3f, s.mean.x1);
    EXPECT_FLOAT_EQ(3 * r + 2.7f, s.mean.x2);
    EXPECT_FLOAT_EQ(2 * r + 1.5f, s.mean.y1);
    EXPECT_EQ(r + 3, s.mean.color);
  }
  EXPECT_EQ(0, st.axis.minx);
  EXPECT_EQ(9, st.axis.maxx);
  EXPECT_EQ("Row heading", text_of(st, st.x_title));
}

TEST(Model, EachLayoutPlacesItsPoints) {
  const char* data = "TITLEC:rows\nTITLEG:cols\nTITLEG:A\nTITLEG:B\nTITLEG:C\n1,2,3:r1\n4,5,6:r2\n";
  struct {
    const char* layout;
    std::vector<std::vector<float>> x;  // per series
    std::vector<int> colors;            // of the first series' points
    float maxx;
    const char* x_title;
  } cases[] = {
      {"GRC", {{1, 2, 3}, {5, 6, 7}}, {3, 4, 5}, 8, "rows"},
      {"GCR", {{1, 2}, {4, 5}, {7, 8}}, {3, 4}, 9, "cols"},
      {"GR", {{1, 1, 1}, {3, 3, 3}}, {3, 3, 3}, 4, "rows"},
      {"GC", {{1, 1}, {3, 3}, {5, 5}}, {3, 3}, 6, "cols"},
  };
  for (const auto& c : cases) {
    plot_fixture f;
    f.load(std::string(data) + "DATATYPE:" + c.layout + "\n");
    ASSERT_EQ(c.x.size(), f.st.series.size()) << c.layout;
    for (size_t i = 0; i < c.x.size(); ++i) EXPECT_EQ(c.x[i], xs(f.st.series[i])) << c.layout << " series " << i;
    std::vector<int> colors;
    for (const plot_point& p : f.st.series[0].points) colors.push_back(p.color);
    EXPECT_EQ(c.colors, colors) << c.layout;
    EXPECT_EQ(c.maxx, f.st.axis.maxx) << c.layout;
    EXPECT_EQ(c.x_title, text_of(f.st, f.st.x_title)) << c.layout;
  }
}

TEST(Model, RescaleRoundsRangesOutToTheirStep) {
  struct {
    double lo, hi;
    float min, max, inc;
  } cases[] = {
      {0, 47, 0, 50, 10},     {0, 7.3, 0, 8, 1},      {0, 5, 0, 5, 1},        {0, 0, 0, 1, 0.1f},
      {-47, 0, -50, 0, 10},   {0, 100, 0, 100, 10},   {0, 16, 0, 16, 1},      {0, 17, 0, 20, 10},
      {0, 0.3f, 0, 0.3f, 0.1f}, {0, 0.73, 0, 0.8f, 0.1f}, {-0.7f, 0, -0.7f, 0, 0.1f}, {3, 3, 3, 4, 0.1f},
  };
  for (const auto& c : cases) {
    plot_fixture f;
    rescale_axes(f.st, 0, c.lo, 1, c.hi, 0, 1);
    EXPECT_FLOAT_EQ(c.min, f.st.axis.miny) << c.lo << ".." << c.hi;
    EXPECT_FLOAT_EQ(c.max, f.st.axis.maxy) << c.lo << ".." << c.hi;
    EXPECT_FLOAT_EQ(c.inc, f.st.axis.yinc) << c.lo << ".." << c.hi;
  }
}

TEST(Model, ValueRangeStartsFromZeroAndSkipsMarkers) {
  struct {
    const char* rows;
    float miny, maxy, yinc;
  } cases[] = {
      {"5\n", 0, 5, 1},
      {"-3\n-47\n-12\n", -50, 0, 10},
      {"OMIT\n:no value\n30\n", 0, 30, 10},  // omitted and missing values take no part
  };
  for (const auto& c : cases) {
    plot_fixture f;
    f.load(std::string("TITLEG:\nTITLEG:a\n") + c.rows);
    EXPECT_EQ(c.miny, f.st.axis.miny) << c.rows;
    EXPECT_EQ(c.maxy, f.st.axis.maxy) << c.rows;
    EXPECT_EQ(c.yinc, f.st.axis.yinc) << c.rows;
  }
}

TEST(Model, XYPairsGiveDepthAndAxisTitles) {
  plot_fixture f;
  f.load("PARMS:S\nTITLEV:values\nTITLEG:heading\nTITLEG:x\nTITLEG:y\nTITLEG:w\n"
         "1,2,7\n3,,8\nOMIT,,9\n,5,10\n4,6,\nDATATYPE:XY1,2,-2\n");
  ASSERT_EQ(1u, f.st.series.size());
  const plot_series& s = f.st.series[0];
  // Rows: (1,2), (3,missing) skipped, (OMIT, missing) kept, (missing x) skipped, (4,6).
  ASSERT_EQ(3u, s.points.size());
  EXPECT_EQ(value_omitted, s.points[1].x);
  EXPECT_EQ(value_missing, s.points[1].y);
  for (const plot_point& p : s.points) EXPECT_EQ(2, p.z);
  EXPECT_EQ(4, f.st.axis.zmax);
  EXPECT_EQ("x", text_of(f.st, f.st.x_title));
  EXPECT_EQ("y", text_of(f.st, f.st.y_title));

  plot_fixture g;
  g.load("PARMS:S\nTITLEV:values\nTITLEG:heading\nTITLEG:x\nTITLEG:y\nTITLEG:w\n"
         "1,2,7\n4,6,\nDATATYPE:XY1,2,3\nDATATYPE:XY1,3,0\n");
  ASSERT_EQ(2u, g.st.series.size());
  EXPECT_EQ(7, g.st.series[0].points[0].z);  // from column 3
  EXPECT_EQ(1, g.st.series[0].points[1].z);  // missing there
  EXPECT_EQ(1, g.st.series[1].points[0].z);  // c = 0
  EXPECT_EQ(4, g.st.series[1].points[0].color);
  EXPECT_EQ("heading", text_of(g.st, g.st.x_title));
  EXPECT_EQ("values", text_of(g.st, g.st.y_title));
}

TEST(Model, RowsFromTheHundredAndFirstHaveNoTitle) {
  std::string text = "TITLEG:\nTITLEG:a\n";
  for (int r = 1; r <= 102; ++r) text += std::to_string(r) + ":row " + std::to_string(r) + "\n";
  plot_fixture f;
  f.load(text);
  ASSERT_EQ(102u, f.st.series.size());
  EXPECT_EQ("row 100", text_of(f.st, f.st.series[99].title));
  EXPECT_EQ("", text_of(f.st, f.st.series[100].title));
  EXPECT_EQ("", text_of(f.st, f.st.series[101].title));
}

TEST(Model, FileAxesReplaceTheComputedOnes) {
  struct {
    const char* lines;
    axis_settings want;  // x and y only
  } cases[] = {
      {"MINY:10\nMAXY:50\n", {0, 2, 1, 10, 50, 10}},
      {"MINX:-2\nXINC:0.5\nYINC:3\n", {-2, 2, 0.5f, 0, 8, 3}},
      {"MAXY:17\n", {0, 2, 1, 0, 17, 10}},     // the step follows the final range
      {"XINC:0\nYINC:-1\n", {0, 2, 1, 0, 8, 1}},  // steps that are not positive are computed
      {"MINY:5\nMAXY:5\n", {0, 2, 1, 5, 6, 0.1f}},  // an empty range is opened
      {"MINY:9\nMAXY:2\n", {0, 2, 1, 9, 10, 0.1f}},
  };
  for (const auto& c : cases) {
    plot_fixture f;
    f.load(std::string("TITLEG:\nTITLEG:a\n7.3\n") + c.lines);
    const axis_settings& a = f.st.axis;
    EXPECT_FLOAT_EQ(c.want.minx, a.minx) << c.lines;
    EXPECT_FLOAT_EQ(c.want.maxx, a.maxx) << c.lines;
    EXPECT_FLOAT_EQ(c.want.xinc, a.xinc) << c.lines;
    EXPECT_FLOAT_EQ(c.want.miny, a.miny) << c.lines;
    EXPECT_FLOAT_EQ(c.want.maxy, a.maxy) << c.lines;
    EXPECT_FLOAT_EQ(c.want.yinc, a.yinc) << c.lines;
    EXPECT_FLOAT_EQ(601 / (a.maxx - a.minx), f.st.scale.x) << c.lines;
    EXPECT_FLOAT_EQ(261 / (a.maxy - a.miny), f.st.scale.y) << c.lines;
  }
}

TEST(Model, StatisticsLinesFollowTheData) {
  // y = 2x + 1 at years: raw single-precision sums would lose the slope.
  std::string text = "PARMS:S\nTITLEG:\nTITLEG:x\nTITLEG:y\n";
  for (int x = 2001; x <= 2010; ++x) text += std::to_string(x) + "," + std::to_string(2 * x + 1) + "\n";
  plot_fixture f;
  f.load(text);
  const plot_series& s = f.st.series[0];
  for (const stat_line* l : {&s.y_on_x, &s.x_on_y}) {
    ASSERT_TRUE(l->defined);
    EXPECT_EQ(2001, l->x1);
    EXPECT_EQ(2010, l->x2);
    EXPECT_NEAR(4003, l->y1, 0.01);
    EXPECT_NEAR(4021, l->y2, 0.01);
  }
  EXPECT_NEAR(4012, s.mean.y1, 0.01);

  // Too few points or no spread: no slope, no line; the mean needs one point.
  struct {
    const char* rows;
    bool y_on_x, x_on_y, mean;
  } cases[] = {
      {"1,2\n", false, false, true},
      {"1,2\n1,5\n", false, false, true},
      {"1,2\n3,2\n", true, false, true},
      {"OMIT,2\n", false, false, false},
  };
  for (const auto& c : cases) {
    plot_fixture g;
    g.load(std::string("PARMS:S\nTITLEG:\nTITLEG:x\nTITLEG:y\n") + c.rows);
    const plot_series& t = g.st.series[0];
    EXPECT_EQ(c.y_on_x, t.y_on_x.defined) << c.rows;
    EXPECT_EQ(c.x_on_y, t.x_on_y.defined) << c.rows;
    EXPECT_EQ(c.mean, t.mean.defined) << c.rows;
  }
}

TEST(Model, MappingToPixels) {
  plot_fixture f;
  f.load("TITLEG:\nTITLEG:a\n1\nMINX:0\nMAXX:10\nMINY:-5\nMAXY:5\n");
  // Plot area 60..660 by 44..304: 60.1 pixels per X unit, 26.1 per Y unit.
  EXPECT_EQ(60, f.at(0, -5).x);
  EXPECT_EQ(44, f.at(0, -5).y);
  EXPECT_EQ(360, f.at(5, 0).x);
  EXPECT_EQ(174, f.at(5, 0).y);
  EXPECT_EQ(661, f.at(10, 5).x);
  EXPECT_EQ(305, f.at(10, 5).y);
  pixel_point t = map_title_position(f.st, 0.1, 0.65);
  EXPECT_EQ(120, t.x);
  EXPECT_EQ(326, t.y);
  // Far outside values are held, never overflow.
  EXPECT_EQ(1 << 30, f.at(3e38f, 0).x);
  EXPECT_EQ(-(1 << 30), to_pixel(std::nan("")));
}
