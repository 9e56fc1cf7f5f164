// The scripted platform with a look at the program before every key it
// reads: the fuzz harnesses check their invariants there, after the
// previous key's action has run to its end.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "platform/scripted/key_script.h"
#include "platform/scripted/scripted_platform.h"

namespace symdiag::fuzzing {

class KeyWatchingPlatform : public ScriptedPlatform {
 public:
  KeyWatchingPlatform(std::vector<ScriptItem> script, std::function<void()> beforeKey)
      : ScriptedPlatform(std::move(script)), beforeKey_(std::move(beforeKey)) {}

 protected:
  int ReadKeyCode() override {
    beforeKey_();
    return ScriptedPlatform::ReadKeyCode();
  }

 private:
  std::function<void()> beforeKey_;
};

}  // namespace symdiag::fuzzing
