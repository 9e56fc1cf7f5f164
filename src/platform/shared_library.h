// Libraries loaded while the program runs, only when a feature first needs
// them, so that a start that never uses them never pays for loading them.
// A loaded library stays loaded to the end of the program.
#pragma once

#include <string>

#include "base/expected.h"

namespace symdiag {

// Loads the shared library `name` as the system's loader finds it (for
// example "libcfitsio.so.10"): its handle, or the loader's reason.
Expected<void*, std::string> LoadSharedLibrary(const std::string& name);

// The address of the function `symbol` of a loaded library, or the
// loader's reason.
Expected<void*, std::string> SharedLibraryFunction(void* library, const char* symbol);

}  // namespace symdiag
