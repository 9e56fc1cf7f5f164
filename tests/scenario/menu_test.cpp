// The file menu end to end: symdiag-script run as a process in a scratch
// directory, its text shots, log and exit code looked at as a user would.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "scratch_dir.h"
#include "shell_command.h"
#include "text_lines.h"

namespace {

namespace fs = std::filesystem;

using symdiag::testing::ReadAll;

using symdiag::testing::CarriageReturn;
using symdiag::testing::ShellQuoted;

std::vector<std::string> LinesOf(const std::string& text) {
  return symdiag::testing::SplitLines(text, CarriageReturn::kStripped);
}

struct ScriptRun {
  int exitCode = -1;
  std::string out;
  std::string err;
  std::vector<std::string> log;

  int IndexOf(const std::string& line, int from = 0) const {
    for (int i = from; i < static_cast<int>(log.size()); ++i) {
      if (log[static_cast<std::size_t>(i)] == line) return i;
    }
    return -1;
  }
  int Count(const std::string& line) const {
    int count = 0;
    for (const std::string& l : log) count += l == line ? 1 : 0;
    return count;
  }
};

class MenuScenario : public ::testing::Test {
 protected:
  // A fixture of tests/data under the name the menu lists.
  void Copy(const std::string& fixture, const std::string& name) {
    fs::copy_file(fs::path(SYMDIAG_TEST_DATA) / fixture, dir_ / name);
  }

  ScriptRun Run(const std::string& keys, const std::vector<std::string>& params = {},
                bool trace = false) {
    std::ofstream(dir_ / "keys.txt") << keys << "\n";
    std::string command =
        ShellQuoted(SYMDIAG_SCRIPT_BIN) + " --keys-file keys.txt --shots shots --log events.log";
    if (trace) command += " --trace";
    command += " --";
    for (const std::string& param : params) command += " " + ShellQuoted(param);
    const symdiag::testing::CommandRun finished = symdiag::testing::RunCommandIn(dir_, command);
    EXPECT_TRUE(finished.ran) << command;
    ScriptRun run;
    run.exitCode = finished.exitCode;
    run.out = finished.out;
    run.err = finished.err;
    run.log = LinesOf(ReadAll(dir_ / "events.log"));
    return run;
  }

  // The 25 lines of a text shot (trailing blank lines may be missing).
  std::vector<std::string> Shot(const std::string& name) const {
    std::vector<std::string> lines = LinesOf(ReadAll(dir_ / "shots" / (name + ".txt")));
    lines.resize(25);
    return lines;
  }

  symdiag::testing::ScratchDir scratch_{"menu"};
  const fs::path dir_ = scratch_.Path();
};

const std::string kPromptLine = std::string(14, ' ') + "Enter file number ( Esc - end of program):";

TEST_F(MenuScenario, AChosenFileRunsAndTheMenuComesBackWithItsMark) {
  Copy("shell_one_observation.dat", "one.dat");
  Copy("shell_five_observations.p", "five.p");
  const ScriptRun run =
      Run(R"(shot:start "1" Enter shot:nodata Space End shot:back Esc)", {}, true);
  ASSERT_EQ(run.exitCode, 0) << run.err;

  const std::vector<std::string> start = Shot("start");
  EXPECT_EQ(start[0], "    1.one.dat");
  EXPECT_EQ(start[1], "    2.five.p");
  EXPECT_EQ(start[23], kPromptLine);
  EXPECT_TRUE(fs::exists(dir_ / "shots" / "nodata.png"));

  // One observation: the no-data screen, then (after a key) the diagram,
  // left with End.
  const int open = run.IndexOf("graph open 640 480");
  ASSERT_GE(open, 0);
  const int noData = run.IndexOf(R"(text 100 100 "THERE ARE NO DATA FOR THIS OPTION")", open);
  EXPECT_GT(noData, open);
  const int space = run.IndexOf("key 32", noData);
  EXPECT_GT(space, noData);
  const int end = run.IndexOf("key 79", space);
  EXPECT_GT(end, space);
  EXPECT_GT(run.IndexOf("textmode", end), end);

  const std::vector<std::string> back = Shot("back");
  EXPECT_EQ(back[0], "    1.one.dat*");
  EXPECT_EQ(back[1], "    2.five.p");
  EXPECT_EQ(back[23], kPromptLine);
}

TEST_F(MenuScenario, EscAtTheFirstKeyEndsTheProgram) {
  Copy("shell_five_observations.p", "five.p");
  const ScriptRun run = Run("Esc");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.Count("key 27"), 1);
  EXPECT_EQ(run.IndexOf("graph open 640 480"), -1);
}

