/*
 * Drives a platform whose screen, keys, tones and clock are simulated, and checks what it
 * recorded. Keys and shots come from a script: ReadKey and ReadLine take codes from it, write out
 * the shots that stand before a code, and throw ScriptExhausted once it runs dry. The text screen
 * is a grid of 80 by 25 cells counted from 1, and it outlives a switch to graphics and back. A
 * shot becomes a text file or a PNG depending on the mode, and the log shows the order of events.
 */
#include "platform/scripted/scripted_platform.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/errors.h"
#include "line_log.h"
#include "platform/scripted/key_script.h"
#include "scratch_dir.h"

namespace symdiag {
namespace {

namespace fs = std::filesystem;

// Decoded picture with three bytes a pixel, row after row without padding. It may be empty after a
// failed read and At does no range check, so the sizes have to be checked first.
struct PngPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
  Rgb At(int x, int y) const {
    // In a picture 64 wide, the pixel (15, 5) starts at byte (5 * 64 + 15) * 3 = 1005.
    const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
    return {p[0], p[1], p[2]};
  }
};

bool SameColour(Rgb a, Rgb b) {
  return a.r == b.r && a.g == b.g && a.b == b.b;
}

// Uses libpng's simplified interface in its two steps: the first reads the header, the second
// decodes into a buffer sized from it. ADD_FAILURE records an error without leaving the function,
// so the caller gets a picture back either way.
PngPicture ReadPng(const fs::path& path) {
  png_image image;
  // libpng requires the structure zeroed and the version set before the first call.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  PngPicture picture;
  if (!png_image_begin_read_from_file(&image, path.string().c_str())) {
    ADD_FAILURE() << "cannot read " << path << ": " << image.message;
    return picture;
  }
  // The format has to be set between the two steps, since PNG_IMAGE_SIZE and the decoder both go
  // by it.
  image.format = PNG_FORMAT_RGB;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr)) {
    ADD_FAILURE() << "cannot decode " << path << ": " << image.message;
  }
  return picture;
}

ScriptedPlatform WithKeys(std::string_view script) {
  return ScriptedPlatform(ParseKeyScript(script));
}

// --- the text screen ---

TEST(ScriptedTextScreenTest, WritesAtTheCursorInTheCurrentColours) {
  ScriptedPlatform p;
  p.TextColor(15);
  p.TextBackground(1);
  p.ClrScr();
  p.GotoXY(10, 3);
  p.Write("Enter");
  p.TextColor(14);
  p.Write("!");
  // Five letters from column 10 fill columns 10 to 14, so the ! lands in 15 and the cursor rests
  // in 16. The new text colour leaves the cells already written alone.
  EXPECT_EQ(p.TextLine(3), "         Enter!");
  EXPECT_EQ(p.CursorColumn(), 16);
  EXPECT_EQ(p.CursorRow(), 3);
  EXPECT_EQ(p.Text().Cell(10, 3), (TextCell{'E', 15, 1}));
  EXPECT_EQ(p.Text().Cell(15, 3), (TextCell{'!', 14, 1}));
  EXPECT_EQ(p.Text().Cell(1, 1), (TextCell{' ', 15, 1}));
  EXPECT_EQ(p.TextColour(), 14);
  EXPECT_EQ(p.TextBackgroundColour(), 1);
}

TEST(ScriptedTextScreenTest, WrapsAfterColumn80) {
  ScriptedPlatform p;
  p.GotoXY(78, 4);
  // Columns 78 to 80 take abc, and de goes on in row 5 from column 1.
  p.Write("abcde");
  EXPECT_EQ(p.TextLine(4), std::string(77, ' ') + "abc");
  EXPECT_EQ(p.TextLine(5), "de");
  EXPECT_EQ(p.CursorColumn(), 3);
  EXPECT_EQ(p.CursorRow(), 5);
}

