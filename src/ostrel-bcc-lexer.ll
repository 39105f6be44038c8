/* Scanner of the bytecode assembler: three-address code text to tokens. The words come
   from the bytecode's vocabulary (bc/vocabulary.h). */
%{
#include <cstdlib>
#include <cstring>

#include <string_view>
#include <unordered_map>

#include "bc/vocabulary.h"
#include "cas/scan.h"
#include "ostrel-bcc-parser.hh"

using cas::ReportUnexpectedInput;
using cas::ScanInteger;

namespace {

// A word of the three-address code and its token.
struct Word {
  const char* text;
  int token;
};

// Every word of the bytecode's vocabulary (minus and root twice, with one token).
#define OSTREL_BCC_WORD(text, token, ...) {text, token},
const Word kWords[] = {
    OSTREL_BC_INSTRUCTIONS(OSTREL_BCC_WORD)
    OSTREL_BC_CALL1_OPERATIONS(OSTREL_BCC_WORD)
    OSTREL_BC_CALL2_OPERATIONS(OSTREL_BCC_WORD)
    OSTREL_BC_GEN1_OPERATIONS(OSTREL_BCC_WORD)
    OSTREL_BC_GEN2_OPERATIONS(OSTREL_BCC_WORD)
    OSTREL_BC_CONSTANTS(OSTREL_BCC_WORD)
};
#undef OSTREL_BCC_WORD

// The word of the first n characters of text, or null.
const Word* FindWord(const char* text, int n) {
  static const auto* const words = [] {
    auto* map = new std::unordered_map<std::string_view, const Word*>;
    for (const Word& word : kWords) map->emplace(word.text, &word);
    return map;
  }();
  auto it = words->find(std::string_view(text, static_cast<size_t>(n)));
  return it == words->end() ? nullptr : it->second;
}

}  // namespace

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
"$"?[a-z][a-z0-9_]*   {
                        // The longest word of the vocabulary that the text begins with,
                        // as if every word had a rule of its own; the rest is scanned again.
                        int n = yyleng;
                        const Word* word = nullptr;
                        while (n > 0 && !(word = FindWord(yytext, n))) --n;
                        if (!word) {
                          yytext[1] = '\0';
                          ReportUnexpectedInput(yytext);
                          return YYerror;
                        }
                        yyless(n);
                        yylval.word = word->text;
                        return word->token;
                      }
{UUID}                { yylval.s = strdup(yytext); return UUID36; }
{REAL}                { yylval.d = std::strtod(yytext, nullptr); return REAL; }
[+-]?[0-9]+           { if (!ScanInteger(yytext, &yylval.i)) return YYerror; return INTEGER; }
"$"[0-9]+             { if (!ScanInteger(yytext + 1, &yylval.i)) return YYerror; return ADDRESS; }
"L"[0-9]+             { if (!ScanInteger(yytext + 1, &yylval.i)) return YYerror; return LABEL; }
[%@][A-Za-z_][A-Za-z0-9_#:]* { yylval.s = strdup(yytext); return ID; }
.                     { ReportUnexpectedInput(yytext); return YYerror; }

%%
