// From a key to its pixels on the screen, measured from outside as a user
// sees it: the real symdiag runs on the X display (DISPLAY; bench/run.sh
// starts Xvfb when there is none) with a light curve of 32767 observations,
// a key goes in through XTest, and the window is read back until the rows
// that key changes show the change. Two keys: a move of the rectangle
// cursor (no pass) and a Right press with the symmetric diagram (a whole
// pass). Budget: 3 ms median at the window's opening scale 2.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "observations/diagram_state.h"
#include "observations/screen_layout.h"
#include "platform/font8x8.h"
#include "scratch_dir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kDataName = "curve.dat";

// A directory with one light curve of 32767 observations, made once.
struct CurveDirectory {
  symdiag::testing::ScratchDir scratch{"latency-bench"};
  const fs::path& dir = scratch.Path();
  CurveDirectory() {
    std::ofstream out(dir / kDataName, std::ios::binary);
    char line[64];
    for (int i = 0; i < 32767; ++i) {
      const double t = 2451000.30 + 0.2 * i / 32766.0;
      const double phase = (t - 2451000.40) / 0.04;
      const double mag = 10.2 + 1.4 * std::exp(-phase * phase) + ((i * 7919) % 200 - 100) * 1e-4;
      std::snprintf(line, sizeof line, "%.5f %.4f\r\n", t, mag);
      out << line;
    }
  }
};

std::string WindowName(Display* display, Window window) {
  const Atom netWmName = XInternAtom(display, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  std::string name;
  if (XGetWindowProperty(display, window, netWmName, 0, 1024, False, utf8, &type, &format, &count,
                         &after, &data) == Success &&
      data != nullptr) {
    name.assign(reinterpret_cast<char*>(data), count);
  }
  if (data != nullptr) XFree(data);
  return name;
}

std::optional<Window> FindWindow(Display* display, const std::string& title) {
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0)
    return std::nullopt;
  std::optional<Window> found;
  for (unsigned int i = 0; i < count && !found; ++i) {
    if (WindowName(display, children[i]) == title) found = children[i];
  }
  if (children != nullptr) XFree(children);
  return found;
}

// The real program on the display, its menu fed through a pipe.
class RunningSymdiag {
 public:
  explicit RunningSymdiag(const fs::path& dir) {
    int fds[2];
    if (pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const std::string previous = fs::current_path().string();
    fs::current_path(dir);
    // SYMDIAG_BENCH_PROGRAM measures another build of the program.
    const char* chosen = std::getenv("SYMDIAG_BENCH_PROGRAM");
    const std::string program = chosen != nullptr ? chosen : SYMDIAG_BIN;
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ) != 0) pid_ = -1;
    fs::current_path(previous);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[0]);
    input_ = fds[1];
  }
  ~RunningSymdiag() {
    if (input_ >= 0) close(input_);  // the end of input ends the menu
    if (pid_ <= 0) return;
    for (int k = 0; k < 200; ++k) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  bool Started() const { return pid_ > 0; }
  void Type(const std::string& text) const {
    if (write(input_, text.data(), text.size()) < 0) std::perror("symdiag input");
  }

 private:
  pid_t pid_ = -1;
  int input_ = -1;
};

