/* The scanner of ostrel-combine: tokens of the ODE-model text on standard input. */
%{
#include <cstdlib>
#include <cstring>

#include "cas/scan.h"
#include "ostrel-combine-parser.hh"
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
