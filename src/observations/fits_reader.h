// FITS light curves (TESS, Kepler, K2 and the like), read with CFITSIO. The
// library is called from this file only.
#pragma once

#include <string>

#include "observations/observation_list.h"
#include "observations/reader.h"

namespace symdiag {

// Reads the first binary table of the FITS file at `path` that has a TIME
// column and one of PDCSAP_FLUX, SAP_FLUX, KSPSAP_FLUX, FLUX (the first
// found in this order) into `out`: times as BJD - 2400000 (from BJDREFI and
// BJDREFF when the file gives them), values as fluxes. Rows with a QUALITY
// other than 0, or a time or flux that is not finite, or a flux not above
// 0, are left out. `title` becomes the OBJECT keyword (of the table, else
// of the primary header) when there is one. A file without such a table,
// or with nothing usable in it, is Refused with a reason naming what is
// missing; more than kObservationLimit observations too.
ReadResult ReadFitsFile(const std::string& path, ObservationList& out, std::string& title);

}  // namespace symdiag
