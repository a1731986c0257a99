/*
 * Holds typed lines in a bounded deque; add leaves the cursor on the newest entry, and back and
 * forward step round the entries as a ring.
 */
#include "shell/history.h"

void command_history::add(const std::string& line) {
  if (line.size() <= 2) return;
  if (!lines_.empty() && line == lines_[cursor_]) return;
  if (lines_.size() >= capacity) lines_.pop_front();
  lines_.push_back(line);
  cursor_ = lines_.size() - 1;
}

const std::string& command_history::back() {
  cursor_ = cursor_ == 0 ? lines_.size() - 1 : cursor_ - 1;
  return lines_[cursor_];
}

const std::string& command_history::forward() {
  cursor_ = cursor_ + 1 >= lines_.size() ? 0 : cursor_ + 1;
  return lines_[cursor_];
}