TEST(ScriptedTextScreenTest, ClipsBelowRow25WithoutScrolling) {
  ScriptedPlatform p;
  p.GotoXY(1, 1);
  p.Write("top");
  p.GotoXY(76, 25);
  // Columns 76 to 80 take 12345 and the rest is dropped. Later writes are lost as well until
  // GotoXY sets a position on the screen.
  p.Write("12345678");
  p.Write("more");
  EXPECT_EQ(p.TextLine(1), "top");
  EXPECT_EQ(p.TextLine(25), std::string(75, ' ') + "12345");
  for (int row = 2; row < 25; ++row) EXPECT_EQ(p.TextLine(row), "") << row;
  p.GotoXY(1, 2);
  p.Write("back");
  EXPECT_EQ(p.TextLine(2), "back");
}

TEST(ScriptedTextScreenTest, IgnoresPositionsOutsideTheScreen) {
  const std::pair<int, int> outside[] = {{0, 1}, {81, 1}, {1, 0}, {1, 26}, {-3, -3}, {100, 100}};
  for (const auto& [column, row] : outside) {
    ScriptedPlatform p;
    p.GotoXY(5, 6);
    // A position outside is ignored whole, not clamped or taken by halves: the x must appear at
    // column 5 of row 6, set by the call before.
    p.GotoXY(column, row);
    p.Write("x");
    EXPECT_EQ(p.TextLine(6), "    x") << column << "," << row;
  }
  ScriptedPlatform corner;
  corner.GotoXY(80, 25);
  corner.Write("z");
  EXPECT_EQ(corner.TextLine(25), std::string(79, ' ') + "z");
}

TEST(ScriptedTextScreenTest, ClearFillsWithTheBackgroundAndHomesTheCursor) {
  ScriptedPlatform p;
  p.GotoXY(1, 1);
  p.Write("old text");
  p.TextColor(15);
  p.TextBackground(1);
  p.GotoXY(40, 20);
  p.ClrScr();
  EXPECT_EQ(p.TextScreenDump(), std::string(25, '\n'));
  EXPECT_EQ(p.CursorColumn(), 1);
  EXPECT_EQ(p.CursorRow(), 1);
  // The dump shows characters alone, so this far corner's cell is what proves that the fill took
  // the new background.
  EXPECT_EQ(p.Text().Cell(80, 25), (TextCell{' ', 15, 1}));
}

TEST(ScriptedTextScreenTest, LineEndsMoveTheCursorSanely) {
  ScriptedPlatform p;
  p.GotoXY(5, 2);
  // The line feed also returns to column 1, so cd starts row 3; the carriage return stays in the
  // row, and X replaces the c.
  p.Write("ab\ncd\rX");
  EXPECT_EQ(p.TextLine(2), "    ab");
  EXPECT_EQ(p.TextLine(3), "Xd");
}

TEST(ScriptedTextScreenTest, DumpHasTwentyFiveLinesWithoutTrailingBlanks) {
  ScriptedPlatform p;
  p.GotoXY(3, 1);
  p.Write("a  ");
  p.GotoXY(1, 25);
  p.Write("last");
  EXPECT_EQ(p.TextScreenDump(), "  a\n" + std::string(23, '\n') + "last\n");
}

// --- line input ---

TEST(ScriptedReadLineTest, EchoesAndEditsUpToEnter) {
  // The line grows to 12, shrinks to 1, grows to "13 x" and shrinks to 13. Esc stands after Enter
  // and so is left in the script.
  ScriptedPlatform p = WithKeys("\"12\" Backspace \"3 x\" Backspace Backspace Enter Esc");
  p.GotoXY(60, 24);
  EXPECT_EQ(p.ReadLine(), "13");
  EXPECT_EQ(p.TextLine(24), std::string(59, ' ') + "13");
  // Enter leaves the cursor at the start of the next row, as on a console.
  EXPECT_EQ(p.CursorColumn(), 1);
  EXPECT_EQ(p.CursorRow(), 25);
  EXPECT_EQ(p.KeysLeft(), 1);
}

