#include "checked_math.h"

#include <cerrno>
#include <cfenv>
#include <cmath>
#include <cstdio>

static void default_hook(void*, const char* function) {
  std::fprintf(stderr, "Error: mathematical error in %s\n", function);
}

static math_error_handler installed;

math_error_handler set_math_error_hook(math_error_handler handler) {
  math_error_handler previous = installed;
  installed = handler;
  return previous;
}

void report_math_error(const char* function) {
  if (installed.hook)
    installed.hook(installed.context, function);
  else
    default_hook(nullptr, function);
}

namespace {

// Clears errno and the floating-point exception flags before a call, and
// afterwards tells whether the call met a domain error, a pole or an overflow.
// The C library on this platform sets both errno and the flags; either is
// enough. An underflow also sets ERANGE but leaves a result below 1 in
// magnitude, and is let through.
class error_watch {
 public:
  error_watch() {
    errno = 0;
    std::feclearexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
  }
  bool failed(double result) const {
    if (errno == EDOM) return true;
    if (errno == ERANGE && !(std::fabs(result) < 1.0)) return true;
    return std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW) != 0;
  }
};

template <typename F>
double checked(const char* name, F f, double x) {
  error_watch watch;
  double r = f(x);
  if (watch.failed(r)) report_math_error(name);
  return r;
}

}  // namespace

// NaN arguments pass through quietly: the standard functions return NaN
// without raising anything, as the library does.
double checked_log(double x) { return checked("log", [](double v) { return std::log(v); }, x); }
double checked_log10(double x) { return checked("log10", [](double v) { return std::log10(v); }, x); }
double checked_exp(double x) { return checked("exp", [](double v) { return std::exp(v); }, x); }
double checked_sqrt(double x) { return checked("sqrt", [](double v) { return std::sqrt(v); }, x); }
double checked_sin(double x) { return checked("sin", [](double v) { return std::sin(v); }, x); }
double checked_cos(double x) { return checked("cos", [](double v) { return std::cos(v); }, x); }
double checked_tan(double x) { return checked("tan", [](double v) { return std::tan(v); }, x); }
double checked_asin(double x) { return checked("asin", [](double v) { return std::asin(v); }, x); }
double checked_acos(double x) { return checked("acos", [](double v) { return std::acos(v); }, x); }
double checked_atan(double x) { return checked("atan", [](double v) { return std::atan(v); }, x); }

double checked_pow(double x, double y) {
  error_watch watch;
  double r = std::pow(x, y);
  if (watch.failed(r)) report_math_error("pow");
  return r;
}
