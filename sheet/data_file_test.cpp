#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "sheet/sheet_commands.h"
#include "sheet/sheet_test_util.h"
#include "tests/support/file_text.h"

namespace fs = std::filesystem;
using floats = std::vector<float>;
using texts = std::vector<std::string>;

// Each test gets its own directory for its files, removed afterwards.
class DataFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("quor-data-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string path(const char* name) const { return (dir_ / name).string(); }
  std::string write(const char* name, const std::string& bytes) const {
    std::ofstream(path(name), std::ios::binary) << bytes;
    return path(name);
  }
  std::string read(const char* name) const {
    return file_text(path(name));
  }
  // Runs Data with the arguments.
  int data(test_state& st, const std::string& args) { return data_command(st, " " + args + "\n"); }

  fs::path dir_;
};

// A sheet with three columns and four rows, the third row narrowed out.
static void sample(test_state& st) {
  st.build({"HEIGHT", "N", "RATIO"}, {{172.5f, 3, 0.125f}, {160, 12, -1.5f}, {99, 99, 99}, {181.25f, 0, 2}});
  set_column_format(st.sheet.headers[1], 7, 2);
  set_column_format(st.sheet.headers[2], 4, 0);
  set_column_format(st.sheet.headers[3], 8, 3);
  st.sheet.cell(2, 0) = 0;
}

TEST_F(DataFile, SaveWritesFixedColumnsAndLoadGivesThemBack) {
  test_state st;
  sample(st);
  ASSERT_EQ(data(st, "save " + path("out.dat")), 1);
  EXPECT_EQ(read("out.dat"),
            "HEIGHT  N    RATIO   \n"
            " 172.50    3    0.125\n"
            " 160.00   12   -1.500\n"
            " 181.25    0    2.000\n");
  EXPECT_EQ(st.script.cmd, "    \nWarning - data set narrowed down, only saving selected rows...");
  EXPECT_EQ(st.script.beeps, 1);

  test_state back;
  ASSERT_EQ(data(back, path("out.dat")), 1);
  EXPECT_EQ(back.labels(), (texts{"HEIGHT", "N", "RATIO"}));
  for (int c = 1; c <= 3; ++c) {
    EXPECT_EQ(back.sheet.headers[static_cast<size_t>(c)].width(), st.sheet.headers[static_cast<size_t>(c)].width());
    EXPECT_GE(back.sheet.headers[static_cast<size_t>(c)].decimals(),
              st.sheet.headers[static_cast<size_t>(c)].decimals());
  }
  EXPECT_EQ(back.column(1), (floats{172.5f, 160, 181.25f}));
  EXPECT_EQ(back.column(2), (floats{3, 12, 0}));
  EXPECT_EQ(back.column(3), (floats{0.125f, -1.5f, 2}));
  EXPECT_EQ(back.column(0), (floats{1, 1, 1}));
  EXPECT_EQ(back.script.out, "\nWidening data set to include all rows\nTotal of 3 valid rows\n");
  EXPECT_EQ(back.script.cmd, "Adjusting data format...\n  Completed\n");

  // Saving it again gives the same bytes.
  ASSERT_EQ(data(back, "s " + path("again.dat")), 1);
  EXPECT_EQ(read("again.dat"), read("out.dat"));
}

