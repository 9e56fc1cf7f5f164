// The file menu: gathering the names, the four-column layout, the prompt
// and its wrong numbers.
#include "shell/file_menu.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/scripted/key_script.h"
#include "platform/scripted/scripted_platform.h"
#include "shell_test_support.h"

namespace symdiag {
namespace {

using shelltest::ConsolePlatform;
using shelltest::kOneObservation;
using shelltest::kPromptLine;
using shelltest::WriteNumberedFiles;
using testing::ScratchWorkDir;

// Exercises the file menu in the order the program uses it: names are gathered from a scratch
// directory, laid out on a scripted text screen, and chosen by a number typed at the prompt. The
// list of names and its count live side by side in ShellState and must agree, which the gathering
// helper checks on every call. The screen tests fill both by hand, so they need no files. The
// prompt tests feed scripted keys and then look at the returned number, the tones, the screen row
// and the keys left unread.
std::vector<std::string> Gathered() {
  ShellState sh;
  GatherDataFiles(sh);
  EXPECT_EQ(sh.FileCount, static_cast<int>(sh.DataFileList.size()));
  return sh.DataFileList;
}

// Extends a text with blanks to the width of a menu cell; a longer text would be cut, so the width
// must be at least the text's length.
std::string Padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

TEST(GatherDataFiles, TakesTheMasksInTheirOrderAndOnlyTheirExtensions) {
  ScratchWorkDir dir;
  for (const char* name : {"b.sec", "a.pri", "c.ss", "d.pp", "e.p", "f.dat", "G.DAT", "x.txt",
                           "y.datx", "z.ppp", ".hidden.dat"}) {
    dir.Write(name, kOneObservation);
  }
  // A directory whose name fits a mask must not be listed as a data file.
  std::filesystem::create_directory("folder.dat");
  // The masks run .dat, .p, .pp, .ss, .pri, .sec, and names are sorted within each. G.DAT shows
  // that case does not matter for the extension, yet it sorts before f.dat because capitals come
  // first.
  EXPECT_EQ(Gathered(),
            (std::vector<std::string>{"G.DAT", "f.dat", "e.p", "d.pp", "c.ss", "a.pri", "b.sec"}));
}

TEST(GatherDataFiles, HoldsAtMost92NamesAcrossTheMasks) {
  ScratchWorkDir dir;
  WriteNumberedFiles(dir, 90, "f", ".dat");
  WriteNumberedFiles(dir, 5, "p", ".p");
  dir.Write("late.sec", kOneObservation);
  const std::vector<std::string> names = Gathered();
  // The 90 .dat names leave room for two of the five .p names, and late.sec finds the list full.
  ASSERT_EQ(names.size(), 92u);
  EXPECT_EQ(names[89], "f90.dat");
  EXPECT_EQ(names[90], "p01.p");
  EXPECT_EQ(names[91], "p02.p");
}

TEST(GatherDataFiles, ALaterMaskIsNotListedOnce92AreHeld) {
  ScratchWorkDir dir;
  WriteNumberedFiles(dir, 93, "f", ".dat");
  dir.Write("a.p", kOneObservation);
  const std::vector<std::string> names = Gathered();
  ASSERT_EQ(names.size(), 92u);
  EXPECT_EQ(names.back(), "f92.dat");
}

TEST(GatherDataFiles, AnEmptyDirectoryGivesAnEmptyList) {
  ScratchWorkDir dir;
  EXPECT_TRUE(Gathered().empty());
}

class MenuScreen : public ::testing::Test {
 protected:
  // Appends to the list and sets the count to match, so a test should call it once on an empty
  // list; later redraws call ShowFileMenu directly.
  void Show(int count) {
    for (int k = 1; k <= count; ++k) {
      sh.DataFileList.push_back("f" + std::to_string(k) + ".dat");
    }
    sh.FileCount = count;
    ShowFileMenu(sh, *s, p);
  }
  ShellState sh;
  std::unique_ptr<DiagramState> s = std::make_unique<DiagramState>();
  ScriptedPlatform p;
};

TEST_F(MenuScreen, TwentyThreeFilesFillTheFirstColumn) {
  Show(23);
  EXPECT_EQ(p.TextLine(1), "    1.f1.dat");
  EXPECT_EQ(p.TextLine(23), "   23.f23.dat");
  EXPECT_EQ(p.TextLine(24), "");
}

TEST_F(MenuScreen, TheTwentyFourthStartsTheSecondColumnAtColumn22) {
  Show(24);
  // A column holds 23 rows, so entry 24 returns to row 1. The first cell is 21 characters wide,
  // which puts the second at column 22.
  EXPECT_EQ(p.TextLine(1), Padded("    1.f1.dat", 21) + "  24.f24.dat");
  EXPECT_EQ(p.TextLine(2), "    2.f2.dat");
}

TEST_F(MenuScreen, NinetyTwoFilesFillFourColumns) {
  Show(92);
  // Row 23 holds the last entry of each column, 23, 46, 69 and 92. The first cell is 21 wide and
  // the next two 20.
  EXPECT_EQ(p.TextLine(23), Padded("   23.f23.dat", 21) + Padded("  46.f46.dat", 20) +
                                Padded("  69.f69.dat", 20) + "  92.f92.dat");
  EXPECT_EQ(p.TextLine(24), "");
}

TEST_F(MenuScreen, AChosenEntryShowsItsMark) {
  Show(7);
  sh.DataFile(7) += "*";
  ShowFileMenu(sh, *s, p);
  EXPECT_EQ(p.TextLine(7), "    7.f7.dat*");
}

TEST_F(MenuScreen, ALongNameInTheLastColumnStopsAtTheScreenEdgeWithAMark) {
  for (int k = 1; k <= 69; ++k) sh.DataFileList.push_back("f.dat");
  sh.DataFileList.push_back(std::string(200, 'n') + ".dat");
  sh.FileCount = 70;
  ShowFileMenu(sh, *s, p);
  // The first three cells take 21 + 20 + 20 = 61 characters. The last has 19 left on an 80-column
  // row: 5 for the number, 13 for the name and 1 for the "~" that marks the cut.
  EXPECT_EQ(p.TextLine(1).substr(61), "  70." + std::string(13, 'n') + "~");
  // Nothing ran over onto the rows below.
  EXPECT_EQ(p.TextLine(2), Padded("    2.f.dat", 21) + Padded("  25.f.dat", 20) + "  48.f.dat");
}

TEST_F(MenuScreen, AFailedOpeningIsShownOnRow25) {
  s->OpenFailure = "gone.dat: No such file or directory";
  Show(2);
  EXPECT_EQ(p.TextLine(25), "gone.dat: No such file or directory");
  EXPECT_EQ(p.TextLine(1), "    1.f1.dat");
}

TEST_F(MenuScreen, AnOverlongFailureStaysOnRow25) {
  s->OpenFailure = std::string(300, 'x') + ": File name too long";
  Show(1);
  // The message is cut to 79 characters, which leaves column 80 of the last row unused.
  EXPECT_EQ(p.TextLine(25), std::string(79, 'x'));
  EXPECT_EQ(p.TextLine(1), "    1.f1.dat");
}

TEST(FileNumberFrom, AcceptsWholeNumbersFromZeroToTheFileCount) {
  struct Case {
    const char* entry;
    std::optional<int> number;
  };
  // All are judged against a file count of 7, so "8" is just out of range. Leading blanks and a
  // sign are accepted, but a trailing blank or a tab anywhere is not.
  const Case cases[] = {
      {"7", 7},
      {"007", 7},
      {" 7", 7},
      {"   3", 3},
      {"+3", 3},
      {"0", 0},
      {"-0", 0},
      {"7 ", {}},
      {"7a", {}},
      {"8", {}},
      {"-1", {}},
      {"", {}},
      {" ", {}},
      {"a", {}},
      {"3.0", {}},
      {"1e1", {}},
      {"0x3", {}},
      {"\t", {}},
      {"\x1b", {}},
      {"\t2", {}},
      {"2\t", {}},
      {" \1772", {}},  // DEL (octal 177) and "2"
      {"99999999999999999999999", {}},
      {"-99999999999999999999999", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FileNumberFrom(c.entry, 7), c.number) << '"' << c.entry << '"';
  }
}

TEST(FileNumberFrom, WithoutFilesOnlyZeroIsAccepted) {
  EXPECT_EQ(FileNumberFrom("0", 0), 0);
  EXPECT_EQ(FileNumberFrom("1", 0), std::nullopt);
}

class Prompt : public ::testing::Test {
 protected:
  Prompt() {
    for (int k = 1; k <= 7; ++k) sh.DataFileList.push_back("f" + std::to_string(k) + ".dat");
    sh.FileCount = 7;
  }
  // Reads a number with the keys of a key script.
  int Read(std::string_view script) {
    // Each call gets a new platform, so tones and screen text start empty, while the shell state
    // carries over. The platform is stored before the read so that it can still be inspected when
    // the read throws.
    p = std::make_unique<ScriptedPlatform>(ParseKeyScript(script));
    return ReadFileNumber(sh, *p);
  }
  std::vector<ToneRecord> Tones() const { return p->Tones(); }
  ShellState sh;
  std::unique_ptr<ScriptedPlatform> p;
};

const std::vector<ToneRecord> kOneTone = {{200, 500}};

TEST_F(Prompt, IsWrittenAtColumn15OfRow24) {
  EXPECT_EQ(Read(R"("3" Enter)"), 3);
  EXPECT_EQ(p->TextLine(24), kPromptLine + "3");
  EXPECT_TRUE(Tones().empty());
}

TEST_F(Prompt, EscAsTheFirstKeyEndsAtOnceWithoutEnter) {
  EXPECT_EQ(Read(R"(Esc "5" Enter)"), 0);
  // The "5" and its Enter are still queued, which shows that Esc returned without reading the rest
  // of a line.
  EXPECT_EQ(p->KeysLeft(), 2);
  EXPECT_TRUE(Tones().empty());
}

TEST_F(Prompt, ZeroAndEnterEnds) {
  EXPECT_EQ(Read(R"("0" Enter "5" Enter)"), 0);
  EXPECT_EQ(p->KeysLeft(), 2);
}

TEST_F(Prompt, TheEntryIsTheFirstKeyAndTheRestOfTheLine) {
  EXPECT_EQ(Read(R"("007" Enter)"), 7);
  // The entry keeps the text as typed, with its zeros, while ChosenNumber holds the value.
  EXPECT_EQ(sh.NumberEntry, "007");
  EXPECT_EQ(sh.ChosenNumber, 7);
  EXPECT_EQ(Read(R"(" 7" Enter)"), 7);
  EXPECT_EQ(sh.NumberEntry, " 7");
}

TEST_F(Prompt, AWrongNumberSoundsTheToneBlanksThePromptAndAsksAgain) {
  // An extended key first is the character 0, a control key stays in the
  // line: neither is a number.
  for (const char* wrong : {R"("7 ")", R"("7a")", R"("8")", R"("-1")", "Enter", R"("x9")", "F1",
                            R"(Left "4")", R"("2" Tab)", R"("2" Ctrl+k)", R"("2" Down)"}) {
    // For the wrong entry Enter the script holds two Enters but still expects one tone: the first
    // is taken as the entry's first key and the second ends the line.
    EXPECT_EQ(Read(std::string(wrong) + R"( Enter "2" Enter)"), 2) << wrong;
    EXPECT_EQ(Tones(), kOneTone) << wrong;
    // The blanks took the wrong entry away with the prompt.
    EXPECT_EQ(p->TextLine(24), kPromptLine + "2") << wrong;
  }
}

TEST_F(Prompt, TheBlanksReach56ColumnsFromColumn15) {
  // An entry running past column 70 keeps what the blanks do not reach.
  EXPECT_EQ(Read(R"("123456789012345" Enter Esc)"), 0);
  EXPECT_EQ(Tones(), kOneTone);
  // Blanks from column 15 over 56 columns end at column 70. The 15 digits end at column 72, so the
  // last two, "45", remain.
  EXPECT_EQ(p->TextLine(24), Padded(kPromptLine, 70) + "45");
}

// The entry is bounded: a line longer than 255 bytes is a wrong number,
// even where its first 255 bytes would make one (here 0, the end).
TEST_F(Prompt, AnOverlongLineIsAWrongNumber) {
  const std::string zeros(9999, '0');
  // Read whole, this line would be 1, and cut to 255 bytes it would be 0. Both are valid answers,
  // so only a rejected line leads to the 2.
  EXPECT_EQ(Read("\"" + zeros + "1\" Enter \"2\" Enter"), 2);
  EXPECT_EQ(Tones(), kOneTone);
  EXPECT_EQ(sh.NumberEntry, "2");
  // The longest entry that is still judged by its digits.
  EXPECT_EQ(Read("\"" + std::string(254, '0') + "3\" Enter"), 3);
  EXPECT_TRUE(Tones().empty());
}

TEST_F(Prompt, AControlKeyFirstIsNotEchoed) {
  for (const char* first : {"Tab", "Backspace", "Ctrl+A"}) {
    // No Enter follows, so the script runs out inside the read; the screen then shows what had
    // been echoed up to that point.
    EXPECT_THROW(Read(std::string(first) + R"( "3")"), ScriptExhausted) << first;
    EXPECT_EQ(p->TextLine(24), kPromptLine + "3") << first;
  }
}

TEST_F(Prompt, TheToneComesOnlyAfterEnter) {
  EXPECT_THROW(Read(R"("7a")"), ScriptExhausted);
  EXPECT_TRUE(Tones().empty());
}

TEST(PromptEndOfInput, EndsAsEscDoes) {
  ShellState sh;
  sh.DataFileList = {"a.dat", "b.dat", "c.dat"};
  sh.FileCount = 3;
  ConsolePlatform p;
  EXPECT_EQ(ReadFileNumber(sh, p), 0);           // no key at all
  // TextLine drops trailing blanks, so the blank that ends the prompt is added back before
  // comparing.
  EXPECT_EQ(p.TextLine(24) + " ", kPromptLine);  // nothing echoed
  p.Type("3");                                   // a line without its Enter
  EXPECT_EQ(ReadFileNumber(sh, p), 0);
  p.Press({keys::kExtended});  // an extended key cut off before its scan code
  EXPECT_EQ(ReadFileNumber(sh, p), 0);
  EXPECT_TRUE(p.Tones().empty());
}

TEST(PromptWithoutFiles, OnlyEscAndZeroAreAccepted) {
  ShellState sh;
  // The file count is still 0 here, so even "1" is a wrong number.
  ScriptedPlatform esc(ParseKeyScript(R"("1" Enter Esc)"));
  EXPECT_EQ(ReadFileNumber(sh, esc), 0);
  EXPECT_EQ(esc.Tones(), kOneTone);
  EXPECT_EQ(esc.KeysLeft(), 0);

  ScriptedPlatform zero(ParseKeyScript(R"("1" Enter "0" Enter)"));
  EXPECT_EQ(ReadFileNumber(sh, zero), 0);
  EXPECT_EQ(zero.Tones(), kOneTone);
  EXPECT_EQ(zero.KeysLeft(), 0);
}

TEST(TakeEntry, MarksTheEntryOnceAndGivesTheNameWithoutTheMark) {
  ShellState sh;
  sh.DataFileList = {"a.dat", "b*c.dat"};
  sh.FileCount = 2;
  EXPECT_EQ(TakeEntry(sh, 1), "a.dat");
  EXPECT_EQ(sh.DataFile(1), "a.dat*");
  // Taking a marked entry again must neither add a second star nor return the first one as part of
  // the name.
  EXPECT_EQ(TakeEntry(sh, 1), "a.dat");
  EXPECT_EQ(sh.DataFile(1), "a.dat*");
  // A star inside a name belongs to the name.
  EXPECT_EQ(TakeEntry(sh, 2), "b*c.dat");
  EXPECT_EQ(sh.DataFile(2), "b*c.dat*");
  EXPECT_EQ(TakeEntry(sh, 2), "b*c.dat");
}

}  // namespace
}  // namespace symdiag
