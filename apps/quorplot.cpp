// QUORPLOT, the graph program.

#include "plot/quorplot.h"

int main(int argc, char** argv) { return quorplot_main(argc, argv); }
