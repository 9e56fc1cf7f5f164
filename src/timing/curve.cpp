#include "timing/curve.h"

#include <algorithm>
#include <cmath>

namespace symdiag::timing {

double MedianSpacing(std::span<const double> t) {
  std::vector<double> gaps;
  gaps.reserve(t.size());
  for (std::size_t i = 1; i < t.size(); ++i) {
    if (t[i] > t[i - 1]) gaps.push_back(t[i] - t[i - 1]);
  }
  if (gaps.empty()) return 0;
  const std::size_t mid = gaps.size() / 2;
  std::nth_element(gaps.begin(), gaps.begin() + mid, gaps.end());
  if (gaps.size() % 2 == 1) return gaps[mid];
  const double upper = gaps[mid];
  const double lower = *std::max_element(gaps.begin(), gaps.begin() + mid);
  return 0.5 * (lower + upper);
}

ObservedCurve::ObservedCurve(std::span<const double> t, std::span<const double> y)
    : t_(t), y_(y), slope_(t.size(), 0.0) {
  spacing_ = MedianSpacing(t);
  const double gapLimit = kGapFactor * spacing_;
  const int n = Size();
  // Gap-free stretches: stretchStart[i] and stretchEnd[i] bound the one of i.
  std::vector<int> stretchStart(t.size(), 0);
  for (int i = 1; i < n; ++i) {
    stretchStart[i] = (t_[i] - t_[i - 1] > gapLimit) ? i : stretchStart[i - 1];
  }
  std::vector<int> stretchEnd(t.size(), n - 1);
  for (int i = n - 2; i >= 0; --i) {
    stretchEnd[i] = (t_[i + 1] - t_[i] > gapLimit) ? i : stretchEnd[i + 1];
  }
  const double halfWidth = n > 1 ? (t_[n - 1] - t_[0]) / kSlopeSpanFraction : 0.0;
  // Sums from the first observation on, times counted from the first, so
  // that each slope is a difference of running sums.
  std::vector<double> sumT(t.size() + 1, 0.0), sumY(t.size() + 1, 0.0);
  std::vector<double> sumTT(t.size() + 1, 0.0), sumTY(t.size() + 1, 0.0);
  for (int i = 0; i < n; ++i) {
    const double ti = t_[i] - t_[0];
    sumT[i + 1] = sumT[i] + ti;
    sumY[i + 1] = sumY[i] + y_[i];
    sumTT[i + 1] = sumTT[i] + ti * ti;
    sumTY[i + 1] = sumTY[i] + ti * y_[i];
  }
  int from = 0;
  int to = 0;
  for (int i = 0; i < n; ++i) {
    // Both ends only move on as i does.
    from = std::max(from, stretchStart[i]);
    while (from < i - kSlopeHalfWidth && t_[i] - t_[from] > halfWidth) ++from;
    to = std::max(to, i);
    while (to < stretchEnd[i] && (to < i + kSlopeHalfWidth || t_[to + 1] - t_[i] <= halfWidth)) {
      ++to;
    }
    to = std::min(to, stretchEnd[i]);
    if (to - from < 1) continue;  // a lone observation has no slope
    const double count = to - from + 1;
    const double st = sumT[to + 1] - sumT[from];
    const double sy = sumY[to + 1] - sumY[from];
    const double stt = sumTT[to + 1] - sumTT[from];
    const double sty = sumTY[to + 1] - sumTY[from];
    const double sxx = stt - st * st / count;
    const double sxy = sty - st * sy / count;
    slope_[i] = sxx > 0 ? sxy / sxx : 0.0;
  }
  inverseStep_.assign(t.size(), 0.0);
  for (int k = 0; k + 1 < n; ++k) {
    const double dt = t_[k + 1] - t_[k];
    inverseStep_[k] = dt > gapLimit ? -1.0 : (dt > 0 ? 1.0 / dt : 0.0);
  }
}

Parabola FitParabola(std::span<const double> u, std::span<const double> v) {
  // Normal equations of v = a u^2 + b u + c, solved by Cramer's rule.
  double s0 = 0, s1 = 0, s2 = 0, s3 = 0, s4 = 0, r0 = 0, r1 = 0, r2 = 0;
  for (std::size_t i = 0; i < u.size() && i < v.size(); ++i) {
    const double x = u[i];
    const double x2 = x * x;
    s0 += 1;
    s1 += x;
    s2 += x2;
    s3 += x2 * x;
    s4 += x2 * x2;
    r0 += v[i];
    r1 += v[i] * x;
    r2 += v[i] * x2;
  }
  // | s4 s3 s2 | |a|   |r2|
  // | s3 s2 s1 | |b| = |r1|
  // | s2 s1 s0 | |c|   |r0|
  auto det3 = [](double a11, double a12, double a13, double a21, double a22, double a23, double a31,
                 double a32, double a33) {
    return a11 * (a22 * a33 - a23 * a32) - a12 * (a21 * a33 - a23 * a31) +
           a13 * (a21 * a32 - a22 * a31);
  };
  const double d = det3(s4, s3, s2, s3, s2, s1, s2, s1, s0);
  Parabola p;
  if (!(std::fabs(d) > 0) || !std::isfinite(d)) return p;
  p.a = det3(r2, s3, s2, r1, s2, s1, r0, s1, s0) / d;
  p.b = det3(s4, r2, s2, s3, r1, s1, s2, r0, s0) / d;
  p.c = det3(s4, s3, r2, s3, s2, r1, s2, s1, r0) / d;
  p.valid = std::isfinite(p.a) && std::isfinite(p.b) && std::isfinite(p.c);
  return p;
}

}  // namespace symdiag::timing