TEST(ScriptedReadLineTest, BackspaceOnAnEmptyLineKeepsTheScreen) {
  ScriptedPlatform p = WithKeys("Backspace*3 \"7\" Enter");
  p.GotoXY(3, 1);
  p.Write("ab");
  EXPECT_EQ(p.ReadLine(), "7");
  EXPECT_EQ(p.TextLine(1), "  ab7");
}

TEST(ScriptedReadLineTest, BackspaceTakesBackAnEchoThatWrapped) {
  // From column 79 the echo puts x and y at the end of row 2 and z at the start of row 3. The two
  // backspaces must step back across the wrap, so that Q replaces y.
  ScriptedPlatform p = WithKeys("\"xyz\" Backspace Backspace \"Q\" Enter");
  p.GotoXY(79, 2);
  EXPECT_EQ(p.ReadLine(), "xQ");
  EXPECT_EQ(p.TextLine(2), std::string(78, ' ') + "xQ");
  EXPECT_EQ(p.TextLine(3), "");
}

// As the terminal's line mode: control keys and extended keys are part of
// the line but not echoed; Ctrl+J ends it as Enter does.
TEST(ScriptedReadLineTest, KeepsExtendedKeysAndControlKeysWithoutEcho) {
  ScriptedPlatform p = WithKeys("\"4\" F1 Left Ctrl+k Tab Esc \"2\" Enter \"5\" Ctrl+j");
  // The length 9 is given because the line holds NUL bytes. The literal is split since \x1b
  // followed directly by 2 would be read as one longer escape.
  EXPECT_EQ(p.ReadLine(), std::string("4\0;\0K\x0b\t\x1b"
                                      "2",
                                      9));
  EXPECT_EQ(p.TextLine(1), "42");
  EXPECT_EQ(p.ReadLine(), "5");
  EXPECT_EQ(p.KeysLeft(), 0);
}

TEST(ScriptedReadLineTest, KeepsOneByteMoreThanTheLimitOfAnEndlessLine) {
  // The surplus sevens are read up to Enter and dropped; otherwise the second ReadLine would
  // return them instead of 1.
  ScriptedPlatform p = WithKeys("\"" + std::string(10000, '7') + "\" Enter \"1\" Enter");
  EXPECT_EQ(p.ReadLine(), std::string(kMaxLineBytes + 1, '7'));
  EXPECT_EQ(p.ReadLine(), "1");
}

TEST(ScriptedReadLineTest, LogsEveryCodeItTakes) {
  test::LineLog log;
  ScriptedPlatform p = WithKeys("\"5\" F1 Enter");
  p.SetLog(&log);
  p.ReadLine();
  EXPECT_EQ(log.lines, (std::vector<std::string>{"key 53", "key 0", "key 59", "key 13"}));
}

TEST(ScriptedReadLineTest, ScriptEndingBeforeEnterIsExhaustion) {
  ScriptedPlatform p = WithKeys("\"12\"");
  EXPECT_THROW(p.ReadLine(), ScriptExhausted);
}

// --- keys ---

TEST(ScriptedKeysTest, ReadKeyYieldsTheScriptThenExhausts) {
  test::LineLog log;
  ScriptedPlatform p = WithKeys("F1 \"a\" Esc");
  p.SetLog(&log);
  // KeysLeft counts codes, not key names: F1 is two of the four.
  EXPECT_EQ(p.KeysLeft(), 4);
  EXPECT_EQ(p.ReadKey(), 0);
  EXPECT_EQ(p.ReadKey(), 59);
  EXPECT_EQ(p.ReadKey(), 'a');
  EXPECT_EQ(p.ReadKey(), 27);
  EXPECT_EQ(p.KeysLeft(), 0);
  EXPECT_THROW(p.ReadKey(), ScriptExhausted);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"key 0", "key 59", "key 97", "key 27"}));
}

// --- tone, clock, graphics mode ---

