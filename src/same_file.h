// Refusing to write a program's output onto one of its inputs: opening the output for writing
// truncates it, so a file given both as input and as output would be destroyed. Two paths
// name the same file when they lead to the same device and inode, through links included.
#ifndef OSTREL_SAME_FILE_H_
#define OSTREL_SAME_FILE_H_

#include <sys/stat.h>

// True when the file at path exists and is the file that output describes (stat or fstat of
// the output).
bool IsSameFile(const char* path, const struct stat& output);

// True, after "input is the same file as the output: " and input on standard error, when the
// existing files input and output are one file. Call it before the output is truncated.
bool InputIsOutput(const char* input, const char* output);
bool InputIsOutput(const char* input, const struct stat& output);

#endif
