// How the results outputs fail: a write that breaks off part of the way
// leaves nothing of itself behind, and the closing steps after End drop
// their failures. Shared by the results file, its CSV twin and the printer.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "platform/errors.h"
#include "platform/files.h"

namespace symdiag {

// Runs one operation whose run-time error is dropped.
template <typename Operation>
void Unchecked(Operation operation) {
  try {
    operation();
  } catch (const RuntimeError&) {
  }
}

// Cuts `path` back to `size`, ignoring a failure: used on the way out of a
// failed write, whose own error is the one to report.
inline void CutBackUnchecked(const std::string& path, const std::optional<std::size_t>& size) {
  if (size.has_value()) Unchecked([&] { TruncateFile(path, *size); });
}

// A write that fails part of the way must not leave part of a record or of
// a report behind: the file is closed and cut back to its size before the
// write, then the failure goes on to end the program. A printer that is a
// device has no size and is left as it is.
template <typename Operation>
void WriteWhole(const std::string& path, OutputFile& file, Operation write) {
  const std::optional<std::size_t> sizeBefore = FileSize(path);
  try {
    write();
  } catch (const RuntimeError&) {
    file.CloseUnchecked();
    CutBackUnchecked(path, sizeBefore);
    throw;
  }
}

}  // namespace symdiag
