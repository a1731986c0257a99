#include "sheet_expression.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "express/counting_allocator.h"
#include "express/expr_test_util.h"
#include "expr/row_condition.h"
#include "expr/session_routines.h"
#include "expr/quorbian_state.h"
#include "session/scripted_io.h"

namespace {

// Four columns labelled height, A, AGE and E over three rows, and V3 = 3,
// VV3 = 33.
class SheetNames : public testing::Test {
 protected:
  quorbian_state st;
  scripted_io io;
  recorded_errors errors;

  void SetUp() override {
    st.io = &io;
    const char* labels[] = {"height", "A", "AGE", "E"};
    for (int c = 1; c <= 4; ++c) {
      ASSERT_EQ(1, st.sheet.insert_column(c));
      st.sheet.headers[static_cast<size_t>(c)].label = labels[c - 1];
    }
    for (int r = 0; r < 3; ++r) {
      ASSERT_EQ(1, st.sheet.insert_row(r));
      for (int c = 1; c <= 4; ++c) st.sheet.cell(r, c) = static_cast<float>((r + 1) * std::pow(10, c - 1));
    }
    st.sheet.variable(-3) = 3;
    st.sheet.variable(-23) = 33;
  }

  // Compiles and evaluates on data row `row`; NaN when compilation fails.
  double calc(const char* text, int row = 0) {
    sheet_expression e(st);
    std::string t = text;
    if (!e.compile(t)) return std::nan("");
    st.sheet.current_row = row;
    return e.evaluate();
  }

