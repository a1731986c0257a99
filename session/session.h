// The part of QUORBIAN's program-wide state that every command uses to talk
// to the user: the error table and report_error, error_flag, the printing and
// line-reading entry points, and confidence_percent.
//
// Commands never touch the console or the streams directly. They call
// out_print, cmd_print, read_line and friends on a session, which forwards to
// the session's session_io: the shell's streams in the program, scripted_io in
// tests. Nothing here depends on the screen.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// Error codes, index into error_table. ORDER ERR
enum error_code {
  ERR_SYNTAX = 0,
  ERR_MISSING_PAREN = 1,
  ERR_BLANK_LINE = 2,
  ERR_UNKNOWN_COMMAND = 3,
  ERR_BAD_DATA_FORMAT = 4,
  ERR_OPEN_FILE = 5,
  ERR_NOT_A_COLUMN = 6,
  ERR_STACK = 7,
  ERR_BAD_VALUE = 8,
  ERR_HEAP = 9,
  ERR_MISSING_VALUE = 10,
  ERR_MATH = 11,
  ERR_NESTED_TOO_DEEP = 12,
  ERR_NO_DATA_ROWS = 13,
  ERR_BAD_SWITCH = 14,
  ERR_DISK = 15,
  ERR_NR = 16,
  ERROR_CODE_COUNT = 17
};

/// The message of each error code. ORDER ERR
extern const char* const error_table[ERROR_CODE_COUNT];

/// What the command window shows when a Ctrl-C is taken during a command.
constexpr char interrupt_notice[] = "Control-C pressed - will complete current command before pausing";

/// The longest text one out_print or cmd_print call produces, and the room of
/// a command line (read_line).
constexpr size_t print_limit = 240;
constexpr size_t line_limit = 240;

/// What a session needs from the outside world. The shell's streams implement
/// it on the console and the input, output and log files; scripted_io
/// implements it for tests.
class session_io {
 public:
  virtual ~session_io() = default;
  /// Results: the results window and the output file.
  virtual void out_text(std::string_view text) = 0;
  /// Prompts and messages: the command window, each on a fresh line.
  virtual void cmd_text(std::string_view text) = 0;
  /// The next line (ending in "\n") from the keyboard or the innermost
  /// command file. False, with an empty line, at the end of a command file.
  virtual bool read_line(std::string& line) = 0;
  /// Waits for one key and returns its character.
  virtual int wait_key() = 0;
  /// True when the current input stream is the keyboard.
  virtual bool input_is_keyboard() = 0;
  /// The bell.
  virtual void beep() = 0;
  /// Starts the graph program on a graph file that has been written and
  /// closed (only called when input is from the keyboard).
  virtual void run_graph_program(const std::string& file) = 0;
  /// Clears the screen and draws the frame (after a message that should not
  /// stay in view). Nothing to do without a screen.
  virtual void draw_screen() {}
  /// A line of data for Data THIS (ending in "\n"). From a command file the
  /// line is read straight from the file: not logged, comment lines kept, no
  /// parameters substituted, a CR before the line end dropped, at most
  /// `limit` characters kept (`cut` is set when the rest of the line was
  /// skipped). From the keyboard it is read_line's. False at the end of the
  /// file, which stays open for read_line to find its end.
  virtual bool read_data_line(std::string& line, size_t limit, bool& cut) {
    (void)limit;
    cut = false;
    return read_line(line);
  }
};

struct session {
  int error_flag = 0;               // 0, or the code of the last reported error plus 1
  bool no_pause = false;            // switch /I
  bool bios_output = false;         // switch /B
  float confidence_percent = 0;     // 0: no confidence limits
  int errors_reported = 0;          // report_error calls during the whole run
  session_io* io = nullptr;
};

/// Prints "Error: %s %s" with the code's message and the detail in the command
/// window, rings the bell, sets error_flag to code + 1. Returns 0, so that a
/// handler can end with `return report_error(...)`.
int report_error(session& s, int code, std::string_view detail);

/// Formats (at most print_limit characters) and shows the text in the results
/// window and the output file. Printing takes no memory from the heap, so
/// that a message still reaches the user when memory has run out (also
/// through cmd_print and report_error).
void out_print(session& s, const char* format, ...) __attribute__((format(printf, 2, 3)));
/// Formats (at most print_limit characters) and shows the text in the command
/// window, on a fresh line.
void cmd_print(session& s, const char* format, ...) __attribute__((format(printf, 2, 3)));

/// Reads the next line into `line` (ending in "\n"). False, with `line` empty,
/// at the end of a command file.
bool read_line(session& s, std::string& line);
int wait_key(session& s);
bool input_is_keyboard(session& s);

/// Clears the screen and draws the frame.
void draw_screen(session& s);

/// After a graph file has been written and closed: from the keyboard, prints
/// "\nPress any key to view graph", waits for a key and starts the graph
/// program; from a command file does nothing.
void show_graph(session& s, const std::string& file);

/// Reports error 15 "writing GRAPH file" when the file's error indicator is
/// set; call before closing a graph file. Returns false on that error.
bool check_graph_write(session& s, std::FILE* file);

/// printf into a std::string.
std::string format_text(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// The source with every white-space character left out.
std::string strip_blanks(std::string_view source);
