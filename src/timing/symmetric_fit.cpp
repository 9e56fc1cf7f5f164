#include "timing/symmetric_fit.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace symdiag::timing {
namespace {

// Trial times of the first scan over the observations' range, and at most
// this many observations compared per trial there.
constexpr int kCoarseTrials = 256;
constexpr int kCoarseObservations = 128;
// Trial times of the last search over the whole range, when none near the
// coarse scan's best found the gradient's zero.
constexpr int kWholeRangeTrials = 4096;
// T^ is located to this fraction of the median spacing.
constexpr double kLocateFraction = 1.0 / 1000.0;
// The parabola of Q is fitted over +-this many median spacings (or three
// times the Gauss-Newton error when that is larger), at this many times.
constexpr double kParabolaSpacings = 4.0;
constexpr int kParabolaPoints = 9;

struct Window {
  double first = 0;
  double span = 0;
};

bool Counts(const Reflection& r, const Window& w, int stride) {
  return r.pairs * stride >= kMinimumPairs && r.reach >= 0.5 * w.span;
}

struct Scan {
  bool found = false;
  double best = 0;
};

// CoarseScan
// Given:  curve  the observed curve; w  its first time and span (days);
//         step   spacing of the trial times (days)
// Returns: the trial time of the smallest S among kCoarseTrials + 1 trial
//          times from w.first that count (note 1 of FitSymmetric).
// Notes:  of more than 2 kCoarseObservations observations, every stride-th
//         is compared with the curve of those alone (and the last), so that
//         the scan costs about kCoarseObservations pairs per trial whatever
//         the size; it only has to find the minimum's neighbourhood.
Scan CoarseScan(const ObservedCurve& full, const Window& w, double step) {
  const int stride = std::max(1, full.Size() / kCoarseObservations);
  std::vector<double> t;
  std::vector<double> y;
  if (stride > 1) {
    for (int i = 0; i < full.Size(); i += stride) {
      t.push_back(full.Time(i));
      y.push_back(full.Mag(i));
    }
    if (t.back() != full.Last()) {
      t.push_back(full.Last());
      y.push_back(full.Mag(full.Size() - 1));
    }
  }
  const ObservedCurve sampled(t, y);
  const ObservedCurve& curve = stride > 1 ? sampled : full;
  Scan scan;
  double bestS = INFINITY;
  for (int j = 0; j <= kCoarseTrials; ++j) {
    const double trial = w.first + j * step;
    const Reflection r = ReflectAbout(curve, trial);
    if (!Counts(r, w, stride)) continue;
    const double s = r.MeanSquare();
    if (s < bestS) {
      bestS = s;
      scan.best = trial;
      scan.found = true;
    }
  }
  return scan;
}

struct Bracket {
  bool found = false;
  double below = 0;  // gradient < 0 here
  double above = 0;  // gradient >= 0 here
};

// FindCrossing
// Given:  curve, w    as for CoarseScan
//         from, to    the range of trial times to search (days)
//         step        spacing of the trial times tried (days)
// Returns: of the neighbouring trial times that both count and between
//          which the Gauss-Newton gradient goes from below zero to zero or
//          above, the pair with the smallest sum of S; found is false when
//          there is none.
Bracket FindCrossing(const ObservedCurve& curve, const Window& w, double from, double to,
                     double step) {
  Bracket bracket;
  double bestS = INFINITY;
  bool havePrevious = false;
  Reflection previous;
  double previousTrial = 0;
  const int steps = std::max(1, static_cast<int>(std::ceil((to - from) / step)));
  for (int j = 0; j <= steps; ++j) {
    const double trial = std::min(to, from + j * step);
    const Reflection r = ReflectAbout(curve, trial);
    const bool counts = Counts(r, w, 1);
    if (counts && havePrevious && previous.gradient < 0 && r.gradient >= 0) {
      const double s = previous.MeanSquare() + r.MeanSquare();
      if (s < bestS) {
        bestS = s;
        bracket = Bracket{true, previousTrial, trial};
      }
    }
    havePrevious = counts;
    previous = r;
    previousTrial = trial;
  }
  return bracket;
}

// LocateCrossing
// Given:  curve  the observed curve
//         b      a bracket: gradient < 0 at b.below, >= 0 at b.above
//         width  the width to bisect the bracket down to (days)
// Returns: the time where the gradient crosses zero (days): bisection to
//          `width`, then the linear interpolation of the gradient between
//          the ends of the last bracket.
double LocateCrossing(const ObservedCurve& curve, Bracket b, double width) {
  double gBelow = ReflectAbout(curve, b.below).gradient;
  double gAbove = ReflectAbout(curve, b.above).gradient;
  for (int i = 0; i < 200 && b.above - b.below > width; ++i) {
    const double mid = 0.5 * (b.below + b.above);
    const double g = ReflectAbout(curve, mid).gradient;
    if (g < 0) {
      b.below = mid;
      gBelow = g;
    } else {
      b.above = mid;
      gAbove = g;
    }
  }
  if (gAbove - gBelow > 0) return b.below + (b.above - b.below) * (-gBelow / (gAbove - gBelow));
  return 0.5 * (b.below + b.above);
}

struct ErrorEstimate {
  double noise = NAN;
  double error = NAN;
};

// EstimateError
// Given:  curve       the observed curve
//         minimum     T^ (days)
//         at          the sums of ReflectAbout at T^
//         givenNoise  the noise of one observation if known (magnitudes), else 0
// Returns: sigma (magnitudes) and sigma_T = sqrt(2 sigma^2 / A) (days), A
//          the curvature of Q (magnitudes^2 per day^2); NaN where they
//          cannot be had.
// Notes:
//  1. sigma^2 = sum d^2 / (sum of the differences' variance weights - 2):
//     the weights count each difference's own and interpolated partner's
//     noise; the 2 is the one fitted parameter, met from both ends of a pair.
//  2. Q(T) = N S(T) / 2 at kParabolaPoints times over T^ +- r, r the larger
//     of kParabolaSpacings median spacings and 3 Gauss-Newton errors (the
//     Gauss-Newton curvature sum J^2 / 2 stands in for A if the fitted
//     parabola opens downwards). A is its coefficient of (T - T^)^2.
// Reference: H. J. Deeg, 2021, Galaxies 9, 1 (sigma_T^2 = 2 sigma^2 / A).
ErrorEstimate EstimateError(const ObservedCurve& curve, double minimum, const Reflection& at,
                            double givenNoise) {
  ErrorEstimate e;
  // One parameter was fitted to the differences; distinct pairs are half
  // the pairs, so the fit takes two of the noise weight.
  const double weight = at.noiseWeight - 2.0;
  double variance = givenNoise * givenNoise;
  if (!(givenNoise > 0)) {
    if (weight <= 0) return e;
    variance = at.sumSquares / weight;
  }
  e.noise = std::sqrt(variance);
  // The Gauss-Newton curvature of Q sets the range of the parabola.
  const double gaussNewtonA = 0.5 * at.sumJacobian;
  double range = kParabolaSpacings * curve.Spacing();
  if (gaussNewtonA > 0) range = std::max(range, 3.0 * std::sqrt(2.0 * variance / gaussNewtonA));
  std::vector<double> u;
  std::vector<double> q;
  for (int k = 0; k < kParabolaPoints; ++k) {
    const double offset = range * (2.0 * k / (kParabolaPoints - 1) - 1.0);
    const double s = SymmetricMeanSquare(curve, minimum + offset);
    if (!std::isfinite(s)) continue;
    u.push_back(offset);
    q.push_back(0.5 * at.pairs * s);
  }
  const Parabola p = FitParabola(u, q);
  const double curvature = p.valid && p.a > 0 ? p.a : gaussNewtonA;
  if (curvature > 0) e.error = std::sqrt(2.0 * variance / curvature);
  return e;
}

// The fit without the error: status, T^ and the sums there.
struct Located {
  TimingStatus status = TimingStatus::TooFewPairs;
  double time = NAN;
  Reflection at;
};

Located Locate(const ObservedCurve& curve) {
  Located result;
  const int n = curve.Size();
  if (n < 2 || !(curve.Spacing() > 0)) return result;
  const Window w{curve.First(), curve.Last() - curve.First()};
  const double coarseStep = w.span / kCoarseTrials;
  const Scan scan = CoarseScan(curve, w, coarseStep);
  if (!scan.found) {
    result.status = TimingStatus::TooFewPairs;
    return result;
  }
  const double fineStep = 0.25 * coarseStep;
  Bracket b = FindCrossing(curve, w, std::max(w.first, scan.best - 2 * coarseStep),
                           std::min(curve.Last(), scan.best + 2 * coarseStep), fineStep);
  if (!b.found) {
    b = FindCrossing(curve, w, std::max(w.first, scan.best - 16 * coarseStep),
                     std::min(curve.Last(), scan.best + 16 * coarseStep), fineStep);
  }
  if (!b.found) {
    // The whole range, at most kWholeRangeTrials trial times: a curve with
    // no clear minimum must not cost a trial per half spacing.
    const double step = std::max(0.5 * curve.Spacing(), w.span / kWholeRangeTrials);
    b = FindCrossing(curve, w, w.first, curve.Last(), step);
  }
  if (!b.found) {
    result.status = TimingStatus::NoMinimum;
    return result;
  }
  result.time = LocateCrossing(curve, b, kLocateFraction * curve.Spacing());
  result.at = ReflectAbout(curve, result.time);
  result.status =
      result.at.pairs >= kMinimumPairs ? TimingStatus::Found : TimingStatus::TooFewPairs;
  return result;
}

// BootstrapError
// Given:  t, y     the observations (days; magnitudes)
//         options  bootstrapSamples B and the seed of the resampling
// Returns: the standard deviation of T^ over B resamplings of the
//          observations with replacement (days); NaN with fewer than two fits.
double BootstrapError(std::span<const double> t, std::span<const double> y,
                      const SymmetricOptions& options) {
  const std::size_t n = t.size();
  std::mt19937_64 random(options.seed);
  std::uniform_int_distribution<std::size_t> pick(0, n - 1);
  std::vector<std::size_t> index(n);
  std::vector<double> bt(n);
  std::vector<double> by(n);
  // Sums of the times less the first observation's: Julian dates squared
  // would leave nothing of the spread after the subtraction.
  const double origin = t.empty() ? 0.0 : t[0];
  double sum = 0;
  double sumSquares = 0;
  int count = 0;
  for (int b = 0; b < options.bootstrapSamples; ++b) {
    for (std::size_t i = 0; i < n; ++i) index[i] = pick(random);
    std::sort(index.begin(), index.end());  // times ascend with the index
    for (std::size_t i = 0; i < n; ++i) {
      bt[i] = t[index[i]];
      by[i] = y[index[i]];
    }
    const ObservedCurve curve(bt, by);
    const Located fit = Locate(curve);
    if (fit.status != TimingStatus::Found) continue;
    const double offset = fit.time - origin;
    sum += offset;
    sumSquares += offset * offset;
    ++count;
  }
  if (count < 2) return NAN;
  const double mean = sum / count;
  return std::sqrt(std::max(0.0, (sumSquares - count * mean * mean) / (count - 1)));
}

}  // namespace

