/*
 * Turns an ephemeris into time windows centred on its minima, and finds by binary search which
 * observations lie in a given time range, such as one window's from and to.
 */
#include "timing/eclipse_windows.h"

#include <algorithm>
#include <cmath>

namespace symdiag::timing {

std::vector<EclipseWindow> PredictedWindows(double first, double last, double period, double epoch,
                                            double width, long long maxWindows) {
  std::vector<EclipseWindow> windows;
  if (!std::isfinite(first) || !std::isfinite(last) || !std::isfinite(period) ||
      !std::isfinite(epoch) || !std::isfinite(width) || !(period > 0) || !(width > 0) ||
      last < first) {
    return windows;
  }
  // With first 10.5, last 16, epoch 10 and period 2, the quotients 0.25 and 3 give cycles 1 to 3.
  const double lowest = std::ceil((first - epoch) / period);
  const double highest = std::floor((last - epoch) / period);
  // Below 9e15 a double still holds every integer, so n += 1 advances and the cast to long long is
  // exact.
  if (!(highest >= lowest) || highest - lowest + 1 > static_cast<double>(maxWindows) ||
      std::fabs(lowest) > 9e15 || std::fabs(highest) > 9e15) {
    return windows;
  }
  for (double n = lowest - 1; n <= highest + 1; n += 1) {
    const double predicted = epoch + n * period;
    // The rounding of (first - epoch) / period may put the first or last
    // cycle one off: the range itself decides.
    if (predicted < first || predicted > last) continue;
    windows.push_back(EclipseWindow{static_cast<long long>(n), predicted, predicted - 0.5 * width,
                                    predicted + 0.5 * width});
  }
  return windows;
}

// Both ends are inclusive: times 1, 2, 2, 3 searched from 2 to 2 give [1, 3).
IndexRange ObservationsWithin(std::span<const double> t, double from, double to) {
  IndexRange r;
  r.begin = static_cast<int>(std::lower_bound(t.begin(), t.end(), from) - t.begin());
  r.end = static_cast<int>(std::upper_bound(t.begin(), t.end(), to) - t.begin());
  // Keeps Count() from going negative when to is before from.
  if (r.end < r.begin) r.end = r.begin;
  return r;
}

}  // namespace symdiag::timing
