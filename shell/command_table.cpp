#include "shell/command_table.h"

#include <array>
#include <cassert>
#include <cctype>
#include <new>
#include <string>

#include "expr/expr_commands.h"
#include "expr/row_condition.h"
#include "shell/shell_commands.h"
#include "shell/streams.h"
#include "stats/anova.h"
#include "stats/basics.h"
#include "sheet/data_editor.h"
#include "sheet/sheet_commands.h"
#include "stats/chisq.h"
#include "stats/component.h"
#include "stats/kendall.h"
#include "stats/kolmogorov.h"
#include "stats/minimise.h"
#include "stats/multiple.h"
#include "stats/regress.h"
#include "stats/ttest.h"
#include "stats/wilcoxon.h"

// One row per command, in the order of the command language: a word runs the
// first row it is a leading part of, so "K" must stay Kendall's and "M"
// Multiple regression. A subsystem that brings a command declares its handler
// in its own header and puts it in its row below.
const command_entry command_table[] = {
    {"Help", help_command},
    {"Titles", titles_command},
    {"Basics [G] [ranks] col [if cond]", basics_command},
    {"Data [save] [filename]", data_command},
    {"List [if cond or Variables]", list_command},
    {"Chisq [G] [Fish] [Num] [cols rows]", chisq_command},
    {"Wilcoxon [S] [col]", wilcoxon_command},
    {"Ttest [paired]", ttest_command},
    {"Anova [G or N] [col]", anova_command},
    {"Kendall's [col col]", kendall_command},
    {"Kolmogorov [G] [col]", kolmogorov_command},
    {"Regress [G] [col col [col]]", regress_command},
    {"Multiple regression [col [col]]", multiple_command},
    {"Component analysis [G]", component_command},
    {"Minimise [expression]", minimise_command},
    {"Narrow cond", narrow_command},
    {"Widen [cond]", widen_command},
    {"Arithmetic [expression]", arithmetic_command},
    {"New [col or row or next]", new_command},
    {"Label [col [name]]", label_command},
    {"Format [col or default [width dec]]", format_command},
    {"Derive [col [expression]]", derive_command},
    {"Delete [col or row or all]", delete_command},
    {"Echo", echo_command},
    {"Input [filename or close]", input_command},
    {"Output [filename or close]", output_command},
    {"Log [filename or close]", log_command},
    {"Edit", edit_command},
    {"Screen", screen_command},
    {"Sort [d[own]] [col]", sort_command},
    {"Pause", pause_command},
    {"System [command]", system_command},
    {"Limits [cl]", limits_command},
    {"Copy [lc,tr,rc,br,new lc,new tr]", copy_command},
    {"Macro [list or label expression]", macro_command},
    {"Quit", quit_command},
    {"", nullptr},
};

namespace {
bool is_space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
char upper(char c) { return char(std::toupper(static_cast<unsigned char>(c))); }
}  // namespace

const command_entry* find_command(std::string_view line, size_t& word_end) {
  size_t start = 0;
  while (start < line.size() && is_space(line[start])) ++start;
  word_end = start;
  if (start == line.size()) return nullptr;
  for (const command_entry* e = command_table; e->name[0]; ++e) {
    std::string_view name(e->name);
    size_t i = start, k = 0;
    while (i < line.size() && !is_space(line[i]) && k < name.size() && upper(line[i]) == upper(name[k])) ++i, ++k;
    if (i == line.size() || is_space(line[i])) {
      word_end = i;
      return e;
    }
  }
  return nullptr;
}

namespace {

const char* const cannot_complete = " - cannot complete this operation";

// What statistics commands change as they report, besides the columns: the
// variables' values, the results counter and the last Basics' totals. The
// guard takes them before every command and puts them back after one that
// ran out of memory. Plain values: taking them costs no allocation.
struct recorded_values {
  std::array<float, variable_count> variables;
  double xtotal, xmean, xnumber;
  int result_counter, current_row;

  explicit recorded_values(const quorbian_state& st)
      : variables(st.sheet.variable_values),
        xtotal(st.sheet.xtotal),
        xmean(st.sheet.xmean),
        xnumber(st.sheet.xnumber),
        result_counter(st.result_counter),
        current_row(st.sheet.current_row) {}

  void restore(quorbian_state& st) const {
    st.sheet.variable_values = variables;
    st.sheet.xtotal = xtotal;
    st.sheet.xmean = xmean;
    st.sheet.xnumber = xnumber;
    st.result_counter = result_counter;
    st.sheet.current_row = current_row;
  }
};

// Runs a step of the prompt loop; an allocation that fails inside it ends the
// step with error 9. True when the step ran to its end.
template <class Step>
bool guarded(quorbian_state& st, Step step) {
  try {
    step();
    return true;
  } catch (const std::bad_alloc&) {
    report_error(st, ERR_HEAP, cannot_complete);
    return false;
  }
}

}  // namespace

int run_command(quorbian_state& st, command_handler handler, std::string_view rest) {
  const recorded_values before(st);
  int result = 0;
  if (guarded(st, [&] { result = handler(st, rest); })) return result;
  before.restore(st);
  assert(st.sheet.consistent());
  return 0;
}

int dispatch_command(quorbian_state& st, std::string_view line) {
  size_t word_end = 0;
  const command_entry* e = find_command(line, word_end);
  if (e) {
    run_command(st, e->handler, line.substr(word_end));
    return 1;
  }
  if (word_end == line.size()) return 0;
  return report_error(st, ERR_UNKNOWN_COMMAND, line.substr(word_end));
}

void read_command_line(quorbian_state& st, std::string& line) {
  cmd_print(st, "Select command -  ");
  line.clear();
  clear_row_condition(st);
  read_line(st, line);
}

void after_command(quorbian_state& st) {
  if (st.streams) {
    st.streams->check_interrupt();
    if (st.interrupt_pending) st.streams->interrupt_pause();
    if (st.error_flag) st.streams->error_step();
  } else {
    st.interrupt_pending = 0;
    st.error_flag = 0;
  }
}

void run_prompt_loop(quorbian_state& st) {
  std::string line;
  for (;;) {
    if (!guarded(st, [&] { read_command_line(st, line); })) line.clear();
    dispatch_command(st, line);
    guarded(st, [&] { after_command(st); });
  }
}
