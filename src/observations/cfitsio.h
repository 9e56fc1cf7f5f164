// The functions of CFITSIO that the FITS reader calls, reached through a
// table filled when the first FITS file is read: the library and the ~30
// libraries it pulls in (libcurl among them) cost several milliseconds at
// every start, which a run that reads no FITS file never pays.
#pragma once

#include <fitsio.h>

#include <string>

#include "base/expected.h"

namespace symdiag {

struct CfitsioFunctions {
  decltype(&ffgerr) get_errstatus = nullptr;
  decltype(&ffcmsg) clear_errmsg = nullptr;
  decltype(&ffclos) close_file = nullptr;
  decltype(&ffgcno) get_colnum = nullptr;
  decltype(&ffgtcl) get_coltype = nullptr;
  decltype(&ffgky) read_key = nullptr;
  decltype(&ffgcv) read_col = nullptr;
  decltype(&ffgnrwll) get_num_rowsll = nullptr;
  decltype(&ffdkopn) open_diskfile = nullptr;
  decltype(&ffmahd) movabs_hdu = nullptr;
};

// The library's file name, of the interface the program was built with.
std::string CfitsioLibraryName();

// Loads CFITSIO the first time (once for the whole program, also when
// several threads read at once): the table, or the reason it could not be
// loaded.
Expected<const CfitsioFunctions*, std::string> LoadCfitsio();

// The table once LoadCfitsio has given it.
const CfitsioFunctions& Fits();

}  // namespace symdiag