Reflection ReflectAbout(const ObservedCurve& curve, double trial) {
  Reflection r;
  const int n = curve.Size();
  if (n < 2) return r;
  const double first = curve.First();
  const double last = curve.Last();
  int hint = 0;
  double reach = 0;
  // Walking down the observations walks up their reflected times.
  for (int i = n - 1; i >= 0; --i) {
    const double t = curve.Time(i);
    const double x = 2.0 * trial - t;
    if (x < first) continue;
    if (x > last) break;
    CurvePoint p;
    if (!curve.At(x, hint, p)) continue;
    const double d = curve.Mag(i) - p.value;
    const double jacobian = -2.0 * p.slope;
    // The variance of d in units of sigma^2: the observation's own noise
    // and its partner's, weighted as the interpolation takes them (the
    // observation may be one of its own partner's neighbours near T).
    const double wLeft = 1.0 - p.share;
    const double wRight = p.share;
    double own = 1.0;
    double other = 0;
    if (p.left == i) {
      own -= wLeft;
    } else {
      other += wLeft * wLeft;
    }
    if (p.left + 1 == i) {
      own -= wRight;
    } else {
      other += wRight * wRight;
    }
    r.pairs += 1;
    r.sumSquares += d * d;
    r.gradient += d * jacobian;
    r.sumJacobian += jacobian * jacobian;
    r.noiseWeight += own * own + other;
    reach = std::max(reach, std::fabs(t - trial));
  }
  r.reach = 2.0 * reach;
  return r;
}

