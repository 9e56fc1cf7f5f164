// Libraries loaded while the program runs, only when a feature first needs
// them, so that a start that never uses them never pays for loading them.
// A loaded library stays loaded to the end of the program.
#pragma once

#include <string>

namespace symdiag {

// Loads the shared library `name` as the system's loader finds it (for
// example "libcfitsio.so.10"): its handle, or nullptr with the loader's
// reason in `error`.
void* LoadSharedLibrary(const std::string& name, std::string& error);

// The address of the function `symbol` of a loaded library, or nullptr
// with the reason in `error`.
void* SharedLibraryFunction(void* library, const char* symbol, std::string& error);

}  // namespace symdiag
