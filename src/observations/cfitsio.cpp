/*
 * Opens the CFITSIO shared library at run time and looks up its functions by symbol name.
 * LoadCfitsio and Fits read one shared result: the first reports a failure, the second does not
 * check for one, so LoadCfitsio must have succeeded before Fits is used.
 */
#include "observations/cfitsio.h"

#include <string>

#include "platform/shared_library.h"

namespace symdiag {
namespace {

// Two steps, because # does not expand its argument: with one, the name would end in the text
// CFITSIO_SONAME instead of its number.
#define SYMDIAG_TEXT(x) #x
#define SYMDIAG_NUMBER_TEXT(x) SYMDIAG_TEXT(x)

struct LoadedCfitsio {
  CfitsioFunctions functions;
  bool loaded = false;
  std::string reason;
};

// Function is deduced from the table's member, so the cast takes its signature from fitsio.h; on
// failure `into` keeps its null.
template <typename Function>
bool Find(void* library, const char* symbol, Function& into, std::string& reason) {
  const Expected<void*, std::string> address = SharedLibraryFunction(library, symbol);
  if (!address) {
    reason = address.error();
    return false;
  }
  into = reinterpret_cast<Function>(*address);
  return true;
}

LoadedCfitsio Load() {
  LoadedCfitsio result;
  const Expected<void*, std::string> opened = LoadSharedLibrary(CfitsioLibraryName());
  if (!opened) {
    result.reason = "cannot load the FITS library " + CfitsioLibraryName() + ": " + opened.error();
    return result;
  }
  void* library = *opened;
  std::string error;
  CfitsioFunctions& f = result.functions;
  // && stops at the first symbol not found, so `error` names that one and the entries after it
  // stay null.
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
  // C++ runs a local static's initialiser once, while other threads wait for it.
  static const LoadedCfitsio loaded = Load();
  return loaded;
}

}  // namespace

std::string CfitsioLibraryName() {
  return "libcfitsio.so." SYMDIAG_NUMBER_TEXT(CFITSIO_SONAME);
}

Expected<const CfitsioFunctions*, std::string> LoadCfitsio() {
  const LoadedCfitsio& loaded = Loaded();
  if (!loaded.loaded) return Unexpected(loaded.reason);
  // Points into the static result, so the caller must not free it.
  return &loaded.functions;
}

const CfitsioFunctions& Fits() {
  return Loaded().functions;
}

}  // namespace symdiag
