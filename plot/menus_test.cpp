// The menus driven as a user drives them: keystroke scripts and typed keys
// on the RAM display, the graph model and the saved files checked after.

#include "plot/menus.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "plot/plot_test_util.h"
#include "plot/prompts.h"
#include "plot/save.h"
#include "tests/support/file_text.h"

namespace {

namespace fs = std::filesystem;

const char* const bad = "Bad value, press any key to continue";

// Three columns, four rows; a key, two floating titles.
const char* const graph =
    "PARMS:V\nTITLE:Growth\nTITLEC:Week\nTITLEV:Height\nTITLEG:Plants\nTITLEG:A\nTITLEG:B\nTITLEG:C\n"
    "1,2,3:w1\n2,3,5:w2\n3,5,8:w3\n4,6,9:w4\nTITLEF:0.2,0.3,0,first\nTITLEF:0.4,0.5,90,second\n";

struct keys_ran_out {};

struct menu_fixture : plot_fixture {
  fs::path dir;
  menu_fixture() {
    std::string pattern = testing::TempDir() + "menus_test.XXXXXX";
    dir = mkdtemp(pattern.data());
    create_menus(st);
    st.keyboard.on_end = [](key_end) { throw keys_ran_out{}; };
    draw(graph);
  }
  ~menu_fixture() { fs::remove_all(dir); }
  std::string path(const std::string& name) const { return (dir / name).string(); }

  /// Runs the menus on a keystroke script until Quit.
  void script(const std::string& text) {
    std::ofstream(path("keys.txt"), std::ios::binary) << text;
    ASSERT_TRUE(open_script(st.keyboard, path("keys.txt").c_str()));
    run();
  }
  /// Runs the menus on typed keys ("\r" Enter, "\x1b" Esc, "\b" Backspace).
  void typed(const std::string& keys) {
    st.keyboard.source = [keys, i = size_t{0}]() mutable {
      return i < keys.size() ? static_cast<unsigned char>(keys[i++]) : key_none;
    };
    run();
  }
  void run() {
    try {
      run_menus(st);
    } catch (const keys_ran_out&) {
      ADD_FAILURE() << "the keys ran out before Quit";
    }
  }
  std::string screen() const { return picture(st.display, st.display.display_box); }
};

}  // namespace

TEST(Menus, AScriptDrivesEveryMenuAndTheSavedGraphDrawsTheSame) {
  menu_fixture f;
  const std::string msp = f.path("out.msp"), text = f.path("out.graph");
  f.script("R3_\n"              // regression menu: the mean on
           "D5\n1,2\n1,3\n^\n"  // XY columns, pairs 1,2 and 1,3
           "K2\n4\n3\n10\n_\n"  // key at position 4, shading 10
           "A7\n0,10,2\n0,20,5\n_\n"
           "T61\nNew title\nSecond line\n3\nValues\n_\n"
           "F1\n" + msp + "\n2\n" + text + "\n_\n"
           "Q\n");
  const graph_tables& t = f.st.tables;
  EXPECT_TRUE(t.flag[FLAG_MEAN]);
  EXPECT_EQ(LAYOUT_XY, t.layout);
  EXPECT_EQ((std::vector<xy_pair>{{0, 1, -1}, {0, 2, -1}}), t.pairs);
  EXPECT_EQ(4, t.keypos);
  EXPECT_EQ(10, t.shade);
  const axis_settings& a = f.st.axis;
  EXPECT_EQ((std::vector<float>{0, 10, 2, 0, 20, 5}), (std::vector<float>{a.minx, a.maxx, a.xinc, a.miny, a.maxy, a.yinc}));
  EXPECT_EQ("New title", t.title[0]);
  EXPECT_EQ("Second line", t.title[1]);
  EXPECT_EQ("Values", t.value_title);
  EXPECT_EQ(0, f.st.messages_shown);

  // The graph file saved, drawn again, gives the bitmap saved.
  plot_fixture again;
  again.draw(file_text(text));
  graph_tables want = t;  // the file also states the axes in use
  std::copy(again.st.tables.axis, again.st.tables.axis + AXIS_COUNT, want.axis);
  EXPECT_EQ(want, again.st.tables);
  const std::string msp2 = f.path("again.msp");
  ASSERT_TRUE(save_bitmap_file(again.st, msp2.c_str(), BITMAP_MSP));
  const std::string first = file_text(msp);
  EXPECT_EQ(32u + 348 * 90, first.size());
  EXPECT_TRUE(first == file_text(msp2)) << "the saved graph draws differently";
}

