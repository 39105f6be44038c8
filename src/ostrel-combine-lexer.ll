/* The scanner of ostrel-combine: tokens of the ODE-model text on standard input. */
%{
#include <cstdlib>
#include <cstring>

#include "cas/scan.h"
#include "ostrel-combine-parser.hh"

using cas::ReportUnexpectedInput;
using cas::ScanInteger;
using cas::Sexp;

// Input is read a line at a time (ReadLines), each read taking up to the free part of the
// buffer instead of 8 KiB: a token that runs past the end of the buffer is scanned again
// from its start after every read, so with fixed reads a name or a run of blanks megabytes
// long took time quadratic in its length.
#define YY_READ_BUF_SIZE (1 << 30)
#define YY_INPUT(buffer, result, size) CAS_LINE_INPUT(buffer, result, size)
%}

/* Interactive: a batch scanner looks at the character after a line feed before it returns
   the line feed, so a line's output would wait for the first byte of the next line. */
%option noyywrap nounput noinput

DIGIT    [0-9]
EXPONENT [eE][+-]?{DIGIT}+

%%

" "+ { }
\n { return NEWLINE; }
\r { }
"(" { return '('; }
")" { return ')'; }
"a" { return 'a'; }
"c" { return 'c'; }
"o" { return 'o'; }
[+-]?({DIGIT}*"."{DIGIT}+{EXPONENT}?|{DIGIT}+{EXPONENT}) {
  yylval.d = std::strtod(yytext, nullptr);
  return REAL;
}
[+-]?{DIGIT}+ {
  if (!ScanInteger(yytext, &yylval.i)) return YYerror;
  return INTEGER;
}
"sbml:"[A-Za-z_][A-Za-z0-9_]* {
  yylval.s = strdup(yytext);
  return NAME;
}
[%@][A-Za-z_][A-Za-z0-9_:]* {
  yylval.x = new Sexp(yytext);
  return ID;
}
[A-Za-z_][A-Za-z0-9_]* {
  yylval.x = new Sexp(yytext);
  return KEYWORD;
}
. { ReportUnexpectedInput(yytext); return YYerror; }

%%
