// How the results outputs fail: a write that breaks off part of the way
// leaves nothing of itself behind, and the closing steps after End drop
// their failures. Shared by the results file, its CSV twin and the printer.
#pragma once

#include <cstddef>
#include <optional>

#include "base/errors.h"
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

// A write that fails part of the way must not leave part of a record or of
// a report behind: the file is cut back to its size before the write and
// closed, then the failure goes on to end the program. A printer that is a
// device has no size and is left as it is.
template <typename Operation>
void WriteWhole(OutputFile& file, Operation write) {
  const std::optional<std::size_t> sizeBefore = file.Size();
  try {
    write();
  } catch (const RuntimeError&) {
    if (sizeBefore.has_value()) Unchecked([&] { file.TruncateTo(*sizeBefore); });
    file.CloseUnchecked();
    throw;
  }
}

}  // namespace symdiag
