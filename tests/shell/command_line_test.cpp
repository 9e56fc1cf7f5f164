// The information options and the second parameter's skip count.
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace symdiag {
namespace {

// Checks how the shell reads its parameters without starting the program. An information option
// must answer on the given stream and return an exit code, while other parameters must return an
// empty optional and print nothing. The skip count is checked first as a plain text conversion and
// then as part of the state that the parameters fill in. Each test builds its own stream or state,
// so their order does not matter.
int LineCount(const std::string& text) {
  int lines = 0;
  for (const char c : text) lines += c == '\n' ? 1 : 0;
  return lines;
}

TEST(HandleInformationOption, HelpPrintsAShortUsage) {
  std::ostringstream out;
  EXPECT_EQ(HandleInformationOption({"--help"}, out), 0);
  const std::string text = out.str();
  // With a start position of 0, rfind can match only at the very beginning, so this is a prefix
  // test.
  EXPECT_EQ(text.rfind("Usage: symdiag [DATAFILE [SKIP]]\n", 0), 0u) << text;
  EXPECT_GE(LineCount(text), 4);
  EXPECT_LE(LineCount(text), 7);
  for (const char* word : {"menu", "End", "Esc", "F1"}) {
    EXPECT_NE(text.find(word), std::string::npos) << word;
  }
}

TEST(HandleInformationOption, VersionPrintsTheVersion) {
  std::ostringstream out;
  EXPECT_EQ(HandleInformationOption({"--version", "ignored"}, out), 0);
  EXPECT_EQ(out.str(), "symdiag 1.0.0\n");
}

TEST(HandleInformationOption, EverythingElseRunsTheProgram) {
  // Near misses of the options; in the pair, --help comes second and must not count, because only
  // the first parameter decides.
  const std::vector<std::vector<std::string>> others = {
      {},  {"./--help"}, {"--help "}, {"--HELP"}, {"-h"}, {"--versions"}, {"algol.dat", "--help"},
      {""}};
  for (const auto& args : others) {
    std::ostringstream out;
    EXPECT_EQ(HandleInformationOption(args, out), std::nullopt) << (args.empty() ? "" : args[0]);
    EXPECT_EQ(out.str(), "");
  }
}

TEST(SkipCountFrom, IsAWholeNumberKeptInTheIntegerRange) {
  struct Case {
    const char* text;
    int skip;
  };
  // Values past either end are clamped, so 32768 gives 32767, while text that is not wholly a
  // number gives 0: "12x" is not read as 12.
  const Case cases[] = {
      {"3", 3},           {"  12", 12},
      {"+4", 4},          {"-5", -5},
      {"32767", 32767},   {"32768", 32767},
      {"99999", 32767},   {"-32768", -32768},
      {"-99999", -32768}, {"99999999999999999999999", 32767},
      {"abc", 0},         {"", 0},
      {"12x", 0},         {"1.5", 0},
      {" ", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(SkipCountFrom(c.text), c.skip) << '"' << c.text << '"';
}

TEST(TakeParameters, AFileNameTurnsOnTheCommandLineMode) {
  ShellState none;
  TakeParameters(none, {});
  EXPECT_EQ(none.CommandLineMode, 0);
  EXPECT_EQ(none.StartSkipCount, 0);

  ShellState nameOnly;
  TakeParameters(nameOnly, {"a.dat"});
  EXPECT_EQ(nameOnly.CommandLineMode, 1);
  EXPECT_EQ(nameOnly.StartSkipCount, 0);

  ShellState both;
  TakeParameters(both, {"a.dat", "7"});
  EXPECT_EQ(both.CommandLineMode, 1);
  EXPECT_EQ(both.StartSkipCount, 7);
}

}  // namespace
}  // namespace symdiag
