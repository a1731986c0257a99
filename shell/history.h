// The keyboard history: at most 30 earlier command lines, oldest first, with
// a cursor resting on one entry (after an addition, on the entry added).
#pragma once

#include <deque>
#include <string>

class command_history {
 public:
  static constexpr size_t capacity = 30;

  bool empty() const { return lines_.empty(); }
  size_t size() const { return lines_.size(); }

  /// Adds a line typed at the keyboard (without its line end) when it is
  /// longer than 2 characters and differs from the entry under the cursor;
  /// the oldest entry goes when 30 are held. The cursor rests on the new entry.
  void add(const std::string& line);

  /// The entry under the cursor (the first Up of a read), then older ones:
  /// `back` moves the cursor one entry towards the oldest, wrapping to the
  /// newest; `forward` one towards the newest, wrapping to the oldest.
  const std::string& current() const { return lines_[cursor_]; }
  const std::string& back();
  const std::string& forward();

 private:
  std::deque<std::string> lines_;
  size_t cursor_ = 0;
};
