#include "script/script_command_line.h"

#include <fcntl.h>
#include <getopt.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <system_error>

#include "base/scope_exit.h"

namespace symdiag {
namespace {

// Digits only, at most 9 of them, so the value always fits an int.
std::optional<int> Digits(std::string_view text) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// The whole key file. A directory, or a file whose reading fails, is no
// key script: the message names the file and the reason.
std::string ReadKeyFile(const std::string& path) {
  const auto refuse = [&path](int error) {
    return UsageError("cannot read the key file " + path + ": " +
                      std::generic_category().message(error));
  };
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw refuse(errno);
  const ScopeExit closeFile([fd] { close(fd); });
  struct stat status {};
  const int statError = fstat(fd, &status) != 0 ? errno : S_ISDIR(status.st_mode) ? EISDIR : 0;
  if (statError != 0) throw refuse(statError);
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw refuse(errno);
    if (n == 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return text;
}

// The codes getopt_long gives for the options; above every character code.
enum OptionCode : int { kKeys = 256, kKeysFile, kShots, kLog, kNow, kSize, kTrace, kHelp };

const option kLongOptions[] = {
    {"keys", required_argument, nullptr, kKeys},
    {"keys-file", required_argument, nullptr, kKeysFile},
    {"shots", required_argument, nullptr, kShots},
    {"log", required_argument, nullptr, kLog},
    {"now", required_argument, nullptr, kNow},
    {"size", required_argument, nullptr, kSize},
    {"trace", no_argument, nullptr, kTrace},
    {"help", no_argument, nullptr, kHelp},
    {nullptr, 0, nullptr, 0},
};

// getopt_long also takes an abbreviation ("--sh" for --shots); the names
// of symdiag-script are whole.
bool IsWholeOptionName(std::string_view name) {
  for (const option& o : kLongOptions) {
    if (o.name != nullptr && name.size() > 2 && name.substr(2) == o.name && name.starts_with("--"))
      return true;
  }
  return false;
}

void AddKeys(ScriptOptions& options, const std::string& text) {
  // A comment at the end of one piece must not swallow the next.
  if (!options.keys.empty()) options.keys += '\n';
  options.keys += text;
}

// One option that takes a value.
void ApplyOption(ScriptCommandLine& line, OptionCode code, const std::string& value) {
  ScriptOptions& options = line.options;
  if (code == kKeys) {
    AddKeys(options, value);
  } else if (code == kKeysFile) {
    AddKeys(options, ReadKeyFile(value));
  } else if (code == kShots) {
    if (value.empty()) throw UsageError("--shots needs a directory");
    options.shotsDirectory = value;
  } else if (code == kLog) {
    if (value.empty()) throw UsageError("--log needs a file name");
    options.logPath = value;
  } else if (code == kNow) {
    const std::optional<DateTime> now = ParseDateTime(value);
    if (!now) throw UsageError("bad --now \"" + value + "\" (want YYYY-MM-DDTHH:MM:SS)");
    options.now = *now;
  } else if (code == kSize) {
    const std::optional<std::pair<int, int>> size = ParseScreenSize(value);
    if (!size) throw UsageError("bad --size \"" + value + "\" (want WxH, each 16..4096)");
    options.width = size->first;
    options.height = size->second;
  }
}

}  // namespace

std::optional<DateTime> ParseDateTime(std::string_view text) {
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
      text[16] != ':') {
    return std::nullopt;
  }
  const std::optional<int> year = Digits(text.substr(0, 4));
  const std::optional<int> month = Digits(text.substr(5, 2));
  const std::optional<int> day = Digits(text.substr(8, 2));
  const std::optional<int> hour = Digits(text.substr(11, 2));
  const std::optional<int> minute = Digits(text.substr(14, 2));
  const std::optional<int> second = Digits(text.substr(17, 2));
  if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
  const std::chrono::year_month_day date{std::chrono::year(*year),
                                         std::chrono::month(static_cast<unsigned>(*month)),
                                         std::chrono::day(static_cast<unsigned>(*day))};
  if (*year < 1 || !date.ok() || *hour > 23 || *minute > 59 || *second > 59) {
    return std::nullopt;
  }
  return DateTime{*year, *month, *day, *hour, *minute, *second};
}

std::optional<std::pair<int, int>> ParseScreenSize(std::string_view text) {
  const std::size_t cross = text.find('x');
  if (cross == std::string_view::npos) return std::nullopt;
  const std::optional<int> width = Digits(text.substr(0, cross));
  const std::optional<int> height = Digits(text.substr(cross + 1));
  if (!width || !height) return std::nullopt;
  const auto inRange = [](int side) { return side >= kMinScreenSide && side <= kMaxScreenSide; };
  if (!inRange(*width) || !inRange(*height)) return std::nullopt;
  return std::pair{*width, *height};
}

ScriptCommandLine ParseScriptCommandLine(const std::vector<std::string>& args) {
  // getopt_long wants a writable, null-ended argv with the program's name first.
  std::vector<std::string> words;
  words.reserve(args.size() + 1);
  words.emplace_back("symdiag-script");
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(words.size());

  // "-" first: parameters come back in place (code 1), so options may follow
  // them whatever POSIXLY_CORRECT says; ":" then: a missing value is told
  // apart from an unknown option. The messages are ours (opterr off).
  constexpr const char* kShortOptions = "-:";
  opterr = 0;
  optind = 0;  // glibc: start afresh, as for a new program

  ScriptCommandLine line;
  for (;;) {
    // There are no short options, so every option is one whole word, and
    // the word at optind is the one getopt_long is about to read.
    const int wordIndex = optind == 0 ? 1 : optind;
    const std::string word =
        wordIndex < argc ? std::string(argv[static_cast<std::size_t>(wordIndex)]) : std::string();
    const int code = getopt_long(argc, argv.data(), kShortOptions, kLongOptions, nullptr);
    if (code == -1) break;
    if (code == 1) {
      line.options.args.emplace_back(optarg);
      continue;
    }
    const std::string name = word.substr(0, word.find('='));
    if (code == '?' || !IsWholeOptionName(name)) throw UsageError("unknown option " + name);
    if (code == ':') throw UsageError(name + " needs a value");
    if (code == kHelp) {
      line.help = true;
    } else if (code == kTrace) {
      line.options.trace = true;
    } else {
      ApplyOption(line, static_cast<OptionCode>(code), optarg);
    }
  }
  // What follows "--" is the program's.
  for (int i = optind; i < argc; ++i)
    line.options.args.emplace_back(argv[static_cast<std::size_t>(i)]);
  return line;
}

std::string ScriptUsage() {
  return "Usage: symdiag-script [options] [--] [FILE [SKIP]]\n"
         "Runs symdiag in the current directory with the keys of a script, the\n"
         "screens in memory, no window and no terminal.\n"
         "\n"
         "Options:\n"
         "  --keys SCRIPT       the keys (may be given more than once)\n"
         "  --keys-file PATH    the keys from a file\n"
         "  --shots DIR         where shot:NAME writes NAME.png or NAME.txt (default .)\n"
         "  --log PATH          one line per platform event\n"
         "  --trace             with --log: also every drawing primitive\n"
         "  --now YYYY-MM-DDTHH:MM:SS\n"
         "                      the clock's fixed date and time (default 2000-01-01T00:00:00)\n"
         "  --size WxH          graphics screen size, each side 16..4096 (default 640x480)\n"
         "  --help              this text\n"
         "\n"
         "Key script: tokens separated by white space, '#' to the end of the line a\n"
         "comment. A key name (Esc Enter Backspace Tab Space F1..F10 Home End PgUp\n"
         "PgDn Left Right Up Down Ins Del Alt+F1 Alt+F2 Alt+F5 Alt+<letter>\n"
         "Ctrl+Left Ctrl+Right Ctrl+<letter>), optionally repeated with *N (Right*20);\n"
         "a quoted text \"007\" types its characters; shot:NAME writes the screen\n"
         "shown at the next key.\n"
         "\n"
         "Exit code: the program's; 125 when the program waits for a key and the\n"
         "script is used up; 2 for a bad command line or a shot that cannot be written.\n";
}

}  // namespace symdiag
