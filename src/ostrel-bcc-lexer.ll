/* Scanner of the bytecode assembler: three-address code text to tokens. */
%{
#include <cstdlib>
#include <cstring>

#include "cas/scan.h"
#include "ostrel-bcc-parser.hh"

// Input is read a line at a time (ReadLines), each read taking up to the free part of the
// buffer instead of 8 KiB: a token that runs past the end of the buffer is scanned again
// from its start after every read, so with fixed reads a name or a run of blanks megabytes
// long took time quadratic in its length.
#define YY_READ_BUF_SIZE (1 << 30)
#define YY_INPUT(buffer, result, size) CAS_LINE_INPUT(buffer, result, size)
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
":"                   return ':';
"="                   return '=';
"br"                  return BR;
"jmp"                 return JMP;
"lb"                  return LB;
"ld"                  return LD;
"load"                return LOAD;
"loadi"               return LOADI;
"ret"                 return RET;
"store"               return STORE;
"abs"                 return ABS;
"arccos"              return ARCCOS;
"arccosh"             return ARCCOSH;
"arccot"              return ARCCOT;
"arccoth"             return ARCCOTH;
"arccsc"              return ARCCSC;
"arccsch"             return ARCCSCH;
"arcsec"              return ARCSEC;
"arcsech"             return ARCSECH;
"arcsin"              return ARCSIN;
"arcsinh"             return ARCSINH;
"arctan"              return ARCTAN;
"arctanh"             return ARCTANH;
"ceiling"             return CEILING;
"cos"                 return COS;
"cosh"                return COSH;
"cot"                 return COT;
"coth"                return COTH;
"csc"                 return CSC;
"csch"                return CSCH;
"divide"              return DIVIDE;
"eq"                  return EQ;
"exp"                 return EXP;
"floor"               return FLOOR;
"geq"                 return GEQ;
"gt"                  return GT;
"leq"                 return LEQ;
"ln"                  return LN;
"log"                 return LOG;
"log10"               return LOG10;
"lt"                  return LT;
"max"                 return MAX;
"min"                 return MIN;
"minus"               return MINUS;
"neq"                 return NEQ;
"plus"                return PLUS;
"power"               return POWER;
"rem"                 return REM;
"root"                return ROOT;
"sec"                 return SEC;
"sech"                return SECH;
"sin"                 return SIN;
"sinh"                return SINH;
"tan"                 return TAN;
"tanh"                return TANH;
"times"               return TIMES;
"$exponential_variate" return EXPONENTIAL_VARIATE;
"$gamma_variate"      return GAMMA_VARIATE;
"$gauss_variate"      return GAUSS_VARIATE;
"$poisson_variate"    return POISSON_VARIATE;
"$uniform_variate"    return UNIFORM_VARIATE;
"eulergamma"          return EULERGAMMA;
"exponentiale"        return EXPONENTIALE;
"pi"                  return PI;
{UUID}                { yylval.s = strdup(yytext); return UUID36; }
{REAL}                { yylval.d = std::strtod(yytext, nullptr); return REAL; }
[+-]?[0-9]+           { yylval.i = ScanInteger(yytext); return INTEGER; }
"$"[0-9]+             { yylval.i = ScanInteger(yytext + 1); return ADDRESS; }
"L"[0-9]+             { yylval.i = ScanInteger(yytext + 1); return LABEL; }
[%@][A-Za-z_][A-Za-z0-9_#:]* { yylval.s = strdup(yytext); return ID; }
.                     FailUnexpectedInput(yytext);

%%