TEST(ScriptedPlatformTest, TonesAndPausesTakeVirtualTime) {
  ScriptedPlatform p;
  p.Tone(200, 500);
  p.Pause(1500);
  p.Tone(200, 300);
  EXPECT_EQ(p.Tones(), (std::vector<ToneRecord>{{200, 500}, {200, 300}}));
  EXPECT_EQ(p.ElapsedMs(), 2300);
}

TEST(ScriptedPlatformTest, ClockIsFixed) {
  ScriptedPlatform p;
  const DateTime start = p.Now();
  EXPECT_EQ(start.year, 2000);
  EXPECT_EQ(start.month, 1);
  EXPECT_EQ(start.day, 1);
  EXPECT_EQ(start.hour, 0);
  EXPECT_EQ(start.minute, 0);
  EXPECT_EQ(start.second, 0);
  // Had the pause moved this clock, five seconds would carry it past midnight into March; elapsed
  // time is kept apart from Now.
  p.SetNow({2024, 2, 29, 23, 59, 58});
  p.Pause(5000);
  const DateTime later = p.Now();
  EXPECT_EQ(later.year, 2024);
  EXPECT_EQ(later.day, 29);
  EXPECT_EQ(later.second, 58);
}

TEST(ScriptedPlatformTest, TracksGraphicsModeAndShutdownClosesIt) {
  test::LineLog log;
  ScriptedPlatform p;
  p.SetLog(&log);
  p.SetScreenSize(320, 200);
  p.Shutdown();  // nothing open: nothing happens
  p.InitGraph("algol.dat");
  EXPECT_TRUE(p.GraphicsMode());
  EXPECT_EQ(p.Caption(), "algol.dat");
  EXPECT_EQ(p.Gfx().Screen().Width(), 320);
  EXPECT_EQ(p.Gfx().Screen().Height(), 200);
  p.Shutdown();
  EXPECT_FALSE(p.GraphicsMode());
  EXPECT_FALSE(p.Gfx().IsOpen());
  p.Shutdown();
  // Three calls of Shutdown leave a single close line, because the first finds no graphics screen
  // open and the last finds it closed already.
  EXPECT_EQ(log.lines, (std::vector<std::string>{"graph open 320 200", "graph close"}));
}

TEST(ScriptedPlatformTest, TextModeKeepsTheTextScreen) {
  ScriptedPlatform p;
  p.Write("menu");
  p.InitGraph("x.dat");
  p.TextMode();
  EXPECT_FALSE(p.GraphicsMode());
  EXPECT_EQ(p.TextLine(1), "menu");
}

// --- shots ---

TEST(ScriptedShotTest, GraphicsShotHoldsTheShownColoursOfEveryPixel) {
  testing::ScratchDir dir;
  test::LineLog log;
  ScriptedPlatform p = WithKeys("shot:diagram Esc");
  p.SetShotsDirectory((dir.Path() / "new" / "shots").string());
  p.SetLog(&log);
  p.SetScreenSize(64, 48);
  p.InitGraph("x.dat");
  Graphics& g = p.Gfx();
  g.SetBkColor(1);
  g.SetColor(14);
  g.Line(0, 0, 63, 47);
  g.SetColor(63);
  g.Rectangle(10, 5, 20, 15);
  g.SetColor(4);
  g.OutTextXY(30, 30, "A");
  // The picture is taken inside ReadKey, before the code is handed out, so everything drawn up to
  // here is in it.
  EXPECT_EQ(p.ReadKey(), 27);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"graph open 64 48", "shot diagram", "key 27"}));
  EXPECT_EQ(p.ShotsTaken(), std::vector<std::string>{"diagram"});

  const PngPicture picture = ReadPng(dir.Path() / "new" / "shots" / "diagram.png");
  ASSERT_EQ(picture.width, 64);
  ASSERT_EQ(picture.height, 48);
  // Mismatches are counted so that a wrong palette gives one failure and not up to 3072.
  int differing = 0;
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 64; ++x) {
      if (!SameColour(picture.At(x, y), ShownColour(g.Screen().At(x, y), 1))) ++differing;
    }
  }
  EXPECT_EQ(differing, 0);
  // The palette's colours, not the stored indices: the background (value 0)
  // shows blue, the line yellow, the frame in colour 63 white.
  EXPECT_TRUE(SameColour(picture.At(60, 5), StandardPalette()[1]));
  EXPECT_TRUE(SameColour(picture.At(0, 0), StandardPalette()[14]));
  EXPECT_TRUE(SameColour(picture.At(15, 5), StandardPalette()[15]));
}

