#include "stats/component.h"

#include <cmath>
#include <cstdlib>
#include <new>
#include <string>

#include "expr/quorbian_state.h"
#include "graphfile/graph_writer.h"
#include "sheet/sheet_commands.h"
#include "stats/command_args.h"
#include "stats/graph_option.h"
#include "stats/value_check.h"

namespace {

/// The multiple plot: the columns' values of each selected row as one line
/// of a scatter graph file, shown at once when the input is the keyboard.
int multiple_plot(quorbian_state& st, const std::string& name, const std::vector<int>& columns) {
  data_sheet& sheet = st.sheet;
  graph_file_writer g;
  if (!g.open(name)) return report_error(st, ERR_OPEN_FILE, name);
  g.parms(CHART_SCATTER);
  g.keyed("TITLE", "Multiple plot");
  g.keyed("TITLEV", "");
  g.keyed("TITLEC", "");
  g.keyed("TITLEG", "");
  for (int c : columns) g.keyed("TITLEG", sheet.headers[size_t(c)].label);
  for (int r = 0; r < sheet.row_count; ++r) {
    if (!sheet.row_valid(r)) continue;
    for (int c : columns) g.value(sheet.cell(r, c));
    g.end_row();
  }
  g.datatype_xy(1, 2, columns.size() >= 3 ? 3 : 0);
  if (!check_graph_write(st, g.file())) return 0;
  if (!g.close()) return report_error(st, ERR_DISK, "writing GRAPH file");
  if (input_is_keyboard(st)) st.io->run_graph_program(name);
  return 1;
}

/// Reports the error and returns false when the columns cannot be analysed.
bool usable_data(quorbian_state& st, const std::vector<int>& columns) {
  const data_sheet& sheet = st.sheet;
  if (selected_rows(sheet) == 0) return report_error(st, ERR_NO_DATA_ROWS, " - no rows are selected");
  if (!usable_rows(st, columns)) return false;
  for (int c : columns)
    if (column_varies(sheet, c)) return true;
  return report_error(st, ERR_BAD_VALUE, " - none of the columns varies");
}

/// The limit typed, read as " %f" reads it; 0 when there is no number.
float read_limit(quorbian_state& st) {
  cmd_print(st,
            "Input lower limit of contribution to variance to include component\n"
            "into main table (0 for all, 1 for none):  ");
  std::string line;
  read_line(st, line);
  const char* start = line.c_str();
  char* end = nullptr;
  const double limit = std::strtod(start, &end);
  return end == start ? 0.0f : float(limit);
}

/// Stores the included components as new columns after the last one, each
/// made by New, Format and Label as a user would. Returns the number made;
/// `failed` is set when one could not be made (both errors reported).
int add_components(quorbian_state& st, const component_analysis& pca, float limit, bool& failed) {
  data_sheet& sheet = st.sheet;
  const int first = sheet.column_count + 1;
  int made = 0;
  failed = false;
  for (int j = 0; j < int(pca.share.size()); ++j) {
    if (!component_included(pca.share[size_t(j)], limit)) continue;
    const int c = first + made;
    if (!new_command(st, format_text("c%d", c))) {
      report_error(st, ERR_HEAP, " - cannot include all values");
      failed = true;
      break;
    }
    format_command(st, format_text("c%d  7 4", c));
    label_command(st, format_text("c%d Co%d", c, j + 1));
    const double w = pca.s.w[j];
    for (int r = 0, i = 0; r < sheet.row_count; ++r)
      if (sheet.row_valid(r)) sheet.cell(r, c) = float(pca.s.a[i++][j] * w);
    ++made;
  }
  return made;
}

/// As add_components; memory running out otherwise (std::bad_alloc, from a
/// text or a command it runs) takes the columns made away again.
int store_components(quorbian_state& st, const component_analysis& pca, float limit, bool& failed) {
  data_sheet& sheet = st.sheet;
  const int first = sheet.column_count + 1;
  try {
    return add_components(st, pca, limit, failed);
  } catch (const std::bad_alloc&) {
    while (sheet.column_count >= first) sheet.take_back_column(sheet.column_count);
    throw;
  }
}

}  // namespace

