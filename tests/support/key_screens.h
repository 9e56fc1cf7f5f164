// A scenario's --log cut at every key read: what happened after one key was
// read, up to the next key read. screens[0] is what the run showed before
// its first key; the 0 that announces an extended key starts no screen of
// its own, so an extended key is one screen with its scan code.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace symdiag::testing {

struct Screen {
  int key = -1;
  std::vector<std::string> events;

  bool Has(std::string_view event) const {
    return std::find(events.begin(), events.end(), event) != events.end();
  }
  int Count(std::string_view prefix) const {
    return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const std::string& e) {
      return e.rfind(prefix, 0) == 0;
    }));
  }
  // A new pass: the screen was cleared and drawn again.
  bool Redrawn() const { return Has("clear"); }
  std::vector<std::string> Starting(std::string_view prefix) const {
    std::vector<std::string> found;
    for (const std::string& e : events) {
      if (e.rfind(prefix, 0) == 0) found.push_back(e);
    }
    return found;
  }
  int SolidDiscs() const { return CountEndingWith("disc", " 1"); }
  int HatchedDiscs() const { return CountEndingWith("disc", " 7"); }
  std::vector<std::string> HatchedDiscLines() const {
    std::vector<std::string> found;
    for (const std::string& e : events) {
      if (e.rfind("disc ", 0) == 0 && e.ends_with(" 7")) found.push_back(e);
    }
    return found;
  }
  bool ShowsText(std::string_view text) const {
    const std::string quoted = "\"" + std::string(text) + "\"";
    return std::any_of(events.begin(), events.end(), [&](const std::string& e) {
      return e.rfind("text ", 0) == 0 && e.ends_with(quoted);
    });
  }
  // The drawing calls only: what a user sees.
  std::vector<std::string> Drawing() const {
    std::vector<std::string> drawing;
    for (const std::string& e : events) {
      if (e.rfind("tone", 0) != 0 && e.rfind("pause", 0) != 0 && e.rfind("shot", 0) != 0) {
        drawing.push_back(e);
      }
    }
    return drawing;
  }

 private:
  int CountEndingWith(std::string_view prefix, std::string_view suffix) const {
    return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const std::string& e) {
      return e.rfind(prefix, 0) == 0 && e.ends_with(suffix);
    }));
  }
};

inline std::vector<Screen> ScreensOf(const std::vector<std::string>& events) {
  std::vector<Screen> screens(1);
  bool extendedPending = false;
  for (const std::string& e : events) {
    if (e.rfind("key ", 0) == 0) {
      const int code = std::stoi(e.substr(4));
      if (extendedPending || code != 0) {
        screens.push_back(Screen{code, {}});
        extendedPending = false;
      } else {
        extendedPending = true;
      }
      continue;
    }
    screens.back().events.push_back(e);
  }
  return screens;
}

}  // namespace symdiag::testing