class Screen {
 public:
  Screen() : display_(XOpenDisplay(nullptr)) {}
  ~Screen() {
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  Display* Get() const { return display_; }
  bool HasXTest() const {
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    return display_ != nullptr && XTestQueryExtension(display_, &event, &error, &major, &minor);
  }

 private:
  Display* display_;
};

// The window's rows first..first+count-1 as they are on the screen now.
std::vector<char> Rows(Display* display, Window window, int first, int count) {
  XWindowAttributes attributes;
  XGetWindowAttributes(display, window, &attributes);
  std::vector<char> bytes;
  XImage* image = XGetImage(display, window, 0, first, attributes.width, count, AllPlanes, ZPixmap);
  if (image == nullptr) return bytes;
  bytes.assign(image->data, image->data + static_cast<std::size_t>(image->bytes_per_line) * count);
  XDestroyImage(image);
  return bytes;
}

void Key(Display* display, KeySym symbol) {
  const KeyCode code = XKeysymToKeycode(display, symbol);
  XTestFakeKeyEvent(display, code, True, CurrentTime);
  XTestFakeKeyEvent(display, code, False, CurrentTime);
  XFlush(display);
}

// Waits until the window shows something other than `before` in its rows,
// at most a second.
bool WaitForChange(Display* display, Window window, int first, int count,
                   const std::vector<char>& before) {
  const Clock::time_point limit = Clock::now() + std::chrono::seconds(1);
  while (Clock::now() < limit) {
    if (Rows(display, window, first, count) != before) return true;
  }
  return false;
}

// range(0): 0 moves the rectangle cursor, 1 moves the symmetric diagram.
void BM_KeyToPixels(benchmark::State& state) {
  static const CurveDirectory curve;
  Screen screen;
  if (screen.Get() == nullptr) return state.SkipWithError("no X display (DISPLAY)");
  if (!screen.HasXTest()) return state.SkipWithError("the X server has no XTest");
  Display* display = screen.Get();
  std::optional<Window> window;
  {
    RunningSymdiag program(curve.dir);
    if (!program.Started()) return state.SkipWithError("symdiag did not start");
    program.Type("1\n");
    const std::string title = std::string("symdiag \xe2\x80\x94 ") + kDataName;
    const Clock::time_point limit = Clock::now() + std::chrono::seconds(20);
    while (!window && Clock::now() < limit) {
      window = FindWindow(display, title);
      if (!window) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!window) return state.SkipWithError("the window did not open");
    XSetInputFocus(display, *window, RevertToParent, CurrentTime);
    XSync(display, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    XWindowAttributes attributes;
    XGetWindowAttributes(display, *window, &attributes);
    const int scale = std::max(1, std::min(attributes.width / 640, attributes.height / 480));
    state.counters["scale"] = scale;
    const int top = (attributes.height - 480 * scale) / 2;
    // The rows the key changes: those of the rectangle cursor where a run
    // starts it, or those of the trial minimum's time below the plot, on
    // the screen of a 640x480 run.
    const auto diagram = std::make_unique<symdiag::DiagramState>();
    const symdiag::ScreenLayout layout = symdiag::ScreenLayoutOf(*diagram);
    const bool symmetric = state.range(0) == 1;
    const int textRows = static_cast<int>(symdiag::Glyph{}.size());
    const int firstRow = symmetric ? layout.trialTextY : symdiag::ScreenLayout::cursorStart.y;
    const int first = top + firstRow * scale;
    const int count = (symmetric ? textRows : diagram->RectSize + 1) * scale;
    if (symmetric) {
      Key(display, XK_F3);
    } else {
      Key(display, XK_F7);  // the arrows move the rectangle cursor
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::vector<double> latencies;
    int presses = 0;
    for (auto _ : state) {
      const std::vector<char> before = Rows(display, *window, first, count);
      // Right and Left in turn, so that the cursor stays inside the frame.
      const KeySym key = (presses++ / 10) % 2 == 0 ? XK_Right : XK_Left;
      const Clock::time_point start = Clock::now();
      Key(display, key);
      if (!WaitForChange(display, *window, first, count, before)) {
        state.SkipWithError("the key changed nothing on the screen");
        break;
      }
      const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
      state.SetIterationTime(seconds);
      latencies.push_back(seconds * 1e3);
      // Let the program settle before the next key, as a typing user does.
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!latencies.empty()) {
      std::sort(latencies.begin(), latencies.end());
      state.counters["median_ms"] = latencies[latencies.size() / 2];
      state.counters["p90_ms"] = latencies[latencies.size() * 9 / 10];
    }
    Key(display, XK_End);
  }
}
BENCHMARK(BM_KeyToPixels)
    ->ArgName("symmetric")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);

}  // namespace