TEST_F(MenuScenario, ZeroAndEnterEndsTheProgram) {
  Copy("shell_five_observations.p", "five.p");
  const ScriptRun run = Run(R"("0" Enter)");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.IndexOf("graph open 640 480"), -1);
  EXPECT_EQ(run.IndexOf("tone 200 500"), -1);
}

TEST_F(MenuScenario, AWrongNumberSoundsTheToneAndPromptsAgain) {
  Copy("shell_one_observation.dat", "one.dat");
  Copy("shell_five_observations.p", "five.p");
  const ScriptRun run = Run(R"("3" Enter shot:again "7a" Enter " 2 " Enter Esc)");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.Count("tone 200 500"), 3);
  EXPECT_EQ(run.IndexOf("graph open 640 480"), -1);
  // The blanks took the wrong entry away with the prompt.
  EXPECT_EQ(Shot("again")[23], kPromptLine);
}

// The program's line input takes keys as the terminal does: a control key
// stays in the entry, an extended key first gives the character 0, and a
// line longer than the prompt keeps is wrong whatever it starts with (here
// 9999 zeros: their first 255 alone would end the program).
TEST_F(MenuScenario, KeysThatMakeNoNumberSoundTheTone) {
  Copy("shell_one_observation.dat", "one.dat");
  Copy("shell_five_observations.p", "five.p");
  for (const std::string& keys :
       {std::string(R"("1" Tab Enter)"), std::string("F1 Enter"), std::string(R"(Left "1" Enter)"),
        "\"" + std::string(9999, '0') + "1\" Enter"}) {
    SCOPED_TRACE(keys.substr(0, 20));
    const ScriptRun run = Run(keys + " Esc");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.Count("tone 200 500"), 1);
    EXPECT_EQ(run.IndexOf("graph open 640 480"), -1);
    EXPECT_EQ(run.Count("key 27"), 1) << "Esc did not end the program at the prompt";
  }
}

TEST_F(MenuScenario, LeadingZerosSelectTheSameEntry) {
  Copy("shell_one_observation.dat", "one.dat");
  Copy("shell_five_observations.p", "five.p");
  const ScriptRun run = Run(R"("002" Enter Esc shot:menu Esc)");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.IndexOf("tone 200 500"), -1);
  EXPECT_EQ(run.Count("graph open 640 480"), 1);
  const std::vector<std::string> menu = Shot("menu");
  EXPECT_EQ(menu[0], "    1.one.dat");
  EXPECT_EQ(menu[1], "    2.five.p*");
}

TEST_F(MenuScenario, ACommandLineFileIsRunOnceWithoutTheMenu) {
  Copy("shell_one_observation.dat", "one.dat");
  Copy("shell_five_observations.p", "five.p");
  // Esc leaves the no-data screen; a menu would wait for a key and find
  // the script used up.
  const ScriptRun run = Run("Esc", {"one.dat"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.Count("graph open 640 480"), 1);
  EXPECT_EQ(run.log.back(), "textmode");
}

TEST_F(MenuScenario, ACommandLineFileThatDoesNotOpenLeadsToTheMenu) {
  Copy("shell_five_observations.p", "five.p");
  const ScriptRun run = Run("shot:menu Esc", {"missing.dat", "2"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.IndexOf("graph open 640 480"), -1);
  const std::vector<std::string> menu = Shot("menu");
  EXPECT_EQ(menu[0], "    1.five.p");
  EXPECT_EQ(menu[23], kPromptLine);
  EXPECT_EQ(menu[24], "");
}

TEST_F(MenuScenario, TheKeysRunningOutAtTheMenuEndTheScript) {
  Copy("shell_five_observations.p", "five.p");
  const ScriptRun run = Run("");
  EXPECT_EQ(run.exitCode, 125);
  EXPECT_NE(run.err.find("symdiag-script: key script exhausted"), std::string::npos) << run.err;
}

}  // namespace
