// Test helpers for the determination: a Platform that keeps every event
// (tones, pauses, keys and, traced, every text drawn) and answers keys from
// a queue, and the trace line of a text; the states of diagram_states.h and
// the scratch directories and whole files of scratch_dir.h come with it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "diagram_states.h"
#include "key_queue_platform.h"
#include "observations/diagram_state.h"
#include "platform/platform.h"
#include "scratch_dir.h"

namespace symdiag::testing {

// The scripted platform, its graphics screen open and traced into a list of
// events; keys come from a queue the test fills, and when it is used up the
// input has ended.
class RecordingPlatform : public KeyQueuePlatform, public EventLog {
 public:
  RecordingPlatform() : KeyQueuePlatform(WhenEmpty::EndOfInput) {
    SetLog(this);
    SetTrace(true);
    InitGraph("test");
    Gfx().SetBkColor(1);
    Gfx().SetColor(63);
    Forget();
  }

  void Event(std::string_view line) override { events.emplace_back(line); }

  // The events of one kind ("tone", "pause", "text", "clear", "key").
  std::vector<std::string> EventsOf(std::string_view kind) const {
    std::vector<std::string> found;
    const std::string prefix = std::string(kind) + " ";
    for (const std::string& e : events) {
      if (e == kind || e.rfind(prefix, 0) == 0) found.push_back(e);
    }
    return found;
  }
  std::vector<std::string> Texts() const { return EventsOf("text"); }
  // The tones as logged ("tone 200 500"); ScriptedPlatform::Tones has them
  // as numbers.
  std::vector<std::string> Tones() const { return EventsOf("tone"); }
  void Forget() { events.clear(); }

  std::vector<std::string> events;
};

// The trace line of a text drawn at (x, y).
inline std::string TextAt(int x, int y, std::string_view text) {
  return "text " + std::to_string(x) + " " + std::to_string(y) + " \"" + std::string(text) + "\"";
}

}  // namespace symdiag::testing
