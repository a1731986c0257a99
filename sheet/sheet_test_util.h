// A fresh quorbian_state for command tests: a scripted_io for the answers
// and the printed text, expression errors and container messages routed to
// the state, and helpers to build a sheet and read it back.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "expr/session_routines.h"
#include "expr/quorbian_state.h"
#include "session/scripted_io.h"
#include "sheet_model/containers.h"

struct test_state : quorbian_state {
  scripted_io script;

  test_state() {
    io = &script;
    route_expression_errors(*this);
    old_messages_ = set_container_message({});
    route_container_messages(*this);
  }
  ~test_state() {
    set_container_message(old_messages_);
    container_fail_allocation(0);
  }

  /// Queues answers for read_line.
  void answers(std::initializer_list<const char*> lines) {
    for (const char* l : lines) script.lines.emplace_back(l);
  }
  /// Forgets what has been printed and the error flag.
  void forget() {
    script.out.clear();
    script.cmd.clear();
    error_flag = 0;
  }

  /// Columns with these labels and the rows given, every row selected.
  void build(const std::vector<const char*>& labels, const std::vector<std::vector<float>>& rows) {
    for (size_t c = 0; c < labels.size(); ++c) {
      ASSERT_EQ(sheet.insert_column(static_cast<int>(c) + 1), 1);
      sheet.headers[c + 1].label = labels[c];
    }
    for (size_t r = 0; r < rows.size(); ++r) {
      ASSERT_EQ(sheet.insert_row(static_cast<int>(r)), 1);
      for (size_t c = 0; c < rows[r].size(); ++c)
        sheet.cell(static_cast<int>(r), static_cast<int>(c) + 1) = rows[r][c];
    }
  }
  /// Column c of every data row (0: the flags).
  std::vector<float> column(int c) const {
    std::vector<float> v;
    for (int r = 0; r < sheet.row_count; ++r) v.push_back(sheet.cell(r, c));
    return v;
  }
  std::vector<std::string> labels() const {
    std::vector<std::string> v;
    for (int c = 1; c <= sheet.column_count; ++c) v.push_back(sheet.headers[static_cast<size_t>(c)].label);
    return v;
  }

 private:
  container_message_hook old_messages_;
};
