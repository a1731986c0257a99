// Minimising a function of several variables without derivatives: Powell's
// direction-set method (POWELL), whose line minimisation (linmin) brackets a
// minimum along a direction (MNBRAK) and closes in on it with Brent's
// parabolic and golden-section search (BRENT).
//
// The parameters are pointers to the variables themselves (single-precision
// worksheet variables): the search moves them and the objective reads them.
// All search arithmetic is single precision. Failures are reported with
// report_error, which sets error_flag; every routine stops as soon as it
// finds error_flag set, so an error inside the objective (a maths error)
// ends the search too.
#pragma once

#include <functional>

struct quorbian_state;
struct session;

/// The function minimised: its value at the variables' present values.
using objective_function = std::function<float()>;
/// A function of one variable: the objective along a line.
using line_function = std::function<float(float)>;

/// Minimises the objective over the n variables that `parameters` point to,
/// starting from their present values, until one iteration improves the
/// value by less than ftol relative to it. After each iteration prints
/// "%d iteration%s completed" and polls for a Ctrl-C. Returns the number of
/// iterations, with the minimum in fret and the minimising values in the
/// variables. Returns 0, the variables left where the search had taken them,
/// after an error report (a starting value that is not finite, or 200
/// iterations: error 11 "routine POWELL"; no memory: error 9; an error of the
/// objective, MNBRAK or BRENT) or after a Ctrl-C, which prints
/// "\nFunction aborted\n".
int POWELL(quorbian_state& st, const objective_function& objective, float* const* parameters, int n, float ftol,
           float& fret);

/// Moves the parameters to the minimum of the objective along `direction`
/// (n values) from where they are, replaces the direction by the step
/// taken, and gives the minimum in fret. Returns 1; 0 after an error report
/// (no memory: error 9 "in linmin()"; an error while bracketing or searching).
int linmin(session& s, float* const* parameters, float* direction, int n, const objective_function& objective,
           float& fret);

/// Brackets a minimum of f: from the abscissae a and b, steps downhill until
/// a < b < c or a > b > c with f(b) below f(a) and f(c), leaving the three
/// abscissae and their values. A value below -1.0e100 is error 11
/// "numerical routines. Underflow in MNBRAK" (the function has no minimum
/// in that direction); it returns at once when error_flag is set.
void MNBRAK(session& s, float& a, float& b, float& c, float& fa, float& fb, float& fc, const line_function& f);

/// The minimum of f inside the bracket (ax, bx, cx) as MNBRAK leaves it,
/// found to a fraction tol of the abscissa: returns the value, with the
/// abscissa in xmin. After 100 steps without reaching tol, error 11
/// "numerical routines. Too many iterations in BRENT". Returns 0 when it
/// finds error_flag set.
float BRENT(session& s, float ax, float bx, float cx, const line_function& f, float tol, float& xmin);
