// Switching the standard streams to binary mode before binary data passes through them.
#ifndef OSTREL_BC_BINARY_H_
#define OSTREL_BC_BINARY_H_

namespace bc {

// Makes standard input and then standard output binary (no line-end translation). POSIX
// streams never translate, so there is nothing to switch; programs still call it first
// thing in main so that the place is marked.
void RequestBinaryStdio();

}  // namespace bc

// Called by its plain name in every program's main.
using bc::RequestBinaryStdio;

#endif
