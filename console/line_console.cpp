// The line-mode back end: plain text to standard output, plain lines from
// standard input. Used with /B and whenever either is not a terminal.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "console/console.h"

line_status console::read_text_line(std::string&, size_t, bool&) { return line_status::end_of_input; }

namespace {

class line_console : public console {
 public:
  bool line_mode() const override { return true; }

  int read_key() override {
    std::string line;
    bool cut = false;
    switch (read_text_line(line, 4096, cut)) {
      case line_status::interrupted: return key_interrupted;
      case line_status::end_of_input: return key_end_of_input;
      case line_status::ok: break;
    }
    return line.empty() ? key_enter : key_of_char(static_cast<uint8_t>(line[0]));
  }

  bool wait_for_key() override { return !at_end_; }

  void beep() override {
    if (isatty(STDOUT_FILENO)) write_text("\a");
  }

  void write_text(std::string_view text) override {
    std::fwrite(text.data(), 1, text.size(), stdout);
    unwritten_ = true;
  }

  void flush() override {
    if (!unwritten_) return;
    unwritten_ = false;
    std::fflush(stdout);
  }

  void suspend() override { flush(); }

  // Reads up to the next line end. A line longer than `limit` keeps its first
  // `limit` characters and the rest is skipped. A last line without a line end
  // still counts as a line. A Ctrl-C during the wait returns `interrupted`
  // with the characters read so far kept for the next call.
  line_status read_text_line(std::string& line, size_t limit, bool& cut) override {
    flush();
    line.clear();
    cut = false;
    for (;;) {
      const char* nl = static_cast<const char*>(std::memchr(buffer_.data() + start_, '\n', buffer_.size() - start_));
      if (nl || (at_end_ && start_ < buffer_.size())) {
        size_t end = nl ? size_t(nl - buffer_.data()) : buffer_.size();
        size_t len = end - start_;
        if (len > 0 && buffer_[start_ + len - 1] == '\r') --len;
        cut = len > limit;
        line.assign(buffer_, start_, cut ? limit : len);
        start_ = nl ? end + 1 : buffer_.size();
        return line_status::ok;
      }
      if (at_end_) return line_status::end_of_input;
      if (start_ > 0) {
        buffer_.erase(0, start_);
        start_ = 0;
      }
      char chunk[4096];
      ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) return line_status::interrupted;
      if (n <= 0) {
        at_end_ = true;
        continue;
      }
      append(chunk, size_t(n), limit);
    }
  }

  bool input_echoed() const override { return isatty(STDIN_FILENO); }

  // Keeps at most limit + 1 characters of a line that has no line end yet,
  // so that a stream of junk without line ends cannot fill the memory; the
  // extra character tells read_text_line that the line was cut.
  void append(const char* data, size_t n, size_t limit) {
    if (skipping_) {
      const char* nl = static_cast<const char*>(std::memchr(data, '\n', n));
      if (!nl) return;
      skipping_ = false;
      n -= size_t(nl - data);
      data = nl;
    }
    buffer_.append(data, n);
    if (!std::memchr(buffer_.data() + start_, '\n', buffer_.size() - start_) && buffer_.size() - start_ > limit + 1) {
      buffer_.resize(start_ + limit + 1);
      skipping_ = true;
    }
  }

  ~line_console() override { std::fflush(stdout); }

 private:
  std::string buffer_;   // bytes read and not yet returned, from start_
  size_t start_ = 0;
  bool at_end_ = false;
  bool skipping_ = false;  // dropping the rest of an over-long line
  bool unwritten_ = false; // text written since standard output was last flushed
};

}  // namespace

std::unique_ptr<console> open_line_console() { return std::make_unique<line_console>(); }
