/*
 * Points the process's standard error descriptor at /dev/null for the object's lifetime, then puts
 * the saved duplicate back.
 */
#include "platform/sdl/standard_error_silenced.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace symdiag::sdl {

StandardErrorSilenced::StandardErrorSilenced() {
  std::fflush(stderr);
  saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
  const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null >= 0) {
    dup2(null, STDERR_FILENO);
    close(null);
  }
}

StandardErrorSilenced::~StandardErrorSilenced() {
  // Flushed before the switch, so text buffered while silenced still goes to /dev/null.
  std::fflush(stderr);
  if (saved_ >= 0) {
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
}

}  // namespace symdiag::sdl
