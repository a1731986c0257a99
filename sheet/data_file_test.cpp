#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "sheet/data_fields.h"
#include "sheet/separated_file.h"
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

// ---------------------------------------------------------------- fields

// field_value gathers the digits itself where one rounding is exact and
// leaves the rest to std::from_chars; either way it must give the C
// library's value, bit for bit, on every decimal number.
TEST(DataFields, FieldValueReadsNumbersAsTheCLibraryDoes) {
  unsigned x = 2024;
  auto next = [&](unsigned n) {
    x = x * 1103515245u + 12345u;
    return (x >> 8) % n;
  };
  auto digits = [&](unsigned most) {
    std::string d;
    for (unsigned i = next(most + 1); i > 0; --i) d += static_cast<char>('0' + next(10));
    return d;
  };
  for (int i = 0; i < 100000; ++i) {
    std::string field = std::string(next(3), ' ') + (next(3) == 0 ? "-" : next(2) ? "" : "+") + digits(next(4) ? 6 : 25);
    if (next(2)) field += "." + digits(next(4) ? 4 : 25);
    if (next(5) == 0) field += (next(2) ? "e" : "E") + std::string(next(3) == 0 ? "-" : "") + digits(3);
    if (next(4) == 0) field += next(2) ? " " : "x";
    double want = std::strtod(field.c_str(), nullptr);
    double got = field_value(field.data(), field.data() + field.size());
    ASSERT_EQ(std::memcmp(&want, &got, sizeof want), 0) << '"' << field << "\" " << want << " " << got;
  }
  struct {
    const char* field;
    bool whole;
  } cases[] = {{" 12 ", true}, {"12abc", false}, {"-inf", true}, {"1e5x", false}, {"1e", false}, {"2024-01-05", false}};
  for (auto& c : cases) {
    bool whole = !c.whole;
    field_value(c.field, c.field + std::strlen(c.field), &whole);
    EXPECT_EQ(whole, c.whole) << c.field;
  }
}

// Records come out the same whatever the size of the blocks the file is
// read in, so quotes, CRLF and doubled quotes that straddle two blocks are
// read as in one.
TEST(RecordReader, SplitsRecordsAtAnyBlockSize) {
  const std::string text =
      "A,\"B,1\",C\r\n"
      "\"x\"\"y\",\"two\nlines\",\r\n"
      "\n"
      "\"\",a\rb,\"q\"\"\"\n"
      "last,,line";
  const std::vector<std::vector<std::string>> want = {
      {"A", "B,1", "C"}, {"x\"y", "two\nlines", ""}, {}, {"", "a\rb", "q\""}, {"last", "", "line"}};
  const std::vector<long> lines = {1, 2, 4, 5, 6};
  for (size_t block : {size_t{1}, size_t{2}, size_t{3}, size_t{7}, size_t{1} << 18}) {
    SCOPED_TRACE(block);
    std::FILE* f = fmemopen(const_cast<char*>(text.data()), text.size(), "rb");
    ASSERT_NE(f, nullptr);
    block_reader in(f, block);
    record_reader records(in, ',');
    std::vector<std::string_view> fields;
    for (size_t r = 0; r < want.size(); ++r) {
      ASSERT_TRUE(records.next(fields));
      EXPECT_EQ(std::vector<std::string>(fields.begin(), fields.end()), want[r]) << r;
      EXPECT_EQ(records.line(), lines[r]);
    }
    EXPECT_FALSE(records.next(fields));
    EXPECT_FALSE(records.open_quote());
    std::fclose(f);
  }
}

// ---------------------------------------------------------------- separated files

TEST_F(DataFile, SeparatedFilesLoad) {
  const float nan = NAN;
  struct {
    const char* name;
    const char* file;
    texts labels;
    std::vector<floats> columns;
    std::vector<int> decimals;
    const char* notice;  // printed in the results
  } cases[] = {
      {"a.csv", "X,Y\r\n1,2.5\r\n3,4\r\n", {"X", "Y"}, {{1, 3}, {2.5f, 4}}, {0, 1}, ""},
      // A byte-order mark; labels in quotes; a label that is not one word.
      {"b.CSV", "\xEF\xBB\xBF\"first col\",\"Z\"\n1,\"2\"\n", {"C1", "Z"}, {{1}, {2}}, {0, 0},
       "\"first col\" is not a column label: labelled C1 instead"},
      // A text column, with a quoted comma, line end and doubled quotes, is
      // left out; the numbers beside it load.
      {"c.csv", "NAME,AGE\n\"Smith,\nJohn\",30\n\"O\"\"Brien\",41.5\n", {"AGE"}, {{30, 41.5f}}, {1},
       "Column NAME holds text (line 2: \"Smith, John\"): left out"},
      // Empty fields are missing values, counted per column.
      {"d.csv", "A,B,C\n1,,3\n, ,\n7,8,9\n", {"A", "B", "C"}, {{1, nan, 7}, {nan, nan, 8}, {3, nan, 9}}, {0, 0, 0},
       "Empty fields, held as missing values (not-a-number):\n  C1 A: 1\n  C2 B: 2\n  C3 C: 1\n"},
      {"t.tsv", "A\tB C\n1.25\t-2\n", {"A", "C2"}, {{1.25f}, {-2}}, {2, 0}, ""},
      {"T.TAB", "A\n\n5\n\n", {"A"}, {{5}}, {0}, ""},
      // Labels cut to 20 characters; a header alone.
      {"h.csv", "abcdefghijklmnopqrstuvwxyz,B\n", {"abcdefghijklmnopqrst", "B"}, {{}, {}}, {0, 0}, ""},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    test_state st;
    ASSERT_EQ(data(st, write(c.name, c.file)), 1) << st.script.cmd;
    EXPECT_EQ(st.labels(), c.labels);
    for (size_t j = 0; j < c.columns.size(); ++j) {
      floats got = st.column(static_cast<int>(j) + 1);
      ASSERT_EQ(got.size(), c.columns[j].size());
      for (size_t r = 0; r < got.size(); ++r)
        EXPECT_TRUE(got[r] == c.columns[j][r] || (std::isnan(got[r]) && std::isnan(c.columns[j][r]))) << j << " " << r;
      EXPECT_EQ(st.sheet.headers[j + 1].decimals(), c.decimals[j]);
    }
    EXPECT_EQ(st.sheet.matrix.nrows(), std::max(st.sheet.row_count, 1));
    for (float flag : st.column(0)) EXPECT_EQ(flag, 1.0f);
    EXPECT_NE(st.script.out.find(c.notice), std::string::npos) << st.script.out;
  }
}

