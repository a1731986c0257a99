#include "stats/kolmogorov.h"

#include <cmath>
#include <string>
#include <vector>

#include "expr/quorbian_state.h"
#include "graphfile/graph_writer.h"
#include "probability/probability.h"
#include "ranking/rank_table.h"
#include "stats/command_args.h"
#include "stats/command_input.h"
#include "stats/group_conditions.h"
#include "stats/graph_option.h"

namespace {

/// The graph of both cumulative distributions: per distinct value, for each
/// group its count, cumulative count, percentage and cumulative percentage;
/// a line for each group's cumulative percentage against the value.
bool write_graph(quorbian_state& st, const std::string& file, const std::string& label,
                 const group_condition (&groups)[2], const rank_table& table, const int (&counts)[2]) {
  graph_file_writer g;
  if (!g.open(file)) return report_error(st, ERR_OPEN_FILE, file);
  g.parms(CHART_LINE);
  g.keyed("TITLE", "Distributions of " + label + " if " + groups[0].title);
  g.text("  ");
  g.keyed("TITLE", "and if " + groups[1].title);
  g.keyed("TITLEV", "");
  g.keyed("TITLEC", "");
  g.keyed("TITLEG", "");
  g.keyed("TITLEG", label);
  for (const group_condition& group : groups) {
    g.keyed("TITLEG", group.title);
    g.keyed("TITLEG", "Cum total " + group.title);
    g.keyed("TITLEG", " % " + group.title);
    g.keyed("TITLEG", "Cum % " + group.title);
  }
  double cumulative[2] = {0, 0};
  for (int i = 0; i < table.rows; ++i) {
    g.item("%f", table.value(i));
    for (int k = 0; k < 2; ++k) {
      const double here = table.number(i, k);
      cumulative[k] += here;
      g.item("%f", here);
      g.item("%f", cumulative[k]);
      g.item("%6.2f", 100 * here / counts[k]);
      g.item("%6.2f", 100 * cumulative[k] / counts[k]);
    }
    g.end_row();
  }
  g.datatype_xy(1, 5);
  g.datatype_xy(1, 9);
  return finish_graph(st, g, file);
}

}  // namespace

int kolmogorov_command(quorbian_state& st, std::string_view rest) {
  data_sheet& sheet = st.sheet;
  if (sheet.row_count == 0 || sheet.column_count == 0) return report_error(st, ERR_NO_DATA_ROWS, "");

  std::vector<std::string> words = command_words(rest, 2);
  std::string graph_name;
  const bool graph = !words.empty() && graph_option(sheet, words[0], graph_name);
  if (graph) words.erase(words.begin());
  int column = 0;
  if (!column_to_test(st, words, column)) return 0;

  rank_table table;
  if (!table.create(2 * sheet.row_count, 2)) return report_error(st, ERR_HEAP, " - cannot complete this operation");
  group_condition groups[2];
  int counts[2];
  if (!rank_two_groups(st, column, table, groups, counts)) return 0;

  const float d = table.max_difference();
  const float n0 = float(counts[0]), n1 = float(counts[1]);
  const float lambda = d * std::sqrt(n0 * n1 / (n0 + n1));
  const float p = kolmogorov_q(lambda);
  const std::string where = strip_blanks(sheet.format_value(column, table.max_difference_value));

  const std::string& label = sheet.headers[size_t(column)].label;
  out_print(st, "\nKolmogorov-Smirnov comparison of two groups using C%d (%s)\n", column, label.c_str());
  out_print(st, "%s", groups[0].title.c_str());
  out_print(st, "%s", groups[1].title.c_str());
  out_print(st, "K-S statistic = %6.4f   (maximum difference when C%d = %s)\np = %6.4f\n", double(d), column,
            where.c_str(), double(p));

  if (graph && !write_graph(st, graph_name, label, groups, table, counts)) return 0;
  return 1;
}
