// The program run: start-up, command-line mode, the menu loop around the
// diagram runs, and every way out.
#include "shell/program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "base/errors.h"
#include "shell/file_menu.h"
#include "shell_test_support.h"

namespace symdiag {
namespace {

using shelltest::ConsolePlatform;
using shelltest::kOneObservation;
using shelltest::kPromptLine;
using shelltest::RecordingDiagram;
using testing::ScratchWorkDir;

class Program : public ::testing::Test {
 protected:
  int Run(const std::vector<std::string>& args = {}) {
    // std::ref hands over the fixture's own recorder, so the runs can be read here afterwards; a
    // copy would keep them to itself.
    return RunProgramWith(p, args, err, std::ref(diagram));
  }
  std::vector<std::string> OpenedNames() const {
    std::vector<std::string> names;
    for (const auto& run : diagram.runs) names.push_back(run.FileName);
    return names;
  }
  bool PromptEverWritten() const {
    // Compares whole writes, so it finds the prompt only if that is written in one piece.
    return std::find(p.writes.begin(), p.writes.end(), std::string(kFilePrompt)) != p.writes.end();
  }
  ScratchWorkDir dir;
  ConsolePlatform p;
  RecordingDiagram diagram;
  std::ostringstream err;
};

TEST_F(Program, StartsWhiteOnBlueBeforeTheFirstClear) {
  dir.Write("a.dat", kOneObservation);
  p.Press({keys::kEsc});
  EXPECT_EQ(Run(), 0);
  // Guards the begin() + 4 below, which would run past the end of a shorter list.
  ASSERT_GE(p.calls.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(p.calls.begin(), p.calls.begin() + 4),
            (std::vector<std::string>{"textmode", "color 15", "background 1", "clrscr"}));
}

TEST_F(Program, EscEndsWithTheLastMenuLeftOnTheScreen) {
  dir.Write("a.dat", kOneObservation);
  dir.Write("b.p", kOneObservation);
  p.Press({keys::kEsc});
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(diagram.runs.empty());
  EXPECT_EQ(p.TextLine(1), "    1.a.dat");
  EXPECT_EQ(p.TextLine(2), "    2.b.p");
  EXPECT_EQ(p.calls.back(), "clrscr");  // the menu's own clear, none after it
  EXPECT_EQ(p.shutdowns, 1);
  EXPECT_EQ(err.str(), "");
}

TEST_F(Program, TheEndOfInputAtThePromptEndsTheProgram) {
  dir.Write("a.dat", kOneObservation);
  // No key is queued, so the first read at the prompt already meets the end of input.
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(diagram.runs.empty());
  EXPECT_EQ(p.shutdowns, 1);
}

TEST_F(Program, AChosenFileIsMarkedAndItsMarkIsNotPartOfTheNameOpened) {
  for (const char* name : {"a.dat", "b.dat", "c.dat", "d.dat"}) dir.Write(name, kOneObservation);
  p.Type("3\r");
  p.Type("3\r");
  p.Type("0\r");
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(OpenedNames(), (std::vector<std::string>{"c.dat", "c.dat"}));
  // The file was chosen twice but carries one star, and the second run still opened the plain
  // name.
  EXPECT_EQ(p.TextLine(3), "    3.c.dat*");
  EXPECT_EQ(p.TextLine(2), "    2.b.dat");
}

TEST_F(Program, EveryRunStartsFromTheStartUpSkipCountAnEmptyTitleAndNoPrinter) {
  dir.Write("a.dat", kOneObservation);
  dir.Write("b.dat", kOneObservation);
  // What a run leaves behind: a title line raised the skip count, the
  // printer was opened.
  diagram.act = [](DiagramState& s, Platform&) {
    s.SkipCount += 1;
    s.Title = "V471 Tau";
    s.PrinterOpen = 1;
  };
  p.Type("1\r2\r1\r");
  p.Press({keys::kEsc});
  // The file does not exist, so the menu appears, but the skip count 4 given with it still
  // applies. Were the state not reset, the second run would start from 5, since each run adds 1.
  EXPECT_EQ(Run({"missing.dat", "4"}), 0);
  ASSERT_EQ(diagram.runs.size(), 3u);
  for (const auto& run : diagram.runs) {
    EXPECT_EQ(run.SkipCount, 4) << run.FileName;
    EXPECT_EQ(run.Title, "") << run.FileName;
    EXPECT_EQ(run.PrinterOpen, 0) << run.FileName;
  }
}

TEST_F(Program, TheTextScreenIsRestoredAfterEveryRun) {
  dir.Write("a.dat", kOneObservation);
  // Leaves the graphics screen open on purpose, so that going back to text is up to the program.
  diagram.act = [](DiagramState&, Platform& q) { q.InitGraph("a.dat"); };
  p.Type("1\r");
  p.Press({keys::kEsc});
  EXPECT_EQ(Run(), 0);
  const auto open = std::find(p.calls.begin(), p.calls.end(), "graph open");
  ASSERT_NE(open, p.calls.end());
  // The restore, then the menu's own clear.
  EXPECT_EQ(std::vector<std::string>(open + 1, p.calls.end()),
            (std::vector<std::string>{"textmode", "color 15", "background 1", "clrscr", "clrscr"}));
  EXPECT_EQ(p.TextLine(1), "    1.a.dat*");
}

TEST_F(Program, ACommandLineFileThatOpensIsRunOnceAndTheMenuIsNeverShown) {
  dir.Write("a.dat", kOneObservation);
  dir.Write("given.pp", kOneObservation);
  p.Type("1\r");  // never read
  EXPECT_EQ(Run({"given.pp", "2"}), 0);
  ASSERT_EQ(diagram.runs.size(), 1u);
  EXPECT_EQ(diagram.runs[0].FileName, "given.pp");
  EXPECT_EQ(diagram.runs[0].SkipCount, 2);
  EXPECT_FALSE(PromptEverWritten());
  // The two keys of "1\r" are still queued, so the prompt did not read any input.
  EXPECT_EQ(p.keys.size(), 2u);
  EXPECT_EQ(p.TextLine(1), "");
  EXPECT_EQ(std::vector<std::string>(p.calls.end() - 4, p.calls.end()),
            (std::vector<std::string>{"textmode", "color 15", "background 1", "clrscr"}));
  EXPECT_EQ(p.shutdowns, 1);
}

TEST_F(Program, ACommandLineFileThatDoesNotOpenLeadsToTheMenuWithoutAMessage) {
  dir.Write("a.dat", kOneObservation);
  std::filesystem::create_directory("folder.dat");
  // A missing file, a directory and an empty name must all fall through to the menu in the same
  // way.
  for (const char* name : {"missing.dat", "folder.dat", ""}) {
    // A new console and recorder for each name keep the keys, screen and runs of one case out of
    // the next.
    ConsolePlatform console;
    RecordingDiagram runs;
    console.Type("1\r");
    console.Press({keys::kEsc});
    EXPECT_EQ(RunProgramWith(console, {name, "3"}, err, std::ref(runs)), 0);
    ASSERT_EQ(runs.runs.size(), 1u) << name;
    EXPECT_EQ(runs.runs[0].FileName, "a.dat") << name;
    EXPECT_EQ(runs.runs[0].SkipCount, 3) << name;
    EXPECT_EQ(console.TextLine(25), "") << name;
  }
  EXPECT_EQ(err.str(), "");
}

TEST_F(Program, LongNamesAreOpenedWhole) {
  dir.Write("long_name_number_one.dat", kOneObservation);
  dir.Write("long_name_number_two.dat", kOneObservation);
  EXPECT_EQ(Run({"long_name_number_two.dat"}), 0);
  // The names differ only in their last word, so a shortened name could not tell them apart. The
  // recorder is shared by both runs of the program, so the name from the command line comes first
  // in the list, followed by entries 2 and 1.
  p.Type("2\r1\r");
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(OpenedNames(),
            (std::vector<std::string>{"long_name_number_two.dat", "long_name_number_two.dat",
                                      "long_name_number_one.dat"}));
}

TEST_F(Program, TheSecondParameterIsClampedOrZero) {
  dir.Write("a.dat", kOneObservation);
  struct Case {
    const char* text;
    int skip;
  };
  // The file opens from the command line, so no keys are needed and each case makes exactly one
  // run.
  for (const Case c :
       {Case{"99999", 32767}, Case{"-99999", -32768}, Case{"abc", 0}, Case{"", 0}, Case{" 5", 5}}) {
    RecordingDiagram runs;
    ConsolePlatform console;
    EXPECT_EQ(RunProgramWith(console, {"a.dat", c.text}, err, std::ref(runs)), 0);
    ASSERT_EQ(runs.runs.size(), 1u);
    EXPECT_EQ(runs.runs[0].SkipCount, c.skip) << '"' << c.text << '"';
  }
}

TEST_F(Program, ADotSlashHelpIsAFileName) {
  // The file really bears the name of an option; the "./" in front makes the parameter a path
  // instead.
  dir.Write("--help", kOneObservation);
  EXPECT_EQ(Run({"./--help"}), 0);
  EXPECT_EQ(OpenedNames(), std::vector<std::string>{"./--help"});
}

TEST_F(Program, WithoutFilesOnlyEscOrZeroEnd) {
  p.Type("1\r");
  p.Type("0\r");
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(diagram.runs.empty());
  // The single tone belongs to the "1", which no file answers to; the "0" then ends the program.
  EXPECT_EQ(p.Tones(), (std::vector<ToneRecord>{{200, 500}}));
}

TEST_F(Program, AFailedOpeningIsShownOnRow25UntilTheNextKey) {
  dir.Write("a.dat", kOneObservation);
  dir.Write("b.dat", kOneObservation);
  diagram.act = [](DiagramState& s, Platform&) {
    // Fails for a.dat only and clears the text for b.dat, so the last prompt must find row 25
    // empty.
    s.OpenFailure = s.FileName == "a.dat" ? "a.dat: Permission denied" : "";
  };
  p.Type("1\r");
  p.Press({keys::kExtended, keys::kF1});  // the first key after the run: a wrong number
  // The first \r ends the wrong entry begun by F1; only after that is "2" read as a new answer.
  p.Type("\r2\r");
  p.Press({keys::kEsc});
  EXPECT_EQ(Run(), 0);
  // Row 25 as each key was read: the first prompt, the key after the failed
  // run (its scan code read after the line was blanked), "2" at the prompt
  // again, then the prompt after the second run.
  ASSERT_GE(p.row25AtKey.size(), 4u);
  EXPECT_EQ(p.row25AtKey[0], "");
  EXPECT_EQ(p.row25AtKey[1], "a.dat: Permission denied");
  EXPECT_EQ(p.row25AtKey[2], "");
  EXPECT_EQ(p.row25AtKey.back(), "");
  EXPECT_EQ(p.TextLine(25), "");
  EXPECT_EQ(OpenedNames(), (std::vector<std::string>{"a.dat", "b.dat"}));
}

TEST_F(Program, AKeyAfterAFailedOpeningIsEchoedAtThePrompt) {
  dir.Write("a.dat", kOneObservation);
  diagram.act = [](DiagramState& s, Platform&) { s.OpenFailure = "a.dat: gone"; };
  p.Type("1\r");
  p.Type("7");  // the line is never ended
  // The input ends in the middle of the entry, which ends the program normally and leaves the
  // echoed key on the screen to be checked.
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(p.TextLine(24), kPromptLine + "7");
  EXPECT_EQ(p.TextLine(25), "");
}

TEST_F(Program, ARuntimeErrorEndsTheProgramWithItsCodeAndReport) {
  dir.Write("a.dat", kOneObservation);
  diagram.act = [](DiagramState&, Platform&) {
    throw RuntimeError(28, "Kestrova/kestrova.dat", "No space left on device");
  };
  // The second "1\r" would start another run if the loop went on after the error, so the single
  // recorded run shows that it stopped.
  p.Type("1\r1\r");
  EXPECT_EQ(Run(), 28);
  EXPECT_EQ(err.str(), "Runtime error 28\nKestrova/kestrova.dat: No space left on device\n");
  EXPECT_EQ(diagram.runs.size(), 1u);
  EXPECT_EQ(p.shutdowns, 1);
}

TEST_F(Program, AGraphicsScreenThatCannotOpenIsReportedAndEndsTheProgram) {
  dir.Write("a.dat", kOneObservation);
  // Makes InitGraph fail with this reason, which must appear at the end of the reported message.
  p.graphicsFailure = "no display";
  diagram.act = [](DiagramState& s, Platform& q) { q.InitGraph(s.FileName); };
  p.Type("1\r1\r");
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(err.str(), "symdiag: cannot open the graphics window: no display\n");
  EXPECT_EQ(diagram.runs.size(), 1u);
  EXPECT_EQ(p.shutdowns, 1);
}

TEST_F(Program, AnExhaustedKeyScriptIsLeftToTheScriptedRunner) {
  dir.Write("a.dat", kOneObservation);
  // With this setting an empty queue throws instead of reporting the end of input.
  p.SetWhenEmpty(testing::KeyQueuePlatform::WhenEmpty::ScriptExhausted);
  EXPECT_THROW(Run(), ScriptExhausted);
  // The exception passes through the program without a shutdown, unlike a runtime error, which is
  // reported and followed by one.
  EXPECT_EQ(p.shutdowns, 0);
}

}  // namespace
}  // namespace symdiag
