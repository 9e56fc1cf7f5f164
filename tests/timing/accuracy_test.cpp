// Calibration of the automatic timing on synthetic eclipses with fixed
// seeds: the RMS error of the time of minimum against the Cramer-Rao bound,
// and how often the stated 1-sigma error holds the true time.
#include <gtest/gtest.h>

#include <cstdint>

#include "synthetic_eclipse.h"
#include "timing/kwee_van_woerden.h"
#include "timing/symmetric_fit.h"

#ifndef SYMDIAG_ACCURACY_TRIALS
// The guard around this default lets a build set its own count. The coverage limits below suit
// about this many trials; far fewer would widen the scatter of the measured coverage until a sound
// estimator could miss them.
#define SYMDIAG_ACCURACY_TRIALS 2000
#endif

namespace symdiag::timing {
namespace {

using testing::Accuracy;
using testing::EclipseModel;
using testing::Sampling;
using testing::SyntheticEclipse;

constexpr int kTrials = SYMDIAG_ACCURACY_TRIALS;

struct SymmetricCase {
  Sampling sampling;
  int count;
  double noise;
  // Upper limit of the RMS error as a multiple of the Cramer-Rao bound, so 1.2 allows an error 20
  // percent above it.
  double worstRmsOverBound;
};

class SymmetricAccuracy : public ::testing::TestWithParam<SymmetricCase> {};

TEST_P(SymmetricAccuracy, ErrorNearTheBoundAndHonest) {
  const SymmetricCase c = GetParam();
  EclipseModel model;
  model.count = c.count;
  model.noise = c.noise;
  // The seed depends on the sampling alone, so the three Jittered cases share one and differ only
  // in count and noise.
  const Accuracy a = testing::MeasureAccuracy(
      c.sampling, model, kTrials, 20260101 + static_cast<std::uint64_t>(c.sampling),
      [](const SyntheticEclipse& e, double& time, double& error) {
        const TimingResult r = FitSymmetric(e.t, e.y);
        // A fit that finds nothing leaves time and error as they were passed in.
        if (r.Found()) {
          time = r.time;
          error = r.error;
        }
      });
  EXPECT_EQ(a.failures, 0);
  EXPECT_LE(a.rmsOverBound, c.worstRmsOverBound);
  // A normal 1-sigma interval holds the truth in about 68.3 percent of trials. Over 2000 trials
  // that share scatters by about 0.01, so the limits lie more than four such steps away on either
  // side. The upper limit matters too: it catches errors stated too large.
  EXPECT_GE(a.coverage, 0.63);
  EXPECT_LE(a.coverage, 0.73);
}

// OneSided alone gets the looser limit of 1.5.
INSTANTIATE_TEST_SUITE_P(
    Samplings, SymmetricAccuracy,
    ::testing::Values(SymmetricCase{Sampling::Regular, 200, 0.02, 1.2},
                      SymmetricCase{Sampling::Jittered, 200, 0.02, 1.2},
                      SymmetricCase{Sampling::Gapped, 200, 0.02, 1.2},
                      SymmetricCase{Sampling::OneSided, 200, 0.02, 1.5},
                      // Sparse, and dense with a noise far above one step's change.
                      SymmetricCase{Sampling::Jittered, 80, 0.02, 1.2},
                      SymmetricCase{Sampling::Jittered, 1000, 0.05, 1.2}));

struct KvwCase {
  int count;
  double noise;
};

class KvwAccuracy : public ::testing::TestWithParam<KvwCase> {};

TEST_P(KvwAccuracy, ErrorNearTheBoundAndHonestWithTheNoiseGiven) {
  const KvwCase c = GetParam();
  EclipseModel model;
  model.count = c.count;
  model.noise = c.noise;
  const Accuracy a = testing::MeasureAccuracy(
      Sampling::Regular, model, kTrials, 77 + c.count,
      [&](const SyntheticEclipse& e, double& time, double& error) {
        // The true noise is passed in, so the stated error does not depend on an estimate of it
        // from the folds.
        const TimingResult r = FitKweeVanWoerden(e.t, e.y, KweeVanWoerdenOptions{c.noise});
        if (r.Found()) {
          time = r.time;
          error = r.error;
        }
      });
  EXPECT_EQ(a.failures, 0);
  EXPECT_LE(a.rmsOverBound, 1.5);
  EXPECT_GE(a.coverage, 0.63);
  EXPECT_LE(a.coverage, 0.73);
}

INSTANTIATE_TEST_SUITE_P(RegularSampling, KvwAccuracy,
                         ::testing::Values(KvwCase{80, 0.01}, KvwCase{100, 0.01},
                                           KvwCase{150, 0.01}));

}  // namespace
}  // namespace symdiag::timing
