// The ways a program run can end early. They unwind to main(), which closes
// the window, restores the terminal and reports.
#pragma once

#include <stdexcept>
#include <string>

namespace symdiag {

// An I/O failure the program does not handle: "Runtime error N" with the
// operating system's error code N, the file and the system's message.
class RuntimeError : public std::runtime_error {
 public:
  RuntimeError(int code, std::string file, std::string message)
      : std::runtime_error("Runtime error " + std::to_string(code)),
        code_(code),
        file_(std::move(file)),
        message_(std::move(message)) {}
  int Code() const { return code_; }
  const std::string& File() const { return file_; }
  const std::string& Message() const { return message_; }
  // The two lines of the report, each ending in a line feed.
  std::string Report() const { return std::string(what()) + "\n" + file_ + ": " + message_ + "\n"; }

 private:
  int code_;
  std::string file_;
  std::string message_;
};

// Raises the run-time error for a failed operation on `file`; `code` is the
// operating system's error code (errno), 0 becomes 5 (I/O error).
[[noreturn]] void RaiseRuntimeError(int code, const std::string& file);
// The same with the program's own words for the cause (a refused link, a
// FIFO where a file belongs) instead of the system's message.
[[noreturn]] void RaiseRuntimeError(int code, const std::string& file, const std::string& message);

// The graphics window was closed by the user: ends the diagram run as End does.
class WindowClosed : public std::exception {
 public:
  const char* what() const noexcept override { return "window closed"; }
};

// The graphics screen cannot be opened at all.
class GraphicsUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The scripted runner has no keys left.
class ScriptExhausted : public std::exception {
 public:
  const char* what() const noexcept override { return "key script exhausted"; }
};

}  // namespace symdiag