  macro_node* add_macro(const char* name, const char* text) {
    macro_node* definition = define_macro(st, name, text);
    st.macro_list.last();
    st.macro_list.insert(definition);
    return definition;
  }
};

TEST_F(SheetNames, NamesReadTheSheet) {
  st.sheet.variable_headers[0].label = "slope";  // V1
  st.sheet.variable(-1) = 0.5f;
  struct { const char* text; int row; double want; } cases[] = {
      {"ROW", 1, 2},          {"ROW * 10", 2, 30},     {"C2", 1, 20},         {"c3 + C1", 2, 303},
      {"HEIGHT * 2", 1, 4},   {"height*2", 2, 6},      {"A", 0, 10},          {"E", 0, 1000},
      {"SINE", 0, std::sin(1000.0)},                   // SIN followed by the label E
      {"V3", 0, 3},           {"VV3", 0, 33},          {"v3 * vv3", 0, 99},   {"SLOPE + 1", 0, 1.5},
      {"C1 = 2", 1, 1},       {"C01", 2, 3},           {"XMEAN", 0, 0},       {"XTOTAL + XNUMBER", 0, 0},
      {"C0000000000000000000000000000001", 1, 2},      // a 32-character token
      {"C1 MOD 2 = ROW MOD 2", 2, 1},
  };
  for (auto& c : cases) {
    EXPECT_DOUBLE_EQ(c.want, calc(c.text, c.row)) << c.text;
    EXPECT_EQ("", errors.take()) << c.text;
  }
}

TEST_F(SheetNames, NamesThatAreNotThere) {
  st.sheet.variable_headers[20].label = "inter";  // VV1: reached by its name only
  struct { const char* text; const char* reports; } cases[] = {
      {"AGE", "syntax error GE"},      // labels are prefixes, in column order: A, then GE
      {"ROWS", "syntax error S"},      // ROW, then S
      {"C9", "syntax error C9"},       {"C0", "syntax error C0"},
      {"V21", "syntax error V21"},     {"VV21 + 1", "syntax error VV21"},
      {"FOO", "syntax error FOO"},     {"INTER", "syntax error INTER"},
      {"C123456789012345678901234567890", "syntax error C123456789012345678901234567890"},
  };
  for (auto& c : cases) {
    EXPECT_TRUE(std::isnan(calc(c.text))) << c.text;
    EXPECT_EQ(c.reports, errors.take()) << c.text;
  }
}

TEST_F(SheetNames, BasicsResultsAreConstantsOfTheMomentOfCompiling) {
  sheet_expression before(st);
  std::string text = "XMEAN";
  ASSERT_TRUE(before.compile(text));
  st.sheet.xmean = 4.5;
  st.sheet.xtotal = 9;
  st.sheet.xnumber = 2;
  EXPECT_EQ(0, before.evaluate());
  EXPECT_EQ(4.5, calc("XMEAN"));
  EXPECT_EQ(11, calc("XTOTAL + XNUMBER"));
  ASSERT_NE(nullptr, before.root());
  EXPECT_NE(nullptr, dynamic_cast<const constant_node*>(before.root()));
}

TEST_F(SheetNames, MacrosShareOneCompiledFormWhileReferenced) {
  macro_node* twice = add_macro("double", "C1*2");
  EXPECT_EQ("DOUBLE", twice->name);
  EXPECT_EQ(5, calc("DOUBLE + 1", 1));
  EXPECT_EQ(nullptr, twice->compiled);  // released with the expression

  sheet_expression e(st);
  std::string text = "DOUBLE + DOUBLE * ROW";
  ASSERT_TRUE(e.compile(text));
  EXPECT_EQ(2, twice->reference_count);
  ASSERT_NE(nullptr, twice->compiled);
  EXPECT_EQ("C1*2", twice->text);
  st.sheet.current_row = 2;
  EXPECT_EQ(6 + 6 * 3, e.evaluate());
  e.release();
  EXPECT_EQ(0, twice->reference_count);
  EXPECT_EQ(nullptr, twice->compiled);
}

TEST_F(SheetNames, MacroTextIsCompiledAgainByTheNextUse) {
  add_macro("M", "A + 1");
  EXPECT_EQ(11, calc("M"));
  st.sheet.headers[2].label = "B";  // C2 loses the label,
  st.sheet.headers[1].label = "A";  // C1 takes it
  EXPECT_EQ(2, calc("M"));
}

TEST_F(SheetNames, ColumnsRead) {
  add_macro("SQ", "C1 * C1");
  add_macro("PLUS", "SQ + E");
  struct {
    const char* text;
    std::vector<int> columns;
  } cases[] = {
      {"V3 * 2 + ROW", {}},
      {"C3 + C2 * height - C3", {1, 2, 3}},
      {"PLUS / C3", {1, 3, 4}},  // through both macros
  };
  for (auto& c : cases) {
    sheet_expression e(st);
    std::string text = c.text;
    ASSERT_TRUE(e.compile(text)) << c.text;
    EXPECT_EQ(c.columns, columns_read(e)) << c.text;
  }
}

TEST_F(SheetNames, MacrosNamingMacros) {
  add_macro("SQ", "C1 * C1");
  add_macro("SQSUM", "SQ + SQ");  // never reached: SQ is a prefix of it
  add_macro("PLUS", "SQ + C2");
  EXPECT_EQ(9 + 30, calc("PLUS", 2));
  EXPECT_EQ("", errors.take());
  EXPECT_TRUE(std::isnan(calc("SQSUM")));
  EXPECT_EQ("syntax error SUM", errors.take());
}

TEST_F(SheetNames, FindMacroTakesTheFirstNameThatIsAPrefix) {
  EXPECT_EQ(nullptr, find_macro(st.macro_list, "AB"));
  macro_node* ab = add_macro("AB", "1");
  macro_node* a = add_macro("A", "2");
  EXPECT_EQ(ab, find_macro(st.macro_list, "ABC"));
  EXPECT_EQ(a, find_macro(st.macro_list, "AX"));
  EXPECT_EQ(a, st.macro_list.get());  // the cursor stays on it
  EXPECT_EQ(2, st.macro_list.position());
  EXPECT_EQ(nullptr, find_macro(st.macro_list, "B"));
}

TEST_F(SheetNames, MacroCyclesAreRefused) {
  add_macro("SELF", "SELF + 1");
  add_macro("MA", "MB + 1");
  add_macro("MB", "MC * 2");
  add_macro("MC", "MA - 1");
  struct { const char* text; const char* reports; } cases[] = {
      {"SELF", "syntax error SELF - macro refers to itself"},
      {"MA", "syntax error MA - macro refers to itself"},
      {"MC + 1", "syntax error MC - macro refers to itself"},
  };
  for (auto& c : cases) {
    sheet_expression e(st);
    std::string text = c.text;
    EXPECT_FALSE(e.compile(text)) << c.text;
    EXPECT_EQ(c.reports, errors.take()) << c.text;
    e.evaluate();  // no endless recursion: the refused reference is a gap
  }
  // Every compiled form went with its last reference.
  for (st.macro_list.first(); ; ) {
    EXPECT_EQ(0, st.macro_list.get()->reference_count);
    EXPECT_EQ(nullptr, st.macro_list.get()->compiled);
    if (st.macro_list.next() != dlist_ok) break;
  }
}

TEST_F(SheetNames, DeepMacroChainsStopAtTheNestingLimit) {
  std::vector<std::string> names;
  for (int i = 0; i < 300; ++i) names.push_back("MACRO" + std::string(1, 'A' + i / 26 / 26) +
                                                std::string(1, 'A' + i / 26 % 26) + std::string(1, 'A' + i % 26));
  for (int i = 0; i < 300; ++i) add_macro(names[i].c_str(), i + 1 < 300 ? (names[i + 1] + " + 1").c_str() : "1");
  EXPECT_TRUE(std::isnan(calc(names[0].c_str())));
  EXPECT_EQ("ran out of stack memory ", errors.take());
  EXPECT_EQ(100, calc(names[200].c_str()));
}

TEST_F(SheetNames, ReplacedDefinitionOutlivesItsReferences) {
  macro_node* old = add_macro("MD", "C2 + 1");
  sheet_expression e(st);
  std::string text = "MD * 2";
  ASSERT_TRUE(e.compile(text));
  // The Macro command replaces the definition: out of the list, destroyed.
  ASSERT_EQ(old, find_macro(st.macro_list, "MD"));
  destroy_macro(st.macro_list.linkout());
  add_macro("MD", "0");
  st.sheet.current_row = 0;
  EXPECT_EQ(22, e.evaluate());  // the old form, still valid
  e.release();                  // frees the old definition (ASan: no leak)
  EXPECT_EQ(0, calc("MD"));
}

TEST_F(SheetNames, MacroWithErrorsEvaluatesWhatWasBuilt) {
  add_macro("BAD", "C1 + $");
  EXPECT_TRUE(std::isnan(calc("BAD")));
  EXPECT_EQ("syntax error |syntax error $", errors.take());
  // A macro's errors fail the compilation that names it even when it was
  // compiled after earlier errors of that compilation were reported.
  add_macro("GOOD", "1");
  sheet_expression e(st);
  std::string text = "C9 + GOOD";
  EXPECT_FALSE(e.compile(text));
  EXPECT_EQ("syntax error C9", errors.take());
  std::string text2 = "(2 + GOOD";
  EXPECT_FALSE(e.compile(text2));
  EXPECT_EQ("missing ) ", errors.take());
}

TEST_F(SheetNames, EvaluationAllocatesNothing) {
  add_macro("TWICE", "C1 * 2");
  sheet_expression e(st);
  std::string text = "TWICE + HEIGHT * ROW - V3 + XMEAN";
  ASSERT_TRUE(e.compile(text));
  long before = counting_allocator::allocations;
  double sum = 0;
  for (int pass = 0; pass < 100; ++pass)
    for (st.sheet.current_row = 0; st.sheet.current_row < st.sheet.row_count; ++st.sheet.current_row)
      sum += e.evaluate();
  EXPECT_EQ(before, counting_allocator::allocations);
  EXPECT_EQ(100 * ((2 + 1 - 3) + (4 + 4 - 3) + (6 + 9 - 3)), sum);
}

TEST_F(SheetNames, AllocationFailureSweep) {
  add_macro("TWICE", "C1 * 2");
  errors.reports.reserve(64);
  for (long n = 0;; ++n) {
    ASSERT_LT(n, 100);
    sheet_expression e(st);
    std::string text = "TWICE + HEIGHT * ROW";
    counting_allocator::fail_countdown = n;
    bool ok = e.compile(text);
    bool failed_once = counting_allocator::fail_countdown < 0;
    counting_allocator::fail_countdown = -1;
    if (!failed_once) {
      EXPECT_TRUE(ok);
      st.sheet.current_row = 1;
      EXPECT_EQ(4 + 2 * 2, e.evaluate());
      EXPECT_GE(n, 5);
      break;
    }
    EXPECT_FALSE(ok) << n;
    EXPECT_NE(std::string::npos, errors.take().find("out of heap memory")) << n;
    e.evaluate();
  }
  EXPECT_EQ(0, find_macro(st.macro_list, "TWICE")->reference_count);
}

TEST_F(SheetNames, RowCondition) {
  st.sheet.cell(1, 0) = 0;  // row 2 narrowed out
  struct { const char* args; bool parsed; const char* condition; std::vector<int> selected; } cases[] = {
      {"if c1 > 1", true, " C1 > 1", {2}},
      {"  IF C1 < 3 & ROW != 3", true, " C1 < 3 & ROW != 3", {0}},
      {"If 1", true, " 1", {0, 2}},
      {"C1 if C1 > 1", false, "", {0, 2}},  // the first word must be IF
      {"IFC1>1", false, "", {0, 2}},
      {"", false, "", {0, 2}},
  };
  for (auto& c : cases) {
    st.error_flag = 0;
    EXPECT_EQ(c.parsed, parse_if_clause(st, c.args)) << c.args;
    EXPECT_EQ(c.condition, st.row_condition) << c.args;
    EXPECT_EQ(0, st.error_flag) << c.args;
    std::vector<int> selected;
    for (st.sheet.current_row = 0; st.sheet.current_row < st.sheet.row_count; ++st.sheet.current_row)
      if (row_selected(st)) selected.push_back(st.sheet.current_row);
    EXPECT_EQ(c.selected, selected) << c.args;
    clear_row_condition(st);
  }
  EXPECT_FALSE(parse_if_clause(st, "if 2 3"));
  EXPECT_EQ("syntax error 3", errors.take());
  EXPECT_EQ("", st.row_condition);
  EXPECT_EQ(1, st.error_flag);
  EXPECT_EQ(nullptr, st.row_condition_expression.root());
}

TEST_F(SheetNames, RowConditionReleasesItsMacroReferences) {
  macro_node* big = add_macro("BIG", "C1 > 1");
  ASSERT_TRUE(parse_if_clause(st, "IF BIG"));
  EXPECT_EQ(1, big->reference_count);
  clear_row_condition(st);
  EXPECT_EQ(0, big->reference_count);
  EXPECT_EQ(nullptr, big->compiled);
}

TEST(SessionRoutines, ErrorsGoToReportErrorAndErrorFlag) {
  scripted_session s;
  route_expression_errors(s);
  expression e;
  std::string text = "2 3";
  EXPECT_FALSE(e.compile(text));
  EXPECT_EQ("Error: syntax error 3", s.script.cmd);
  EXPECT_EQ(ERR_SYNTAX + 1, s.error_flag);
  std::string ln = "LN 0";
  EXPECT_TRUE(e.compile(ln));  // clears error_flag
  EXPECT_EQ(0, s.error_flag);
  e.evaluate();
  EXPECT_EQ("Error: syntax error 3\nError: mathematical error in log", s.script.cmd);
  EXPECT_EQ(ERR_MATH + 1, s.error_flag);
  EXPECT_EQ(2, s.script.beeps);
  set_expr_error_routine(nullptr);
  set_math_error_hook({});
}

TEST(SessionRoutines, EvaluatorMessagesAreTheErrorTable) {
  for (int code : {EXPR_SYNTAX, EXPR_MISSING_PAREN, EXPR_BLANK_LINE, EXPR_TOO_DEEP, EXPR_HEAP, EXPR_MATH})
    EXPECT_STREQ(error_table[code], expr_message(code)) << code;
}

}  // namespace
