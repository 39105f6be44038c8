/* Scanner of ostrel-sort's assignment-list text. Blanks and carriage returns are skipped,
   a line feed is a token, any other character that no rule accepts stops the program. */
%option noyywrap nounput noinput

%{
#include <cstdlib>
#include <cstring>

#include "cas/scan.h"
#include "cas/sexp.h"
#include "ostrel-sort-parser.hh"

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

HEX       [0-9a-f]
DIGIT     [0-9]
EXPONENT  [eE][+-]?{DIGIT}+

%%

" "+        ;
\n          { return NEWLINE; }
\r          ;
"("         { return '('; }
")"         { return ')'; }
{HEX}{8}-{HEX}{4}-{HEX}{4}-{HEX}{4}-{HEX}{12} {
              yylval.text = strdup(yytext);
              return UUID36;
            }
[+-]?({DIGIT}*"."{DIGIT}+{EXPONENT}?|{DIGIT}+{EXPONENT}) {
              yylval.sexp = new Sexp(std::strtod(yytext, nullptr));
              return REAL;
            }
[+-]?{DIGIT}+ {
              int value;
              if (!ScanInteger(yytext, &value)) return YYerror;
              yylval.sexp = new Sexp(value);
              return INTEGER;
            }
[%@][A-Za-z_][A-Za-z0-9_#:]* { yylval.text = strdup(yytext); return ID; }
"$"?[A-Za-z_][A-Za-z0-9_]* { yylval.text = strdup(yytext); return KEYWORD; }
.           { ReportUnexpectedInput(yytext); return YYerror; }

%%
