#include "checked_math.h"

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

// A domain error (not a number from numbers), a pole or an overflow (an
// infinity from finite arguments) is told from the result and the
// arguments alone: they are exactly the cases in which the library raises
// the invalid, divide-by-zero or overflow exception. Reading the exception
// flags instead means clearing them before every call, which costs several
// times a call to pow or exp, and an expression summed over a million rows
// makes a million calls. An underflow gives a small or zero result and is
// no error.
bool failed(double result, double x) {
  return std::isnan(result) ? !std::isnan(x) : std::isinf(result) && std::isfinite(x);
}
bool failed(double result, double x, double y) {
  return std::isnan(result) ? !std::isnan(x) && !std::isnan(y)
                            : std::isinf(result) && std::isfinite(x) && std::isfinite(y);
}

template <typename F>
double checked(const char* name, F f, double x) {
  double r = f(x);
  if (failed(r, x)) report_math_error(name);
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
  double r = std::pow(x, y);
  if (failed(r, x, y)) report_math_error("pow");
  return r;
}
