// The standard mathematical functions behind checked wrappers. A domain or
// range error (a pole, an overflow, an argument outside the function's
// domain) is reported through one replaceable hook with the library
// function's name ("log", "pow", ...), and the library's own result is
// returned so that the computation goes on. Underflow to zero or a subnormal
// is not an error: the small result is the right answer.
#pragma once

/// The maths error hook: gets the context it was installed with and the name
/// of the failing function.
using math_hook_function = void (*)(void* context, const char* function);

struct math_error_handler {
  math_hook_function hook = nullptr;  // nullptr: the default hook
  void* context = nullptr;
};

/// Installs `handler` and returns the one it replaces. The default hook writes
/// "Error: mathematical error in %s\n" on stderr.
math_error_handler set_math_error_hook(math_error_handler handler);

/// Calls the installed hook with the function's name.
void report_math_error(const char* function);

/// Each returns what the standard function returns, after reporting a domain
/// or range error through the hook.
double checked_log(double x);
double checked_log10(double x);
double checked_exp(double x);
double checked_pow(double x, double y);
double checked_sqrt(double x);
double checked_sin(double x);
double checked_cos(double x);
double checked_tan(double x);
double checked_asin(double x);
double checked_acos(double x);
double checked_atan(double x);
