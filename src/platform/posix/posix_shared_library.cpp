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

void* LoadSharedLibrary(const std::string& name, std::string& error) {
  // Every function resolved now, so that a library missing one fails here
  // and not in the middle of reading a file.
  void* library = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) error = LoaderMessage();
  return library;
}

void* SharedLibraryFunction(void* library, const char* symbol, std::string& error) {
  dlerror();
  void* address = dlsym(library, symbol);
  if (address == nullptr) error = LoaderMessage();
  return address;
}

}  // namespace symdiag
