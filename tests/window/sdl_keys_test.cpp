// The window's keyboard as PC key codes, the picture's fit in a resized
// window, the refusal of invisible video drivers and the tone's wave.
#include "platform/sdl/sdl_keys.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "platform/sdl/sdl_session.h"
#include "platform/sdl/sdl_tone.h"
#include "platform/sdl/sdl_window.h"

namespace symdiag::sdl {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// One key-down and the codes it must give. An extended key gives two codes, a 0 and then its scan
// code; an empty list means that the key-down itself gives nothing.
struct KeyCase {
  const char* name;
  SDL_Keycode key;
  Uint16 modifiers;
  std::vector<int> codes;
};

class KeyDownTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyDownTest, GivesThePcCodes) {
  const KeyCase& c = GetParam();
  EXPECT_THAT(KeyDownCodes(c.key, c.modifiers), ElementsAreArray(c.codes)) << c.name;
}

constexpr Uint16 kNone = KMOD_NONE;
// Both lock states together, for the cases where they must not alter the result.
constexpr Uint16 kLocks = KMOD_CAPS | KMOD_NUM;

// The codes follow a few runs. F1 to F10 count up from 59, so F3 is 61, and with Alt they count
// from 104, so Alt+F5 is 108. Ctrl+letter is the letter's place in the alphabet, K being 11.
// Alt+letter has no such formula, since scan codes follow the keyboard's layout: A is 30 but Z is
// 44.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyDownTest,
    ::testing::Values(
        // Plain keys with a code of their own.
        KeyCase{"Esc", SDLK_ESCAPE, kNone, {27}}, KeyCase{"Enter", SDLK_RETURN, kNone, {13}},
        KeyCase{"keypad Enter", SDLK_KP_ENTER, KMOD_NUM, {13}},
        KeyCase{"Backspace", SDLK_BACKSPACE, kNone, {8}}, KeyCase{"Tab", SDLK_TAB, kNone, {9}},
        // Function keys, Alt+F1, Alt+F2, Alt+F5.
        KeyCase{"F1", SDLK_F1, kNone, {0, 59}}, KeyCase{"F3", SDLK_F3, kNone, {0, 61}},
        KeyCase{"F10", SDLK_F10, kNone, {0, 68}}, KeyCase{"Alt+F1", SDLK_F1, KMOD_LALT, {0, 104}},
        KeyCase{"Alt+F2", SDLK_F2, KMOD_RALT, {0, 105}},
        KeyCase{"Alt+F5", SDLK_F5, KMOD_LALT, {0, 108}},
        KeyCase{"F5 with both locks", SDLK_F5, kLocks, {0, 63}},
        // Cursor keys; Caps Lock and Num Lock change nothing on them.
        KeyCase{"Home", SDLK_HOME, kNone, {0, 71}}, KeyCase{"Up", SDLK_UP, kNone, {0, 72}},
        KeyCase{"PgUp", SDLK_PAGEUP, kNone, {0, 73}},
        KeyCase{"Left", SDLK_LEFT, KMOD_CAPS, {0, 75}},
        KeyCase{"Right", SDLK_RIGHT, KMOD_NUM, {0, 77}}, KeyCase{"End", SDLK_END, kNone, {0, 79}},
        KeyCase{"Down", SDLK_DOWN, kNone, {0, 80}}, KeyCase{"PgDn", SDLK_PAGEDOWN, kNone, {0, 81}},
        KeyCase{"Ins", SDLK_INSERT, kNone, {0, 82}}, KeyCase{"Del", SDLK_DELETE, kNone, {0, 83}},
        KeyCase{"Shift+Right", SDLK_RIGHT, KMOD_LSHIFT, {0, 77}},
        // The keypad moves with Num Lock off and types digits (text events) with it on.
        KeyCase{"keypad 7 as Home", SDLK_KP_7, kNone, {0, 71}},
        KeyCase{"keypad 4 as Left", SDLK_KP_4, kNone, {0, 75}},
        KeyCase{"keypad 3 as PgDn", SDLK_KP_3, KMOD_CAPS, {0, 81}},
        KeyCase{"keypad point as Del", SDLK_KP_PERIOD, kNone, {0, 83}},
        KeyCase{"keypad 7 with Num Lock", SDLK_KP_7, KMOD_NUM, {}},
        KeyCase{"keypad 5 without Num Lock", SDLK_KP_5, kNone, {}},
        // Alt+letter by the letter's scan code, whatever the locks and Shift.
        KeyCase{"Alt+P", SDLK_p, KMOD_LALT, {0, 25}}, KeyCase{"Alt+F", SDLK_f, KMOD_RALT, {0, 33}},
        KeyCase{"Alt+N", SDLK_n, KMOD_LALT | KMOD_CAPS, {0, 49}},
        KeyCase{"Alt+Shift+P", SDLK_p, KMOD_LALT | KMOD_LSHIFT, {0, 25}},
        KeyCase{"Alt+A", SDLK_a, KMOD_LALT, {0, 30}}, KeyCase{"Alt+Z", SDLK_z, KMOD_LALT, {0, 44}},
        // Ctrl+letter 1..26.
        KeyCase{"Ctrl+A", SDLK_a, KMOD_LCTRL, {1}}, KeyCase{"Ctrl+F", SDLK_f, KMOD_LCTRL, {6}},
        KeyCase{"Ctrl+K", SDLK_k, KMOD_RCTRL | kLocks, {11}},
        KeyCase{"Ctrl+Z", SDLK_z, KMOD_LCTRL, {26}},
        // Printable keys give their character through the text event only.
        KeyCase{"p", SDLK_p, kNone, {}}, KeyCase{"S with Caps Lock", SDLK_s, KMOD_CAPS, {}},
        KeyCase{"Shift+s", SDLK_s, KMOD_LSHIFT, {}}, KeyCase{"digit", SDLK_7, kNone, {}},
        KeyCase{"Space", SDLK_SPACE, kNone, {}},
        KeyCase{"a modifier alone", SDLK_LALT, KMOD_LALT, {}}),
    [](const ::testing::TestParamInfo<KeyCase>& info) {
      // GoogleTest accepts only letters, digits and underscores in these names and needs them
      // unique. Other characters therefore become underscores, and the index keeps apart names
      // that this makes equal: "Alt+F1" becomes "Alt_F1_8". The cast is needed because isalnum is
      // undefined for negative char values.
      std::string name = info.param.name;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name + "_" + std::to_string(info.index);
    });

