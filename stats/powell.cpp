#include "stats/powell.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "expr/quorbian_state.h"
#include "sheet_model/containers.h"

namespace {

constexpr int powell_iteration_limit = 200;
constexpr int brent_iteration_limit = 100;
constexpr float golden_ratio = 1.618034f;        // each bracketing step grows by this
constexpr float golden_section = 0.381966f;      // 2 - golden_ratio: a golden-section step
constexpr float parabola_growth_limit = 100.0f;  // the farthest a parabolic step may reach past c
constexpr float tiny_denominator = 1.0e-20f;
constexpr float brent_absolute_tolerance = 1.0e-10f;  // for a minimum at abscissa 0
constexpr double lowest_bracket_value = -1.0e100;

float square(float x) { return x * x; }

/// True when x lies strictly between p and q (in either order).
bool strictly_between(float x, float p, float q) { return (p < x && x < q) || (q < x && x < p); }

/// True when u has reached or passed limit, going from c towards limit.
bool at_or_past(float u, float limit, float c) {
  if (limit == c) return true;
  return c < limit ? u >= limit : u <= limit;
}

/// The variables set to `values`.
void set_parameters(float* const* parameters, const float* values, int n) {
  for (int j = 0; j < n; ++j) *parameters[j] = values[j];
}

}  // namespace

void MNBRAK(session& s, float& a, float& b, float& c, float& fa, float& fb, float& fc, const line_function& f) {
  fa = f(a);
  fb = f(b);
  if (fb > fa) {  // downhill runs from a to b
    std::swap(a, b);
    std::swap(fa, fb);
  }
  c = b + golden_ratio * (b - a);
  fc = f(c);
  while (fb > fc) {
    if (s.error_flag) return;
    if (fa < lowest_bracket_value || fb < lowest_bracket_value || fc < lowest_bracket_value) {
      report_error(s, ERR_MATH, "numerical routines. Underflow in MNBRAK");
      return;
    }
    // The minimum of the parabola through the three points, and how far past
    // c a step may go.
    const float r = (b - a) * (fb - fc);
    const float q = (b - c) * (fb - fa);
    const float denominator = std::copysign(std::max(std::fabs(q - r), tiny_denominator), q - r);
    float u = b - ((b - c) * q - (b - a) * r) / (2 * denominator);
    const float ulim = b + parabola_growth_limit * (c - b);
    float fu;
    if (strictly_between(u, b, c)) {
      fu = f(u);
      if (fu < fc) {  // the minimum lies between b and c
        a = b;
        b = u;
        fa = fb;
        fb = fu;
        return;
      }
      if (fu > fb) {  // between a and u
        c = u;
        fc = fu;
        return;
      }
      u = c + golden_ratio * (c - b);  // the parabola did not help
      fu = f(u);
    } else if (strictly_between(u, c, ulim)) {
      fu = f(u);
      if (fu < fc) {
        b = c;
        c = u;
        u = c + golden_ratio * (c - b);
        fb = fc;
        fc = fu;
        fu = f(u);
      }
    } else if (at_or_past(u, ulim, c)) {
      u = ulim;
      fu = f(u);
    } else {  // the parabola points back uphill
      u = c + golden_ratio * (c - b);
      fu = f(u);
    }
    a = b;
    b = c;
    c = u;
    fa = fb;
    fb = fc;
    fc = fu;
  }
}

float BRENT(session& s, float ax, float bx, float cx, const line_function& f, float tol, float& xmin) {
  float a = std::min(ax, cx), b = std::max(ax, cx);  // the bracket
  float x = bx, w = bx, v = bx;  // the best point, the second best, the previous second best
  float fx = f(bx);
  float fw = fx, fv = fx;
  float d = 0;  // the step just taken
  float e = 0;  // the step before it
  for (int iteration = 1; iteration <= brent_iteration_limit; ++iteration) {
    if (s.error_flag) {
      xmin = x;
      return 0;
    }
    const float xm = (a + b) / 2;
    const float tol1 = tol * std::fabs(x) + brent_absolute_tolerance;
    const float tol2 = 2 * tol1;
    if (std::fabs(x - xm) <= tol2 - (b - a) / 2) {
      xmin = x;
      return fx;
    }
    bool parabolic = false;
    if (std::fabs(e) > tol1) {
      // The parabola through x, w and v: its minimum is at x + p / q.
      const float r = (x - w) * (fx - fv);
      float q = (x - v) * (fx - fw);
      float p = (x - v) * q - (x - w) * r;
      q = 2 * (q - r);
      if (q > 0) p = -p;
      q = std::fabs(q);
      const float before_last = e;
      e = d;
      // Taken only when it lands inside the bracket and moves less than half
      // the step before last, so that the steps keep shrinking.
      if (std::fabs(p) < std::fabs(q * before_last / 2) && q * (a - x) < p && p < q * (b - x)) {
        d = p / q;
        const float u = x + d;
        if (u - a < tol2 || b - u < tol2) d = std::copysign(tol1, xm - x);
        parabolic = true;
      }
    }
    if (!parabolic) {  // a golden section of the larger part of the bracket
      e = (x >= xm ? a : b) - x;
      d = golden_section * e;
    }
    const float u = std::fabs(d) >= tol1 ? x + d : x + std::copysign(tol1, d);
    const float fu = f(u);
    if (fu <= fx) {  // u is the new best point: the bracket closes on it
      if (u >= x)
        a = x;
      else
        b = x;
      v = w;
      fv = fw;
      w = x;
      fw = fx;
      x = u;
      fx = fu;
    } else {  // x stays: u becomes an end of the bracket
      if (u < x)
        a = u;
      else
        b = u;
      if (fu <= fw || w == x) {
        v = w;
        fv = fw;
        w = u;
        fw = fu;
      } else if (fu <= fv || v == x || v == w) {
        v = u;
        fv = fu;
      }
    }
  }
  report_error(s, ERR_MATH, "numerical routines. Too many iterations in BRENT");
  xmin = x;
  return fx;
}

