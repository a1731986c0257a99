/*
 * Checks the minimisers against functions whose minima are known. BRENT refines a minimum inside a
 * bracket of three abscissae. MNBRAK searches outward from three starting points for such a
 * bracket. linmin minimises along a direction, through pointers to the variables. POWELL searches
 * over all the variables and returns its iteration count. Each test uses a fresh stats_state and
 * reads its error_flag and the script.cmd text, where errors and progress lines are written.
 */
#include "stats/powell.h"

#include <gtest/gtest.h>

#include <cmath>

#include "stats/inference_test_util.h"

namespace {

// Rosenbrock's valley, computed in double; its least value is 0 at (1, 1).
double rosenbrock(double x, double y) { return (1 - x) * (1 - x) + 100 * (y - x * x) * (y - x * x); }

TEST(Brent, FindsTheMinimumOfAParabolaToTheTolerance) {
  stats_state st;
  struct {
    float ax, bx, cx, at;
  } cases[] = {{0, 1, 10, 3}, {10, 9, 0, 3}, {-5, -4.5f, 100, -4}, {0, 0.5f, 1, 0.9f}};
  for (const auto& c : cases) {
    int calls = 0;
    // Counts BRENT's evaluations; calls starts again at 0 for each case.
    const line_function f = [&](float x) {
      ++calls;
      return (x - c.at) * (x - c.at) + 2;
    };
    float xmin = 0;
    const float fmin = BRENT(st, c.ax, c.bx, c.cx, f, 2.0e-4f, xmin);
    // The allowed error is twice the fractional tolerance 2.0e-4, times |at|: for at = 3 that is
    // 1.2e-3.
    EXPECT_NEAR(c.at, xmin, 4.0e-4 * std::fabs(c.at)) << c.at;
    EXPECT_FLOAT_EQ(2, fmin);
    EXPECT_LT(calls, 20) << "a parabola should take few steps";
  }
  EXPECT_EQ(0, st.error_flag);
}

TEST(Brent, TooManyIterations) {
  // With no relative tolerance the bracket cannot shrink below the spacing
  // of floats near 2, so the test is never met.
  stats_state st;
  float xmin = 0;
  BRENT(st, 0, 1, 4, [](float x) { return (x - 2) * (x - 2); }, 0, xmin);
  // An iteration limit is one past ERR_MATH, its message goes to script.cmd, and xmin still lands
  // within 1e-6 of 2.
  EXPECT_EQ(ERR_MATH + 1, st.error_flag);
  EXPECT_EQ("Error: mathematical error in numerical routines. Too many iterations in BRENT", st.script.cmd);
  EXPECT_NEAR(2, xmin, 1e-6);
}

TEST(Mnbrak, BracketsAMinimumInEitherDirection) {
  stats_state st;
  // Minima far to the right of the start, to its left, and between the first two points.
  for (float at : {50.0f, -7.0f, 0.5f}) {
    const line_function f = [at](float x) { return std::fabs(x - at); };
    float a = 0, b = 1, c = 2, fa = 0, fb = 0, fc = 0;
    MNBRAK(st, a, b, c, fa, fb, fc, f);
    // The bracket may come back in either order, but b must lie strictly between a and c, with at
    // inside.
    EXPECT_TRUE((a < b && b < c) || (c < b && b < a)) << at << ": " << a << " " << b << " " << c;
    EXPECT_TRUE((a <= at && at <= c) || (c <= at && at <= a)) << at;
    EXPECT_LE(fb, fa);
    EXPECT_LE(fb, fc);
    // fb is the function's value at the returned b.
    EXPECT_EQ(f(b), fb);
  }
  EXPECT_EQ(0, st.error_flag);
}

TEST(Mnbrak, NoMinimumIsAnUnderflow) {
  stats_state st;
  float a = 0, b = 1, c = 2, fa = 0, fb = 0, fc = 0;
  // −x falls without end to the right, so no bracket exists; MNBRAK reports it with the same
  // ERR_MATH + 1 code as BRENT's iteration limit.
  MNBRAK(st, a, b, c, fa, fb, fc, [](float x) { return -x; });
  EXPECT_EQ(ERR_MATH + 1, st.error_flag);
  EXPECT_EQ("Error: mathematical error in numerical routines. Underflow in MNBRAK", st.script.cmd);
}

TEST(Linmin, MovesToTheMinimumAlongTheDirectionAndReturnsTheStep) {
  stats_state st;
  float x = 1, y = 1;
  float* parameters[] = {&x, &y};
  float direction[] = {1, 2};
  float fret = 0;
  // Along (1, 1) + t (1, 2) the minimum of (x - 3)^2 + (y - 5)^2 is at t = 2.
  const objective_function f = [&] { return (x - 3) * (x - 3) + (y - 5) * (y - 5); };
  // linmin moves x and y through the pointers in parameters.
  ASSERT_EQ(1, linmin(st, parameters, direction, 2, f, fret));
  EXPECT_NEAR(3, x, 1e-3);
  EXPECT_NEAR(5, y, 2e-3);
  // The direction comes back scaled by the step taken: (1, 2) times t = 2 gives (2, 4).
  EXPECT_NEAR(2, direction[0], 1e-3);
  EXPECT_NEAR(4, direction[1], 2e-3);
  EXPECT_EQ(f(), fret);  // the value at the variables as left
}

TEST(Powell, RosenbrockFromTheClassicStart) {
  stats_state st;
  float x = -1.2f, y = 1;
  float* parameters[] = {&x, &y};
  float fret = -1;
  // The lambda reads x and y by reference, so it sees POWELL's changes made through parameters;
  // fret starts at −1 to show that it is overwritten.
  const int iterations = POWELL(st, [&] { return float(rosenbrock(x, y)); }, parameters, 2, 1.0e-4f, fret);
  ASSERT_GT(iterations, 3);
  EXPECT_EQ(0, st.error_flag);
  EXPECT_NEAR(1, x, 1e-3);
  EXPECT_NEAR(1, y, 2e-3);
  EXPECT_LT(fret, 1e-6);
  EXPECT_EQ(float(rosenbrock(x, y)), fret);
  // One progress line an iteration, the last one's included only when the
  // search went on after it.
  EXPECT_NE(std::string::npos, st.script.cmd.find("1 iteration completed\n2 iterations completed\n"));
  // With 12 iterations, say, the text holds "11 iterations completed" but not "12 iterations
  // completed".
  EXPECT_NE(std::string::npos, st.script.cmd.find(std::to_string(iterations - 1) + " iterations completed\n"));
  EXPECT_EQ(std::string::npos, st.script.cmd.find(std::to_string(iterations) + " iterations completed\n"));
}

TEST(Powell, ConvergesOnAStretchedQuadraticInFewIterations) {
  // Conjugate directions: a quadratic with a strong cross term needs few
  // iterations, however stretched.
  stats_state st;
  float x = 10, y = -10, z = 3;
  float* parameters[] = {&x, &y, &z};
  float fret = 0;
  // The least value is 5, at (1, 2, −3). The x–y part has Hessian [[2000, 30], [30, 2]], whose
  // determinant is 3100, so that minimum is unique.
  const objective_function f = [&] {
    const double u = x - 1, v = y - 2, w = z + 3;
    return float(1000 * u * u + v * v + 30 * u * v + w * w + 5);
  };
  const int iterations = POWELL(st, f, parameters, 3, 1.0e-4f, fret);
  EXPECT_GT(iterations, 0);
  EXPECT_LE(iterations, 10);
  EXPECT_NEAR(1, x, 1e-2);
  EXPECT_NEAR(2, y, 1e-1);
  EXPECT_NEAR(-3, z, 1e-2);
  EXPECT_NEAR(5, fret, 5e-4);
}

}  // namespace