// With Alt or Ctrl held, the key-down has already given the code, so taking the text as well would
// deliver the key twice. Shift and the locks only choose which character is typed, so they do not
// block it.
TEST(TextEventTest, IsTakenOnlyWithoutAltAndCtrl) {
  EXPECT_TRUE(TakesText(KMOD_NONE));
  EXPECT_TRUE(TakesText(KMOD_LSHIFT));
  EXPECT_TRUE(TakesText(KMOD_CAPS | KMOD_NUM));
  EXPECT_FALSE(TakesText(KMOD_LALT));
  EXPECT_FALSE(TakesText(KMOD_RALT | KMOD_NUM));
  EXPECT_FALSE(TakesText(KMOD_LCTRL));
  EXPECT_FALSE(TakesText(KMOD_RCTRL | KMOD_CAPS));
}

TEST(TextEventTest, GivesPrintableAsciiOnly) {
  EXPECT_THAT(TextCodes("p"), ElementsAre('p'));
  EXPECT_THAT(TextCodes("S"), ElementsAre(keys::kCapitalS));
  // One text event may carry several characters; each gives its own code, in order.
  EXPECT_THAT(TextCodes("007"), ElementsAre('0', '0', '7'));
  EXPECT_THAT(TextCodes(" ~"), ElementsAre(' ', '~'));
  // Each byte of a UTF-8 sequence lies outside printable ASCII, so the whole character vanishes
  // and leaves no stray codes.
  EXPECT_THAT(TextCodes("\xc3\xa9"), IsEmpty());  // é
  // The literal is split because a hex escape takes in every hex digit that follows, and "b" would
  // be read as part of \xac.
  EXPECT_THAT(TextCodes("a\xe2\x82\xac"
                        "b"),
              ElementsAre('a', 'b'));  // a€b
}

struct FitCase {
  int outputWidth, outputHeight;
  // In the order scale, x, y, width, height.
  PictureFit want;
};

TEST(FitPictureTest, LargestIntegerScaleCentred) {
  // The scale is the smaller of the two whole quotients, but at least 1, and the offset is half of
  // what is left over. For 1930 x 1445 both quotients are 3, the picture is 1920 x 1440, and the
  // borders of 10 and 5 give x = 5 and y = 2, the half pixel dropped. For 3000 x 1000 the
  // quotients are 4 and 2, so 2 wins. A window smaller than the picture makes the offsets
  // negative: (600 - 640) / 2 = -20.
  const FitCase cases[] = {
      {1280, 960, {2, 0, 0, 1280, 960}},  // the opening size
      {640, 480, {1, 0, 0, 640, 480}},
      {1279, 959, {1, 319, 239, 640, 480}},  // just short of 2x
      {1000, 800, {1, 180, 160, 640, 480}},
      {1930, 1445, {3, 5, 2, 1920, 1440}},    // odd borders
      {3000, 1000, {2, 860, 20, 1280, 960}},  // the height limits
      {600, 400, {1, -20, -40, 640, 480}},    // too small: cut evenly, never scaled down
  };
  for (const FitCase& c : cases) {
    const PictureFit got = FitPicture(c.outputWidth, c.outputHeight, 640, 480);
    EXPECT_EQ(got.scale, c.want.scale) << c.outputWidth << "x" << c.outputHeight;
    EXPECT_EQ(got.x, c.want.x) << c.outputWidth << "x" << c.outputHeight;
    EXPECT_EQ(got.y, c.want.y) << c.outputWidth << "x" << c.outputHeight;
    EXPECT_EQ(got.width, c.want.width) << c.outputWidth << "x" << c.outputHeight;
    EXPECT_EQ(got.height, c.want.height) << c.outputWidth << "x" << c.outputHeight;
  }
}

