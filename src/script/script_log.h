// The event log of a scripted run: one line per platform event, written to
// a file as it happens (flushed, so a crash still leaves the log) and kept
// in memory for the scenario tests.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/event_log.h"

namespace symdiag {

class ScriptEventLog : public EventLog {
 public:
  ScriptEventLog() = default;
  ~ScriptEventLog() override;
  ScriptEventLog(const ScriptEventLog&) = delete;
  ScriptEventLog& operator=(const ScriptEventLog&) = delete;

  // Creates or truncates the log file; the system's error on failure.
  std::error_code OpenFile(const std::string& path);
  void KeepInMemory(bool on) { keepInMemory_ = on; }

  void Event(std::string_view line) override;

  const std::vector<std::string>& Lines() const { return lines_; }
  // A line could not be written to the file.
  bool WriteFailed() const { return writeFailed_; }

 private:
  std::FILE* file_ = nullptr;
  bool keepInMemory_ = false;
  bool writeFailed_ = false;
  std::vector<std::string> lines_;
};

}  // namespace symdiag
