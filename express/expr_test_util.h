// Test helpers: an error routine and a maths hook that record what they are
// given, installed while the object lives.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "express/express.h"
#include "probability/checked_math.h"

class recorded_errors : public expr_error_routine {
 public:
  std::vector<std::string> reports;  // "message detail", as the program prints them
  bool set = false;

  recorded_errors() {
    previous_routine_ = set_expr_error_routine(this);
    previous_hook_ = set_math_error_hook({[](void* self, const char* name) {
                                            static_cast<recorded_errors*>(self)->report(EXPR_MATH, name);
                                          },
                                          this});
  }
  ~recorded_errors() override {
    set_expr_error_routine(previous_routine_);
    set_math_error_hook(previous_hook_);
  }
  void report(int code, std::string_view detail) override {
    reports.push_back(std::string(expr_message(code)) + " " + std::string(detail));
    set = true;
  }
  void clear_state() override { set = false; }
  bool state_set() const override { return set; }
  /// The reports joined with "|"; "" when there were none. Clears them.
  std::string take() {
    std::string all;
    for (auto& r : reports) all += (all.empty() ? "" : "|") + r;
    reports.clear();
    return all;
  }

 private:
  expr_error_routine* previous_routine_;
  math_error_handler previous_hook_;
};
