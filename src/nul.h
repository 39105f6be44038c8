// The null device: the generated makefiles and the programs that discard a child's output
// name it through this constant.
#ifndef OSTREL_NUL_H_
#define OSTREL_NUL_H_

constexpr const char kNullDevice[] = "/dev/null";

#endif
