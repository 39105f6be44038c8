/* The scanner of ostrel-combine: tokens of the ODE-model text on standard input. */
%{
#include <cstdio>
#include <cstdlib>
#include <cstring>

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
  yylval.i = std::atoi(yytext);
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
. {
  std::fprintf(stderr, "unexpeced input: %s\n", yytext);
  std::exit(1);
}

%%
