// libFuzzer target for the data file loaders (make fuzz).
//
// The input is loaded with Data on a fresh worksheet three times: as a
// fixed-column file, as a comma-separated file and as a tab-separated one.
// Any bytes must load or be refused without a crash, a hang or a sanitizer
// report; a refusal must say why and leave the worksheet as it was. A load
// must leave a consistent worksheet, and what it gives must survive Data
// save and Data again: for fixed columns the same labels, widths and printed
// values, and decimals at least those it had (where a finite value wrote its
// digits); for separated files the same labels, decimals and printed values,
// missing values staying missing.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "express/express.h"
#include "sheet_model/containers.h"
#include "sheet/separated_file.h"
#include "sheet/sheet_commands.h"
#include "session/scripted_io.h"
#include "shell/startup.h"
#include "probability/checked_math.h"

namespace fs = std::filesystem;

namespace {

fs::path work_dir;

void check(bool ok, const char* what, const std::string& detail = {}) {
  if (ok) return;
  std::fprintf(stderr, "data_file_fuzz: %s\n%s\n", what, detail.c_str());
  std::abort();
}

// A state wired as start-up wires it, talking to a script.
struct fuzz_state {
  quorbian_state st;
  scripted_io script;
  fuzz_state() {
    st.io = &script;
    connect_subsystems(st);
  }
  ~fuzz_state() {
    set_expr_error_routine(nullptr);
    set_math_error_hook({});
    set_container_message({});
  }
};

void check_sheet(const data_sheet& s) {
  check(s.column_count >= 0 && s.row_count >= 0, "negative count");
  check(s.headers.size() == size_t(s.column_count) + 1, "headers out of step");
  check(s.matrix.ncols() == s.column_count + 1, "matrix width out of step");
  check(s.matrix.nrows() == std::max(s.row_count, 1), "matrix height out of step");
  check(s.current_row >= 0 && s.current_row < std::max(s.row_count, 1), "current row outside the sheet");
  for (int c = 1; c <= s.column_count; ++c) {
    const column_header& h = s.headers[size_t(c)];
    check(h.width() >= 1 && h.decimals() >= 0, "bad format", h.label);
    check(!h.label.empty() && h.label.size() <= size_t(label_limit), "bad label", h.label);
  }
  for (int r = 0; r < s.row_count; ++r) check(s.row_valid(r), "loaded row not selected");
}

// A cell as the first sheet's column prints it.
std::string printed(const column_header& h, const data_sheet& s, int row, int column) {
  return format_value(h, s.cell(row, column));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string base = (fs::temp_directory_path() / "quor-data-fuzz-XXXXXX").string();
  if (!mkdtemp(base.data())) std::abort();
  work_dir = base;
  std::atexit([] {
    std::error_code ec;
    fs::remove_all(work_dir, ec);
  });
  return 0;
}

namespace {

void write_input(const char* name, const uint8_t* data, size_t size) {
  std::FILE* f = std::fopen(name, "wb");
  check(f != nullptr, "cannot write the input");
  std::fwrite(data, 1, size, f);
  std::fclose(f);
}

// Loads the input (in, as the name's ending says), saves it to `out` and
// loads that: the second sheet must hold what the first did. Separated files
// also keep their decimals exactly and their missing values; fixed-column
// files keep their widths and at least their decimals.
void round_trip(const char* in, const char* out) {
  const bool separated = separator_for(in) != 0;
  std::remove(out);
  fuzz_state first;
  data_sheet& a = first.st.sheet;
  if (!data_command(first.st, std::string(" ") + in)) {
    check(first.st.error_flag != 0 && first.script.cmd.find("Error: ") != std::string::npos,
          "refused without a message", first.script.cmd);
    check(!separated || (a.column_count == 0 && a.row_count == 0), "a refused load changed the worksheet");
  } else {
    check(first.st.error_flag == 0, "loaded with the error flag set");
    check(!separated || a.column_count > 0, "loaded without a column");
  }
  check_sheet(a);
  if (a.column_count == 0 || !data_command(first.st, std::string(" save ") + out)) {
    check(!separated || a.column_count == 0, "separated save failed", first.script.cmd);
    return;
  }
  fuzz_state second;
  data_sheet& b = second.st.sheet;
  check(data_command(second.st, std::string(" ") + out) == 1, "saved file does not load", second.script.cmd);
  check_sheet(b);
  check(b.column_count == a.column_count, "column count changed");
  check(b.row_count == a.row_count, "row count changed");
  for (int c = 1; c <= a.column_count; ++c) {
    const column_header& ha = a.headers[size_t(c)];
    const column_header& hb = b.headers[size_t(c)];
    check(std::string(ha.label.c_str()) == hb.label, "label changed", ha.label + " / " + hb.label);
    check(separated || ha.width() == hb.width(), "width changed", ha.label);
    // Decimals come back from the digits written; infinities and NaNs
    // have none.
    bool digits = false;
    for (int r = 0; r < a.row_count; ++r) digits = digits || std::isfinite(a.cell(r, c));
    check(!digits || hb.decimals() == ha.decimals() || (!separated && hb.decimals() > ha.decimals()),
          "decimals changed", ha.label);
    for (int r = 0; r < a.row_count; ++r) {
      if (separated && (std::isnan(a.cell(r, c)) || std::isnan(b.cell(r, c)))) {
        check(std::isnan(a.cell(r, c)) && std::isnan(b.cell(r, c)), "missing value changed", ha.label);
        continue;
      }
      std::string was = printed(ha, a, r, c), now = printed(ha, b, r, c);
      check(was == now, "value changed",
            "row " + std::to_string(r + 1) + " column " + std::to_string(c) + ": " + was + " / " + now);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fs::path old_dir = fs::current_path();
  fs::current_path(work_dir);
  for (const char* name : {"in.dat", "in.csv", "in.tsv"}) write_input(name, data, size);
  round_trip("in.dat", "out.dat");
  round_trip("in.csv", "out.csv");
  round_trip("in.tsv", "out.tsv");
  fs::current_path(old_dir);
  return 0;
}
