/*
 * Drives the script runner with small programs written here, and checks what each run leaves
 * behind: exit code, text on out and err, logged events and shot files. Most tests hand an
 * argument list to Command, others call RunScript directly to look at the platform and events it
 * returns, and the last ones start the built symdiag-script through the shell. Files are named by
 * relative paths, so a ScratchWorkDir has to stand before a run that reads or writes them. The
 * expected logs follow the small programs call by call, so changing such a program changes the
 * lines of several tests.
 */
#include "script/script_runner.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "scratch_dir.h"
#include "shell_command.h"

namespace symdiag {
namespace {

namespace fs = std::filesystem;
using testing::ReadAll;
using testing::ScratchWorkDir;

// The last line gets its newline too, so the result can be compared with a whole log file; an
// empty list gives an empty string.
std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// A small program in the shape of the real one: a prompt in text mode, a
// diagram in graphics mode until End, then Esc to finish. Typing "7" makes
// it end with exit code 7; any other number sounds the refusal tone.
int MenuProgram(Platform& p, const std::vector<std::string>&, std::ostream&) {
  p.TextMode();
  p.TextColor(15);
  p.TextBackground(1);
  p.ClrScr();
  p.GotoXY(15, 24);
  p.Write("Enter file number: ");
  // An empty optional equals neither "7" nor "1", so a read that gave no line would sound the tone
  // and go on to the diagram.
  const std::optional<std::string> line = p.ReadLine();
  if (line == "7") return 7;
  if (line != "1") p.Tone(200, 500);
  p.InitGraph("demo.dat");
  Graphics& g = p.Gfx();
  g.SetBkColor(1);
  g.ClearDevice();
  g.SetColor(14);
  g.Line(0, 0, 30, 10);
  g.OutTextXY(8, 16, "Hi");
  for (;;) {
    const int key = p.ReadKey();
    // An extended key comes as two codes, so the second read is made only after kExtended: End is
    // 0 and 79. F1 is 0 and 59, which uses up both codes and keeps the loop waiting.
    if (key == keys::kExtended && p.ReadKey() == keys::kEnd) break;
  }
  p.CloseGraph();
  p.TextMode();
  p.ClrScr();
  p.Write("bye");
  // Other keys are swallowed here, so a script has to hold Esc after End for the program to return
  // 0.
  while (p.ReadKey() != keys::kEsc) {
  }
  return 0;
}

// Writes its parameters and the clock on err, one per line.
int EchoProgram(Platform& p, const std::vector<std::string>& args, std::ostream& err) {
  for (const std::string& arg : args) err << "arg " << arg << "\n";
  const DateTime t = p.Now();
  // The numbers are written without leading zeros: 23:05:09 comes out as 23:5:9. No key is read,
  // so this program also finishes on an empty script.
  err << "now " << t.year << "-" << t.month << "-" << t.day << " " << t.hour << ":" << t.minute
      << ":" << t.second << "\n";
  return 0;
}

// Opens graphics at the size asked for and leaves it open.
int GraphicsProgram(Platform& p, const std::vector<std::string>&, std::ostream&) {
  p.InitGraph("size.dat");
  p.Gfx().SetBkColor(1);
  p.Gfx().ClearDevice();
  // 3 differs from the codes the tests expect of the runner itself (0 for help, 1, 2 and 125), so
  // it can only be the program's.
  return 3;
}

// Sounds a tone, then reports what the log file already holds.
int LogReadingProgram(Platform& p, const std::vector<std::string>&, std::ostream& err) {
  p.Tone(200, 300);
  p.Pause(40);
  // The file is read while the run is still going on, so it shows just what has reached the disk
  // by now. The name is fixed: the run needs --log run.log.
  err << ReadAll("run.log");
  return 0;
}

// A null out or err drops that text. A given string is replaced, not added to, so one variable can
// serve several runs in a test.
int Command(const std::vector<std::string>& args, ProgramEntry program, std::string* out = nullptr,
            std::string* err = nullptr) {
  std::ostringstream outStream;
  std::ostringstream errStream;
  const int code = RunScriptCommand(args, program, outStream, errStream);
  if (out != nullptr) *out = outStream.str();
  if (err != nullptr) *err = errStream.str();
  return code;
}

// --- exit codes ---

TEST(ScriptRunnerTest, ExitCodeIsTheProgramsOwn) {
  ScratchWorkDir dir;
  EXPECT_EQ(Command({"--keys", "\"1\" Enter End Esc"}, MenuProgram), 0);
  EXPECT_EQ(Command({"--keys", "\"7\" Enter"}, MenuProgram), 7);
  // An empty script is no failure in itself: this program asks for no key, so its own 3 comes back
  // and not 125.
  EXPECT_EQ(Command({}, GraphicsProgram), 3);
}

// Left gives 0 and 75, which is not End, so the diagram loop asks for another key. The shot is
// taken at that wait, then nothing is left to feed and the run ends with 125.
TEST(ScriptRunnerTest, ExhaustedScriptEndsCleanlyWith125) {
  ScratchWorkDir dir;
  std::string err;
  EXPECT_EQ(Command({"--keys", "\"1\" Enter Left shot:stuck", "--log", "run.log"}, MenuProgram,
                    nullptr, &err),
            125);
  EXPECT_EQ(err, "symdiag-script: key script exhausted\n");
  // The trailing shot shows where the program waited; the window was closed.
  EXPECT_TRUE(fs::exists("stuck.png"));
  const std::string log = ReadAll("run.log");
  EXPECT_TRUE(log.ends_with("key 75\nshot stuck\ngraph close\n")) << log;
}

// The script runs out at the first prompt, with the same code and message as one that was used up
// halfway.
TEST(ScriptRunnerTest, NoKeysAtAllIsAnEmptyScript) {
  ScratchWorkDir dir;
  std::string err;
  EXPECT_EQ(Command({}, MenuProgram, nullptr, &err), 125);
  EXPECT_EQ(err, "symdiag-script: key script exhausted\n");
}

// --- the log ---

TEST(ScriptRunnerTest, LogHoldsOneLinePerEventInOrder) {
  ScratchWorkDir dir;
  ASSERT_EQ(
      Command({"--log", "run.log", "--keys", "\"2\" Enter shot:diagram F1 End Esc"}, MenuProgram),
      0);
  // "2" is code 50 and Enter 13; being neither 7 nor 1, it brings the tone. The shot stands before
  // F1's 0 and 59 because it is taken when its turn in the script comes. Drawing leaves no lines
  // without --trace.
  EXPECT_EQ(ReadAll("run.log"), Lines({"textmode", "key 50", "key 13", "tone 200 500",
                                       "graph open 640 480", "shot diagram", "key 0", "key 59",
                                       "key 0", "key 79", "graph close", "textmode", "key 27"}));
}

TEST(ScriptRunnerTest, TraceAddsTheDrawingPrimitives) {
  ScratchWorkDir dir;
  ASSERT_EQ(Command({"--log", "run.log", "--trace", "--keys", "\"1\" Enter End Esc"}, MenuProgram),
            0);
  // Setting a colour has no line of its own; the 14 shows at the end of the line primitive. The
  // text-mode output stays out of the log even when tracing.
  EXPECT_EQ(ReadAll("run.log"), Lines({"textmode", "key 49", "key 13", "graph open 640 480",
                                       "clear", "line 0 0 30 10 14", "text 8 16 \"Hi\"", "key 0",
                                       "key 79", "graph close", "textmode", "key 27"}));
}

// --trace alone is accepted without complaint, and the empty directory shows that no log is made
// under some default name.
TEST(ScriptRunnerTest, TraceWithoutLogWritesNothing) {
  ScratchWorkDir dir;
  std::string err;
  EXPECT_EQ(Command({"--trace", "--keys", "\"1\" Enter End Esc"}, MenuProgram, nullptr, &err), 0);
  EXPECT_EQ(err, "");
  EXPECT_TRUE(fs::is_empty(dir.Path()));
}

// A log held back in a buffer until the end of the run would leave err empty or cut short here.
TEST(ScriptRunnerTest, LogIsWrittenAsEventsHappen) {
  ScratchWorkDir dir;
  std::string err;
  ASSERT_EQ(Command({"--log", "run.log"}, LogReadingProgram, nullptr, &err), 0);
  EXPECT_EQ(err, "tone 200 300\npause 40\n");
}

// The first run leaves a tone and a pause in the file. They must be gone after the second, which
// would not hold if the log were opened for appending.
TEST(ScriptRunnerTest, LogStartsAfreshEachRun) {
  ScratchWorkDir dir;
  Command({"--log", "run.log"}, LogReadingProgram);
  Command({"--log", "run.log", "--keys", "\"7\" Enter"}, MenuProgram);
  EXPECT_EQ(ReadAll("run.log"), Lines({"textmode", "key 55", "key 13"}));
}

// --- options ---

TEST(ScriptRunnerTest, NowSetsTheClock) {
  // 29 February is taken because 2024 is a leap year; 2001-02-29 is among the refused values
  // below. Without --now the clock stands at the start of 2000, so runs do not depend on the day
  // they are made.
  ScratchWorkDir dir;
  std::string err;
  ASSERT_EQ(Command({"--now", "2024-02-29T23:05:09"}, EchoProgram, nullptr, &err), 0);
  EXPECT_EQ(err, "now 2024-2-29 23:5:9\n");
  ASSERT_EQ(Command({}, EchoProgram, nullptr, &err), 0);
  EXPECT_EQ(err, "now 2000-1-1 0:0:0\n");
}

TEST(ScriptRunnerTest, SizeSetsTheGraphicsScreen) {
  ScratchWorkDir dir;
  ASSERT_EQ(Command({"--size", "800x600", "--log", "run.log"}, GraphicsProgram), 3);
  EXPECT_EQ(ReadAll("run.log"), Lines({"graph open 800 600", "graph close"}));
  // The second half goes through RunScript because Command gives back no platform. 16 and 4096 are
  // the smallest and largest sizes accepted, and the screen can still be measured after the run.
  ScriptOptions options;
  options.width = 16;
  options.height = 4096;
  const ScriptRun run = RunScript(options, GraphicsProgram);
  EXPECT_EQ(run.platform->Gfx().Screen().Width(), 16);
  EXPECT_EQ(run.platform->Gfx().Screen().Height(), 4096);
}

// The program sees the parameters without the options around them. Were "--help" after "--" taken
// as an option, the usage would be printed and err would stay empty.
TEST(ScriptRunnerTest, ParametersReachTheProgram) {
  ScratchWorkDir dir;
  std::string err;
  ASSERT_EQ(Command({"--now", "2001-01-01T00:00:00", "algol.dat", "3"}, EchoProgram, nullptr, &err),
            0);
  EXPECT_EQ(err, "arg algol.dat\narg 3\nnow 2001-1-1 0:0:0\n");
  // After "--" an argument that looks like an option is a parameter.
  ASSERT_EQ(Command({"--", "--help", "-"}, EchoProgram, nullptr, &err), 0);
  EXPECT_EQ(err, "arg --help\narg -\nnow 2000-1-1 0:0:0\n");
}

// The file ends inside a comment with no newline. Joined to it without a line break, "End Esc"
// would become part of that comment and the run would end with 125.
TEST(ScriptRunnerTest, KeysFileAndKeysJoinInOrder) {
  ScratchWorkDir dir;
  // The unnamed stream is closed at the end of this statement, so the text is on disk before the
  // command reads it.
  std::ofstream("menu.keys") << "# choose the first file\n\"1\" Enter # and no newline at the end";
  ASSERT_EQ(
      Command({"--keys-file", "menu.keys", "--keys", "End Esc", "--log", "run.log"}, MenuProgram),
      0);
  EXPECT_EQ(ReadAll("run.log"), Lines({"textmode", "key 49", "key 13", "graph open 640 480",
                                       "key 0", "key 79", "graph close", "textmode", "key 27"}));
}

// The test makes neither out nor out/shots, so the run has to create both. Shots in text mode
// become .txt files, the one in graphics mode a .png.
TEST(ScriptRunnerTest, ShotsGoWhereAsked) {
  ScratchWorkDir dir;
  ASSERT_EQ(Command({"--shots", "out/shots", "--keys",
                     "shot:prompt \"1\" Enter shot:diag End "
                     "shot:bye Esc"},
                    MenuProgram),
            0);
  // 25 rows in all: 23 empty ones, then row 24 with 14 blanks before column 15, then an empty row
  // 25. The blank that ends the prompt is dropped.
  EXPECT_EQ(ReadAll("out/shots/prompt.txt"),
            std::string(23, '\n') + "              Enter file number:\n\n");
  EXPECT_TRUE(fs::exists("out/shots/diag.png"));
  EXPECT_EQ(ReadAll("out/shots/bye.txt"), "bye\n" + std::string(24, '\n'));
}

// EchoProgram would have written the clock on err, so an empty err proves that it was not run,
// although --help comes after another option.
TEST(ScriptRunnerTest, HelpPrintsTheUsageAndRunsNothing) {
  ScratchWorkDir dir;
  std::string out;
  std::string err;
  EXPECT_EQ(Command({"--keys", "Esc", "--help"}, EchoProgram, &out, &err), 0);
  EXPECT_TRUE(out.starts_with("Usage: symdiag-script [options] [--] [FILE [SKIP]]\n")) << out;
  EXPECT_NE(out.find("--keys-file"), std::string::npos);
  EXPECT_EQ(err, "");
}

// One command line to be refused. The text looked for may be just a part of the bad value, as
// "00Z" is.
struct BadCommand {
  std::vector<std::string> args;
  const char* named;  // the message must name it
};

class BadCommandTest : public ::testing::TestWithParam<BadCommand> {};

TEST_P(BadCommandTest, OneLineOnErrAndExit2) {
  ScratchWorkDir dir;
  std::string out;
  std::string err;
  EXPECT_EQ(Command(GetParam().args, EchoProgram, &out, &err), 2);
  EXPECT_TRUE(err.starts_with("symdiag-script: ")) << err;
  // The first newline must be the last character, which makes the message a single line. With an
  // empty err both sides would be npos, so the check of the prefix before it is needed as well.
  EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
  EXPECT_NE(err.find(GetParam().named), std::string::npos) << err;
  EXPECT_EQ(out, "");
}

// The values lie just past a limit where there is one: width 15 and height 4097 against 16 to
// 4096, hour 24, minute 60, second 60, month 0 and 13, and 30 February in a leap year. The others
// break the form: a missing value, a blank for the T, a trailing Z, a capital X or a sign.
INSTANTIATE_TEST_SUITE_P(
    Validation, BadCommandTest,
    ::testing::Values(
        BadCommand{{"--bogus"}, "--bogus"}, BadCommand{{"-k"}, "-k"},
        BadCommand{{"--keys"}, "--keys"}, BadCommand{{"--log"}, "--log"},
        BadCommand{{"--keys", "Esc Foo"}, "Foo"}, BadCommand{{"--keys", "Right*0"}, "Right*0"},
        BadCommand{{"--keys", "\"12"}, "\"12"}, BadCommand{{"--keys", "shot:a/b"}, "shot:a/b"},
        BadCommand{{"--keys-file", "missing.keys"}, "missing.keys"},
        BadCommand{{"--log", "no/such/dir/run.log"}, "no/such/dir/run.log"},
        BadCommand{{"--now", "2000-02-30T00:00:00"}, "2000-02-30T00:00:00"},
        BadCommand{{"--now", "2001-02-29T00:00:00"}, "2001-02-29"},
        BadCommand{{"--now", "2000-13-01T00:00:00"}, "2000-13-01"},
        BadCommand{{"--now", "2000-00-10T00:00:00"}, "2000-00-10"},
        BadCommand{{"--now", "2000-01-01T24:00:00"}, "24:00:00"},
        BadCommand{{"--now", "2000-01-01T12:60:00"}, "12:60:00"},
        BadCommand{{"--now", "2000-01-01T12:00:60"}, "12:00:60"},
        BadCommand{{"--now", "2000-01-01 12:00:00"}, "2000-01-01 12:00:00"},
        BadCommand{{"--now", "2000-1-1T12:00:00"}, "2000-1-1T12:00:00"},
        BadCommand{{"--now", "0000-01-01T00:00:00"}, "0000-01-01"},
        BadCommand{{"--now", "2000-01-01T00:00:00Z"}, "00Z"}, BadCommand{{"--now", ""}, "--now"},
        BadCommand{{"--size", "15x480"}, "15x480"}, BadCommand{{"--size", "640x4097"}, "640x4097"},
        BadCommand{{"--size", "640"}, "\"640\""}, BadCommand{{"--size", "x480"}, "x480"},
        BadCommand{{"--size", "640x"}, "640x"}, BadCommand{{"--size", "640x480x2"}, "640x480x2"},
        BadCommand{{"--size", "-640x480"}, "-640x480"},
        BadCommand{{"--size", "640X480"}, "640X480"},
        BadCommand{{"--size", "+640x480"}, "+640x480"}));

// The spellings of a command line that mean the same run.
TEST(ScriptRunnerTest, OptionsTakeTheirValueJoinedOrApartAndMayFollowParameters) {
  ScratchWorkDir dir;
  const std::vector<std::vector<std::string>> spellings = {
      {"--now", "2003-04-05T06:07:08", "--keys", "Esc", "algol.dat", "2"},
      {"--now=2003-04-05T06:07:08", "--keys=Esc", "algol.dat", "2"},
      {"algol.dat", "--now", "2003-04-05T06:07:08", "2", "--keys=Esc"},
      {"--keys", "Esc", "--now=2003-04-05T06:07:08", "--", "algol.dat", "2"},
  };
  for (const std::vector<std::string>& args : spellings) {
    SCOPED_TRACE(::testing::PrintToString(args));
    std::string err;
    ASSERT_EQ(Command(args, EchoProgram, nullptr, &err), 0);
    // Esc is never read by this program, and keys left over are no error: the code is still 0.
    EXPECT_EQ(err, "arg algol.dat\narg 2\nnow 2003-4-5 6:7:8\n");
  }
}

// Only whole option names count: no abbreviations, no value for a switch.
TEST(ScriptRunnerTest, AnOptionNameIsTakenWhole) {
  ScratchWorkDir dir;
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--sh", "out"}, "symdiag-script: unknown option --sh\n"},
      {{"--keys-f=menu.keys"}, "symdiag-script: unknown option --keys-f\n"},
      {{"--tr"}, "symdiag-script: unknown option --tr\n"},
      {{"--trace=yes"}, "symdiag-script: unknown option --trace\n"},
      {{"--help=1"}, "symdiag-script: unknown option --help\n"},
      {{"--lo"}, "symdiag-script: unknown option --lo\n"},
      {{"-kEsc"}, "symdiag-script: unknown option -kEsc\n"},
      {{"algol.dat", "--size"}, "symdiag-script: --size needs a value\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    std::string err;
    EXPECT_EQ(Command(c.args, EchoProgram, nullptr, &err), 2);
    // The whole message is compared: a joined value is cut off, so "--trace=yes" is reported as
    // --trace, while "-kEsc" has no equals sign and is named in full.
    EXPECT_EQ(err, c.message);
  }
}

// A failure the program does not expect ends as in symdiag: screens closed,
// the reason on err, exit code 1.
int FailingProgram(Platform& p, const std::vector<std::string>&, std::ostream&) {
  p.InitGraph("fail.dat");
  // Thrown with graphics open, so the program never gets to close it.
  throw std::logic_error("no such state");
}

// The text of the exception becomes the message after the usual prefix. The "graph close" in the
// log has to come from the runner, as the program has no such call.
TEST(ScriptRunnerTest, AnUnexpectedFailureClosesTheScreenAndExits1) {
  ScratchWorkDir dir;
  std::string err;
  EXPECT_EQ(Command({"--log", "run.log"}, FailingProgram, nullptr, &err), 1);
  EXPECT_EQ(err, "symdiag-script: no such state\n");
  EXPECT_EQ(ReadAll("run.log"), Lines({"graph open 640 480", "graph close"}));
}

// The platform handed to a test keeps its log: drawing on it afterwards
// is safe.
TEST(RunScriptTest, TheFinishedPlatformOutlivesTheRun) {
  ScratchWorkDir dir;
  ScriptOptions options;
  options.keys = "\"1\" Enter End Esc";
  options.trace = true;
  // The platform is moved out of a temporary ScriptRun, whose other members are gone at the end of
  // this statement. The calls below still produce events, and with trace on the line is one of
  // them.
  std::unique_ptr<ScriptedPlatform> platform = RunScript(options, MenuProgram).platform;
  platform->InitGraph("again.dat");
  platform->Gfx().Line(0, 0, 5, 5);
  platform->CloseGraph();
  EXPECT_FALSE(platform->GraphicsMode());
}

// Together with the 16 by 4096 screen above, this covers both ends of both measures; 15 and 4097
// are refused.
TEST(ScriptRunnerTest, SizeLimitsAreInclusive) {
  ScratchWorkDir dir;
  EXPECT_EQ(Command({"--size", "16x16"}, GraphicsProgram), 3);
  EXPECT_EQ(Command({"--size", "4096x16"}, GraphicsProgram), 3);
}

// A plain file stands where the directory should be. Had the run gone on past the shot, the keys
// would have run out in the diagram and given 125, so 2 shows that it stopped there.
TEST(ScriptRunnerTest, ShotThatCannotBeWrittenStopsTheRun) {
  ScratchWorkDir dir;
  std::ofstream("taken") << "a file, not a directory";
  std::string err;
  EXPECT_EQ(
      Command({"--shots", "taken", "--keys", "shot:x \"1\" Enter"}, MenuProgram, nullptr, &err), 2);
  EXPECT_TRUE(err.starts_with("symdiag-script: ")) << err;
  EXPECT_NE(err.find("taken"), std::string::npos) << err;
}

// --- in process, for scenario tests ---

TEST(RunScriptTest, KeepsTheFinalScreensTonesAndEvents) {
  ScratchWorkDir dir;
  ScriptOptions options;
  options.keys = "\"3\" Enter End Esc";
  const ScriptRun run = RunScript(options, MenuProgram);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.platform->TextLine(1), "bye");
  EXPECT_EQ(run.platform->Tones(), (std::vector<ToneRecord>{{200, 500}}));
  // The program never pauses, so the 500 ms are those of the tone: the scripted clock counts it.
  EXPECT_EQ(run.platform->ElapsedMs(), 500);
  EXPECT_FALSE(run.platform->GraphicsMode());
  // The last graphics screen stays to be looked at: the line in yellow.
  EXPECT_EQ(run.platform->Gfx().Screen().At(0, 0), 14);
  // The end point of a line is drawn too, not just its start.
  EXPECT_EQ(run.platform->Gfx().Screen().At(30, 10), 14);
  EXPECT_EQ(run.platform->Gfx().BkColor(), 1);
  EXPECT_EQ(run.events, (std::vector<std::string>{"textmode", "key 51", "key 13", "tone 200 500",
                                                  "graph open 640 480", "key 0", "key 79",
                                                  "graph close", "textmode", "key 27"}));
  // Events are kept in memory without a log file, and nothing goes to disk unless a log or a shot
  // is asked for.
  EXPECT_TRUE(fs::is_empty(dir.Path()));
}

// Running out of keys is an ordinary result for a caller in process: code and message are in the
// ScriptRun and no exception comes out.
TEST(RunScriptTest, ExhaustionIsReportedInTheRun) {
  ScratchWorkDir dir;
  ScriptOptions options;
  options.keys = "\"1\" Enter";
  const ScriptRun run = RunScript(options, MenuProgram);
  EXPECT_EQ(run.exitCode, 125);
  EXPECT_EQ(run.err, "symdiag-script: key script exhausted\n");
  EXPECT_EQ(run.events.back(), "graph close");
}

// A misspelt key is the caller's error and is thrown. Through Command the same kind of mistake
// becomes exit code 2 and one line on err.
TEST(RunScriptTest, MalformedScriptThrows) {
  ScriptOptions options;
  options.keys = "Enter Sapce";
  EXPECT_THROW(RunScript(options, MenuProgram), std::invalid_argument);
}

// --- the real command ---

using Finished = testing::CommandRun;

// Runs the built symdiag-script in the working directory.
Finished RunBinary(const std::string& arguments) {
  // Only the path of the binary is quoted. The arguments go to the shell as they stand, so a
  // caller has to quote what the shell would split or expand.
  return testing::RunCommandIn(fs::current_path(),
                               testing::ShellQuoted(SYMDIAG_SCRIPT_BIN) + " " + arguments);
}

// The real program's log is checked just at its two ends, so its start-up may log more in between.
// No "graph close" follows the shot, as the program is still in text mode, hence menu.txt.
TEST(ScriptCommandTest, RealProgramRunsFromTheKeysAndExhausts) {
  ScratchWorkDir dir;
  const Finished finished = RunBinary("--log run.log --keys 'shot:menu'");
  EXPECT_EQ(finished.exitCode, 125);
  EXPECT_EQ(finished.err, "symdiag-script: key script exhausted\n");
  const std::string log = ReadAll("run.log");
  EXPECT_TRUE(log.starts_with("textmode\n")) << log;
  EXPECT_TRUE(log.ends_with("shot menu\n")) << log;
  EXPECT_TRUE(fs::exists("menu.txt"));
}

// Esc is the last event: nothing is logged between that key and the end of the program.
TEST(ScriptCommandTest, RealProgramEndsWithEscAndItsExitCode) {
  ScratchWorkDir dir;
  const Finished finished = RunBinary("--log run.log --keys Esc");
  EXPECT_EQ(finished.exitCode, 0);
  EXPECT_EQ(finished.err, "");
  EXPECT_TRUE(ReadAll("run.log").ends_with("key 27\n"));
}

// A key file that cannot be read to the end is no script: exit 2 and the
// reason, and nothing is run. As root any file is readable, so there the
// command runs as nobody.
TEST(ScriptCommandTest, AKeyFileThatCannotBeReadEndsWith2) {
  struct Case {
    const char* name;
    void (*make)(const char* path);
    const char* reason;
  };
  // On Linux a directory can be opened for reading and fails only at the read, while a file
  // without permission bits fails at the opening, so the two reasons come from different steps.
  const Case cases[] = {
      {"directory", [](const char* path) { fs::create_directory(path); }, "Is a directory"},
      {"unreadable",
       [](const char* path) {
         // The stream is closed at the end of this statement, before the permissions are taken
         // away.
         std::ofstream(path) << "Esc\n";
         fs::permissions(path, fs::perms::none);
       },
       "Permission denied"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchWorkDir dir;
    c.make("menu.keys");
    std::string asUser;
    if (std::string(c.name) == "unreadable" && geteuid() == 0) {
      // Skipping returns from the whole test, not just from this case; the directory case has been
      // checked by then.
      if (std::system("command -v setpriv >/dev/null") != 0) GTEST_SKIP() << "no setpriv";
      asUser = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    }
    // The redirections belong to the outer shell, so out.txt and err.txt are opened with the
    // test's own rights even when setpriv lowers those of the command.
    const std::string command = asUser + "'" + SYMDIAG_SCRIPT_BIN +
                                "' --log run.log --keys-file \"$PWD/menu.keys\" >out.txt "
                                "2>err.txt; echo $? >rc.txt";
    // The status is that of the last command, the echo, so 0 means only that the shell line ran.
    // The exit code of symdiag-script is in rc.txt.
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(ReadAll("rc.txt"), "2\n");
    const std::string err = ReadAll("err.txt");
    EXPECT_TRUE(err.starts_with("symdiag-script: cannot read the key file ")) << err;
    EXPECT_NE(err.find("menu.keys"), std::string::npos) << err;
    EXPECT_NE(err.find(c.reason), std::string::npos) << err;
    EXPECT_FALSE(fs::exists("run.log")) << "the program ran";
  }
}

// 10 is below the least size of 16; the built command must answer with the same prefix and code as
// RunScriptCommand in process.
TEST(ScriptCommandTest, BadUsageFromTheRealCommand) {
  ScratchWorkDir dir;
  const Finished finished = RunBinary("--size 10x10");
  EXPECT_EQ(finished.exitCode, 2);
  EXPECT_TRUE(finished.err.starts_with("symdiag-script: bad --size")) << finished.err;
}

}  // namespace
}  // namespace symdiag
