// The run of a grammar-based filter whose program is built from a grammar library (the
// statement transformers, the three-address code emitter, the bytecode assembler). Its
// grammar file defines RunGrammarFilter; the program's main calls it, and so does code
// that runs the same filter in-process, which resets the scanner after each run.
#ifndef OSTREL_GRAMMAR_FILTER_H_
#define OSTREL_GRAMMAR_FILTER_H_

#include <cstdio>

// Parses the scanner's input (yyin; standard input when it is null) and writes the
// filter's output on standard output. The exit status: 0 when all input was accepted, 1
// after bad input (its message already on standard error), 2 when the parser's stack is
// exhausted. What a run keeps is released before it returns.
int RunGrammarFilter();

// The scanner's input file, and flex's reset of the scanner: it frees the scanner's
// buffers and leaves it as at the start of the program.
extern FILE* yyin;
int yylex_destroy();

#endif
