// The options of symdiag-script: --keys, --keys-file, --shots, --log,
// --trace, --now, --size, --help, and the program's own parameters.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "script/script_runner.h"

namespace symdiag {

// A command line symdiag-script cannot run; the message says why.
class UsageError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

struct ScriptCommandLine {
  ScriptOptions options;
  bool help = false;
};

inline constexpr int kMinScreenSide = 16;
inline constexpr int kMaxScreenSide = 4096;

// Reads the options (key files included); throws UsageError. The key
// script's text is collected, not parsed.
ScriptCommandLine ParseScriptCommandLine(const std::vector<std::string>& args);

// "YYYY-MM-DDTHH:MM:SS" as a valid date and time; nullopt otherwise.
std::optional<DateTime> ParseDateTime(std::string_view text);

// "WxH", each side 16..4096; nullopt otherwise.
std::optional<std::pair<int, int>> ParseScreenSize(std::string_view text);

// The text of --help.
std::string ScriptUsage();

}  // namespace symdiag
