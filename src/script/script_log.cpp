/*
 * Appends events to an owned stdio file, to memory, or to both, depending on what was switched on
 * beforehand.
 */
#include "script/script_log.h"

#include <cerrno>
#include <system_error>

namespace symdiag {

ScriptEventLog::~ScriptEventLog() {
  if (file_ != nullptr) std::fclose(file_);
}

std::error_code ScriptEventLog::OpenFile(const std::string& path) {
  if (file_ != nullptr) std::fclose(file_);
  file_ = std::fopen(path.c_str(), "wb");
  if (file_ == nullptr) return {errno, std::generic_category()};
  return {};
}

void ScriptEventLog::Event(std::string_view line) {
  if (keepInMemory_) lines_.emplace_back(line);
  if (file_ == nullptr) return;
  const std::string text = std::string(line) + "\n";
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fflush(file_) != 0) {
    // The flag stays set from then on, while later events are still tried on the file.
    writeFailed_ = true;
  }
}

}  // namespace symdiag
