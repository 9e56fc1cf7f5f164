// The method of Kwee and van Woerden (1956): the curve interpolated to
// equal steps, folded about trial times half a step apart, and the parabola
// through the sums of squared differences of three neighbouring folds, with
// the revised error of Deeg (2021). For comparison with the symmetric fit:
// it is the method the literature uses for near-equidistant data.
#pragma once

#include <span>
#include <vector>

#include "timing/timing_result.h"

namespace symdiag::timing {

struct KweeVanWoerdenOptions {
  // Noise of one observation (magnitudes), e.g. the scatter out of eclipse;
  // 0 or less: estimated from the best folding.
  double noise = 0;
};

// One fold: the trial time and its mean squared difference.
struct Fold {
  double time = 0;
  double meanSquare = 0;
};

// KweeVanWoerdenFolds
// Given:  t, y  the observations (ascending times, days; magnitudes)
// Returns: every fold that counts (at least kMinimumPairs pairs reaching half
//          the observations' time range), in ascending time.
// Notes:  the curve is interpolated linearly to steps of the median
//         spacing from the first observation, never across a gap of more
//         than kGapFactor median spacings; fold k is about first + k step/2
//         and pairs the equal-step points equidistant from it.
std::vector<Fold> KweeVanWoerdenFolds(std::span<const double> t, std::span<const double> y);

// FitKweeVanWoerden
// Given:  t, y     the observations (ascending times, days; magnitudes)
//         options  the noise of one observation, if known
// Returns: the time of minimum and its 1-sigma error, or the reason there
//          is none.
// Notes:
//  1. The best fold (smallest mean squared difference) and its two
//     neighbours, each as the sum over Z pairs (Z the fewest pairs of the
//     three), define the parabola S(T) = A T^2 + B T + C (times from the
//     best fold); T^ = -B / 2A.
//  2. Error (Deeg 2021): sigma_T^2 = 2 sigma^2 / A, sigma the noise of one
//     observation. Without a given noise, sigma^2 = S_min / (2 (Z - 1)),
//     S_min = C - B^2 / 4A, the best folding's own scatter (the best fold's
//     sum itself when the vertex lies at or below zero): this is the
//     classic formula with Z the number of pairs. Calibrated for
//     well-sampled data only: for sparse clean data the interval covers the
//     truth in about two cases of three (66-67 % measured), for dense noisy
//     data less often.
// References: K. K. Kwee, H. van Woerden, 1956, Bull. Astron. Inst.
//     Netherlands 12, 327; H. J. Deeg, 2021, Galaxies 9, 1.
TimingResult FitKweeVanWoerden(std::span<const double> t, std::span<const double> y,
                               const KweeVanWoerdenOptions& options = {});

}  // namespace symdiag::timing
