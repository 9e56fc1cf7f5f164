// Synthetic eclipses for the accuracy tests and the accuracy benchmark: a
// Gaussian dip in magnitude, m(t) = base + depth * exp(-(t - T0)^2 / (2 w^2)),
// sampled over T0 +- halfWindow in four ways, with Gaussian noise, and the
// Cramer-Rao bound of T0 for that sampling:
//   sigma_CR = noise / sqrt(sum_i m'(t_i)^2),
// the smallest RMS error any unbiased estimator reaches when it knows the
// profile and the noise.
#pragma once

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace symdiag::testing {

enum class Sampling {
  Regular,   // equal steps
  Jittered,  // equal steps, each time moved by up to 0.4 of a step
  Gapped,    // equal steps, with a gap of 0.6 w in the outer descending branch
  OneSided,  // equal steps from T0 - 3.5 w to T0 + 1.5 w: the egress cut off
};

inline const char* SamplingName(Sampling s) {
  switch (s) {
    case Sampling::Regular:
      return "regular";
    case Sampling::Jittered:
      return "jittered";
    case Sampling::Gapped:
      return "gapped";
    case Sampling::OneSided:
      return "one-sided";
  }
  return "?";
}

struct EclipseModel {
  double base = 10.0;        // magnitude out of eclipse
  double depth = 1.0;        // magnitudes
  double width = 0.02;       // w, days
  double halfWindow = 0.08;  // days (4 w)
  int count = 200;           // observations before the gap is cut
  double noise = 0.02;       // sigma of one observation, magnitudes
  double centre = 2459000.5;
};

struct SyntheticEclipse {
  std::vector<double> t;
  std::vector<double> y;
  double truth = 0;  // T0
  double bound = 0;  // Cramer-Rao bound of T0 (days)
};

inline double ModelMagnitude(const EclipseModel& m, double u) {
  return m.base + m.depth * std::exp(-u * u / (2 * m.width * m.width));
}

inline double ModelSlope(const EclipseModel& m, double u) {
  return -m.depth * u / (m.width * m.width) * std::exp(-u * u / (2 * m.width * m.width));
}

inline SyntheticEclipse MakeEclipse(Sampling sampling, const EclipseModel& m,
                                    std::mt19937_64& random) {
  SyntheticEclipse e;
  double from = m.centre - m.halfWindow;
  double to = m.centre + m.halfWindow;
  if (sampling == Sampling::OneSided) {
    from = m.centre - 3.5 * m.width;
    to = m.centre + 1.5 * m.width;
  }
  const double step = (to - from) / (m.count - 1);
  std::uniform_real_distribution<double> offset(-0.5 * step, 0.5 * step);
  std::uniform_real_distribution<double> jitter(-0.4 * step, 0.4 * step);
  std::normal_distribution<double> noise(0.0, m.noise);
  // The true minimum anywhere within a step of the centre, so that it falls
  // on no particular place of the sampling grid.
  e.truth = m.centre + offset(random);
  double information = 0;
  for (int k = 0; k < m.count; ++k) {
    double t = from + k * step;
    if (sampling == Sampling::Jittered) t += jitter(random);
    const double u = t - e.truth;
    if (sampling == Sampling::Gapped && u > -2.4 * m.width && u < -1.8 * m.width) continue;
    e.t.push_back(t);
    e.y.push_back(ModelMagnitude(m, u) + noise(random));
    information += ModelSlope(m, u) * ModelSlope(m, u);
  }
  e.bound = m.noise / std::sqrt(information);
  return e;
}

// Accuracy over many trials: RMS error over the Cramer-Rao bound, and the
// share of trials whose stated 1-sigma interval holds the truth.
struct Accuracy {
  int trials = 0;
  int failures = 0;  // no result
  double rmsOverBound = 0;
  double coverage = 0;
};

template <typename Fit>
Accuracy MeasureAccuracy(Sampling sampling, const EclipseModel& m, int trials, std::uint64_t seed,
                         Fit fit) {
  std::mt19937_64 random(seed);
  Accuracy a;
  double sumSquares = 0;
  double sumBound = 0;
  int covered = 0;
  int found = 0;
  for (int i = 0; i < trials; ++i) {
    const SyntheticEclipse e = MakeEclipse(sampling, m, random);
    double time = NAN;
    double error = NAN;
    fit(e, time, error);
    ++a.trials;
    if (!std::isfinite(time) || !std::isfinite(error)) {
      ++a.failures;
      continue;
    }
    ++found;
    const double miss = time - e.truth;
    sumSquares += miss * miss;
    sumBound += e.bound * e.bound;
    if (std::fabs(miss) <= error) ++covered;
  }
  if (found > 0) {
    a.rmsOverBound = std::sqrt(sumSquares / sumBound);
    a.coverage = static_cast<double>(covered) / found;
  }
  return a;
}

}  // namespace symdiag::testing
