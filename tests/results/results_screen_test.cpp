/*
 * Checks the results screen that F10 draws and the values it leaves in the state for the record
 * and the report. The tests start from a determination with both sides confirmed, run ShowResults
 * directly or through the key, and compare the recorded screen events with the stored texts and
 * times. ResultsShown is set by each F10, but ResultsComplete only when both sides are confirmed.
 * The formatting cases then vary the time and the error to fix the number of decimals and the
 * length at which a text is cut.
 */
#include "results/results_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagram/key_loop.h"
#include "platform/keys.h"
#include "recording_platform.h"

namespace symdiag {
namespace {

using testing::ConfirmedDetermination;
using testing::Determination;
using testing::RecordingPlatform;
using testing::TextAt;

// A determination with both sides confirmed, as F10 finds it; the first and
// the last observation are outside the window.
std::unique_ptr<DiagramState> ConfirmedWithEndsOutside() {
  // Five times are enough because the counts on the screen, 45, 22 and 23, are not counted from
  // them. With observations 1 and 5 outside, the span runs from 2450100.25 to 2450150.5678.
  Determination d;
  d.times = {2450100.1234, 2450100.25, 2450123.5, 2450150.5678, 2450151.0};
  auto s = ConfirmedDetermination(d);
  s->InWindow[1] = 0;
  s->InWindow[5] = 0;
  return s;
}

// The screen as drawn: clearing, texts, pauses and tones in their order.
std::vector<std::string> Screen(const RecordingPlatform& p) {
  std::vector<std::string> shown;
  for (const std::string& e : p.events) {
    // rfind with position 0 tests only the start of the string. Events of other kinds are left
    // out, so the comparison does not depend on them.
    if (e == "clear" || e.rfind("text ", 0) == 0 || e.rfind("pause ", 0) == 0 ||
        e.rfind("tone ", 0) == 0) {
      shown.push_back(e);
    }
  }
  return shown;
}

TEST(ShowResults, DrawsTheResultsAndKeepsTheTextsOfTheReports) {
  auto s = ConfirmedWithEndsOutside();
  RecordingPlatform p;
  s->KeyLoopFlag = 1;
  DispatchKey(*s, p, KeyKind::Extended, keys::kF10);

  EXPECT_EQ(Screen(p), (std::vector<std::string>{
                           "clear",
                           TextAt(539, 50, "ALGOL.PRI"),
                           TextAt(100, 50, "NUMBER OF POINTS"),
                           TextAt(250, 50, "      45"),
                           TextAt(300, 50, "      22"),
                           TextAt(350, 50, "      23"),
                           TextAt(100, 100, "TIME OF MINIMUM"),
                           TextAt(250, 100, "2450123.45670"),
                           TextAt(100, 120, "Limits of error"),
                           TextAt(250, 120, "      0.00300"),
                           TextAt(100, 140, "First observation"),
                           TextAt(250, 140, "2450100.25000"),
                           TextAt(100, 160, "Last observation"),
                           TextAt(250, 160, "2450150.56780"),
                           TextAt(250, 360, "Ctrl+f - send to file after correction"),
                           TextAt(250, 380, "Alt+f - send to file"),
                           TextAt(250, 400, "ALT-p Print Data"),
                           TextAt(250, 420, "F5 - from begining"),
                           TextAt(250, 440, "Esc - Return"),
                           TextAt(250, 460, "End - end of diagram"),
                           "pause 500",
                       }));
  EXPECT_EQ(s->ResultsShown, 1);
  EXPECT_EQ(s->ResultsComplete, 1);
  EXPECT_DOUBLE_EQ(s->ErrorLimit, 0.003);
  EXPECT_EQ(s->MinimumText, "2450123.45670");
  EXPECT_EQ(s->ErrorText, "      0.00300");
  // The times are kept as numbers with their full digits; only the screen rounds them to five
  // decimals.
  EXPECT_EQ(s->FirstObsTime, 2450100.25);
  EXPECT_EQ(s->LastObsTime, 2450150.5678);
  EXPECT_EQ(s->KeyLoopFlag, 1);  // the results screen is no pass

  // A second F10 builds the same screen again.
  const std::vector<std::string> first = Screen(p);
  p.Forget();
  ShowResults(*s, p);
  EXPECT_EQ(Screen(p), first);
}

TEST(ShowResults, BeforeBothSidesAreConfirmedOnlyTheToneAnswers) {
  auto s = ConfirmedWithEndsOutside();
  s->RightErrorConfirmed = 0;
  s->MinimumText = "earlier";
  // Must be taken back to 0: a 1 left over from an earlier F10 would let Alt+f and Alt+p send out
  // results that no longer belong to this state.
  s->ResultsComplete = 1;  // from an earlier F10
  RecordingPlatform p;
  ShowResults(*s, p);
  EXPECT_EQ(Screen(p), std::vector<std::string>{"tone 200 500"});
  EXPECT_EQ(s->ResultsShown, 1);  // PgUp and PgDn are closed until Esc
  EXPECT_EQ(s->ResultsComplete, 0);
  EXPECT_EQ(s->MinimumText, "earlier");
}

TEST(ShowResults, WithNoObservationShownTheFormerSpanStays) {
  auto s = ConfirmedWithEndsOutside();
  // Observations count from 1 up to and including ObsCount.
  for (int i = 1; i <= s->ObsCount; ++i) s->InWindow[i] = 0;
  s->FirstObsTime = 1.5;
  s->LastObsTime = 2.5;
  RecordingPlatform p;
  // Both sides are still confirmed, so the screen is drawn in full; with no visible observation
  // there is just nothing to replace the two times.
  ShowResults(*s, p);
  EXPECT_EQ(s->FirstObsTime, 1.5);
  EXPECT_EQ(s->LastObsTime, 2.5);
}

// Results formatted with their kind: the decimals follow the zeros after
// the point; the screen holds 20 characters, the kept texts 25.
struct KindCase {
  const char* name;
  double timeOfMinimum;
  double errorLimit;  // both side errors
  // Separate from minimumText because a long time is cut at 20 characters here and at 25 there.
  // The error needs one text, since it stays within both limits in these cases.
  const char* screenTime;
  const char* minimumText;
  const char* errorText;
};

class ResultFormattingTest : public ::testing::TestWithParam<KindCase> {};

TEST_P(ResultFormattingTest, ScreenAndKeptTexts) {
  const KindCase& c = GetParam();
  auto s = ConfirmedWithEndsOutside();
  s->TimeOfMinimum = c.timeOfMinimum;
  // Equal sides make the resulting limit the same number, so a case can name it directly.
  s->LeftSideError = s->RightSideError = c.errorLimit;
  RecordingPlatform p;
  ShowResults(*s, p);
  const std::vector<std::string> texts = p.Texts();
  ASSERT_GE(texts.size(), 9u);
  // The nine texts up to here are the file name, four for the number of points, then label and
  // value of the minimum and of the error, so the values stand at 6 and 8.
  EXPECT_EQ(texts[6], TextAt(250, 100, c.screenTime));
  EXPECT_EQ(texts[8], TextAt(250, 120, c.errorText));
  EXPECT_EQ(s->MinimumText, c.minimumText);
  EXPECT_EQ(s->ErrorText, c.errorText);
}

// Time and error follow different rules. In the time, two zeros after the point give six decimals
// and seven give eleven. In an error below one, four zeros give six decimals and eight give ten.
// Five is the least: 0.003 is shown as 0.00300, and 0 and 1.00001 also get five. The last time is
// a double, whose nearest value to 12345678901234567890 is 12345678901234567168; its 20 digits
// fill the screen text, and the kept text has room for the point and four decimals.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ResultFormattingTest,
    ::testing::Values(
        KindCase{"NoZeros", 834.5, 0.003, "    834.50000", "    834.50000", "      0.00300"},
        KindCase{"TwoZerosInTime", 834.00125, 0.000015, "   834.001250", "   834.001250",
                 "     0.000015"},
        KindCase{"FourZerosInError", 2450123.4567, 0.0000123, "2450123.45670", "2450123.45670",
                 "     0.000012"},
        KindCase{"EightZerosInError", 2450123.4567, 0.000000001, "2450123.45670", "2450123.45670",
                 " 0.0000000010"},
        KindCase{"ZeroError", 2450123.4567, 0.0, "2450123.45670", "2450123.45670", "      0.00000"},
        KindCase{"WholeNumberInError", 2450123.4567, 1.00001, "2450123.45670", "2450123.45670",
                 "      1.00001"},
        // An integral time gets 14 decimals: 22 characters, cut on the
        // screen only.
        KindCase{"IntegralTime", 2450123.0, 0.003, "2450123.000000000000", "2450123.00000000000000",
                 "      0.00300"},
        // The first text is cut at 20 too, which leaves seven zeros to count.
        KindCase{"TwelveDigitTime", 123456789012.0, 0.003, "123456789012.0000000",
                 "123456789012.00000000000", "      0.00300"},
        KindCase{"TimeBeyondBothLimits", 12345678901234567890.0, 0.003, "12345678901234567168",
                 "12345678901234567168.0000", "      0.00300"}),
    [](const ::testing::TestParamInfo<KindCase>& info) { return info.param.name; });

}  // namespace
}  // namespace symdiag
