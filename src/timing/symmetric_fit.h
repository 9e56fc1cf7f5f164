// The symmetric diagram computed: the observed curve reflected about a
// trial time, compared with itself, and the trial time at which the two
// agree best, with an error that follows from the curvature of the
// comparison and the noise of the data.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "timing/curve.h"
#include "timing/timing_result.h"

namespace symdiag::timing {

// The comparison of the curve with its reflection about one trial time.
struct Reflection {
  int pairs = 0;           // observations whose reflected time has a partner
  double sumSquares = 0;   // sum of squared differences (magnitudes^2)
  double gradient = 0;     // sum of difference times its derivative by T (Gauss-Newton)
  double sumJacobian = 0;  // sum of squared derivatives of the differences by T
  double noiseWeight = 0;  // sum over pairs of the variance of a difference, in units of sigma^2
  double reach = 0;        // time the pairs span: twice the largest |t - T| among them

  // S(T): the mean squared difference.
  double MeanSquare() const { return pairs > 0 ? sumSquares / pairs : NAN; }
};

// ReflectAbout
// Given:  curve   the observed curve
//         trial   the trial time T (days)
// Returns: the sums over pairs: each observation at t is paired with the curve at 2T - t, linearly
// interpolated between
//          the observations around it, never across a gap and never beyond
//          the data.
// Notes:  the difference is d = y(t) - y(2T - t); its derivative by T is
//         taken with the smoothed slope, -2 y'(2T - t), so that the
//         gradient is free of the ripple of the interpolation.
Reflection ReflectAbout(const ObservedCurve& curve, double trial);

// SymmetricMeanSquare
// Given:  curve, trial as above
// Returns: S(T), the mean squared difference of the pairs; NaN without pairs.
double SymmetricMeanSquare(const ObservedCurve& curve, double trial);

struct SymmetricOptions {
  int bootstrapSamples = 0;  // 0: no bootstrap error
  std::uint64_t seed = 1;    // of the bootstrap's resampling
  double noise = 0;          // noise of one observation when known; 0: estimated
};

// FitSymmetric
// Given:  t, y     the observations to use (ascending times, days; magnitudes)
//         options  bootstrap settings
// Returns: the time of minimum T^ and its 1-sigma error, or the reason
//          there is none.
// Notes:
//  1. S(T) is the mean squared difference of the pairs (ReflectAbout). A
//     trial time counts only when it has at least kMinimumPairs pairs and
//     its pairs span at least half of the observations' time range.
//  2. T^ is where the Gauss-Newton gradient sum d dd/dT crosses zero from
//     below near the smallest S, located by bisection to 1/1000 of the
//     median spacing. The plain minimiser of S with interpolated partners
//     snaps to the sampling grid; the gradient with smoothed slopes does not.
//  3. Error: each reflected pair is met twice, once from each end, so the
//     summed squared differences of distinct pairs are Q = N S(T) / 2. A
//     least-squares parabola fitted to Q around T^ gives A, the coefficient
//     of (T - T^)^2, and sigma_T^2 = 2 sigma^2 / A, sigma the noise of one
//     observation estimated from the scatter of the differences at T^ (each
//     difference's variance counted from its interpolation weights), or
//     options.noise when it is given.
//  4. With options.bootstrapSamples > 0 the observations are also resampled
//     with replacement and refitted; bootstrapError is the standard
//     deviation of those times.
// Reference: the error follows the principle of H. J. Deeg, 2021,
//     Galaxies 9, 1 ("A modified Kwee-van Woerden method for eclipse
//     minimum timing with reliable error estimates").
TimingResult FitSymmetric(std::span<const double> t, std::span<const double> y,
                          const SymmetricOptions& options = {});

// One trial time of the comparison and S(T) there.
struct ComparedTrial {
  double time = 0;
  double meanSquare = NAN;  // NaN when the trial time does not count
};

// SymmetricComparison
// Given:  t, y    the observations (ascending times, days; magnitudes)
//         trials  the number of steps across their time range
// Returns: S(T) at trials + 1 trial times evenly spread from the first
//          observation to the last; NaN where the trial time does not count
//          for FitSymmetric (note 1). Empty for fewer than two observations.
std::vector<ComparedTrial> SymmetricComparison(std::span<const double> t, std::span<const double> y,
                                               int trials);

}  // namespace symdiag::timing
