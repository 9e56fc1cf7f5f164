/*
 * Checks how a script of key names, quoted text, repeats and shot marks becomes the codes of a PC
 * keyboard. ParseKeyScript turns the text into a list of ScriptItem values, or throws
 * std::invalid_argument naming the bad token, and KeyScript then hands that list out one code at a
 * time. Shots come out through a separate call, TakeShot, so a caller has to ask for them before
 * it takes the next code. Played keeps to that order.
 */
#include "platform/scripted/key_script.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace symdiag {
namespace {

// Every code a script yields, shots written as -1 where they stand.
std::vector<int> Played(std::string_view text) {
  KeyScript script(ParseKeyScript(text));
  std::vector<int> codes;
  // Shots are drained before the next code is taken, in a loop because several may stand in a row,
  // and once more at the end for those behind the last key.
  for (;;) {
    while (script.TakeShot()) codes.push_back(-1);
    // An extended key begins with the code 0, so the end of the script is told by the empty
    // optional and not by a zero value.
    const std::optional<int> code = script.TakeCode();
    if (!code) return codes;
    codes.push_back(*code);
  }
}

struct KeyCase {
  const char* name;
  std::vector<int> codes;
};

class KeyNameTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyNameTest, GivesThePcCodes) {
  const KeyCase& c = GetParam();
  // The whole list is compared, so F1 must come as one item holding 0 and 59, not as two items.
  EXPECT_EQ(ParseKeyScript(c.name), std::vector<ScriptItem>{KeysItem(c.codes)}) << c.name;
}

// Ctrl with a letter gives the letter's place in the alphabet, so f is 6 and z is 26. Extended
// keys give 0 and then a second code. The case of the letter after Alt+ or Ctrl+ makes no
// difference.
INSTANTIATE_TEST_SUITE_P(
    EveryName, KeyNameTest,
    ::testing::Values(KeyCase{"Esc", {27}}, KeyCase{"Enter", {13}}, KeyCase{"Backspace", {8}},
                      KeyCase{"Tab", {9}}, KeyCase{"Space", {32}}, KeyCase{"F1", {0, 59}},
                      KeyCase{"F2", {0, 60}}, KeyCase{"F3", {0, 61}}, KeyCase{"F4", {0, 62}},
                      KeyCase{"F5", {0, 63}}, KeyCase{"F6", {0, 64}}, KeyCase{"F7", {0, 65}},
                      KeyCase{"F8", {0, 66}}, KeyCase{"F9", {0, 67}}, KeyCase{"F10", {0, 68}},
                      KeyCase{"Home", {0, 71}}, KeyCase{"Up", {0, 72}}, KeyCase{"PgUp", {0, 73}},
                      KeyCase{"Left", {0, 75}}, KeyCase{"Right", {0, 77}}, KeyCase{"End", {0, 79}},
                      KeyCase{"Down", {0, 80}}, KeyCase{"PgDn", {0, 81}}, KeyCase{"Ins", {0, 82}},
                      KeyCase{"Del", {0, 83}}, KeyCase{"Alt+F1", {0, 104}},
                      KeyCase{"Alt+F2", {0, 105}}, KeyCase{"Alt+F5", {0, 108}},
                      KeyCase{"Alt+p", {0, 25}}, KeyCase{"Alt+P", {0, 25}},
                      KeyCase{"Alt+f", {0, 33}}, KeyCase{"Alt+F", {0, 33}},
                      KeyCase{"Alt+n", {0, 49}}, KeyCase{"Alt+N", {0, 49}},
                      KeyCase{"Alt+a", {0, 30}}, KeyCase{"Alt+z", {0, 44}}, KeyCase{"Ctrl+f", {6}},
                      KeyCase{"Ctrl+F", {6}}, KeyCase{"Ctrl+k", {11}}, KeyCase{"Ctrl+K", {11}},
                      KeyCase{"Ctrl+a", {1}}, KeyCase{"Ctrl+Z", {26}},
                      KeyCase{"Ctrl+Left", {0, 115}}, KeyCase{"Ctrl+Right", {0, 116}}));

TEST(KeyScriptTest, RepeatsQuotesCommentsAndShotsInOrder) {
  // A # inside quotes is text, while outside them it starts a comment even when it touches a key
  // name. The empty quotes add no item, so ten tokens give nine.
  const std::vector<ScriptItem> items = ParseKeyScript(
      "# choose the second file\n"
      "\"2\" Enter   shot:menu\n"
      "Right*509 F3*2 # to the minimum\n"
      "\" 7 \"\tshot:sym-1\r\n"
      "\"#1\" \"\" Esc#comment right after a key\n");
  const std::vector<ScriptItem> expected = {
      KeysItem({'2'}),        KeysItem({13}),       ShotItem("menu"),
      KeysItem({0, 77}, 509), KeysItem({0, 61}, 2), KeysItem({' ', '7', ' '}),
      ShotItem("sym-1"),      KeysItem({'#', '1'}), KeysItem({27}),
  };
  EXPECT_EQ(items, expected);
}

TEST(KeyScriptTest, EmptyAndCommentOnlyScriptsHaveNoItems) {
  EXPECT_TRUE(ParseKeyScript("").empty());
  EXPECT_TRUE(ParseKeyScript("  \n\t# nothing but a comment Esc Enter\n   ").empty());
}

