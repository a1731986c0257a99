// Test helpers for code built on the containers: collects container messages
// instead of printing them, and switches the allocation seam off again at the
// end of the test.
#pragma once

#include <string>
#include <vector>

#include "sheet_model/containers.h"

struct container_messages {
  std::vector<std::string> texts;

  container_messages() { old_ = set_container_message({&collect, this}); }
  ~container_messages() {
    set_container_message(old_);
    container_fail_allocation(0);
  }
  container_messages(const container_messages&) = delete;
  container_messages& operator=(const container_messages&) = delete;

 private:
  static void collect(void* context, const char* text) {
    static_cast<container_messages*>(context)->texts.push_back(text);
  }
  container_message_hook old_;
};
