// Writing a whole buffer to a file descriptor, through short writes and interruptions.
#ifndef OSTREL_SYS_WRITE_ALL_H_
#define OSTREL_SYS_WRITE_ALL_H_

#include <cstddef>

namespace sys {

// Writes all size bytes of data to fd; false on a failed write (errno tells why), also
// when the reading end of a pipe has gone and SIGPIPE is ignored.
bool WriteAll(int fd, const void* data, std::size_t size);

}  // namespace sys

#endif
