// The main of a grammar-based filter built from its grammar library: arguments are
// ignored, standard input is filtered to standard output.
#include "grammar_filter.h"

int main() { return RunGrammarFilter(); }