TEST(Menus, BadAnswersGiveTheirMessageAndChangeNothing) {
  struct {
    const char* script;  // each leaves the prompt with Esc, the menu with Enter
  } cases[] = {
      {"K3\n11\n_\n^\n_\nQ\n"},   {"K3\n-1\n_\n^\n_\nQ\n"}, {"K3\nabc\n_\n^\n_\nQ\n"},
      {"K2\n0\n_\n^\n_\nQ\n"},    {"K2\n6\n_\n^\n_\nQ\n"},
      {"A7\n5,5,1\n_\n_\nQ\n"},   {"A7\n0,inf,1\n_\n_\nQ\n"},   {"A7\n0,10,1\n0,nan,1\n_\n_\nQ\n"},
      {"A7\n-3e38,3e38,1e37\n_\n_\nQ\n"},  // a range beyond single precision
      {"A7\n0,10000,1\n_\n_\nQ\n"},        // more than 1000 ticks
      {"A7\n0,1e-38,1e-39\n_\n_\nQ\n"},    // more pixels per unit than single precision holds
      {"A7\n0,10,0\n_\n_\nQ\n"},           {"A7\n0,10\n_\n_\nQ\n"},
      {"T67\n_\n1.5,0.3,0\n_\n^\n^\n^\n_\n_\nQ\n"},           // x beyond 1.1
      {"T67\n_\n0.5,0.3,99999999999\n_\n^\n^\n^\n_\n_\nQ\n"}, // a rotation beyond 16 bits
  };
  for (const auto& c : cases) {
    menu_fixture f;
    const graph_tables before = f.st.tables;
    const axis_settings a = f.st.axis;
    f.script(c.script);
    EXPECT_EQ(bad, f.st.last_message) << c.script;
    EXPECT_EQ(1, f.st.messages_shown) << c.script;
    EXPECT_EQ(before, f.st.tables) << c.script;
    EXPECT_EQ((std::vector<float>{a.minx, a.maxx, a.xinc, a.miny, a.maxy, a.yinc}),
              (std::vector<float>{f.st.axis.minx, f.st.axis.maxx, f.st.axis.xinc, f.st.axis.miny,
                                  f.st.axis.maxy, f.st.axis.yinc}))
        << c.script;
  }
}

TEST(Menus, XyPairEntry) {
  // 1,4 names a column the data lack; 1,2,0.5 a third value that is no
  // column; the good pairs are kept, counted from 0.
  menu_fixture f;
  f.script("D5\n1,4\n_\n1,2,0.5\n_\n1,2\n2,3,-3\n3,1,2\n\nQ\n");
  EXPECT_EQ(2, f.st.messages_shown);
  EXPECT_EQ((std::vector<xy_pair>{{0, 1, -1}, {1, 2, -3}, {2, 0, 2}}), f.st.tables.pairs);
  EXPECT_EQ(LAYOUT_XY, f.st.tables.layout);

  // eXchange swaps each pair's x and y, and GRC with GCR.
  f.script("X\nQ\n");
  EXPECT_EQ((std::vector<xy_pair>{{1, 0, -1}, {2, 1, -3}, {0, 2, 2}}), f.st.tables.pairs);
  f.st.tables.layout = LAYOUT_GRC;
  f.script("X\nQ\n");
  EXPECT_EQ(LAYOUT_GCR, f.st.tables.layout);

  // A graph without data columns has nothing to pair: the layout stays.
  menu_fixture none;
  none.draw("TITLE:empty\n");
  none.script("D5Q\n");
  EXPECT_EQ(LAYOUT_GRC, none.st.tables.layout);
}

TEST(Menus, HideMenuAndChartKeys) {
  // M twice leaves the top menu as it was.
  menu_fixture once, twice;
  once.script("Q\n");
  twice.script("MMQ\n");
  EXPECT_TRUE(twice.st.menus.top.shown);
  EXPECT_EQ(once.screen(), twice.screen());

  // M then V: the graph drawn again as a bar chart, with no menu.
  menu_fixture f, bars;
  f.st.tables.chart = CHART_SCATTER;
  redraw(f.st);
  f.script("mVQ\n");
  EXPECT_FALSE(f.st.menus.top.shown);
  EXPECT_EQ(CHART_BAR, f.st.tables.chart);
  EXPECT_EQ(bars.screen(), f.screen());
}

TEST(Menus, ToggleFieldsShowWhatTheKeyWillDo) {
  menu_fixture f;
  f.st.tables.flag[FLAG_MAINXTITLE] = false;  // off: the item offers ON
  f.script("T2\nQ\n");                        // YTITLE off too
  const std::string& text = f.st.menus.titles.text;
  EXPECT_EQ(0u, text.find("1. Toggle main X title     ON   2. Toggle main Y title  ON \n")) << text;
  EXPECT_NE(std::string::npos, text.find("5. Toggle floating titles  OFF  6. Edit titles\n")) << text;
  EXPECT_FALSE(f.st.tables.flag[FLAG_YTITLE]);
}

