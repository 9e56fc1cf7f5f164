#include "observations/cfitsio.h"

#include <string>

#include "platform/shared_library.h"

namespace symdiag {
namespace {

#define SYMDIAG_TEXT(x) #x
#define SYMDIAG_NUMBER_TEXT(x) SYMDIAG_TEXT(x)

struct LoadedCfitsio {
  CfitsioFunctions functions;
  bool loaded = false;
  std::string reason;
};

template <typename Function>
bool Find(void* library, const char* symbol, Function& into, std::string& reason) {
  into = reinterpret_cast<Function>(SharedLibraryFunction(library, symbol, reason));
  return into != nullptr;
}

LoadedCfitsio Load() {
  LoadedCfitsio result;
  std::string error;
  void* library = LoadSharedLibrary(CfitsioLibraryName(), error);
  if (library == nullptr) {
    result.reason = "cannot load the FITS library " + CfitsioLibraryName() + ": " + error;
    return result;
  }
  CfitsioFunctions& f = result.functions;
  result.loaded = Find(library, "ffgerr", f.get_errstatus, error) &&
                  Find(library, "ffcmsg", f.clear_errmsg, error) &&
                  Find(library, "ffclos", f.close_file, error) &&
                  Find(library, "ffgcno", f.get_colnum, error) &&
                  Find(library, "ffgtcl", f.get_coltype, error) &&
                  Find(library, "ffgky", f.read_key, error) &&
                  Find(library, "ffgcv", f.read_col, error) &&
                  Find(library, "ffgnrwll", f.get_num_rowsll, error) &&
                  Find(library, "ffdkopn", f.open_diskfile, error) &&
                  Find(library, "ffmahd", f.movabs_hdu, error);
  if (!result.loaded) {
    result.reason = "cannot use the FITS library " + CfitsioLibraryName() + ": " + error;
  }
  return result;
}

// Loaded at the first call, for the whole program: the library stays
// loaded, and a failure is not tried again.
const LoadedCfitsio& Loaded() {
  static const LoadedCfitsio loaded = Load();
  return loaded;
}

}  // namespace

std::string CfitsioLibraryName() {
  return "libcfitsio.so." SYMDIAG_NUMBER_TEXT(CFITSIO_SONAME);
}

const CfitsioFunctions* LoadCfitsio(std::string& reason) {
  const LoadedCfitsio& loaded = Loaded();
  if (!loaded.loaded) {
    reason = loaded.reason;
    return nullptr;
  }
  return &loaded.functions;
}

const CfitsioFunctions& Fits() {
  return Loaded().functions;
}

}  // namespace symdiag
