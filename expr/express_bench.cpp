// Evaluation speed: one compiled condition evaluated over every row of a
// worksheet, as the statistics commands do; and the plain evaluator alone.
#include <benchmark/benchmark.h>

#include <string>

#include "expr/row_condition.h"
#include "expr/sheet_expression.h"
#include "expr/quorbian_state.h"

static void plain_expression(benchmark::State& state) {
  expression e;
  std::string text = "(1 + 2 * 3 MOD 4 - ABS -5) / 2 POW 2 > 0.5 | 3 & 4 != 2";
  if (!e.compile(text)) state.SkipWithError("does not compile");
  for (auto _ : state) benchmark::DoNotOptimize(e.evaluate());
}
BENCHMARK(plain_expression);

static void condition_over_rows(benchmark::State& state) {
  quorbian_state st;
  const int rows = static_cast<int>(state.range(0));
  st.sheet.insert_column(1);
  st.sheet.insert_column(2);
  st.sheet.headers[2].label = "weight";
  for (int r = 0; r < rows; ++r) {
    st.sheet.insert_row(r);
    st.sheet.cell(r, 1) = static_cast<float>(r % 17);
    st.sheet.cell(r, 2) = static_cast<float>(r % 5);
  }
  macro_node* heavy = define_macro(st, "HEAVY", "WEIGHT > 2");
  st.macro_list.insert(heavy);
  if (!parse_if_clause(st, "IF C1 * 2 > 8 & HEAVY | ROW MOD 3 = 0")) state.SkipWithError("does not compile");
  for (auto _ : state) {
    int selected = 0;
    for (st.sheet.current_row = 0; st.sheet.current_row < rows; ++st.sheet.current_row)
      selected += row_selected(st);
    benchmark::DoNotOptimize(selected);
  }
  state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(condition_over_rows)->Arg(100000);