TEST(ScriptedShotTest, TextShotHoldsTheTwentyFiveLines) {
  testing::ScratchDir dir;
  ScriptedPlatform p = WithKeys("shot:menu \"1\" Enter");
  p.SetShotsDirectory(dir.Path().string());
  p.GotoXY(5, 1);
  p.Write("1.algol.dat   ");
  p.GotoXY(15, 24);
  p.Write("Enter file number");
  EXPECT_EQ(p.ReadLine(), "1");
  // Row 1 loses its trailing blanks, 22 empty rows follow, and row 25 is the last bare newline.
  // The typed 1 is missing because the shot stands before it.
  EXPECT_EQ(testing::ReadAll(dir.Path() / "menu.txt"),
            "    1.algol.dat\n" + std::string(22, '\n') + "              Enter file number\n\n");
  EXPECT_FALSE(fs::exists(dir.Path() / "menu.png"));
}

TEST(ScriptedShotTest, ShotsWaitForTheKeyTheyStandBefore) {
  testing::ScratchDir dir;
  ScriptedPlatform p = WithKeys("\"a\" shot:one shot:two Esc");
  p.SetShotsDirectory(dir.Path().string());
  p.Write("before");
  // Taking the a does not yet take the shots behind it; the next ReadKey takes both, by which time
  // the screen has changed.
  p.ReadKey();
  EXPECT_FALSE(fs::exists(dir.Path() / "one.txt"));
  p.ClrScr();
  p.Write("after");
  p.ReadKey();
  EXPECT_EQ(testing::ReadAll(dir.Path() / "one.txt"), "after\n" + std::string(24, '\n'));
  EXPECT_EQ(testing::ReadAll(dir.Path() / "two.txt"), "after\n" + std::string(24, '\n'));
}

TEST(ScriptedShotTest, TrailingShotsAreTakenBeforeExhaustion) {
  testing::ScratchDir dir;
  test::LineLog log;
  ScriptedPlatform p = WithKeys("Esc shot:last");
  p.SetShotsDirectory(dir.Path().string());
  p.SetLog(&log);
  p.ReadKey();
  p.Write("final screen");
  EXPECT_THROW(p.ReadKey(), ScriptExhausted);
  EXPECT_EQ(testing::ReadAll(dir.Path() / "last.txt"), "final screen\n" + std::string(24, '\n'));
  EXPECT_EQ(log.lines, (std::vector<std::string>{"key 27", "shot last"}));
}

TEST(ScriptedShotTest, ShotsGoToTheWorkingDirectoryByDefault) {
  testing::ScratchDir dir;
  const fs::path previous = fs::current_path();
  fs::current_path(dir.Path());
  {
    ScriptedPlatform p = WithKeys("shot:here Esc");
    p.ReadKey();
  }
  // The working directory belongs to the whole process, so it is put back before later tests use
  // relative paths.
  fs::current_path(previous);
  EXPECT_TRUE(fs::exists(dir.Path() / "here.txt"));
}

TEST(ScriptedShotTest, ShotThatCannotBeWrittenIsReported) {
  testing::ScratchDir dir;
  std::ofstream(dir.Path() / "plain-file") << "x";
  ScriptedPlatform p = WithKeys("shot:s Esc");
  // A regular file stands where the shots directory should be, so no shot can be created under
  // that path.
  p.SetShotsDirectory((dir.Path() / "plain-file").string());
  EXPECT_THROW(p.ReadKey(), ShotFailed);
}

}  // namespace
}  // namespace symdiag
