// Helpers that every scanner and driver of the grammar-based filters shares: converting
// integer literals with a range check, rejecting characters no rule accepts, and checking
// at the end of a run that standard output was really written.
#ifndef OSTREL_CAS_SCAN_H_
#define OSTREL_CAS_SCAN_H_

// The value of an integer literal (optional sign, decimal digits). A literal outside the
// 32-bit range stops the program with "integer literal out of range: " and the text,
// status 1.
int ScanInteger(const char* text);

// Prints "unexpeced input: " and text on standard error and exits with status 1.
[[noreturn]] void FailUnexpectedInput(const char* text);

// Flushes standard output; when anything written to it failed (a full disk, a closed
// pipe), prints "failed to write standard output" and exits with status 1.
void FinishOutput();

#endif
