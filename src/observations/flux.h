// Light curves in flux: how a header says that its values are fluxes, and
// their conversion to magnitudes, so that an eclipse is a minimum as the
// method expects.
#pragma once

#include <string_view>

#include "observations/observation_list.h"

namespace symdiag {

// True when the header holds the word "flux" and no word beginning with
// "mag", in any letter case; words are runs of letters, so "PDCSAP_FLUX"
// and "flux_err" hold it. "# BJD-TDB  norm. flux" and "time,flux,flux_err"
// name fluxes; "# mag = -2.5 log10(norm. flux)" does not.
bool HeaderNamesFlux(std::string_view header);

// The middle value of the fluxes; for an even count the mean of the two
// middle ones. The list must not be empty.
double MedianFlux(ObservationList& list);

// Every value f, a flux above 0, becomes m = -2.5 log10(f / median f).
void ConvertFluxToMagnitudes(ObservationList& list);

}  // namespace symdiag