TEST(KeyScriptTest, LargestRepeatIsAccepted) {
  EXPECT_EQ(ParseKeyScript("Down*1000000"), std::vector<ScriptItem>{KeysItem({0, 80}, 1000000)});
}

struct BadToken {
  const char* script;
  const char* named;  // what the message must name
};

class MalformedTokenTest : public ::testing::TestWithParam<BadToken> {};

TEST_P(MalformedTokenTest, ThrowsNamingTheToken) {
  const BadToken& c = GetParam();
  try {
    ParseKeyScript(c.script);
    FAIL() << "accepted: " << c.script;
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos)
        << "message: " << e.what() << "\nscript: " << c.script;
  }
}

// Where the expected text has quotes on both sides, the message must quote the token whole; an
// unclosed quote is looked for by its beginning. Key names are case sensitive, and 1000001 lies
// just above the largest repeat. The twenty-digit repeat would not fit in 64 bits.
INSTANTIATE_TEST_SUITE_P(
    Errors, MalformedTokenTest,
    ::testing::Values(BadToken{"Esc Foo Enter", "\"Foo\""}, BadToken{"esc", "\"esc\""},
                      BadToken{"ENTER", "\"ENTER\""}, BadToken{"F11", "\"F11\""},
                      BadToken{"F0", "\"F0\""}, BadToken{"Alt+F3", "\"Alt+F3\""},
                      BadToken{"alt+p", "\"alt+p\""}, BadToken{"Alt+", "\"Alt+\""},
                      BadToken{"Alt+1", "\"Alt+1\""}, BadToken{"Alt+pp", "\"Alt+pp\""},
                      BadToken{"Ctrl+", "\"Ctrl+\""}, BadToken{"Ctrl+5", "\"Ctrl+5\""},
                      BadToken{"Right*0", "\"Right*0\""}, BadToken{"Right*x", "\"Right*x\""},
                      BadToken{"Right*", "\"Right*\""}, BadToken{"Right*-3", "\"Right*-3\""},
                      BadToken{"Right*1000001", "\"Right*1000001\""},
                      BadToken{"Right*99999999999999999999", "\"Right*99999999999999999999\""},
                      BadToken{"*3", "\"*3\""}, BadToken{"Esc \"007", "\"007"},
                      BadToken{"\"12\nEnter", "\"12"}, BadToken{"\"ab\"Enter", "\"ab\"Enter"},
                      BadToken{"shot:", "\"shot:\""}, BadToken{"shot:a/b", "\"shot:a/b\""},
                      BadToken{"shot:/etc/x", "\"shot:/etc/x\""}));

TEST(KeyScriptTest, ControlCharacterInsideQuotesIsRefused) {
  // The length is given because the text holds a NUL, at which a plain C string would end after
  // two characters.
  EXPECT_THROW(ParseKeyScript(std::string("\"a\0b\"", 5)), std::invalid_argument);
  EXPECT_THROW(ParseKeyScript("\"a\x1b\""), std::invalid_argument);
}

TEST(KeyScriptTest, PlaysCodesInOrderWithShotsWhereTheyStand) {
  EXPECT_EQ(Played("shot:a F1 shot:b shot:c \"12\" Left*2 shot:d"),
            (std::vector<int>{-1, 0, 59, -1, -1, '1', '2', 0, 75, 0, 75, -1}));
}

TEST(KeyScriptTest, ShotIsNotDueInsideAKeyOrARepeat) {
  KeyScript script(ParseKeyScript("F3*2 shot:after"));
  EXPECT_EQ(script.TakeCode(), 0);
  EXPECT_FALSE(script.TakeShot());  // between 0 and 61
  EXPECT_EQ(script.TakeCode(), 61);
  EXPECT_FALSE(script.TakeShot());  // between the two presses
  EXPECT_EQ(script.TakeCode(), 0);
  EXPECT_EQ(script.TakeCode(), 61);
  EXPECT_EQ(script.TakeShot(), "after");
  EXPECT_FALSE(script.TakeShot());
  EXPECT_FALSE(script.TakeCode());
}

TEST(KeyScriptTest, CountsTheCodesLeft) {
  KeyScript script(ParseKeyScript("Right*1000000 \"ab\" shot:x Esc"));
  // Right gives two codes a press, so 2,000,000 with two letters and Esc make 2,000,003; the shot
  // does not count.
  EXPECT_EQ(script.CodesLeft(), 2000003);
  script.TakeCode();
  EXPECT_EQ(script.CodesLeft(), 2000002);
  script.TakeCode();
  script.TakeCode();
  EXPECT_EQ(script.CodesLeft(), 2000000);
}

TEST(KeyScriptTest, LargestRepeatPlaysEveryPress) {
  KeyScript script(ParseKeyScript("Up*1000000 Esc"));
  long long count = 0;
  int last = -1;
  // The condition tests whether a code came, so the 0 that opens a press of Up does not end the
  // loop.
  while (const std::optional<int> code = script.TakeCode()) {
    ++count;
    last = *code;
  }
  EXPECT_EQ(count, 2000001);
  EXPECT_EQ(last, 27);
}

}  // namespace
}  // namespace symdiag
