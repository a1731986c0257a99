// A fresh quorbian_state for the statistics commands' tests: a scripted_io
// for the answers and the printed text, expression errors routed to the
// state, a sheet built from rows given in code or read from a data file, and
// a private directory for the graph files a command writes.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "expr/session_routines.h"
#include "expr/quorbian_state.h"
#include "session/scripted_io.h"
#include "tests/support/file_text.h"

struct stats_state : quorbian_state {
  scripted_io script;

  stats_state() {
    io = &script;
    route_expression_errors(*this);
  }

  /// Queues answers for read_line.
  void answers(std::initializer_list<const char*> lines) {
    for (const char* l : lines) script.lines.emplace_back(l);
  }
  /// Columns with these labels and the rows given, every row selected.
  void build(const std::vector<std::string>& labels, const std::vector<std::vector<float>>& rows) {
    for (size_t c = 0; c < labels.size(); ++c) {
      ASSERT_EQ(sheet.insert_column(int(c) + 1), 1);
      sheet.headers[c + 1].label = labels[c];
    }
    for (size_t r = 0; r < rows.size(); ++r) {
      ASSERT_EQ(sheet.insert_row(int(r)), 1);
      for (size_t c = 0; c < rows[r].size(); ++c) sheet.cell(int(r), int(c) + 1) = rows[r][c];
    }
  }
  /// One column with this label holding the values, every row selected.
  void build_column(const std::string& label, const std::vector<float>& values) {
    std::vector<std::vector<float>> rows;
    for (float v : values) rows.push_back({v});
    build({label}, rows);
  }
  /// A data file of the tests: a line of labels, then rows of numbers
  /// separated by blanks.
  void load(const std::string& path) {
    std::ifstream in(path);
    ASSERT_TRUE(in) << path;
    std::string line;
    std::getline(in, line);
    std::istringstream header(line);
    std::vector<std::string> labels;
    for (std::string w; header >> w;) labels.push_back(w);
    std::vector<std::vector<float>> rows;
    while (std::getline(in, line)) {
      std::istringstream fields(line);
      std::vector<float> row;
      for (float v; fields >> v;) row.push_back(v);
      if (!row.empty()) rows.push_back(row);
    }
    build(labels, rows);
  }
  /// Selects only the rows where column c holds v (as Narrow would).
  void narrow_to(int c, float v) {
    for (int r = 0; r < sheet.row_count; ++r) sheet.cell(r, 0) = sheet.cell(r, c) == v ? 1.0f : 0.0f;
  }
  /// VV1 .. VVn.
  std::vector<float> results(int n) const {
    return std::vector<float>(sheet.variable_values.begin() + 20, sheet.variable_values.begin() + 20 + n);
  }
};

/// The realistic data set of the tests (40 patients of a blood-pressure
/// trial): GROUP SEX AGE WEIGHT BEFORE AFTER. Shared with the end-to-end case
/// that runs the same commands on the real program.
inline const char* trial_data_path = "../tests/e2e/inference-reference/trial.dat";

/// Runs the test body in a fresh temporary directory, removed afterwards, so
/// that graph files land there.
class in_temp_directory {
 public:
  in_temp_directory() {
    old_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "quor-stats-XXXXXX").string();
    if (const char* made = mkdtemp(pattern.data())) {
      dir_ = made;
      std::filesystem::current_path(dir_);
    } else {
      ADD_FAILURE() << "no temporary directory";
    }
  }
  ~in_temp_directory() {
    std::filesystem::current_path(old_);
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
  }
  /// The whole text of a file in the directory ("" when it does not exist).
  static std::string read(const std::string& name) {
    return file_text(name);
  }

 private:
  std::filesystem::path old_, dir_;
};