TEST_F(DataFile, FieldsAreTakenByPosition) {
  struct {
    const char* file;
    texts labels;
    std::vector<floats> columns;  // C1, C2, ...
    std::vector<int> widths;
    std::vector<int> decimals;
  } cases[] = {
      {"X Y Z\n1 2 3\n", {"X", "Y", "Z"}, {{1}, {2}, {3}}, {1, 1, 1}, {0, 0, 0}},
      {"X Y Z\n10 20 30\n", {"X", "Y", "Z"}, {{10}, {2}, {0}}, {2, 1, 1}, {0, 0, 0}},
      {"X Y Z\r\n10 20 30\r\n", {"X", "Y", "Z"}, {{10}, {2}, {0}}, {2, 1, 1}, {0, 0, 0}},
      // A short line: the missing columns are 0. A line without a line end
      // at the end of the file still counts.
      {"AGE  WEIGHT\n  31  70.25\n  40\n 5.5 1", {"AGE", "WEIGHT"}, {{31, 40, 5.5f}, {70.25f, 0, 1}}, {4, 6}, {1, 2}},
      // END (any case) or an empty line ends the data.
      {"A B\n1 2\nend of data\n3 4\n", {"A", "B"}, {{1}, {2}}, {1, 1}, {0, 0}},
      {"A B\n1 2\n   \n3 4\n", {"A", "B"}, {{1}, {2}}, {1, 1}, {0, 0}},
      // Fields that are not numbers are 0; the header's leading blanks and
      // tabs inside a label do not separate columns.
      {"  P\tQ R\n  x   7\n", {"P\tQ", "R"}, {{0}, {7}}, {3, 1}, {0, 0}},
      // Only decimal numbers count: a name that begins like "nan" or "inf"
      // and a hexadecimal number are not numbers, while the words printf
      // writes for infinities read back.
      {"NAME  AGE\nNancy 30\nInfant 1\n0x1A  2.5\ninf   -inf\n",
       {"NAME", "AGE"},
       {{0, 0, 0, INFINITY}, {30, 1, 2.5f, -INFINITY}},
       {5, 4},
       {0, 1}},
      // Twelve wide is allowed.
      {"ABCDEFGHIJKL M\n         1.5 9\n", {"ABCDEFGHIJKL", "M"}, {{1.5f}, {9}}, {12, 1}, {1, 0}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.file);
    test_state st;
    ASSERT_EQ(data(st, write("in.dat", c.file)), 1);
    EXPECT_EQ(st.labels(), c.labels);
    for (size_t j = 0; j < c.columns.size(); ++j) {
      EXPECT_EQ(st.column(static_cast<int>(j) + 1), c.columns[j]);
      EXPECT_EQ(st.sheet.headers[j + 1].width(), c.widths[j]);
      EXPECT_EQ(st.sheet.headers[j + 1].decimals(), c.decimals[j]);
    }
  }
}

TEST_F(DataFile, RefusedLoadsLeaveTheSheetAsItWas) {
  static const char junk_bytes[] =
      "\x7f" "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x03\0>\0\x01\0\0\0\x10\x10\0\0\0\0\0\0@\0\0\0\n\xff\xfe\n";
  std::string junk(junk_bytes, sizeof junk_bytes - 1);
  struct {
    const char* name;
    std::string bytes;  // empty name: no file at all
    int error;
  } cases[] = {
      {"missing.dat", "", ERR_OPEN_FILE},
      {"empty.dat", "", ERR_BAD_DATA_FORMAT},
      {"blank.dat", "    \n1 2\n", ERR_BAD_DATA_FORMAT},
      {"wide.dat", "ABCDEFGHIJKLM N\n1 2\n", ERR_BAD_DATA_FORMAT},      // 13 wide
      {"lastwide.dat", "A ABCDEFGHIJKLM\n1 2\n", ERR_BAD_DATA_FORMAT},  // the last column
      {"junk.dat", junk, ERR_BAD_DATA_FORMAT},
      {"nul.dat", std::string("A   \0\0  B\n1   2   3\n", 21), ERR_BAD_DATA_FORMAT},  // a label of NULs
      {"long.dat", std::string(data_line_limit - 1, 'A') + " B\n1 2\n", ERR_BAD_DATA_FORMAT},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    test_state st;
    sample(st);
    if (std::string(c.name) != "missing.dat") write(c.name, c.bytes);
    EXPECT_EQ(data(st, path(c.name)), 0);
    EXPECT_EQ(st.error_flag, c.error + 1);
    EXPECT_EQ(st.labels(), (texts{"HEIGHT", "N", "RATIO"}));
    EXPECT_EQ(st.column(1), (floats{172.5f, 160, 99, 181.25f}));
    EXPECT_EQ(st.column(0), (floats{1, 1, 0, 1}));
    EXPECT_EQ(st.sheet.headers[3].width(), 8);
  }
}

