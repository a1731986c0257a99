// QUORPLOT run as a program: its command line, its fatal path, bitmap mode.
// QUORPLOT_PATH is the program built beside this test.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/file_text.h"

namespace {

namespace fs = std::filesystem;

void write_all(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

std::string quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// One run of the program in a fresh directory, which is removed afterwards.
struct run_dir {
  fs::path dir;
  int status = -1;
  std::string out, err;

  run_dir() {
    std::string pattern = testing::TempDir() + "quorplot_test.XXXXXX";
    dir = mkdtemp(pattern.data());
  }
  ~run_dir() { fs::remove_all(dir); }
  run_dir(const run_dir&) = delete;
  run_dir& operator=(const run_dir&) = delete;

  void file(const std::string& name, const std::string& text) { write_all(dir / name, text); }
  std::string file(const std::string& name) const { return file_text(dir / name); }
  bool has(const std::string& name) const { return fs::exists(dir / name); }

  /// Runs quorplot with the arguments; display is FG_DISPLAY's value, or
  /// null to leave it unset. Standard input is empty, and no window can be
  /// opened: there is no desktop.
  void run(const std::string& args, const char* display = "RAM") {
    std::string command = "cd " + quoted(dir.string()) + " && unset DISPLAY WAYLAND_DISPLAY; ";
    command += "export SDL_VIDEODRIVER=no-desktop-here; ";
    command += display ? "FG_DISPLAY=" + quoted(display) + " " : "unset FG_DISPLAY; ";
    command += "exec " + quoted(QUORPLOT_PATH) + " " + args + " </dev/null >stdout.txt 2>stderr.txt";
    const int s = std::system(command.c_str());
    status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
    out = file("stdout.txt");
    err = file("stderr.txt");
  }
};

std::string fatal(const std::string& message) { return "Fatal error in QUORPLOT\n\n" + message + "\n"; }

unsigned word(const std::string& bytes, size_t at) {
  return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
}

// The MSP pixel (x, y), y counted upwards as on the display: true for ink.
bool msp_ink(const std::string& msp, int x, int y) {
  const size_t row = static_cast<size_t>(347 - y);
  const unsigned char byte = static_cast<unsigned char>(msp[32 + row * 90 + static_cast<size_t>(x / 8)]);
  return !(byte & (0x80 >> (x % 8)));
}

const char* small_graph = "PARMS:V\nTITLE:Small\nTITLEC:Rows\nTITLEG:Columns\nTITLEG:a\nTITLEG:b\n1,2:one\n3,4:two\n";

}  // namespace

TEST(Quorplot, VersionSwitch) {
  for (const char* arg : {"/V", "-v", "/version", "-V GRAPH.ME OUT.MSP"}) {
    run_dir r;
    r.run(arg, nullptr);
    EXPECT_EQ(0, r.status) << arg;
    EXPECT_EQ("\n\nQUORPLOT v1.2\n", r.out) << arg;
  }
}

// --version answers as Unix programs do, on one line; another --option is
// refused rather than taken for a graph file.
TEST(Quorplot, LongOptions) {
  run_dir version;
  version.run("--version GRAPH.ME", nullptr);
  EXPECT_EQ(0, version.status);
  EXPECT_EQ("QUORPLOT v1.2\n", version.out);

  run_dir other;
  other.run("--verbose", nullptr);
  EXPECT_EQ(1, other.status);
  EXPECT_EQ("", other.out);
  EXPECT_EQ("quorplot: unrecognised option --verbose (quorplot --help lists the arguments)\n", other.err);
}

TEST(Quorplot, HelpNamesTheArgumentsAndTheDisplays) {
  run_dir r;
  r.run("--help", nullptr);
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(0u, r.out.find("Usage: quorplot [FILE [KEYS | BITMAP]]\n")) << r.out;
  for (const char* line : {"\tKITTY           kitty graphics\n", "\tSIXEL           sixel graphics\n",
                           "\tTEXT            Unicode symbols\n", "\tWINDOW          640 x 480\n"})
    EXPECT_NE(std::string::npos, r.out.find(line)) << line;
  EXPECT_EQ(std::string::npos, r.out.find("Unable to initialize")) << "no failure to report";
}

TEST(Quorplot, FatalPathMessagesAndStatus) {
  struct {
    std::optional<std::string> graph;  // GRAPH.ME; none for no file
    const char* args;
    const char* display;
    std::string want;
  } cases[] = {
      {std::nullopt, "", "RAM", fatal("Could not open file GRAPH.ME")},
      {std::nullopt, "other.graph", "RAM", fatal("Could not open file other.graph")},
      {std::nullopt, "/dev/zero OUT.MSP", "RAM", fatal("Graph file too large")},  // never ends
      {small_graph, "GRAPH.ME keys.txt", "RAM", fatal("Could not open file keys.txt")},
      {"PARMS:s\n", "GRAPH.ME", "RAM", fatal("Unknown PARMS switch")},
      {"1,2\n", "GRAPH.ME", "RAM", fatal("Too many values in a row")},
      {"TITLEG:\nTITLEG:a\n3 x 2\n", "GRAPH.ME", "RAM", fatal("3 x 2  - Syntax error")},
      {"TITLEG:\nTITLEG:a\n1\nTITLE:late\n", "GRAPH.ME", "RAM", fatal("TITLE in the wrong place!")},
      {"TITLEG:\nTITLEG:a\nPARSE\nLN 0\n", "GRAPH.ME OUT.MSP", "RAM",
       fatal("Problem with maths/parser: mathematical error in log")},
      {"TITLE:a\nTITLE:b\nTITLE:c\n", "GRAPH.ME OUT.MSP", "RAM", fatal("3 TITLEs")},
      {"TITLEV:a\nTITLEV:b\n", "GRAPH.ME OUT.MSP", "RAM", fatal("2 TITLEVs")},
      {"TITLEC:a\nTITLEC:b\n", "GRAPH.ME OUT.MSP", "RAM", fatal("2 TITLECs")},
      {"TITLEG:\nTITLEG:a\n1\nTITLEV:v\n", "GRAPH.ME OUT.MSP", "RAM", fatal("TITLEV in the wrong place!")},
      {"TITLEG:\nTITLEG:a\n1\nTITLEC:c\n", "GRAPH.ME OUT.MSP", "RAM", fatal("TITLEC in the wrong place!")},
      {"TITLEG:\nTITLEG:a\n1\nTITLEG:b\n", "GRAPH.ME OUT.MSP", "RAM", fatal("TITLEG in the wrong place!")},
      {"TITLEF:0.5,0.5,0\n", "GRAPH.ME OUT.MSP", "RAM", fatal("Syntax error in TITLEF")},
      {"TITLE:" + std::string(6000, 'x') + "\n", "GRAPH.ME OUT.MSP", "RAM", fatal("Data line too long")},
  };
  for (const auto& c : cases) {
    run_dir r;
    if (c.graph) r.file("GRAPH.ME", *c.graph);
    r.run(c.args, c.display);
    EXPECT_EQ(1, r.status) << c.args << " " << c.graph.value_or("").substr(0, 80);
    EXPECT_EQ(c.want, r.out) << c.args;
    EXPECT_FALSE(r.has("OUT.MSP"));
  }
}

TEST(Quorplot, DisplayChoice) {
  // Bitmap mode shows nothing: RAM and FG_RAM in any case, an empty or unset
  // FG_DISPLAY choose the RAM display, a window's name only the size.
  struct {
    const char* display;
    size_t bytes;
  } bitmaps[] = {{"RAM", 32 + 348 * 90},     {"ram", 32 + 348 * 90}, {"Fg_Ram", 32 + 348 * 90},
                 {"FG_RAM", 32 + 348 * 90},  {"", 32 + 348 * 90},    {nullptr, 32 + 348 * 90},
                 {"vga12", 32 + 480 * 80},   {"CGAHIRES", 32 + 200 * 80}};
  for (const auto& c : bitmaps) {
    run_dir r;
    r.file("GRAPH.ME", small_graph);
    r.run("GRAPH.ME OUT.MSP", c.display);
    EXPECT_EQ(0, r.status) << (c.display ? c.display : "unset") << r.out;
    EXPECT_EQ(c.bytes, r.file("OUT.MSP").size()) << (c.display ? c.display : "unset");
  }
  // A name this build does not have, or a window where none can open, gives
  // the help text, which names the displays there are.
  struct {
    const char* display;
    const char* args;
    bool why;  // says why the window did not open
  } failures[] = {{"RAMX", "GRAPH.ME OUT.MSP", false}, {"VGA12", "GRAPH.ME", true},
                  {"", "GRAPH.ME", true}, {nullptr, "GRAPH.ME", true}};
  for (const auto& c : failures) {
    run_dir r;
    r.file("GRAPH.ME", small_graph);
    r.run(c.args, c.display);
    EXPECT_EQ(1, r.status);
    EXPECT_EQ(0u, r.out.find("Fatal error in QUORPLOT\n\nUnable to initialize graphics display device.\n")) << r.out;
    EXPECT_EQ(c.why, r.out.find("(no window can be opened: ") != std::string::npos) << r.out;
    EXPECT_NE(std::string::npos, r.out.find("\"FG_DISPLAY=XXXX quorplot FILE\""));
    EXPECT_NE(std::string::npos, r.out.find("\tTEXT            Unicode symbols\n"));
    EXPECT_NE(std::string::npos, r.out.find("\tWINDOW          640 x 480\n"));
    EXPECT_NE(std::string::npos, r.out.find("\tHERC            720 x 348  \tORCHIDPROHIRES  800 x 600\n"));
    EXPECT_NE(std::string::npos,
              r.out.find("See the QUORBIAN/QUORPLOT documentation for further details.\n"));
    EXPECT_FALSE(r.has("OUT.MSP"));
  }
}

TEST(Quorplot, BitmapModeWritesTheMspFile) {
  run_dir r;
  r.file("GRAPH.ME", small_graph);
  r.run("GRAPH.ME OUT.MSP");
  ASSERT_EQ(0, r.status) << r.out << r.err;
  EXPECT_EQ("", r.out);
  const std::string msp = r.file("OUT.MSP");
  ASSERT_EQ(32u + 348 * 90, msp.size());
  const unsigned header[16] = {0x6144, 0x4D6E, 720, 348, 1, 1, 0, 0, 0, 0, 0, 0,
                               0x6144 ^ 0x4D6E ^ 720 ^ 348, 0, 0, 0};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(header[i], word(msp, 2 * i)) << "word " << i;
  // The X axis along the bottom of the plot area, the Y axis up its left.
  for (int x = 60; x <= 661; ++x) ASSERT_TRUE(msp_ink(msp, x, 44)) << x;
  for (int y = 44; y <= 305; ++y) ASSERT_TRUE(msp_ink(msp, 60, y)) << y;
  EXPECT_FALSE(msp_ink(msp, 0, 0));
  EXPECT_FALSE(msp_ink(msp, 719, 347));

  // Nothing drawn: rows of FF only.
  run_dir e;
  e.file("GRAPH.ME", "KEY:OFF\n");
  e.run("GRAPH.ME OUT.MSP");
  ASSERT_EQ(0, e.status);
  EXPECT_EQ(std::string(348 * 90, '\xFF'), e.file("OUT.MSP").substr(32));

  // The second argument is compared in upper case and used as typed.
  run_dir l;
  l.file("g", small_graph);
  l.run("g out.msp");
  EXPECT_EQ(0, l.status);
  EXPECT_EQ(msp, l.file("out.msp"));
}

TEST(Quorplot, BitmapModeWritesPng) {
  run_dir r;
  r.file("GRAPH.ME", small_graph);
  r.run("GRAPH.ME chart.Png");
  ASSERT_EQ(0, r.status) << r.out;
  const std::string png = r.file("chart.Png");
  ASSERT_GT(png.size(), 33u);
  EXPECT_EQ("\x89PNG\r\n\x1a\n", png.substr(0, 8));
  EXPECT_EQ(std::string("\0\0\x02\xd0\0\0\x01\x5c", 8), png.substr(16, 8));  // 720 x 348
}

TEST(Quorplot, FailedBitmapSaveIsAnErrorNotASuccess) {
  for (const char* name : {"no/such/dir/OUT.MSP", "no/such/dir/out.png"}) {
    run_dir r;
    r.file("GRAPH.ME", small_graph);
    r.run(std::string("GRAPH.ME ") + name);
    EXPECT_EQ(1, r.status) << name;
    EXPECT_EQ(std::string("Error writing ") + name + "\n", r.err);
    EXPECT_EQ("", r.out);
  }
}

TEST(Quorplot, InteractiveRunsEndWithoutWaitingForEver) {
  // A keystroke script's Q quits. When the script and standard input have
  // both ended no key can come: the run ends with a message and status 1.
  // A third argument is ignored (interactive, no file).
  struct {
    const char* args;
    int status;
  } cases[] = {{"GRAPH.ME keys.txt", 0}, {"GRAPH.ME", 1}, {"GRAPH.ME OUT.MSP extra", 1}, {"", 1},
               {"GRAPH.ME short.txt", 1}};
  for (const auto& c : cases) {
    run_dir r;
    r.file("GRAPH.ME", small_graph);
    r.file("keys.txt", "xyzQ\n");
    r.file("short.txt", "A\n");
    r.run(c.args);
    EXPECT_EQ(c.status, r.status) << c.args;
    EXPECT_EQ(c.status ? fatal("No more keys: the keystroke script and the keyboard's input have ended") : "", r.out)
        << c.args;
    EXPECT_FALSE(r.has("OUT.MSP")) << c.args;
  }
}
