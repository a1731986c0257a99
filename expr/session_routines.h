// QUORBIAN's routing of the evaluator's errors and the maths error hook.
#pragma once

struct session;

/// From now on the evaluator's errors go to report_error on `s`, compile
/// clears and reads s.error_flag, and the maths error hook reports error 11
/// "mathematical error in" with the function's name. The session must
/// outlive the routing (call again to route to another session).
void route_expression_errors(session& s);