TEST_F(DataFile, ALongDataLineIsCutAndItsRestSkipped) {
  std::string line = " 1 2" + std::string(data_line_limit, ' ') + "3\n";
  test_state st;
  ASSERT_EQ(data(st, write("in.dat", "A B\n" + line + " 4 5\n")), 1);
  EXPECT_EQ(st.column(1), (floats{1, 4}));
  EXPECT_EQ(st.column(2), (floats{2, 5}));
}

// A device with no line end, such as /dev/zero, is refused once the header
// passes the limit instead of being read for ever.
TEST_F(DataFile, AHeaderWithoutEndIsRefusedAtTheLimit) {
  if (!fs::exists("/dev/zero")) GTEST_SKIP() << "no /dev/zero";
  test_state st;
  sample(st);
  EXPECT_EQ(data(st, "/dev/zero"), 0);
  EXPECT_EQ(st.error_flag, ERR_BAD_DATA_FORMAT + 1);
  EXPECT_EQ(st.labels(), (texts{"HEIGHT", "N", "RATIO"}));
}

// A name that opens but cannot be read is a read error, not a bad format.
TEST_F(DataFile, ADirectoryIsAReadError) {
  test_state st;
  sample(st);
  fs::create_directory(path("folder"));
  EXPECT_EQ(data(st, path("folder")), 0);
  EXPECT_EQ(st.error_flag, ERR_DISK + 1);
  EXPECT_EQ(st.labels(), (texts{"HEIGHT", "N", "RATIO"}));
}

TEST_F(DataFile, DecimalsComeFromTheDigitsAndWidthsFitTheValues) {
  test_state st;
  st.sheet.default_decimals = 1;
  ASSERT_EQ(data(st, write("in.dat", "A      B\n1.25   1\n123456 2.5\n")), 1);
  EXPECT_EQ(st.column(1), (floats{1.25f, 123456}));
  EXPECT_EQ(st.column(2), (floats{1, 2.5f}));
  EXPECT_EQ(st.sheet.headers[1].decimals(), 2);
  EXPECT_EQ(st.sheet.headers[2].decimals(), 1);
  EXPECT_EQ(st.sheet.headers[1].width(), 9);
  EXPECT_EQ(st.sheet.headers[2].width(), 3);
  EXPECT_EQ(st.script.out,
            "\nWidening data set to include all rows\nTotal of 2 valid rows\n"
            "\nWidth of C1 widened to 9\n\nWidth of C2 widened to 3\n");
}

TEST_F(DataFile, ThisReadsTheFollowingLines) {
  test_state st;
  st.answers({"A   B\n", "1   2\n", "3   4\n", "END\n", "after\n"});
  ASSERT_EQ(data(st, "this"), 1);
  EXPECT_EQ(st.column(1), (floats{1, 3}));
  EXPECT_EQ(st.column(2), (floats{2, 4}));
  EXPECT_EQ(st.script.lines.size(), 1u);  // the line after END is left
  EXPECT_EQ(st.script.cmd.substr(0, 52), "Accepting data from current input stream -\nEND to fi");
}

