/* The scanner of ostrel-combine: tokens of the ODE-model text on standard input. */
%{
#include <cstdlib>
#include <cstring>

#include "cas/scan.h"
#include "ostrel-combine-parser.hh"

// Each read fills the free part of the buffer instead of taking 8 KiB: a token that runs
// past the end of the buffer is scanned again from its start after every read, so with
// fixed reads a name or a run of blanks megabytes long took time quadratic in its length.
#define YY_READ_BUF_SIZE (1 << 30)
%}

%option noyywrap nounput noinput never-interactive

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
  yylval.i = ScanInteger(yytext);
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
. { FailUnexpectedInput(yytext); }

%%
