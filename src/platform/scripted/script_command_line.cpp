/*
 * Turns the arguments of symdiag-script into a ScriptCommandLine and supplies the help text.
 * ParseScriptCommandLine separates positional arguments, flags and options with a value;
 * ApplyOption checks each value and stores it. The first error ends the parse with a UsageError.
 * Key scripts are only collected here as one string, not parsed, so a misspelt key name is not
 * noticed at this stage.
 */
#include "platform/scripted/script_command_line.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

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

// The Gregorian rule: 2000 and 2024 are leap years, 1900 is not.
bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must already be 1..12, since it indexes the table directly.
int DaysInMonth(int year, int month) {
  constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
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
  struct stat status {};
  // Opening a directory for reading succeeds on POSIX systems, so it has to be detected here. The
  // error is kept in a variable because close may change errno before the message is built.
  const int statError = fstat(fd, &status) != 0 ? errno : S_ISDIR(status.st_mode) ? EISDIR : 0;
  if (statError != 0) {
    close(fd);
    throw refuse(statError);
  }
  std::string text;
  char buffer[65536];
  // Reads until read returns 0 and does not rely on the size from fstat, so a pipe works as well
  // as a regular file.
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    // A signal arrived before any byte was read; nothing is lost by trying again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // Saved before close, which may overwrite errno.
      const int error = errno;
      close(fd);
      throw refuse(error);
    }
    if (n == 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  close(fd);
  return text;
}

// The options that take a value.
bool TakesValue(std::string_view name) {
  // Keep this list in step with the branches of ApplyOption: a name listed here without a branch
  // there would be accepted and silently ignored.
  return name == "--keys" || name == "--keys-file" || name == "--shots" || name == "--log" ||
         name == "--now" || name == "--size";
}

// The line end also keeps tokens apart: "Esc" and "F1" from two options stay two keys and do not
// become "EscF1". A quoted text cannot run from one piece into the next, since a line end breaks
// it.
void AddKeys(ScriptOptions& options, const std::string& text) {
  // A comment at the end of one piece must not swallow the next.
  if (!options.keys.empty()) options.keys += '\n';
  options.keys += text;
}

// Keys add up over repeated options, in command line order; for the other options the last value
// replaces earlier ones.
void ApplyOption(ScriptCommandLine& line, std::string_view name, const std::string& value) {
  ScriptOptions& options = line.options;
  if (name == "--keys") {
    AddKeys(options, value);
  } else if (name == "--keys-file") {
    AddKeys(options, ReadKeyFile(value));
  } else if (name == "--shots") {
    // An empty value can come from "--shots=" or from an empty argument.
    if (value.empty()) throw UsageError("--shots needs a directory");
    options.shotsDirectory = value;
  } else if (name == "--log") {
    if (value.empty()) throw UsageError("--log needs a file name");
    options.logPath = value;
  } else if (name == "--now") {
    const std::optional<DateTime> now = ParseDateTime(value);
    if (!now) throw UsageError("bad --now \"" + value + "\" (want YYYY-MM-DDTHH:MM:SS)");
    options.now = *now;
  } else if (name == "--size") {
    const std::optional<std::pair<int, int>> size = ParseScreenSize(value);
    if (!size) throw UsageError("bad --size \"" + value + "\" (want WxH, each 16..4096)");
    options.width = size->first;
    options.height = size->second;
  }
}

}  // namespace

std::optional<DateTime> ParseDateTime(std::string_view text) {
  // The length is tested first, so the fixed positions read after it exist.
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
  // The order matters: the month is checked before DaysInMonth uses it as an index. 2023-02-29
  // fails because that February has 28 days, and a leap second, :60, is refused.
  if (*year < 1 || *month < 1 || *month > 12 || *day < 1 || *day > DaysInMonth(*year, *month) ||
      *hour > 23 || *minute > 59 || *second > 59) {
    return std::nullopt;
  }
  return DateTime{*year, *month, *day, *hour, *minute, *second};
}

std::optional<std::pair<int, int>> ParseScreenSize(std::string_view text) {
  // Splitting at the first 'x' is enough: "640x480x2" leaves "480x2" for the height, which Digits
  // rejects, and "x480" leaves an empty width.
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
  ScriptCommandLine line;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-" and an empty argument count as positional, as does everything after "--".
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      line.options.args.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (arg == "--help") {
      line.help = true;
      continue;
    }
    if (arg == "--trace") {
      line.options.trace = true;
      continue;
    }
    // "--name value" or "--name=value".
    const std::size_t equals = arg.find('=');
    // Without '=' the position is npos and substr returns the whole argument. Only the first '='
    // splits, so "--log=a=b" has the value "a=b". The flags above match only in their bare form,
    // so "--trace=1" ends as an unknown option.
    const std::string name = arg.substr(0, equals);
    if (!TakesValue(name)) throw UsageError("unknown option " + name);
    std::string value;
    if (equals != std::string::npos) {
      value = arg.substr(equals + 1);
    } else {
      if (i + 1 >= args.size()) throw UsageError(name + " needs a value");
      // The next argument is the value whatever it looks like: "--keys --trace" makes "--trace"
      // the key script. Advancing i keeps the loop from reading it a second time.
      value = args[++i];
    }
    ApplyOption(line, name, value);
  }
  return line;
}

// The key names, size limits and defaults are written out by hand, so a change to kNamedKeys, to
// the screen limits or to the options has to be repeated in this text.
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
         "Ctrl+<letter>), optionally repeated with *N (Right*20); a quoted text \"007\"\n"
         "types its characters; shot:NAME writes the screen shown at the next key.\n"
         "\n"
         "Exit code: the program's; 125 when the program waits for a key and the\n"
         "script is used up; 2 for a bad command line or a shot that cannot be written.\n";
}

}  // namespace symdiag
