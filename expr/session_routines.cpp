#include "session_routines.h"

#include "express/express.h"
#include "session/session.h"
#include "probability/checked_math.h"

namespace {

class session_error_routine : public expr_error_routine {
 public:
  session* target = nullptr;
  void report(int code, std::string_view detail) override { report_error(*target, code, detail); }
  void clear_state() override { target->error_flag = 0; }
  bool state_set() const override { return target->error_flag != 0; }
};

session_error_routine routine;

void math_error_hook(void* s, const char* function) {
  report_error(*static_cast<session*>(s), ERR_MATH, function);
}

}  // namespace

void route_expression_errors(session& s) {
  routine.target = &s;
  set_expr_error_routine(&routine);
  set_math_error_hook({math_error_hook, &s});
}
