// Shared libraries through the system's dynamic loader.
#include <dlfcn.h>

#include <string>

#include "platform/shared_library.h"

namespace symdiag {
namespace {

std::string LoaderMessage() {
  const char* message = dlerror();
  return message != nullptr ? message : "unknown error";
}

}  // namespace

Expected<void*, std::string> LoadSharedLibrary(const std::string& name) {
  // Every function resolved now, so that a library missing one fails here
  // and not in the middle of reading a file.
  void* library = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return Unexpected(LoaderMessage());
  return library;
}

Expected<void*, std::string> SharedLibraryFunction(void* library, const char* symbol) {
  dlerror();
  void* address = dlsym(library, symbol);
  if (address == nullptr) return Unexpected(LoaderMessage());
  return address;
}

}  // namespace symdiag
