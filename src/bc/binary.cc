// Binary standard streams. On POSIX systems the streams are always binary.
#include "bc/binary.h"

void RequestBinaryStdio() {}
