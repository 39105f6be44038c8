// Doubles as text that one program writes and another reads back: the shortest "%.Ng"
// form, N from 6 to 17, that converts back to the same double. Where "%g" is already exact
// (0.1, 2, 1000, 1e-05, 1e+06) the text is "%g"'s; 3.14159265 stays 3.14159265 and
// 1234567.0 prints 1234567 instead of "%g"'s 1.23457e+06.
// The reading side checks number texts that come from outside (a model's step, a run
// configuration's tokens) before a program passes them on.
#ifndef OSTREL_NUMBER_TEXT_H_
#define OSTREL_NUMBER_TEXT_H_

#include <string>

// The shortest exact text of d. An infinity is 1e+999 or -1e+999, which every reader of
// the chain (strtod and the scanners) converts back to the same infinity; a NaN is "%g"'s
// "nan" or "-nan". A value whose text would be a run of digits beyond 32 bits, such as
// 12345678901, gets the exponent form (1.2345678901e+10): every scanner of the chain takes a
// run of digits for an integer literal and refuses one that big.
std::string ShortestText(double d);

// True when text, apart from white space around it, is one finite decimal number: an
// optional sign, digits with an optional point (at least one digit), and an optional
// exponent of "e" or "E", an optional sign and digits. No "inf", "nan" or hexadecimal form,
// and none whose value overflows to an infinity. On success *trimmed holds the text without
// the white space and *value its value.
bool ReadDecimalNumber(const std::string& text, std::string* trimmed, double* value);

// The leading decimal integer of text as atoi reads it: white space, an optional sign and
// the digits up to the first other character; text without such digits gives 0. False when
// the digits leave the range of int (where atoi's result is undefined); *value is then
// unchanged.
bool ReadLeadingInt(const char* text, int* value);

#endif