int linmin(session& s, float* const* parameters, float* direction, int n, const objective_function& objective,
           float& fret) {
  realvec start(n), line(n);  // the line's origin and direction, fixed while it is searched
  if (start.size() != n || line.size() != n) return report_error(s, ERR_HEAP, "in linmin()");
  for (int j = 0; j < n; ++j) {
    start[j] = *parameters[j];
    line[j] = direction[j];
  }
  const line_function along = [&](float x) {
    for (int j = 0; j < n; ++j) *parameters[j] = start[j] + x * line[j];
    const float value = objective();
    set_parameters(parameters, start.data(), n);
    return value;
  };
  float a = 0, b = 1, c = 2, fa = 0, fb = 0, fc = 0;
  MNBRAK(s, a, b, c, fa, fb, fc, along);
  if (s.error_flag) return 0;
  float xmin = 0;
  fret = BRENT(s, a, b, c, along, 2.0e-4f, xmin);
  if (s.error_flag) return 0;
  for (int j = 0; j < n; ++j) {
    direction[j] *= xmin;
    *parameters[j] = start[j] + direction[j];
  }
  return 1;
}

int POWELL(quorbian_state& st, const objective_function& objective, float* const* parameters, int n, float ftol,
           float& fret) {
  rv2d directions(n, n);          // column i is direction i
  realvec pt(n), ptt(n), xit(n);  // the point an iteration began at, its extrapolation, a direction
  if (directions.nrows() != n || pt.size() != n || ptt.size() != n || xit.size() != n)
    return report_error(st, ERR_HEAP, "in POWELL()");
  for (int i = 0; i < n; ++i) directions[i][i] = 1;

  fret = objective();
  if (st.error_flag) return 0;
  // Not a number or infinite: no comparison of values could ever succeed.
  if (!std::isfinite(fret)) return report_error(st, ERR_MATH, "routine POWELL");
  for (int j = 0; j < n; ++j) pt[j] = *parameters[j];

  for (int iteration = 1;; ++iteration) {
    const float fp = fret;
    int ibig = 0;    // the direction of the largest decrease
    float del = 0;   // that decrease
    for (int i = 0; i < n; ++i) {
      // A copy: the direction set keeps its unit of length whatever step
      // linmin takes along it.
      for (int j = 0; j < n; ++j) xit[j] = directions[j][i];
      const float before = fret;
      if (!linmin(st, parameters, xit.data(), n, objective, fret) || st.error_flag) return 0;
      if (std::fabs(before - fret) > del) {
        del = std::fabs(before - fret);
        ibig = i;
      }
    }
    if (2.0 * std::fabs(double(fp) - double(fret)) <= double(ftol) * (std::fabs(double(fp)) + std::fabs(double(fret))))
      return iteration;
    if (iteration == powell_iteration_limit) return report_error(st, ERR_MATH, "routine POWELL");

    // The value at the point extrapolated along this iteration's whole move.
    for (int j = 0; j < n; ++j) {
      const float p = *parameters[j];
      ptt[j] = 2 * p - pt[j];
      xit[j] = p - pt[j];
      pt[j] = p;
    }
    set_parameters(parameters, ptt.data(), n);
    const float fptt = objective();
    set_parameters(parameters, pt.data(), n);
    if (st.error_flag) return 0;
    if (fptt < fp) {
      // Worth replacing the direction of the largest decrease by the whole
      // move, and searching along it now.
      const float t = 2 * (fp - 2 * fret + fptt) * square(fp - fret - del) - del * square(fp - fptt);
      if (t < 0) {
        if (!linmin(st, parameters, xit.data(), n, objective, fret) || st.error_flag) return 0;
        for (int j = 0; j < n; ++j) directions[j][ibig] = xit[j];
      }
    }

    st.check_interrupt();
    cmd_print(st, "%d iteration%s completed\n", iteration, iteration > 1 ? "s" : "");
    if (st.interrupt_pending) {
      cmd_print(st, "\nFunction aborted\n");
      return 0;
    }
  }
}
