#include "console/console.h"

std::unique_ptr<console> open_terminal_console(std::string& why) {
  why = "the terminal back end is not built yet";
  return nullptr;
}
