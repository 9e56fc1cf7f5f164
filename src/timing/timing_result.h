// What one automatic determination of a time of minimum gives: the time,
// its 1-sigma error, the noise of one observation it assumed, the pairs it
// compared, or why there is no result.
#pragma once

#include <cmath>
#include <string>

namespace symdiag::timing {

inline constexpr int kMinimumPairs = 8;

enum class TimingStatus {
  Found,
  TooFewPairs,  // fewer than kMinimumPairs pairs, or none reaching half the window
  NoMinimum,    // the comparison has no minimum inside the window
};

struct TimingResult {
  TimingStatus status = TimingStatus::TooFewPairs;
  std::string reason;           // why there is no result (empty when found)
  double time = NAN;            // time of minimum (days)
  double error = NAN;           // its 1-sigma error (days)
  double bootstrapError = NAN;  // 1-sigma error from a bootstrap, when asked for
  double noise = NAN;           // noise of one observation (magnitudes)
  int pairs = 0;                // pairs compared at the time of minimum
  bool oneSided = false;        // one side spans less than half of the other

  bool Found() const { return status == TimingStatus::Found; }
};

// IsOneSided
// Given:  first, last  times of the first and last observation used (days)
//         minimum      the time of minimum found (days)
// Returns: true when the observations on one side of the minimum span less
//          than half the time of those on the other side.
inline bool IsOneSided(double first, double last, double minimum) {
  const double before = minimum - first;
  const double after = last - minimum;
  return before < 0.5 * after || after < 0.5 * before;
}

}  // namespace symdiag::timing
