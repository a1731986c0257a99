#include "stats/anova.h"

#include <cctype>
#include <cmath>
#include <new>
#include <string>

#include "expr/quorbian_state.h"
#include "expr/row_condition.h"
#include "graphfile/graph_writer.h"
#include "probability/probability.h"
#include "stats/command_args.h"
#include "stats/graph_option.h"
#include "stats/group_conditions.h"
#include "stats/kruskal_wallis.h"
#include "stats/value_check.h"

namespace {

/// The graph file the command line asks for.
struct request {
  bool graph = false;
  std::string graph_file;
};

/// A selected row, in the row memberships kept for the graph file, whatever
/// groups it is in.
constexpr uint32_t selected_row = uint32_t{1} << 31;

/// Each group's values gathered over the selected rows. With `memberships`,
/// also every row's groups (selected_row added for a selected row). False
/// after an error report: a value of a group missing or infinite, or no memory
/// for the memberships.
bool gather(quorbian_state& st, int column, std::vector<group_condition>& groups,
            std::vector<running_moments>& moments, std::vector<uint32_t>* memberships) {
  data_sheet& sheet = st.sheet;
  moments.assign(groups.size(), running_moments());
  if (memberships) {
    try {
      memberships->assign(static_cast<size_t>(sheet.row_count), 0);
    } catch (const std::bad_alloc&) {
      return report_error(st, ERR_HEAP, "");
    }
  }
  for (sheet.current_row = 0; sheet.current_row < sheet.row_count; ++sheet.current_row) {
    st.check_interrupt_every(sheet.current_row);
    if (!row_selected(st)) continue;
    const uint32_t in = group_membership(groups);
    if (memberships) (*memberships)[static_cast<size_t>(sheet.current_row)] = in | selected_row;
    if (in == 0) continue;
    if (!usable_value(st, sheet.current_row, column)) return false;
    const float x = sheet.cell(sheet.current_row, column);
    for (size_t g = 0; g < groups.size(); ++g)
      if (in & (uint32_t{1} << g)) moments[g].add(decimal_value(x));
  }
  return true;
}

/// Reports the error and returns false when the groups cannot be compared:
/// a group without rows, no group of two rows, or no variation within the
/// groups.
bool usable_groups(quorbian_state& st, const std::vector<running_moments>& moments) {
  long n = 0;
  double within = 0;
  for (size_t g = 0; g < moments.size(); ++g) {
    if (moments[g].count() == 0)
      return report_error(st, ERR_NO_DATA_ROWS, format_text(" - no row is in group %c", static_cast<char>('A' + g)));
    n += moments[g].count();
    within += moments[g].squares();
  }
  if (n == static_cast<long>(moments.size()))
    return report_error(st, ERR_NO_DATA_ROWS, " - every group has only one row");
  if (!(within > 0)) return report_error(st, ERR_BAD_VALUE, " - the values do not vary within the groups");
  return true;
}

/// The selected rows, one line each with a field per group, the value in
/// the fields of the groups the row is in. False after an error report.
bool write_groups(quorbian_state& st, const request& req, int column, const std::vector<group_condition>& groups,
                  const std::vector<uint32_t>& memberships) {
  const data_sheet& sheet = st.sheet;
  graph_file_writer g;
  if (!g.open(req.graph_file)) {
    report_error(st, ERR_OPEN_FILE, req.graph_file);  // the analysis goes on without a graph
    return true;
  }
  g.parms(CHART_SCATTER);
  g.keyed("TITLE", "Anova");
  g.keyed("TITLEV", sheet.headers[static_cast<size_t>(column)].label);
  g.keyed("TITLEC", "");
  g.keyed("TITLEG", "");
  for (const group_condition& group : groups) g.keyed("TITLEG", group.title);
  for (int r = 0; r < sheet.row_count; ++r) {
    const uint32_t in = memberships[static_cast<size_t>(r)];
    if (!(in & selected_row)) continue;
    for (size_t k = 0; k < groups.size(); ++k) g.value(in & (uint32_t{1} << k) ? sheet.cell(r, column) : value_missing);
    g.end_row();
  }
  g.datatype(LAYOUT_GC);
  return finish_graph(st, g, req.graph_file);
}

void report(quorbian_state& st, int column, const std::vector<group_condition>& groups, const anova_figures& f) {
  const data_sheet& sheet = st.sheet;
  const column_header& header = sheet.headers[static_cast<size_t>(column)];
  out_print(st, "\nOne-way analysis of variance with C%d (%s) as dependent variable\n", column, header.label.c_str());
  const int k = static_cast<int>(groups.size());
  st.result_counter = 2;
  for (int g = 0; g < k; ++g) {
    const std::string mean = format_text("%.*f", header.decimals() + 1, f.means[size_t(g)]);
    out_print(st, "Group %c:  Number = %-5ld Mean = %-12s  %s", 'A' + g, f.counts[size_t(g)], mean.c_str(),
              groups[size_t(g)].title.c_str());
    record_result(st, static_cast<double>(f.counts[size_t(g)]));
    record_result(st, f.means[size_t(g)]);
  }
  out_print(st, "\nBetween pairs of groups: two-tailed t tests (%d df)\n", f.df_within);
  for (int g = 0; g + 1 < k; ++g) out_print(st, "         %c      ", 'A' + g);
  out_print(st, "\n  ");
  for (int g = 0; g + 1 < k; ++g) out_print(st, "     t      p   ");
  for (size_t i = 1; i < size_t(k); ++i) {
    out_print(st, "\n%c  ", static_cast<char>('A' + i));
    for (size_t j = 0; j < i; ++j)
      out_print(st, "%6.3f  %6.4f  ", f.t[anova_figures::pair(i, j)], f.p_pair[anova_figures::pair(i, j)]);
  }
  out_print(st, "\n\nF = Between-groups MSq/Within-groups MSq = %.3f/%.3f\n", f.ms_between, f.ms_within);
  st.result_counter = 0;
  record_result(st, f.p);
  record_result(st, f.f);
  out_print(st, "\nOverall significance: F = %5.3f %d,%d df, p = %6.4f\n", f.f, f.df_between, f.df_within, f.p);
}

}  // namespace