TEST_F(DataFile, SaveRefusesWhatItsLoaderCouldNotRead) {
  test_state st;
  st.forget();
  EXPECT_EQ(data(st, "save " + path("none.dat")), 0);
  EXPECT_EQ(st.script.cmd, "Error: bad value - there are no columns to save");

  st.build({"A", "B"}, {{1e15f, 1}, {2, 2}});
  st.forget();
  EXPECT_EQ(data(st, "save " + path("wide.dat")), 0);
  EXPECT_EQ(st.script.out, "\nWidth of C1 widened to 15\n");
  EXPECT_EQ(st.script.cmd,
            "Error: bad value - C1 is 15 wide, more than a data file holds: Format it to 12 or less");
  EXPECT_FALSE(fs::exists(path("wide.dat")));

  // Narrowed out, the wide value is not saved, and the column is fitted to
  // the values that are.
  st.sheet.cell(0, 0) = 0;
  set_column_format(st.sheet.headers[1], 3, 0);
  st.sheet.cell(1, 1) = 123456;
  st.forget();
  ASSERT_EQ(data(st, "save " + path("ok.dat")), 1);
  EXPECT_EQ(read("ok.dat"), "A      B  \n123456   2\n");

  st.forget();
  EXPECT_EQ(data(st, "save " + path("no/such/dir.dat")), 0);
  EXPECT_EQ(st.script.cmd, "Error: could not open file " + path("no/such/dir.dat"));

  test_state many;
  many.sheet.default_width = 12;
  std::vector<const char*> labels(400, "L");
  many.build(labels, {});
  EXPECT_EQ(data(many, "save " + path("many.dat")), 0);
  EXPECT_FALSE(fs::exists(path("many.dat")));
}

TEST_F(DataFile, PromptsAndKeywords) {
  test_state st;
  st.build({"A"}, {{5}});
  st.answers({path("asked.dat").c_str()});
  ASSERT_EQ(data(st, "Sa"), 1);
  EXPECT_EQ(st.script.cmd, "Enter name of file to save data to:     ");
  EXPECT_EQ(read("asked.dat"), "A  \n  5\n");

  // "savex" is not a leading part of SAVE: it is loaded.
  write("savex", "Q\n7\n");
  fs::path here = fs::current_path();
  fs::current_path(dir_);
  test_state loader;
  EXPECT_EQ(data(loader, "savex"), 1);
  fs::current_path(here);
  EXPECT_EQ(loader.labels(), texts{"Q"});

  test_state blank;
  blank.answers({"\n"});
  EXPECT_EQ(data(blank, ""), 0);
  EXPECT_EQ(blank.script.cmd,
            "Enter name of file to read data from\n   (THIS for current input stream):     \nError: blank line ");
  blank.forget();
  blank.answers({"\n"});
  EXPECT_EQ(data(blank, "save"), 0);
  EXPECT_EQ(blank.error_flag, ERR_BLANK_LINE + 1);
}

// The container seam refuses one allocation after another for good: the load
// either completes or leaves the sheet as it was, running out either through a
// container's message and error 9 or through std::bad_alloc (which the
// dispatcher's guard reports as error 9).
TEST_F(DataFile, LoadLeavesTheSheetAsItWasWhenMemoryRunsOut) {
  write("in.dat", "A B\n1 2\n3 4\n5 6\n");
  for (long nth = 1;; ++nth) {
    SCOPED_TRACE(nth);
    test_state st;
    sample(st);
    container_fail_allocation(nth, true);
    int done = 0;
    bool thrown = false;
    try {
      done = data(st, path("in.dat"));
    } catch (const std::bad_alloc&) {
      thrown = true;
    }
    container_fail_allocation(0);
    EXPECT_TRUE(st.sheet.consistent());
    if (done) {
      EXPECT_EQ(st.labels(), (texts{"A", "B"}));
      EXPECT_EQ(st.column(1), (floats{1, 3, 5}));
      break;
    }
    EXPECT_TRUE(thrown || st.error_flag == ERR_HEAP + 1) << st.script.cmd;
    EXPECT_EQ(st.labels(), (texts{"HEIGHT", "N", "RATIO"}));
    EXPECT_EQ(st.column(1), (floats{172.5f, 160, 99, 181.25f}));
    EXPECT_EQ(st.column(0), (floats{1, 1, 0, 1}));
    ASSERT_LT(nth, 30);
  }
}
