// Helpers that every scanner and driver of the grammar-based filters shares: reading input
// a line at a time, converting integer literals with a range check, rejecting characters
// no rule accepts, and checking at the end of a run that standard output was really
// written. A scanner that meets bad input reports it here and returns the token YYerror:
// the parser then stops with status 1, releasing what its stack holds, and the caller
// decides what happens next (a program's main ends with that status).
#ifndef OSTREL_CAS_SCAN_H_
#define OSTREL_CAS_SCAN_H_

#include <cstddef>
#include <cstdio>

namespace cas {

// The value of an integer literal (optional sign, decimal digits) in *value. False after
// "integer literal out of range: " and the text on standard error for a literal outside
// the 32-bit range.
bool ScanInteger(const char* text, int* value);

// Reads from the file descriptor fd into buffer, at most size bytes, and returns the number
// of bytes read as soon as they hold a line feed, fill the buffer or reach the end of the
// input (0 there); -1 when a read fails. A filter that answers line by line so gets each
// line as soon as its line feed arrives, while a token longer than one read is still
// gathered in few, large reads.
long ReadLines(int fd, char* buffer, size_t size);

// The scanners' input: each lexer defines YY_INPUT as this, so that its buffer is refilled
// by ReadLines; a failed read stops the scanner as flex's own input does.
#define CAS_LINE_INPUT(buffer, result, size)                             \
  do {                                                                   \
    long cas_read = ::cas::ReadLines(fileno(yyin), (buffer), (size));    \
    if (cas_read < 0) YY_FATAL_ERROR("input in flex scanner failed");    \
    (result) = static_cast<size_t>(cas_read);                            \
  } while (0)

// Prints "unexpeced input: " and text on standard error, for a character no rule accepts.
void ReportUnexpectedInput(const char* text);

// Flushes standard output; when anything written to it failed (a full disk, a closed
// pipe), prints "failed to write standard output" and exits with status 1.
void FinishOutput();

}  // namespace cas

#endif
