// Where to look for the minima of a light curve: the predicted minima of an
// ephemeris inside the data's time range, each with its window, and the
// observations that lie in a window.
#pragma once

#include <span>
#include <vector>

namespace symdiag::timing {

struct EclipseWindow {
  long long cycle = 0;
  double predicted = 0;  // epoch + cycle * period (days)
  double from = 0;       // predicted - width / 2
  double to = 0;         // predicted + width / 2
};

// PredictedWindows
// Given:  first, last  the time range to search (days)
//         period       P > 0 (days)
//         epoch        E, the time of a minimum (days)
//         width        W > 0, the window's width (days)
// Returns: every E + n P with first <= E + n P <= last, in ascending n,
//          each with the window E + n P +- W/2.
// Notes:  empty when the arguments are not finite or P or W is not
//         positive, and when the range holds more than maxWindows cycles
//         (a period given in the wrong unit would otherwise ask for
//         millions of windows).
std::vector<EclipseWindow> PredictedWindows(double first, double last, double period, double epoch,
                                            double width, long long maxWindows = 10000000);

// Indices [begin, end) of the ascending times that lie in [from, to].
struct IndexRange {
  int begin = 0;
  int end = 0;
  int Count() const { return end - begin; }
};
IndexRange ObservationsWithin(std::span<const double> t, double from, double to);

}  // namespace symdiag::timing
