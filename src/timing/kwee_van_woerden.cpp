#include "timing/kwee_van_woerden.h"

#include <algorithm>
#include <cmath>

#include "timing/curve.h"

namespace symdiag::timing {
namespace {

// Above this many folds, only every c-th fold is tried first (c chosen so
// that about this many are), then every fold near the best of them.
constexpr int kFoldsAtOnce = 1024;

// The curve at equal steps from the first observation.
struct EqualSteps {
  double first = 0;
  double step = 0;
  std::vector<double> value;
  std::vector<char> known;  // 0 inside a gap
  int Size() const { return static_cast<int>(value.size()); }
};

EqualSteps Resample(std::span<const double> t, std::span<const double> y) {
  EqualSteps grid;
  const ObservedCurve curve(t, y);
  if (curve.Size() < 2 || !(curve.Spacing() > 0)) return grid;
  grid.first = curve.First();
  grid.step = curve.Spacing();
  const int count =
      static_cast<int>(std::floor((curve.Last() - curve.First()) / grid.step + 1e-9)) + 1;
  grid.value.assign(count, 0.0);
  grid.known.assign(count, 0);
  int hint = 0;
  for (int k = 0; k < count; ++k) {
    CurvePoint p;
    if (curve.At(grid.first + k * grid.step, hint, p)) {
      grid.value[k] = p.value;
      grid.known[k] = 1;
    }
  }
  return grid;
}

// Fold j: about first + j step / 2, pairing points k and j - k (k < j - k).
struct FoldSums {
  int pairs = 0;
  double sumSquares = 0;
  double reach = 0;
};

FoldSums FoldAt(const EqualSteps& grid, int j) {
  FoldSums f;
  const int m = grid.Size();
  int outermost = -1;
  for (int k = std::max(0, j - (m - 1)); k < j - k; ++k) {
    if (!grid.known[k] || !grid.known[j - k]) continue;
    const double d = grid.value[k] - grid.value[j - k];
    f.sumSquares += d * d;
    f.pairs += 1;
    if (outermost < 0) outermost = k;
  }
  if (outermost >= 0) f.reach = (j - 2 * outermost) * grid.step;
  return f;
}

bool Counts(const FoldSums& f, double span) {
  return f.pairs >= kMinimumPairs && f.reach >= 0.5 * span;
}

}  // namespace

std::vector<Fold> KweeVanWoerdenFolds(std::span<const double> t, std::span<const double> y) {
  std::vector<Fold> folds;
  const EqualSteps grid = Resample(t, y);
  if (grid.Size() < 2) return folds;
  const double span = (grid.Size() - 1) * grid.step;
  const int last = 2 * (grid.Size() - 1);
  const int stride = std::max(1, last / kFoldsAtOnce);
  for (int j = 0; j <= last; j += stride) {
    const FoldSums f = FoldAt(grid, j);
    if (!Counts(f, span)) continue;
    folds.push_back(Fold{grid.first + 0.5 * j * grid.step, f.sumSquares / f.pairs});
  }
  return folds;
}

TimingResult FitKweeVanWoerden(std::span<const double> t, std::span<const double> y,
                               const KweeVanWoerdenOptions& options) {
  TimingResult result;
  const EqualSteps grid = Resample(t, y);
  if (grid.Size() < 2) {
    result.status = TimingStatus::TooFewPairs;
    result.reason = "fewer than 8 pairs reach half the window's span";
    return result;
  }
  const double span = (grid.Size() - 1) * grid.step;
  const int last = 2 * (grid.Size() - 1);
  auto bestFold = [&](int from, int to, int stride) {
    int best = -1;
    double bestS = INFINITY;
    for (int j = std::max(0, from); j <= std::min(last, to); j += stride) {
      const FoldSums f = FoldAt(grid, j);
      if (!Counts(f, span)) continue;
      if (f.sumSquares / f.pairs < bestS) {
        bestS = f.sumSquares / f.pairs;
        best = j;
      }
    }
    return best;
  };
  const int stride = std::max(1, last / kFoldsAtOnce);
  int best = bestFold(0, last, stride);
  if (best >= 0 && stride > 1) best = bestFold(best - 2 * stride, best + 2 * stride, 1);
  if (best < 0) {
    result.status = TimingStatus::TooFewPairs;
    result.reason = "fewer than 8 pairs reach half the window's span";
    return result;
  }
  const FoldSums before = best > 0 ? FoldAt(grid, best - 1) : FoldSums{};
  const FoldSums at = FoldAt(grid, best);
  const FoldSums after = best < last ? FoldAt(grid, best + 1) : FoldSums{};
  if (!Counts(before, span) || !Counts(after, span)) {
    result.status = TimingStatus::NoMinimum;
    result.reason = "the best folding lies at the edge of the window";
    return result;
  }
  // The three folds as sums over the same number of pairs.
  const int z = std::min({before.pairs, at.pairs, after.pairs});
  const double sBefore = z * before.sumSquares / before.pairs;
  const double sAt = z * at.sumSquares / at.pairs;
  const double sAfter = z * after.sumSquares / after.pairs;
  // Parabola in u = (T - T_best) / (step / 2) through u = -1, 0, 1.
  const double a = 0.5 * (sBefore + sAfter) - sAt;
  const double b = 0.5 * (sAfter - sBefore);
  if (!(a > 0)) {
    result.status = TimingStatus::NoMinimum;
    result.reason = "the folds have no minimum";
    return result;
  }
  const double halfStep = 0.5 * grid.step;
  const double foldTime = grid.first + best * halfStep;
  const double curvature = a / (halfStep * halfStep);
  // A curve sampled too sparsely for its curvature can put the parabola's
  // vertex at or below zero; the best fold's own sum is then the scatter.
  double sMin = sAt - b * b / (4 * a);
  if (!(sMin > 0)) sMin = sAt;
  double variance = options.noise * options.noise;
  if (!(options.noise > 0)) variance = z > 1 ? sMin / (2.0 * (z - 1)) : NAN;

  result.status = TimingStatus::Found;
  result.time = foldTime - b / (2 * a) * halfStep;
  result.noise = std::sqrt(variance);
  result.error = std::sqrt(2.0 * variance / curvature);
  result.pairs = z;
  result.oneSided = IsOneSided(t.front(), t.back(), result.time);
  return result;
}

}  // namespace symdiag::timing
