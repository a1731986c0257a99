#include "express.h"

#include <gtest/gtest.h>

#include <cmath>

#include "express/counting_allocator.h"
#include "express/expr_test_util.h"
#include "probability/probability.h"

using counting_allocator::allocations;
using counting_allocator::fail_countdown;

namespace {

// Compiles and evaluates; the value, or NaN when compilation failed.
double calc(const char* text) {
  expression e;
  std::string t = text;
  if (!e.compile(t)) return std::nan("");
  return e.evaluate();
}

TEST(Express, Values) {
  recorded_errors errors;
  struct { const char* text; double want; } cases[] = {
      // numbers: "%g" keeps six significant digits
      {"2", 2}, {".5", 0.5}, {"1.23456789", 1.23457}, {"3.14159265", 3.14159}, {"123.4567", 123.457},
      {"1E3", 1000}, {"2.5e-3", 0.0025}, {"1234567", 1.23457e6}, {"0.000001234567", 1.23457e-6},
      {"123456789012345678901234567890", 1.23457e29},  // a 30-character number
      // precedence and associativity
      {"1 + 2 * 3", 7}, {"(1 + 2) * 3", 9}, {"8 - 3 - 2", 3}, {"10 - 4 - 3", 3}, {"8 / 4 / 2", 1},
      {"2 POW 3 POW 2", 64}, {"2 * 3 MOD 4", 2}, {"7 MOD 4 * 2", 7}, {"1 + 7 MOD 4", 4},
      {"-2 POW 2", 4}, {"2 * 2 POW 3", 16}, {"1 < 2 = 1", 1}, {"0 | 1 & 0", 0}, {"1 | 0 & 0", 1},
      {"2 + 3 > 4", 1}, {"1 + 2 != 3", 0}, {"ABS -3", 3}, {"- - 3", 3}, {"ABS -3 * 2", 6},
      {"EXP 0 + 1", 2}, {"((((7))))", 7}, {"3.841 PX 1 < 0.06", 1},
      // every binary operator
      {"0 | 0", 0}, {"2 | 0", 1}, {"0 | -3", 1}, {"2 & 3", 1}, {"2 & 0", 0}, {"-0 & 1", 0},
      {"2 = 2", 1}, {"2 = 3", 0}, {"2 != 3", 1}, {"3 != 3", 0}, {"2 < 3", 1}, {"3 < 3", 0},
      {"3 > 2", 1}, {"3 > 3", 0}, {"3 <= 3", 1}, {"4 <= 3", 0}, {"3 >= 3", 1}, {"2 >= 3", 0},
      {"2 - 5", -3}, {"2 + 5", 7}, {"2 * 5", 10}, {"0 * 5", 0}, {"7 / 2", 3.5}, {"1 / 0", INFINITY},
      {"-7 MOD 3", 2}, {"7 MOD -3", 1}, {"7.9 MOD 3", 1}, {"5 MOD 0", 0}, {"5 MOD 0.5", 0},
      {"-6 MOD 3", 0}, {"100000 MOD 7", 5}, {"-100001 MOD 7", 1},
      {"2 POW 10", 1024}, {"4 POW 0.5", 2},
      // single precision comparisons
      {"0.1 + 0.2 = 0.3", 1}, {"0.1 + 0.2 != 0.3", 0}, {"1 + 1E-9 > 1", 0}, {"1 + 1E-6 > 1", 1},
      // NaN (0/0) is true, and compares unequal to everything
      {"0/0 | 0", 1}, {"!(0/0)", 0}, {"0/0 = 0/0", 0}, {"0/0 != 0/0", 1}, {"0/0 < 1", 0},
      // every prefix function
      {"-(2)", -2}, {"! 0", 1}, {"! -0", 1}, {"! 2", 0}, {"ABS -2.5", 2.5}, {"LOG 1000", 3},
      {"LN 1", 0}, {"EXP 1", M_E}, {"SIN 0", 0}, {"sin(0)", 0}, {"COS 0", 1}, {"TAN 0", 0},
      {"ARCSIN 1", M_PI / 2}, {"ARCCOS 1", 0}, {"ARCTAN 1", M_PI / 4}, {"PN 0", normal_cdf(0)},
      {"LFACT 10", log_gamma(11)}, {"LFACT 0", log_gamma(1)},
      {"3.841 PX 1", chi2_upper(3.841, 1)}, {"2.228 PT 10", t_two_tailed(2.228, 10)},
      // the text is upper-cased; white space of every kind
      {"abs -1", 1}, {"\t2\r\n+\n3\n", 5}, {"2e2", 200},
  };
  for (auto& c : cases) {
    double got = calc(c.text);
    if (std::isinf(c.want))
      EXPECT_EQ(c.want, got) << c.text;
    else
      EXPECT_NEAR(c.want, got, 1e-12 * std::fmax(1.0, std::fabs(c.want))) << c.text;
    EXPECT_EQ("", errors.take()) << c.text;
  }
  EXPECT_TRUE(std::signbit(calc("-0")));  // "-" flips the sign bit
  EXPECT_FALSE(std::signbit(calc("-6 MOD 3")));
  EXPECT_FALSE(std::signbit(calc("0 * -1")));
}

TEST(Express, CompileErrors) {
  recorded_errors errors;
  struct { const char* text; const char* reports; } cases[] = {
      {"", "blank line "},
      {"  \t\n", "blank line "},
      {"2 3", "syntax error 3"},
      {"2 $", "syntax error $"},
      {"2 $ 4\n", "syntax error $ 4"},
      {"$", "syntax error $"},
      {"3 +", "syntax error "},
      {"(1 + 2", "missing ) "},
      {"(1 + 2 3", "missing ) "},  // the token after is read anyway
      {"X + 1", "syntax error X + 1"},
      {"INF", "syntax error INF"},
      {"NAN + 1", "syntax error NAN + 1"},
      {"0X10", "syntax error X10"},
      {"1E999", "syntax error inf"},  // the literal is read as an infinity
      {"1 + * 2", "syntax error *|syntax error 2"},
      {"ABS", "syntax error "},
      {"()", "syntax error )|missing ) "},
      {")", "syntax error )"},
      {"1 2 3", "syntax error 2"},
  };
  for (auto& c : cases) {
    expression e;
    std::string text = c.text;
    EXPECT_FALSE(e.compile(text)) << c.text;
    EXPECT_EQ(c.reports, errors.take()) << c.text;
  }
}

TEST(Express, ShortCircuitAndEvaluationErrors) {
  recorded_errors errors;
  struct { const char* text; double want; const char* reports; } cases[] = {
      {"0 * (LN 0)", 0, ""},
      {"LN 0 * 0", -INFINITY * 0.0, "mathematical error in log"},
      {"1 | LN -1", 1, ""},
      {"0 & LN -1", 0, ""},
      {"LN -1 | 1", 1, "mathematical error in log"},
      {"LOG 0 + 1", -INFINITY, "mathematical error in log10"},
      {"ARCSIN 2", NAN, "mathematical error in asin"},
      {"ARCCOS -2", NAN, "mathematical error in acos"},
      {"-8 POW (1/3)", NAN, "mathematical error in pow"},
      {"1E200 POW 2", INFINITY, "mathematical error in pow"},
      {"-1E-200 POW 2", 0, ""},
      {"EXP 1000", INFINITY, "mathematical error in exp"},
      {"EXP -1000", 0, ""},
      // order: POW, PX and PT evaluate the right operand first
      {"LN 0 POW LOG 0", 0, "mathematical error in log10|mathematical error in log"},
      {"LN 0 + LOG 0", -INFINITY, "mathematical error in log|mathematical error in log10"},
      {"LN 0 = LOG 0", 1, "mathematical error in log|mathematical error in log10"},
  };
  for (auto& c : cases) {
    expression e;
    std::string text = c.text;
    ASSERT_TRUE(e.compile(text)) << c.text;
    errors.clear_state();
    double got = e.evaluate();
    if (std::isnan(c.want))
      EXPECT_TRUE(std::isnan(got)) << c.text << " " << got;
    else
      EXPECT_EQ(c.want, got) << c.text;
    EXPECT_EQ(c.reports, errors.take()) << c.text;
    EXPECT_EQ(*c.reports != 0, errors.state_set()) << c.text;
  }
  // PX too takes its right operand first (the gamma function then meets bad
  // logarithms of its own).
  expression e;
  std::string text = "LN 0 PX LOG 0";
  ASSERT_TRUE(e.compile(text));
  e.evaluate();
  EXPECT_EQ(0u, errors.take().rfind("mathematical error in log10|mathematical error in log|", 0));
}

TEST(Express, TextUpperCasedAndTreeKept) {
  recorded_errors errors;
  expression e;
  std::string text = "abs -2 * pn 0";
  ASSERT_TRUE(e.compile(text));
  EXPECT_EQ("ABS -2 * PN 0", text);
  double before = e.evaluate();
  // No first token: the old tree stays.
  std::string blank = "   ";
  EXPECT_FALSE(e.compile(blank));
  EXPECT_EQ(before, e.evaluate());
  // A first token: the old tree is replaced, even when the rest fails.
  std::string bad = "5 $";
  EXPECT_FALSE(e.compile(bad));
  EXPECT_EQ(5, e.evaluate());
  e.release();
  EXPECT_EQ(nullptr, e.root());
  EXPECT_EQ(0, e.evaluate());
}

TEST(Express, ErrorStateIsClearedByCompileAndReadAfterwards) {
  recorded_errors errors;
  errors.set = true;  // left over from something earlier
  expression e;
  std::string ok = "1 + 1";
  EXPECT_TRUE(e.compile(ok));
  EXPECT_FALSE(errors.set);
  // A nested compilation keeps the state and answers for itself alone.
  errors.set = true;
  expression inner;
  std::string good = "2", bad = "2 3";
  EXPECT_TRUE(inner.compile_nested(good));
  EXPECT_TRUE(errors.set);
  errors.set = false;
  EXPECT_FALSE(inner.compile_nested(bad));
  EXPECT_TRUE(errors.set);
}

TEST(Express, DefaultErrorRoutinePrints) {
  testing::internal::CaptureStdout();
  expression e;
  std::string text = "2 3";
  EXPECT_FALSE(e.compile(text));
  std::string ok = "2";
  EXPECT_TRUE(e.compile(ok));
  EXPECT_EQ("Error: syntax error 3\n", testing::internal::GetCapturedStdout());
}

TEST(Express, LimitsKeepTheStackSafe) {
  recorded_errors errors;
  struct { std::string text; bool ok; } cases[] = {
      {std::string(150, '(') + "1" + std::string(150, ')'), true},
      {std::string(250, '(') + "1" + std::string(250, ')'), false},
      {std::string(150, '-') + "1", true},
      {std::string(300, '-') + "1", false},
      {std::string(1000000, '('), false},
  };
  std::string sum = "1";
  for (int i = 0; i < 1500; ++i) sum += "+1";
  std::string long_sum = sum;
  for (int i = 0; i < 100000; ++i) long_sum += "+1";
  for (auto& c : cases) {
    expression e;
    EXPECT_EQ(c.ok, e.compile(c.text)) << c.text.size();
    EXPECT_EQ(c.ok ? "" : "ran out of stack memory ", errors.take()) << c.text.size();
  }
  expression e;
  EXPECT_TRUE(e.compile(sum));
  EXPECT_EQ(1501, e.evaluate());
  EXPECT_FALSE(e.compile(long_sum));
  EXPECT_EQ("ran out of stack memory ", errors.take());
}

TEST(Express, EvaluationAllocatesNothing) {
  recorded_errors errors;
  expression e;
  std::string text = "(1 + 2 * 3 MOD 4 - ABS -5) / LN 10 POW 2 > PN 0.5 | 3.8 PX 1 & LFACT 4 != 2 PT 10";
  ASSERT_TRUE(e.compile(text));
  long before = allocations;
  double sum = 0;
  for (int i = 0; i < 1000; ++i) sum += e.evaluate();
  EXPECT_EQ(before, allocations);
  EXPECT_EQ(1000, sum);
}

TEST(Express, AllocationFailureSweep) {
  recorded_errors errors;
  errors.reports.reserve(64);
  const char* text = "LN (2 + 3) * ABS -4 + 7 MOD 3";
  double want = std::log(5.0) * 4 + 1;
  for (long n = 0;; ++n) {
    ASSERT_LT(n, 100);
    expression e;
    std::string t = text;
    fail_countdown = n;
    bool ok = e.compile(t);
    bool failed_once = fail_countdown < 0;
    fail_countdown = -1;
    if (!failed_once) {  // the Nth allocation was never asked for: done
      EXPECT_TRUE(ok);
      EXPECT_NEAR(want, e.evaluate(), 1e-12);
      EXPECT_GE(n, 10);  // one node per token at least
      break;
    }
    EXPECT_FALSE(ok) << n;
    std::string reports = errors.take();
    EXPECT_NE(std::string::npos, reports.find("out of heap memory")) << n << " " << reports;
    e.evaluate();  // whatever was built still evaluates safely
  }
}

}  // namespace