TEST(Menus, FloatingTitlesAndTitleLines) {
  menu_fixture f;
  // The first floating title emptied is removed and the second offered in
  // its place; its text and position kept (Enter twice); then a new title
  // "third" at 0.5,0.1; one whose position is left with Esc is not added.
  f.typed("T67\b\b\b\b\b\r\r\rthird\r0.5,0.1\rfourth\r\x1b\r\rQ");
  const auto& list = f.st.tables.floating_titles;
  ASSERT_EQ(2u, list.size());
  EXPECT_EQ((floating_title{0.4f, 0.5f, 90, "second"}), list[0]);
  EXPECT_EQ((floating_title{0.5f, 0.1f, 0, "third"}), list[1]);

  // Emptying the first title line clears the second; no second prompt.
  menu_fixture g;
  g.st.tables.title[1] = "two";
  g.typed("T61" + std::string(6, '\b') + "\r\r\rQ");  // no second prompt: Enter leaves the menus
  EXPECT_EQ("", g.st.tables.title[0]);
  EXPECT_EQ("", g.st.tables.title[1]);

  // Column titles one by one: an empty answer removes one, Esc stops.
  menu_fixture h;
  h.typed("T65\b\r\bX\r\x1b\r\rQ");
  EXPECT_EQ((std::vector<std::string>{"", "X", "C"}), h.st.tables.column_title);
}

TEST(Menus, PromptDefaultsLongerThanTheirLimitAreKeptWhole) {
  menu_fixture f;
  const std::string title(80, 't');
  f.st.tables.title[0] = title;
  std::string answer = title;
  f.st.keyboard.source = [keys = std::string("\r"), i = size_t{0}]() mutable {
    return i < keys.size() ? keys[i++] : key_none;
  };
  EXPECT_EQ(1, edit_line(f.st, "Enter first title line:", answer, 80));
  EXPECT_EQ(title, answer);  // not cut to 68
  // Shortened, but no longer than 68 can be typed.
  f.st.keyboard.source = [keys = std::string("\b\bxy\r"), i = size_t{0}]() mutable {
    return i < keys.size() ? keys[i++] : key_none;
  };
  f.st.keyboard.ended = false;
  EXPECT_EQ(1, edit_line(f.st, "Enter first title line:", answer, 80));
  EXPECT_EQ(std::string(78, 't'), answer);

  // Accepting the shown three-digit default keeps the exact axis values.
  menu_fixture g;
  g.draw(std::string(graph) + "MINY:0.1234567\nMAXY:12.345678\nYINC:0.7654321\n");
  const axis_settings a = g.st.axis;
  g.script("A7\n_\n\n_\nQ\n");
  EXPECT_EQ(a.miny, g.st.axis.miny);
  EXPECT_EQ(a.maxy, g.st.axis.maxy);
  EXPECT_EQ(a.yinc, g.st.axis.yinc);
  EXPECT_EQ(0, g.st.messages_shown);
}

TEST(Menus, FilesAreSavedOrTheFailureSaid) {
  menu_fixture f;
  f.script("F2\nno/such/dir/x.graph\n_1\nno/such/dir/x.msp\n_\nQ\n");
  EXPECT_EQ(2, f.st.messages_shown);
  EXPECT_EQ("Error writing no/such/dir/x.msp", f.st.last_message);

  // The file read is only replaced once the new one is whole: when no new
  // file can be made beside it, the old one stays as it was.
  const std::string old_name = f.path(std::string(250, 'g'));  // no room for a longer name
  std::ofstream(old_name) << graph;
  EXPECT_FALSE(save_text_file(f.st, old_name.c_str()));
  EXPECT_EQ(graph, file_text(old_name));
  // A replaced file keeps its permissions; a link keeps pointing at it.
  const std::string kept = f.path("kept.graph"), link = f.path("link.graph");
  std::ofstream(kept) << "old";
  ASSERT_EQ(0, chmod(kept.c_str(), 0640));
  ASSERT_EQ(0, symlink(kept.c_str(), link.c_str()));
  ASSERT_TRUE(save_text_file(f.st, link.c_str()));
  struct stat s;
  ASSERT_EQ(0, lstat(link.c_str(), &s));
  EXPECT_TRUE(S_ISLNK(s.st_mode));
  ASSERT_EQ(0, stat(kept.c_str(), &s));
  EXPECT_EQ(0640u, s.st_mode & 07777);
  graph_tables back;
  std::string message;
  EXPECT_TRUE(read_graph_text(file_text(kept), back, message)) << message;
  EXPECT_EQ(f.st.tables.title[0], back.title[0]);
  EXPECT_EQ(3u, std::distance(fs::directory_iterator(f.dir), fs::directory_iterator{}) - 1);  // no temporary left
}

TEST(Menus, EveryWindowOpenedAndClosedManyTimes) {
  // Under the sanitizers: no leak and no stray write from the windows'
  // saved areas, the prompts and the title edits.
  menu_fixture f;
  std::string keys;
  for (int i = 0; i < 40; ++i)
    keys += "R1_\nA3_\nT5_\nK1_\nD1F_\nMMT64\n\n_\n_\nT61\nTitle " + std::to_string(i) +
            "\nline two\n_\nXV3\n";
  f.script(keys + "Q\n");
  EXPECT_EQ(0, f.st.messages_shown);
  EXPECT_EQ("Title 39", f.st.tables.title[0]);
  EXPECT_EQ(LAYOUT_GCR, f.st.tables.layout);
}