TEST(FitPictureTest, OtherPictureSizes) {
  // The quotients are 4 and 4.8, so the scale is 4; the picture is then 800 high and leaves 160
  // rows, 80 of them above it.
  const PictureFit small = FitPicture(1280, 960, 320, 200);
  EXPECT_EQ(small.scale, 4);
  EXPECT_EQ(small.x, 0);
  EXPECT_EQ(small.y, 80);
  EXPECT_EQ(FitPicture(1280, 960, 800, 600).scale, 1);
}

// The arguments are the picture's size, then the display's. An exact fit counts as room: 1280 x
// 960 still gives 2, while 1280 x 800 is too low for 960 rows and gives 1.
TEST(OpeningScaleTest, TwiceWhereTheDisplayHasRoom) {
  EXPECT_EQ(OpeningScale(640, 480, 1920, 1080), 2);
  EXPECT_EQ(OpeningScale(640, 480, 1280, 960), 2);
  EXPECT_EQ(OpeningScale(640, 480, 1280, 800), 1);
  EXPECT_EQ(OpeningScale(640, 480, 1024, 768), 1);
  EXPECT_EQ(OpeningScale(640, 480, 320, 240), 1);  // never below one pixel a pixel
  EXPECT_EQ(OpeningScale(800, 600, 1920, 1200), 2);
}

// The first argument is the driver in use, the second the drivers asked for, as a comma-separated
// list. An invisible driver passes only if the list names it, in any place, with letter case and a
// space after the comma ignored. Visible drivers pass without being asked for.
TEST(InvisibleDriverTest, RefusedUnlessAskedFor) {
  EXPECT_FALSE(IsUnwantedInvisibleDriver("x11", nullptr));
  EXPECT_FALSE(IsUnwantedInvisibleDriver("wayland", "wayland"));
  EXPECT_TRUE(IsUnwantedInvisibleDriver("offscreen", nullptr));
  EXPECT_TRUE(IsUnwantedInvisibleDriver("offscreen", ""));
  EXPECT_TRUE(IsUnwantedInvisibleDriver("offscreen", "x11"));
  EXPECT_TRUE(IsUnwantedInvisibleDriver("dummy", "x11,wayland"));
  EXPECT_FALSE(IsUnwantedInvisibleDriver("offscreen", "offscreen"));
  EXPECT_FALSE(IsUnwantedInvisibleDriver("offscreen", "x11,offscreen"));
  EXPECT_FALSE(IsUnwantedInvisibleDriver("offscreen", "x11, Offscreen"));
  EXPECT_FALSE(IsUnwantedInvisibleDriver("dummy", "DUMMY"));
}

// Times the wave changes sign: a 200 Hz tone of 500 ms has 100 periods.
int SignChanges(const std::vector<std::int16_t>& samples) {
  // Counts changes between neighbouring samples only, so 100 periods, which are 200 half waves,
  // give 199.
  int changes = 0;
  for (std::size_t i = 1; i < samples.size(); ++i)
    changes += (samples[i] > 0) != (samples[i - 1] > 0);
  return changes;
}

TEST(SquareWaveTest, HasTheToneFrequencyAndLength) {
  // At 22050 and 44100 a period is 110.25 and 220.5 samples, not a whole number. The count of 199
  // would go wrong if the rounding of each period added up over the tone.
  for (const int rate : {8000, 22050, 44100, 48000}) {
    const std::vector<std::int16_t> wave = SquareWave(rate, 200, 500, 1000);
    EXPECT_EQ(wave.size(), static_cast<std::size_t>(rate / 2)) << rate;
    EXPECT_EQ(SignChanges(wave), 199) << rate;
    EXPECT_EQ(wave.front(), 1000) << rate;
    // ASSERT stops at the first wrong sample instead of reporting thousands.
    for (const std::int16_t sample : wave) ASSERT_TRUE(sample == 1000 || sample == -1000) << rate;
  }
  // 44100 samples a second for 0.3 s make 13230.
  EXPECT_EQ(SquareWave(44100, 200, 300, 1000).size(), 13230u);
  EXPECT_TRUE(SquareWave(44100, 200, 0, 1000).empty());
}

}  // namespace
}  // namespace symdiag::sdl
