// Test helpers of the diagram: the scripted platform with a queue of key
// codes and a log of every event and drawing call, and small builders of
// diagram states.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/errors.h"
#include "diagram_states.h"
#include "key_queue_platform.h"
#include "line_log.h"
#include "observations/diagram_state.h"
#include "platform/keys.h"
#include "platform/platform.h"

namespace symdiag::test {

// Keys come from a queue; an empty queue ends the test's program as the
// scripted runner does. Every event and drawing call goes to `log`.
class TestPlatform : public testing::KeyQueuePlatform {
 public:
  explicit TestPlatform(int width = 640, int height = 480)
      : KeyQueuePlatform(WhenEmpty::ScriptExhausted) {
    SetScreenSize(width, height);
    SetLog(&log);
    SetTrace(true);
  }

  LineLog log;
  // The graphics screen fails to open, as without a display.
  bool failToOpen = false;

 protected:
  void OpenGraphicsScreen(int width, int height, std::string_view caption) override {
    if (failToOpen) throw GraphicsUnavailable("no display");
    KeyQueuePlatform::OpenGraphicsScreen(width, height, caption);
  }
};

struct Observation {
  double time;
  double mag;
};

// Fills the table and sets the view window over the whole data, every
// observation visible, as a first pass sees them.
inline void LoadObservations(DiagramState& s, const std::vector<Observation>& obs) {
  std::vector<double> times;
  std::vector<double> mags;
  for (const Observation& o : obs) {
    times.push_back(o.time);
    mags.push_back(o.mag);
  }
  testing::FillObservations(s, times, mags);
  for (int i = 1; i <= s.ObsCount; ++i) s.Deleted[i] = 0;
  s.VisibleCount = s.ObsCount;
}

// The screen of a run's start: graphics open at the platform's size and the
// small images captured from the blank screen.
inline void OpenScreen(DiagramState& s, Platform& p) {
  p.InitGraph("test");
  Graphics& g = p.Gfx();
  s.MaxX = g.GetMaxX();
  s.MaxY = g.GetMaxY();
  s.RectSize = std::max((s.MaxX + 1) / 50, 8);
  s.UnderBoxImage = g.GetImage(0, 0, 11, 11);
  s.BlankImage = g.GetImage(0, 0, 11, 11);
  g.Rectangle(0, 0, 11, 11);
  s.BoxImage = g.GetImage(0, 0, 11, 11);
  g.ClearDevice();
}

}  // namespace symdiag::test