double SymmetricMeanSquare(const ObservedCurve& curve, double trial) {
  return ReflectAbout(curve, trial).MeanSquare();
}

TimingResult FitSymmetric(std::span<const double> t, std::span<const double> y,
                          const SymmetricOptions& options) {
  TimingResult result;
  const ObservedCurve curve(t, y);
  const Located fit = Locate(curve);
  result.status = fit.status;
  if (fit.status == TimingStatus::TooFewPairs) {
    result.reason = "fewer than 8 pairs reach half the window's span";
    return result;
  }
  if (fit.status == TimingStatus::NoMinimum) {
    result.reason = "the reflection has no minimum in the window";
    return result;
  }
  const ErrorEstimate e = EstimateError(curve, fit.time, fit.at, options.noise);
  if (!std::isfinite(e.error)) {
    result.status = TimingStatus::NoMinimum;
    result.reason = "the reflection has no curvature at its minimum";
    return result;
  }
  result.time = fit.time;
  result.pairs = fit.at.pairs;
  result.noise = e.noise;
  result.error = e.error;
  result.oneSided = IsOneSided(curve.First(), curve.Last(), fit.time);
  if (options.bootstrapSamples > 0) result.bootstrapError = BootstrapError(t, y, options);
  return result;
}

std::vector<ComparedTrial> SymmetricComparison(std::span<const double> t, std::span<const double> y,
                                               int trials) {
  std::vector<ComparedTrial> points;
  if (t.size() < 2 || trials < 1) return points;
  const ObservedCurve curve(t, y);
  const Window w{curve.First(), curve.Last() - curve.First()};
  for (int k = 0; k <= trials; ++k) {
    const double trial = w.first + w.span * k / trials;
    const Reflection r = ReflectAbout(curve, trial);
    points.push_back(ComparedTrial{trial, Counts(r, w, 1) ? r.MeanSquare() : NAN});
  }
  return points;
}

}  // namespace symdiag::timing