TEST_F(DataFile, RefusedSeparatedFilesLeaveTheSheetAsItWas) {
  struct {
    const char* name;
    const char* file;
    const char* error;
  } cases[] = {
      {"short.csv", "A,B\n1,2\n3\n", "Error: bad data format - line 3 has 1 field, the labels 2"},
      {"long.csv", "A,B\n\"1\n\",2,3\n", "Error: bad data format - line 2 has 3 fields, the labels 2"},
      {"empty.csv", "", "Error: bad data format "},
      {"blank.csv", "\n1\n", "Error: bad data format - the first line holds no labels"},
      {"text.tsv", "N\nx\n", "Error: bad data format - no column holds numbers"},
      {"open.csv", "A\n1\n\"2\n", "Error: bad data format - the quoted field that begins on line 3 is not closed"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    test_state st;
    sample(st);
    EXPECT_EQ(data(st, write(c.name, c.file)), 0);
    EXPECT_EQ(st.script.cmd, c.error);
    EXPECT_EQ(st.labels(), (texts{"HEIGHT", "N", "RATIO"}));
    EXPECT_EQ(st.column(1), (floats{172.5f, 160, 99, 181.25f}));
    EXPECT_EQ(st.sheet.headers[1].width(), 7);
  }
}

// Data save to a .csv or .tsv name writes the selected rows with each
// column's decimals, a missing value as an empty field and a label that
// holds the separator in quotes; loading it gives the worksheet back.
TEST_F(DataFile, SeparatedSaveLoadsBack) {
  test_state st;
  sample(st);
  st.sheet.headers[2].label = "N,\"x\"";
  st.sheet.cell(3, 3) = NAN;
  ASSERT_EQ(data(st, "save " + path("out.csv")), 1);
  EXPECT_EQ(read("out.csv"),
            "HEIGHT,\"N,\"\"x\"\"\",RATIO\n"
            "172.50,3,0.125\n"
            "160.00,12,-1.500\n"
            "181.25,0,\n");
  EXPECT_EQ(st.script.beeps, 1);
  ASSERT_EQ(data(st, "save " + path("out.tsv")), 1);
  const std::string tsv_start = "HEIGHT\t\"N,\"\"x\"\"\"\tRATIO\n172.50\t3\t0.125\n";
  EXPECT_EQ(read("out.tsv").substr(0, tsv_start.size()), tsv_start);

  // A missing value alone on its line is quoted, so that the line is not
  // taken for an empty one.
  test_state single;
  single.build({"A"}, {{1}, {NAN}});
  ASSERT_EQ(data(single, "save " + path("single.csv")), 1);
  EXPECT_EQ(read("single.csv"), "A\n1\n\"\"\n");
  // A label that begins with the bytes of a byte-order mark is quoted, or
  // the reader would take them for the file's mark.
  single.sheet.headers[1].label = "\xEF\xBB\xBF" "A";
  ASSERT_EQ(data(single, "save " + path("single.csv")), 1);
  test_state again;
  ASSERT_EQ(data(again, path("single.csv")), 1);
  EXPECT_EQ(again.labels(), (texts{"\xEF\xBB\xBF" "A"}));

  for (const char* name : {"out.csv", "out.tsv"}) {
    SCOPED_TRACE(name);
    test_state back;
    ASSERT_EQ(data(back, path(name)), 1);
    EXPECT_EQ(back.labels(), (texts{"HEIGHT", "N,\"x\"", "RATIO"}));
    EXPECT_EQ(back.column(1), (floats{172.5f, 160, 181.25f}));
    EXPECT_EQ(back.column(2), (floats{3, 12, 0}));
    floats ratio = back.column(3);
    EXPECT_EQ(ratio[0], 0.125f);
    EXPECT_EQ(ratio[1], -1.5f);
    EXPECT_TRUE(std::isnan(ratio[2]));
    for (int c = 1; c <= 3; ++c)
      EXPECT_EQ(back.sheet.headers[static_cast<size_t>(c)].decimals(), st.sheet.headers[static_cast<size_t>(c)].decimals());
  }
}
