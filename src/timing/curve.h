// The observed curve as the automatic timing sees it: the observations in
// ascending time, their median spacing, the gaps no interpolation may cross,
// the curve between two observations (linear), and its slopes smoothed over
// neighbouring observations. Also the least-squares parabola the symmetric
// fit reads its curvature from. Pure computation on arrays.
#pragma once

#include <span>
#include <vector>

namespace symdiag::timing {

// Two neighbours farther apart than this many median spacings are a gap:
// the curve is not interpolated across it.
inline constexpr double kGapFactor = 3.0;

// The smoothed slope of an observation is the least-squares slope over its
// neighbours within 1/kSlopeSpanFraction of the observations' time range on
// each side, and at least kSlopeHalfWidth of them on each side. Wide enough
// that dense noisy data give slopes with little noise, narrow enough that
// an eclipse filling a fair part of the window keeps its shape.
inline constexpr int kSlopeHalfWidth = 3;
inline constexpr double kSlopeSpanFraction = 30.0;

// MedianSpacing
// Given:  t      times in ascending order (days)
// Returns: the median of the positive differences of successive times
//          (days); 0 when fewer than two distinct times are given.
// Notes:  equal times (a repeated observation) do not count as a spacing.
double MedianSpacing(std::span<const double> t);

// The curve at one time between two observations.
struct CurvePoint {
  int left = 0;      // index of the observation before (the one after is left + 1)
  double share = 0;  // weight of observation left + 1 in the value (0..1)
  double value = 0;  // linearly interpolated magnitude
  double slope = 0;  // smoothed slope (magnitude per day), interpolated the same way
};

class ObservedCurve {
 public:
  // Given:  t  times in ascending order (days); y  magnitudes (or any value
  //            the eclipse changes), y[i] observed at t[i]; same length.
  // Notes:  the spans must outlive the curve. Slopes are the least-squares
  //         slopes over the neighbours within 1/kSlopeSpanFraction of the
  //         time range on each side, but at least kSlopeHalfWidth on each
  //         side, never beyond the observation's gap-free stretch.
  ObservedCurve(std::span<const double> t, std::span<const double> y);

  int Size() const { return static_cast<int>(t_.size()); }
  double Time(int i) const { return t_[i]; }
  double Mag(int i) const { return y_[i]; }
  double First() const { return t_.front(); }
  double Last() const { return t_.back(); }
  double Spacing() const { return spacing_; }

  // At
  // Given:  x     a time (days)
  //         hint  index to start searching from; for a sweep with rising x
  //               keep passing the same variable, the search only moves on
  // Returns: true and the curve at x in `out` when x lies within the data
  //          and the two observations around it are no gap apart; false
  //          otherwise (beyond the data or inside a gap).
  bool At(double x, int& hint, CurvePoint& out) const {
    const int n = Size();
    if (n < 2 || x < t_[0] || x > t_[n - 1]) return false;
    int k = hint < 0 ? 0 : (hint > n - 2 ? n - 2 : hint);
    while (k > 0 && t_[k] > x) --k;
    while (k + 2 <= n - 1 && t_[k + 1] <= x) ++k;
    hint = k;
    const double inverse = inverseStep_[k];
    if (inverse < 0) return false;  // a gap
    const double u = inverse > 0 ? (x - t_[k]) * inverse : 1.0;
    out.left = k;
    out.share = u;
    out.value = y_[k] + u * (y_[k + 1] - y_[k]);
    out.slope = slope_[k] + u * (slope_[k + 1] - slope_[k]);
    return true;
  }

 private:
  std::span<const double> t_;
  std::span<const double> y_;
  double spacing_ = 0;
  std::vector<double> slope_;
  std::vector<double> inverseStep_;  // 1 / (t[k+1] - t[k]); -1 across a gap, 0 for equal times
};

struct Parabola {
  bool valid = false;
  double a = 0;  // coefficient of u^2
  double b = 0;  // coefficient of u
  double c = 0;  // value at u = 0
};

// FitParabola
// Given:  u, v  abscissae and values, same length (at least 3 distinct u)
// Returns: the least-squares parabola v = a u^2 + b u + c; valid is false
//          when the normal equations are singular.
// Notes:  centre u on the point of interest for a well-conditioned fit.
Parabola FitParabola(std::span<const double> u, std::span<const double> v);

}  // namespace symdiag::timing
