// The estimators on curves whose answer is known: a symmetric curve sampled
// symmetrically about its minimum, gaps, too few pairs, flux instead of
// magnitudes, flat wings that would fool a plain minimum of S.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "timing/curve.h"
#include "timing/kwee_van_woerden.h"
#include "timing/symmetric_fit.h"

namespace symdiag::timing {
namespace {

struct Curve {
  std::vector<double> t;
  std::vector<double> y;
};

double Dip(double u) {
  return 10.0 + 0.8 * std::exp(-u * u / (2 * 0.02 * 0.02));
}

// Observations at minimum +- u for uneven offsets u: every reflected time
// about the minimum is an observation, so the reflection fits exactly there.
Curve SymmetricallySampled(double minimum, int perSide, bool gapOnOneBranch) {
  std::mt19937_64 random(5);
  std::uniform_real_distribution<double> step(0.0006, 0.0014);
  std::vector<double> offsets;
  double u = 0.0003;
  for (int i = 0; i < perSide; ++i, u += step(random)) offsets.push_back(u);
  Curve c;
  for (auto it = offsets.rbegin(); it != offsets.rend(); ++it) {
    const double left = -*it;
    if (gapOnOneBranch && left > -0.045 && left < -0.030) continue;
    c.t.push_back(minimum + left);
    c.y.push_back(Dip(left));
  }
  for (double right : offsets) {
    c.t.push_back(minimum + right);
    c.y.push_back(Dip(right));
  }
  return c;
}

TEST(SymmetricFit, FindsTheAxisOfASymmetricallySampledCurveToTheRefinement) {
  struct Case {
    const char* name;
    bool gap;
  } cases[] = {{"no gap", false}, {"gap on one branch", true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const double minimum = 2459000.51234;
    const Curve c = SymmetricallySampled(minimum, 80, k.gap);
    const TimingResult r = FitSymmetric(c.t, c.y);
    ASSERT_TRUE(r.Found()) << r.reason;
    EXPECT_LE(std::fabs(r.time - minimum), MedianSpacing(c.t) / 1000);
    EXPECT_FALSE(r.oneSided);
    // The observations whose reflection falls into the gap have no partner.
    if (k.gap) {
      EXPECT_LT(r.pairs, static_cast<int>(c.t.size()) - 10);
    } else {
      EXPECT_EQ(r.pairs, static_cast<int>(c.t.size()));
    }
  }
}

TEST(SymmetricFit, FluxGivesTheSameTimeAsMagnitudes) {
  std::mt19937_64 random(9);
  std::normal_distribution<double> noise(0.0, 0.01);
  Curve mag;
  Curve flux;
  for (int i = 0; i < 150; ++i) {
    const double t = 58738.6 + i * 0.0014;
    const double m = Dip(t - 58738.7037) + noise(random);
    mag.t.push_back(t);
    mag.y.push_back(m);
    flux.t.push_back(t);
    flux.y.push_back(std::pow(10.0, -0.4 * (m - 10.0)));
  }
  const TimingResult a = FitSymmetric(mag.t, mag.y);
  const TimingResult b = FitSymmetric(flux.t, flux.y);
  ASSERT_TRUE(a.Found());
  ASSERT_TRUE(b.Found());
  EXPECT_NEAR(a.time, 58738.7037, 4 * a.error);
  // The flux is a smooth monotone function of magnitude: the same axis
  // within a fraction of the error.
  EXPECT_NEAR(a.time, b.time, 0.5 * a.error);
}

TEST(SymmetricFit, RefusesTooFewPairs) {
  Curve c;
  for (int i = 0; i < 7; ++i) {
    c.t.push_back(i * 0.01);
    c.y.push_back(Dip(i * 0.01 - 0.03));
  }
  const TimingResult r = FitSymmetric(c.t, c.y);
  EXPECT_EQ(r.status, TimingStatus::TooFewPairs);
  EXPECT_EQ(r.reason, "fewer than 8 pairs reach half the window's span");
  EXPECT_TRUE(std::isnan(r.time));
}

TEST(SymmetricFit, FlatNoiselessWingDoesNotWin) {
  // A noisy eclipse, then a long exactly flat stretch: trial times whose
  // pairs lie on the flat stretch alone have S = 0, but they reach less than
  // half the window and do not count.
  std::mt19937_64 random(3);
  std::normal_distribution<double> noise(0.0, 0.02);
  Curve c;
  const double minimum = 0.1003;
  for (double t = 0.0; t < 0.2; t += 0.001) {
    c.t.push_back(t);
    c.y.push_back(Dip(t - minimum) + noise(random));
  }
  for (double t = 0.2; t < 0.29; t += 0.001) {
    c.t.push_back(t);
    c.y.push_back(10.0);
  }
  const TimingResult r = FitSymmetric(c.t, c.y);
  ASSERT_TRUE(r.Found()) << r.reason;
  EXPECT_NEAR(r.time, minimum, 5 * r.error);
}

TEST(SymmetricFit, FlagsAnIncompleteEclipseAsOneSided) {
  Curve c;
  for (double t = -0.07; t <= 0.03; t += 0.001) {
    c.t.push_back(t);
    c.y.push_back(Dip(t));
  }
  const TimingResult r = FitSymmetric(c.t, c.y);
  ASSERT_TRUE(r.Found());
  EXPECT_TRUE(r.oneSided);
  EXPECT_NEAR(r.time, 0.0, 1e-4);
}

TEST(SymmetricFit, BootstrapErrorAgreesWithTheCurvatureError) {
  // Julian dates: the spread of the resampled times is a few 1e-11 of them.
  const double minimum = 2459000.4;
  std::mt19937_64 random(11);
  std::normal_distribution<double> noise(0.0, 0.02);
  Curve c;
  for (int i = 0; i < 200; ++i) {
    const double t = -0.08 + i * 0.0008;
    c.t.push_back(minimum + t);
    c.y.push_back(Dip(t) + noise(random));
  }
  const TimingResult r = FitSymmetric(c.t, c.y, SymmetricOptions{200, 4});
  ASSERT_TRUE(r.Found());
  ASSERT_TRUE(std::isfinite(r.bootstrapError));
  EXPECT_GT(r.bootstrapError, 0.5 * r.error);
  EXPECT_LT(r.bootstrapError, 2.0 * r.error);
}

TEST(ObservedCurve, InterpolatesWithinTheDataAndNeverAcrossAGap) {
  // Spacing 1 (median), so gaps are steps of more than 3.
  const std::vector<double> t{0, 1, 2, 3, 6, 7, 11, 12};
  const std::vector<double> y{0, 2, 4, 6, 12, 14, 22, 24};
  const ObservedCurve curve(t, y);
  ASSERT_EQ(curve.Spacing(), 1.0);
  struct Case {
    double x;
    bool inside;
    double value;
  } cases[] = {
      {0.0, true, 0},  {0.25, true, 0.5}, {3.0, true, 6},   {4.5, true, 9},  // 3 to 6: exactly 3
      {6.5, true, 13}, {9.0, false, 0},   {12.0, true, 24}, {-0.01, false, 0}, {12.01, false, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.x);
    int hint = 0;
    CurvePoint p;
    EXPECT_EQ(curve.At(k.x, hint, p), k.inside);
    if (k.inside) {
      EXPECT_DOUBLE_EQ(p.value, k.value);
    }
  }
}

TEST(KweeVanWoerden, FindsTheMinimumOfANoiselessCurveBetweenSteps) {
  // Regular steps with the minimum anywhere between them: the three folds
  // of a noiseless curve put the vertex close to it.
  for (double offset : {0.0, 0.00025, 0.0004}) {
    SCOPED_TRACE(offset);
    Curve c;
    for (int i = 0; i < 101; ++i) {
      c.t.push_back(-0.04 + i * 0.0008);
      c.y.push_back(Dip(c.t.back() - offset));
    }
    const TimingResult r = FitKweeVanWoerden(c.t, c.y, KweeVanWoerdenOptions{0.01});
    ASSERT_TRUE(r.Found()) << r.reason;
    EXPECT_NEAR(r.time, offset, 0.0008 / 20);
    EXPECT_NEAR(r.noise, 0.01, 1e-12);
    EXPECT_GT(r.error, 0);
  }
}

TEST(KweeVanWoerden, EstimatesTheNoiseFromTheBestFoldingWhenNotGiven) {
  std::mt19937_64 random(21);
  std::normal_distribution<double> noise(0.0, 0.01);
  Curve c;
  for (int i = 0; i < 150; ++i) {
    c.t.push_back(-0.06 + i * 0.0008);
    c.y.push_back(Dip(c.t.back()) + noise(random));
  }
  const TimingResult r = FitKweeVanWoerden(c.t, c.y);
  ASSERT_TRUE(r.Found());
  EXPECT_NEAR(r.noise, 0.01, 0.003);
  EXPECT_NEAR(r.time, 0.0, 4 * r.error);
}

TEST(KweeVanWoerden, RefusesTooFewPairs) {
  const std::vector<double> t{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  const std::vector<double> y{0, 1, 2, 3, 4, 4, 3, 2, 1, 0};
  const TimingResult r = FitKweeVanWoerden(t, y);
  EXPECT_EQ(r.status, TimingStatus::TooFewPairs);
  EXPECT_FALSE(r.reason.empty());
}

}  // namespace
}  // namespace symdiag::timing
