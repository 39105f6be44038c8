// Stopping a program with one line on standard error.
#include "fail.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

void Fail(const std::string& message, int status) {
  std::cout.flush();
  std::fflush(stdout);
  std::cerr << message << '\n';
  std::cerr.flush();
  std::exit(status);
}
