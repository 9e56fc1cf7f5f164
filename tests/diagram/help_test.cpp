/*
 * Runs ShowHelp on a scripted platform that records drawing calls and key reads as text lines. One
 * test compares the whole log and a few pixels with the wanted layout, the other counts the keys
 * left in the queue. The graph is opened and a key queued first, because ShowHelp waits for one
 * before it returns.
 */
#include "diagram/help.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagram_test_support.h"
#include "platform/keys.h"

namespace symdiag {
namespace {

using test::TestPlatform;

TEST(Help, TextsAtTheirPlaces) {
  TestPlatform p;
  DiagramState s;
  p.InitGraph("help");
  p.Press({'x'});
  p.log.lines.clear();
  ShowHelp(s, p);
  const std::vector<std::size_t> lengths = {32, 25, 45, 43, 31, 36, 36, 40, 27, 47, 34,
                                            35, 55, 49, 47, 47, 65, 21, 27, 44, 25, 17};
  std::vector<std::string> expected = {"text 220 40 \"HELP - FUNCTION KEYS\""};
  for (std::size_t k = 1; k <= kHelpLines.size(); ++k) {
    EXPECT_EQ(std::string(kHelpLines[k - 1]).size(), lengths[k - 1]) << "line " << k;
    expected.push_back("text 40 " + std::to_string(50 + 15 * k) + " \"" + kHelpLines[k - 1] + "\"");
  }
  // The added keys in the free rows below, the classic lines where they were.
  expected.push_back("text 40 395 \"+ / -    - zoom time scale in at rectangle / out\"");
  expected.push_back("text 40 410 \"*        - fit magnitude scale to the time scale\"");
  expected.push_back("text 40 425 \"F2       - automatic minimum in the window\"");
  expected.push_back("text 40 440 \"Ctrl+Left/Right - fine movement symmetric diagram\"");
  expected.push_back("text 200 450 \" PRESS ANY KEY ......  \"");
  expected.push_back("key 120");
  EXPECT_THAT(p.log.lines, ::testing::ElementsAreArray(expected));
  EXPECT_EQ(expected[1], "text 40 65 \"F3       - add symmetric diagram\"");
  EXPECT_EQ(expected[22], "text 40 380 \"Esc      - return\"");
  // The longest line fits the screen: its last letter, the "m" of "diagram",
  // is drawn at x 544..551.
  int lit = 0;
  for (int y = 305; y < 313; ++y) {
    for (int x = 544; x < 552; ++x) lit += p.Gfx().Screen().At(x, y) != 0;
  }
  EXPECT_GT(lit, 0);
}

TEST(Help, TheClosingKeyIsTakenWhole) {
  struct Case {
    std::vector<int> keys;
    std::size_t left;
  };
  // A key is one code, or 0 followed by a scan code. Taking just the 0 would leave the scan code
  // to be read as a plain key later, so {0, kLeft, 'q'} must leave 1.
  for (const Case& c : {Case{{keys::kEsc, 'q'}, 1}, Case{{0, keys::kLeft, 'q'}, 1},
                        Case{{0, keys::kEnd}, 0}, Case{{'a', 0, keys::kLeft}, 2}}) {
    TestPlatform p;
    DiagramState s;
    p.InitGraph("help");
    p.Press(c.keys);
    ShowHelp(s, p);
    EXPECT_EQ(p.keys.size(), c.left);
  }
}

}  // namespace
}  // namespace symdiag
