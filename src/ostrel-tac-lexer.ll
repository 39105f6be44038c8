/* Scanner of the three-address code emitter: sorted assignment-list text to tokens. */
%{
#include <cstdlib>
#include <cstring>

#include "cas/scan.h"
#include "cas/sexp.h"
#include "ostrel-tac-parser.hh"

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

/* An interactive scanner with compressed tables: a batch scanner, and one with full tables,
   looks at the character after a line feed before it returns the line feed, so the code of
   a line would wait for the first byte of the next. A byte above 127 reaches the rule for
   characters no rule accepts. */
%option noyywrap nounput noinput 8bit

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
"true"                return TRUE;
"false"               return FALSE;
"xor"                 return XOR;
"$uniform_variate"    return UNIFORM_VARIATE;
{UUID}                { yylval.s = strdup(yytext); return UUID36; }
{REAL}                { yylval.x = new Sexp(std::strtod(yytext, nullptr)); return REAL; }
[+-]?[0-9]+           {
                        int value;
                        if (!ScanInteger(yytext, &value)) return YYerror;
                        yylval.x = new Sexp(value);
                        return INTEGER;
                      }
[%@][A-Za-z_][A-Za-z0-9_#:]* { yylval.x = new Sexp(yytext); return ID; }
"$"?[A-Za-z_][A-Za-z0-9_]* { yylval.x = new Sexp(yytext); return KEYWORD; }
.                     { ReportUnexpectedInput(yytext); return YYerror; }

%%
