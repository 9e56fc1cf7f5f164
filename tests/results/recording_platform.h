// Test helpers for the determination: a Platform that keeps every event
// (tones, pauses, keys and, traced, every text drawn) and answers keys from
// a queue; a state built from a list of observations; and whole files
// written (the scratch directories and ReadAll come with support/scratch_dir.h).
#pragma once

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "../support/scratch_dir.h"
#include "observations/diagram_state.h"
#include "platform/keys.h"
#include "platform/platform.h"

namespace symdiag::testing {

class RecordingPlatform : public Platform, public EventLog {
 public:
  RecordingPlatform() {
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
  std::vector<std::string> Tones() const { return EventsOf("tone"); }
  void Forget() { events.clear(); }

  void TextColor(int) override {}
  void TextBackground(int) override {}
  void ClrScr() override {}
  void GotoXY(int, int) override {}
  void Write(std::string_view) override {}
  std::optional<std::string> ReadLine() override { return std::nullopt; }
  DateTime Now() override { return now; }

  std::vector<std::string> events;
  std::deque<int> keys;
  DateTime now;

 protected:
  void OpenGraphicsScreen(int, int, std::string_view) override {}
  void CloseGraphicsScreen() override {}
  void EnterTextMode() override {}
  int ReadKeyCode() override {
    if (keys.empty()) return keys::kEndOfInput;
    const int code = keys.front();
    keys.pop_front();
    return code;
  }
  void SoundTone(int, int) override {}
  void Wait(int) override {}
};

// The trace line of a text drawn at (x, y).
inline std::string TextAt(int x, int y, std::string_view text) {
  return "text " + std::to_string(x) + " " + std::to_string(y) + " \"" + std::string(text) + "\"";
}

// A state holding the given observations (already in time order), all of
// them visible in a view window over the whole data.
inline std::unique_ptr<DiagramState> StateWith(const std::vector<double>& times,
                                               const std::vector<double>& mags) {
  auto s = std::make_unique<DiagramState>();
  s->ObsCount = static_cast<int>(times.size());
  SizeTables(*s, s->ObsCount);
  for (int i = 1; i <= s->ObsCount; ++i) {
    s->ObsTime[i] = times[static_cast<std::size_t>(i - 1)];
    s->ObsMag[i] = mags[static_cast<std::size_t>(i - 1)];
    s->InWindow[i] = 1;
  }
  s->ViewTimeStart = times.front();
  s->ViewTimeEnd = times.back();
  s->ViewTimeSpan = s->ViewTimeEnd - s->ViewTimeStart;
  s->ViewMagMin = *std::min_element(mags.begin(), mags.end());
  s->ViewMagMax = *std::max_element(mags.begin(), mags.end());
  s->FaintestIndex =
      static_cast<int>(std::max_element(mags.begin(), mags.end()) - mags.begin()) + 1;
  s->FaintestMag = s->ViewMagMax;
  return s;
}

// A V-shaped light curve: 2k + 1 observations a step apart, faintest (the
// minimum of light) in the middle at `middleTime`.
struct VCurve {
  std::vector<double> times;
  std::vector<double> mags;
};
inline VCurve MakeVCurve(int k, double middleTime, double step, double depth = 12.0) {
  VCurve v;
  for (int i = -k; i <= k; ++i) {
    v.times.push_back(middleTime + i * step);
    v.mags.push_back(depth - 0.05 * std::abs(i));
  }
  return v;
}

inline void WriteAll(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace symdiag::testing
