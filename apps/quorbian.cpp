// QUORBIAN, the statistics command interpreter.
#include "shell/startup.h"

int main(int argc, char** argv) { return run_quorbian(argc, argv); }