bool component_included(double share, float limit) {
  if (limit >= 1) return false;
  if (limit <= 0) return true;
  return share >= limit;
}

fit_outcome analyse_components(const data_sheet& sheet, const std::vector<int>& columns, component_analysis& pca) {
  const int k = int(columns.size());
  svdmat& s = pca.s;
  svd_create(s, sheet.row_count, k);
  if (!svd_valid(s)) return fit_outcome::no_memory;
  pca.n = svd_load_rows(s, sheet, k, columns.data());
  if (pca.n == 0) return fit_outcome::no_memory;
  svd_standardise(s, 1);
  if (!svd_decompose(s)) return fit_outcome::no_convergence;

  double total = 0;
  for (int j = 0; j < k; ++j) total += s.w[j] * s.w[j];
  pca.share.assign(size_t(k), 0);
  for (int j = 0; j < k; ++j) pca.share[size_t(j)] = s.w[j] * s.w[j] / total;
  // Variable i with component j: v_ij·w_j / (sqrt(n)·sd_i). A variable that
  // does not vary has no correlation with anything; it shows as 0.
  pca.correlation.assign(size_t(k) * size_t(k), 0);
  const double root_n = std::sqrt(double(pca.n));
  for (int i = 0; i < k; ++i) {
    if (s.sd[i] == 0) continue;
    for (int j = 0; j < k; ++j)
      pca.correlation[size_t(i) * size_t(k) + size_t(j)] = s.v[i][j] * s.w[j] / (root_n * s.sd[i]);
  }
  return fit_outcome::done;
}

int component_command(quorbian_state& st, std::string_view rest) {
  data_sheet& sheet = st.sheet;
  if (sheet.row_count == 0 || sheet.column_count == 0) return report_error(st, ERR_NO_DATA_ROWS, "");

  std::vector<std::string> words = command_words(rest, 2);
  std::string graph_name;
  const bool plot = !words.empty() && graph_option(sheet, words[0], graph_name);
  if (plot) words.erase(words.begin());
  std::string count_text;
  if (words.size() == 1) {
    count_text = words[0];
  } else {
    cmd_print(st, plot ? "\n- Multiplot graph -\n Enter number of columns to graph:  "
                       : "\n- Principal component analysis -\nEnter number of columns to analyse:  ");
    read_line(st, count_text);
  }
  int k = 0;
  // A plot needs two columns at least: its second column is the y axis.
  if (!column_count_from(st, count_text, plot ? 2 : 1, k)) return 0;
  std::vector<int> columns;
  if (!read_column_lines(st, k, columns)) return 0;
  if (plot) return multiple_plot(st, graph_name, columns);

  const float limit = read_limit(st);
  if (!usable_data(st, columns)) return 0;
  component_analysis pca;
  if (!fit_done(st, analyse_components(sheet, columns, pca))) return 0;

  const int first = sheet.column_count + 1;
  bool failed = false;
  const int made = store_components(st, pca, limit, failed);
  out_print(st, "\nIncluding largest %d components into table", made);
  for (int c = first; c < first + made; ++c) sheet.fit_column_width(st, c);

  out_print(st, "\nPrincipal component analysis\nContribution to overall variance:\n");
  for (int j = 1; j <= k; ++j) out_print(st, "  Co%-3d  %c", j, j < k ? ' ' : '\n');
  st.result_counter = 0;
  for (int j = 0; j < k; ++j) {
    out_print(st, j + 1 < k ? "  %-7.4f " : "  %-7.4f \n", pca.share[size_t(j)]);
    record_result(st, pca.share[size_t(j)]);
  }
  out_print(st, "\nCorrelations between components and variables:\n\n                ");
  for (int j = 1; j <= k; ++j) out_print(st, "  Co%-3d   ", j);
  for (int i = 0; i < k; ++i) {
    const int c = columns[size_t(i)];
    out_print(st, "\nC%-3d %-7.7s ", c, sheet.headers[size_t(c)].label.c_str());
    for (int j = 0; j < k; ++j) out_print(st, "  %7.4f ", pca.correlation[size_t(i) * size_t(k) + size_t(j)]);
  }
  out_print(st, "\n");
  return failed ? 0 : 1;
}
