// The scripted platform with its keys in a queue that the test fills (also
// between two calls of the code under test) and looks at afterwards. What a
// key read finds when the queue is empty is the test's choice: the end of
// input, as a closed pipe gives it, or a script run out, which ends the
// program as the scripted runner does.
#pragma once

#include <deque>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "base/errors.h"
#include "platform/keys.h"
#include "platform/scripted/scripted_platform.h"

namespace symdiag::testing {

class KeyQueuePlatform : public ScriptedPlatform {
 public:
  enum class WhenEmpty { EndOfInput, ScriptExhausted };
  // In the queue: the window is closed at this key read.
  static constexpr int kCloseWindow = -1000;

  explicit KeyQueuePlatform(WhenEmpty whenEmpty) : whenEmpty_(whenEmpty) {}

  void Press(std::initializer_list<int> codes) { keys.insert(keys.end(), codes); }
  void Press(const std::vector<int>& codes) { keys.insert(keys.end(), codes.begin(), codes.end()); }
  // An extended key: 0, then its scan code.
  void PressExtended(int scanCode) { Press({keys::kExtended, scanCode}); }
  // Each character its own code, "\r" is Enter.
  void Type(std::string_view text) {
    for (const char c : text) keys.push_back(static_cast<unsigned char>(c));
  }

  void SetWhenEmpty(WhenEmpty whenEmpty) { whenEmpty_ = whenEmpty; }

  std::deque<int> keys;

 protected:
  int ReadKeyCode() override {
    if (keys.empty()) {
      if (whenEmpty_ == WhenEmpty::ScriptExhausted) throw ScriptExhausted();
      return keys::kEndOfInput;
    }
    const int code = keys.front();
    keys.pop_front();
    if (code == kCloseWindow) throw WindowClosed();
    return code;
  }

 private:
  WhenEmpty whenEmpty_;
};

}  // namespace symdiag::testing