anova_figures compute_anova(std::span<const running_moments> groups) {
  anova_figures f;
  compensated_sum total;
  for (const running_moments& g : groups) {
    f.n += g.count();
    f.counts.push_back(g.count());
    f.means.push_back(g.mean());
    total += static_cast<double>(g.count()) * g.mean();
  }
  const double grand_mean = total.value() / static_cast<double>(f.n);
  compensated_sum between, within;
  for (const running_moments& g : groups) {
    const double d = g.mean() - grand_mean;
    between += static_cast<double>(g.count()) * d * d;
    within += g.squares();
  }
  const int k = static_cast<int>(groups.size());
  f.between = between.value();
  f.within = within.value();
  f.df_between = k - 1;
  f.df_within = static_cast<int>(f.n - k);
  f.ms_between = f.between / f.df_between;
  f.ms_within = f.within / f.df_within;
  f.f = f.ms_between / f.ms_within;
  f.p = f_upper(f.f, f.df_between, f.df_within);
  for (size_t i = 1; i < groups.size(); ++i)
    for (size_t j = 0; j < i; ++j) {
      const double se = std::sqrt((1.0 / static_cast<double>(f.counts[i]) + 1.0 / static_cast<double>(f.counts[j])) *
                                  f.ms_within);
      f.t.push_back((f.means[j] - f.means[i]) / se);
      f.p_pair.push_back(t_two_tailed(f.t.back(), f.df_within));
    }
  return f;
}

int anova_command(quorbian_state& st, std::string_view rest) {
  data_sheet& sheet = st.sheet;
  if (sheet.row_count == 0 || sheet.column_count == 0) return report_error(st, ERR_NO_DATA_ROWS, "");

  // The arguments: a column word and the graph word, in either order, or N
  // and the column word for the Kruskal-Wallis test.
  std::vector<std::string> words = command_words(rest, 2);
  words.resize(2);
  int column = 0;
  auto starts = [](const std::string& w, char c) {
    return !w.empty() && std::toupper(static_cast<unsigned char>(w[0])) == c;
  };
  if (starts(words[0], 'N') && !column_reference(sheet, words[0], column)) return kruskal_wallis(st, words[1]);
  if (starts(words[0], 'G') && !column_reference(sheet, words[0], column)) std::swap(words[0], words[1]);
  request req;
  req.graph = graph_option(sheet, words[1], req.graph_file);
  const char* prompt = "\n- One-way analysis of variance -\nEnter column for dependent variable\n";
  if (!dependent_column(st, words[0], prompt, column)) return 0;

  std::vector<group_condition> groups;
  if (!read_group_conditions(st, groups)) return 0;
  std::vector<running_moments> moments;
  std::vector<uint32_t> memberships;
  if (!gather(st, column, groups, moments, req.graph ? &memberships : nullptr)) return 0;
  if (!usable_groups(st, moments)) return 0;
  const anova_figures f = compute_anova(moments);

  report(st, column, groups, f);
  if (req.graph && !write_groups(st, req, column, groups, memberships)) return 0;
  return 1;
}
