// Binary standard streams. On POSIX systems the streams are always binary.
#include "bc/binary.h"

namespace bc {

void RequestBinaryStdio() {}

}  // namespace bc
