// The picture of one automatic determination, drawn with the program's own
// graphics primitives and written as a PNG: on the left the observations
// and their reflection about the time of minimum, on the right the
// comparison S(T) the time was read from.
#pragma once

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "base/expected.h"

namespace symdiag::batch {

struct TimingPicture {
  std::string caption;        // top line: file, method, cycle
  std::span<const double> t;  // the observations of the window
  std::span<const double> y;
  double from = 0;  // the window
  double to = 0;
  double tMin = 0;                                    // the time of minimum
  double tErr = 0;                                    // its 1-sigma error
  std::vector<std::pair<double, double>> comparison;  // (T, S(T)) in ascending T
};

inline constexpr int kPictureWidth = 640;
inline constexpr int kPictureHeight = 480;

// Draws the picture and writes it to `path`, or gives the reason it could not.
Expected<void, std::string> WriteTimingPicture(const std::string& path, const TimingPicture& p);

}  // namespace symdiag::batch
