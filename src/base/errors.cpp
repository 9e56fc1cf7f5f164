#include "base/errors.h"

#include <system_error>

namespace symdiag {

void RaiseRuntimeError(int code, const std::string& file) {
  // A failure without an error code is still a failure: report it as an
  // I/O error rather than as "Runtime error 0".
  const int reported = code != 0 ? code : 5;
  throw RuntimeError(reported, file, std::generic_category().message(reported));
}

void RaiseRuntimeError(int code, const std::string& file, const std::string& message) {
  throw RuntimeError(code != 0 ? code : 5, file, message);
}

}  // namespace symdiag
