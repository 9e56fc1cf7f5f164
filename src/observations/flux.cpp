#include "observations/flux.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "base/ascii_case.h"

namespace symdiag {
namespace {

bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// -2.5 log10(f / median). A quotient beyond the range of a double is taken
// as the difference of the logarithms, so every magnitude is finite.
double MagnitudeOf(double flux, double median) {
  const double ratio = flux / median;
  if (std::isfinite(ratio) && ratio > 0) return -2.5 * std::log10(ratio);
  return -2.5 * (std::log10(flux) - std::log10(median));
}

}  // namespace

bool HeaderNamesFlux(std::string_view header) {
  bool flux = false;
  std::size_t i = 0;
  while (i < header.size()) {
    if (!IsLetter(header[i])) {
      ++i;
      continue;
    }
    std::string word;
    for (; i < header.size() && IsLetter(header[i]); ++i) word.push_back(LowerAscii(header[i]));
    if (word.starts_with("mag")) return false;
    if (word == "flux") flux = true;
  }
  return flux;
}

double MedianFlux(ObservationList& list) {
  std::vector<double> values;
  values.reserve(list.Size());
  list.ForEach([&](const Observation& o) { values.push_back(o.value); });
  const std::size_t middle = values.size() / 2;
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle),
                   values.end());
  const double upper = values[middle];
  if (values.size() % 2 == 1) return upper;
  // The lower middle value is the largest of those before the upper one.
  const double lower =
      *std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle));
  return std::midpoint(lower, upper);
}

void ConvertFluxToMagnitudes(ObservationList& list) {
  if (list.Size() == 0) return;
  const double median = MedianFlux(list);
  list.ForEach([&](Observation& o) { o.value = MagnitudeOf(o.value, median); });
}

}  // namespace symdiag
