/* Scanner of the three-address code emitter: sorted assignment-list text to tokens. */
%{
#include <cstdlib>
#include <cstring>

#include "cas/scan.h"
#include "cas/sexp.h"
#include "ostrel-tac-parser.hh"

// Each read fills the free part of the buffer instead of taking 8 KiB: a token that runs
// past the end of the buffer is scanned again from its start after every read, so with
// fixed reads a name or a run of blanks megabytes long took time quadratic in its length.
#define YY_READ_BUF_SIZE (1 << 30)
%}

/* Full tables are built for 7-bit input unless 8bit is asked for; with it, a byte above 127
   is looked up inside the tables and reaches the rule for characters no rule accepts. */
%option noyywrap nounput noinput never-interactive full 8bit

UUID    [0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}
EXP     [eE][+-]?[0-9]+
REAL    [+-]?([0-9]*\.[0-9]+{EXP}?|[0-9]+{EXP})

%%

" "+                  ;
\n                    return NEWLINE;
\r                    ;
"("                   return '(';
")"                   return ')';
"and"                 return AND;
"eq"                  return EQ;
"geq"                 return GEQ;
"gt"                  return GT;
"leq"                 return LEQ;
"log"                 return LOG;
"logbase"             return LOGBASE;
"lt"                  return LT;
"max"                 return MAX;
"mean"                return MEAN;
"min"                 return MIN;
"neq"                 return NEQ;
"not"                 return NOT;
"or"                  return OR;
"otherwise"           return OTHERWISE;
"piece"               return PIECE;
"piecewise"           return PIECEWISE;
"plus"                return PLUS;
"times"               return TIMES;
"xor"                 return XOR;
"$uniform_variate"    return UNIFORM_VARIATE;
{UUID}                { yylval.s = strdup(yytext); return UUID36; }
{REAL}                { yylval.x = new Sexp(std::strtod(yytext, nullptr)); return REAL; }
[+-]?[0-9]+           { yylval.x = new Sexp(ScanInteger(yytext)); return INTEGER; }
[%@][A-Za-z_][A-Za-z0-9_#:]* { yylval.x = new Sexp(yytext); return ID; }
"$"?[A-Za-z_][A-Za-z0-9_]* { yylval.x = new Sexp(yytext); return KEYWORD; }
.                     FailUnexpectedInput(yytext);

%%
