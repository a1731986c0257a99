#include "stats/kruskal_wallis.h"

#include <cmath>

#include "expr/quorbian_state.h"
#include "probability/accurate_sum.h"
#include "probability/probability.h"
#include "ranking/rank_table.h"
#include "stats/command_args.h"
#include "stats/group_conditions.h"
#include "stats/value_check.h"

namespace {

/// Every group's values, ranked together, over the rows whose flag is set.
/// False after an error report: a value of a group missing or infinite, or
/// memory short for the table.
bool gather(quorbian_state& st, int column, std::vector<group_condition>& groups, rank_table& table) {
  data_sheet& sheet = st.sheet;
  auto short_of_memory = [&] {
    draw_screen(st);
    return report_error(st, ERR_HEAP, " - cannot complete this operation");
  };
  if (!table.create(sheet.row_count, static_cast<int>(groups.size()))) return short_of_memory();
  for (sheet.current_row = 0; sheet.current_row < sheet.row_count; ++sheet.current_row) {
    st.check_interrupt_every(sheet.current_row);
    if (!sheet.row_valid(sheet.current_row)) continue;
    const uint32_t in = group_membership(groups);
    if (in == 0) continue;
    if (!usable_value(st, sheet.current_row, column)) return false;
    const float x = sheet.cell(sheet.current_row, column);
    for (size_t g = 0; g < groups.size(); ++g)
      if ((in & (uint32_t{1} << g)) && !table.add(x, sheet.current_row, static_cast<int>(g))) return short_of_memory();
  }
  table.sort_and_rank();
  return true;
}

/// Reports the error and returns false when the ranks cannot be compared:
/// a group without items, or every item of the same value.
bool usable_groups(quorbian_state& st, const rank_table& table) {
  for (int g = 0; g < table.groups; ++g) {
    long items = 0;
    for (int i = 0; i < table.rows; ++i) items += table.number(i, g);
    if (items == 0) return report_error(st, ERR_NO_DATA_ROWS, format_text(" - no row is in group %c", 'A' + g));
  }
  if (table.rows == 1) return report_error(st, ERR_BAD_VALUE, " - all values are equal");
  return true;
}

void report(quorbian_state& st, int column, const std::vector<group_condition>& groups, const kruskal_figures& f) {
  out_print(st, "\nKruskal-Wallis test with C%d (%s) as dependent variable\n", column,
            st.sheet.headers[static_cast<size_t>(column)].label.c_str());
  const size_t k = groups.size();
  st.result_counter = 2;
  for (size_t g = 0; g < k; ++g) {
    out_print(st, "Group %c:  Number = %-5ld Mean rank = %-12.2f %s", static_cast<char>('A' + g), f.counts[g],
              f.mean_ranks[g], groups[g].title.c_str());
    record_result(st, static_cast<double>(f.counts[g]));
    record_result(st, f.mean_ranks[g]);
  }
  out_print(st, "\nBetween pairs of groups comparisons of mean ranks\n");
  out_print(st, "(Two-tailed, corrected for multiple comparisons)\n");
  for (size_t g = 0; g + 1 < k; ++g) out_print(st, "         %c      ", static_cast<char>('A' + g));
  out_print(st, "\n  ");
  for (size_t g = 0; g + 1 < k; ++g) out_print(st, "  Ru-Rv     p   ");
  for (size_t u = 1; u < k; ++u) {
    out_print(st, "\n%c  ", static_cast<char>('A' + u));
    for (size_t v = 0; v < u; ++v) {
      const size_t at = kruskal_figures::pair(u, v);
      out_print(st, "%6.2f  ", f.d[at]);
      if (f.p_pair[at] < 0.5)
        out_print(st, "%6.4f  ", f.p_pair[at]);
      else
        out_print(st, "  NS    ");
    }
  }
  st.result_counter = 0;
  record_result(st, f.p);
  record_result(st, f.h);
  out_print(st, "\n\nOverall significance: KW %s= %5.3f,  %d df\np = %6.4f\n", f.ties ? "(corrected for ties) " : "",
            f.h, static_cast<int>(k) - 1, f.p);
}

}  // namespace

kruskal_figures compute_kruskal(const rank_table& table) {
  kruskal_figures f;
  const size_t k = static_cast<size_t>(table.groups);
  f.counts.assign(k, 0);
  // Ranks are whole or half numbers and the rank sums stay far below 2^52,
  // so these sums are exact in double.
  std::vector<double> rank_sums(k, 0.0);
  double tie_sum = 0;  // Σ(t³ − t) over the tied values
  long before = 0;     // items below the current value
  for (int i = 0; i < table.rows; ++i) {
    const long items = table.number(i);
    const double rank = static_cast<double>(before) + (static_cast<double>(items) + 1) / 2;
    before += items;
    for (size_t g = 0; g < k; ++g) {
      const long in_group = table.number(i, static_cast<int>(g));
      f.counts[g] += in_group;
      rank_sums[g] += static_cast<double>(in_group) * rank;
    }
    if (items > 1) {
      f.ties = true;
      const double t = static_cast<double>(items);
      tie_sum += t * t * t - t;
    }
  }
  f.n = before;
  const double n = static_cast<double>(f.n);
  // H = 12/(N(N+1)) Σ R²/n − 3(N+1), taken as 12/(N(N+1)) Σ n (R/n − (N+1)/2)²
  // so that nothing large cancels.
  compensated_sum spread;
  for (size_t g = 0; g < k; ++g) {
    f.mean_ranks.push_back(rank_sums[g] / static_cast<double>(f.counts[g]));
    const double d = f.mean_ranks[g] - (n + 1) / 2;
    spread += static_cast<double>(f.counts[g]) * d * d;
  }
  f.h = 12 / (n * (n + 1)) * spread.value() / (1 - tie_sum / (n * n * n - n));
  f.p = chi2_upper(f.h, static_cast<double>(k - 1));
  const double factor = 2.0 * static_cast<double>(k) * static_cast<double>(k - 1);
  for (size_t u = 1; u < k; ++u)
    for (size_t v = 0; v < u; ++v) {
      const double d = f.mean_ranks[u] - f.mean_ranks[v];
      const double s = std::sqrt(n * (n + 1) / 12 *
                                 (1 / static_cast<double>(f.counts[v]) + 1 / static_cast<double>(f.counts[u])));
      f.d.push_back(d);
      f.p_pair.push_back(factor * normal_one_tailed(d / s));
    }
  return f;
}

int kruskal_wallis(quorbian_state& st, const std::string& column_word) {
  data_sheet& sheet = st.sheet;
  if (sheet.row_count == 0 || sheet.column_count == 0) return report_error(st, ERR_NO_DATA_ROWS, "");
  int column = 0;
  if (!dependent_column(st, column_word, "\n- Kruskal-Wallis test -\nEnter column for dependent variable\n", column))
    return 0;

  std::vector<group_condition> groups;
  if (!read_group_conditions(st, groups)) return 0;
  rank_table table;
  if (!gather(st, column, groups, table)) return 0;
  if (!usable_groups(st, table)) return 0;
  report(st, column, groups, compute_kruskal(table));
  return 1;
}
