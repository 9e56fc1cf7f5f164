// The desktop platform's window side on SDL's "dummy" video driver: keys
// from key-down and text events as PC codes, the framebuffer shown when the
// program waits (and only then), the window's close request ending every
// wait, and a missing display reported.
#include "desktop/desktop_platform.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/errors.h"
#include "line_log.h"
#include "platform/framebuffer.h"
#include "platform/keys.h"
#include "platform/sdl/sdl_window.h"

namespace symdiag {
namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnvironment() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

void PushKeyDown(SDL_Keycode key, Uint16 modifiers = KMOD_NONE) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.keysym.sym = key;
  event.key.keysym.mod = modifiers;
  ASSERT_EQ(SDL_PushEvent(&event), 1);
}

void PushText(const char* text) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  std::strncpy(event.text.text, text, sizeof event.text.text - 1);
  ASSERT_EQ(SDL_PushEvent(&event), 1);
}

// A printable key as SDL reports it: the key-down, then its text.
void PushTypedKey(SDL_Keycode key, const char* text, Uint16 modifiers = KMOD_NONE) {
  PushKeyDown(key, modifiers);
  PushText(text);
}

void PushWindowClose() {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = SDL_WINDOWEVENT_CLOSE;
  ASSERT_EQ(SDL_PushEvent(&event), 1);
}

void PushQuit() {
  SDL_Event event{};
  event.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&event), 1);
}

// The one window the platform has open.
SDL_Window* OpenWindow() {
  for (Uint32 id = 1; id < 1000; ++id)
    if (SDL_Window* window = SDL_GetWindowFromID(id)) return window;
  return nullptr;
}

Rgb ShownAt(SDL_Window* window, int x, int y) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
  Uint32 pixel = 0;
  std::memcpy(&pixel, row + x * surface->format->BytesPerPixel, surface->format->BytesPerPixel);
  Rgb c{};
  SDL_GetRGB(pixel, surface->format, &c.r, &c.g, &c.b);
  return c;
}

bool operator==(Rgb a, Rgb b) {
  return a.r == b.r && a.g == b.g && a.b == b.b;
}

std::string Describe(Rgb c) {
  return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

// Every window pixel of picture pixel (px, py) at the window's scale shows
// `want`.
void ExpectBlock(SDL_Window* window, int px, int py, Rgb want) {
  int w = 0;
  int h = 0;
  SDL_GetWindowSize(window, &w, &h);
  const sdl::PictureFit fit = sdl::FitPicture(w, h, 640, 480);
  for (int dy = 0; dy < fit.scale; ++dy)
    for (int dx = 0; dx < fit.scale; ++dx) {
      const Rgb got = ShownAt(window, fit.x + px * fit.scale + dx, fit.y + py * fit.scale + dy);
      ASSERT_TRUE(got == want) << "picture pixel " << px << "," << py << " shows " << Describe(got)
                               << ", want " << Describe(want);
    }
}

const Rgb kBlue = StandardPalette()[1];
const Rgb kYellow = StandardPalette()[14];
const Rgb kWhite = StandardPalette()[15];
const Rgb kBlack = StandardPalette()[0];

class DesktopPlatformTest : public ::testing::Test {
 protected:
  ScopedEnvironment video_{"SDL_VIDEODRIVER", "dummy"};
  ScopedEnvironment audio_{"SDL_AUDIODRIVER", "dummy"};
};

TEST_F(DesktopPlatformTest, WindowIsTitledWithTheFileName) {
  DesktopPlatform p;
  p.InitGraph("algol.dat");
  SDL_Window* window = OpenWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_STREQ(SDL_GetWindowTitle(window), "symdiag \xe2\x80\x94 algol.dat");
  EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_RESIZABLE);
  p.CloseGraph();
  EXPECT_EQ(OpenWindow(), nullptr);
  p.Shutdown();
}

TEST_F(DesktopPlatformTest, KeysComeAsPcCodesWithoutDoubledText) {
  DesktopPlatform p;
  p.InitGraph("a.dat");
  PushTypedKey(SDLK_p, "p", KMOD_LALT);    // Alt+P: 0 25, and no "p"
  PushKeyDown(SDLK_F1);                    // 0 59
  PushTypedKey(SDLK_s, "S", KMOD_LSHIFT);  // 'S'
  PushKeyDown(SDLK_k, KMOD_LCTRL);         // Ctrl+K 11
  PushTypedKey(SDLK_f, "f", KMOD_LCTRL);   // Ctrl+F 6, and no "f"
  PushKeyDown(SDLK_RIGHT);                 // key repeat: every key-down counts
  PushKeyDown(SDLK_RIGHT);
  PushTypedKey(SDLK_KP_7, "7", KMOD_NUM);  // keypad digit with Num Lock
  PushKeyDown(SDLK_ESCAPE);
  const int want[] = {
      0, keys::kAltP,  0,   keys::kF1, keys::kCapitalS, keys::kCtrlK, keys::kCtrlF, 0, keys::kRight,
      0, keys::kRight, '7', keys::kEsc};
  for (const int code : want) EXPECT_EQ(p.ReadKey(), code);
  p.Shutdown();
}

TEST_F(DesktopPlatformTest, ShowsTheFramebufferWhenItWaitsNotWhenItDraws) {
  DesktopPlatform p;
  p.InitGraph("a.dat");
  SDL_Window* window = OpenWindow();
  ASSERT_NE(window, nullptr);
  Graphics& g = p.Gfx();
  g.SetBkColor(1);
  g.SetColor(14);
  g.Line(10, 20, 12, 20);
  PushKeyDown(SDLK_END);
  EXPECT_EQ(p.ReadKey(), 0);
  ExpectBlock(window, 10, 20, kYellow);
  ExpectBlock(window, 12, 20, kYellow);
  ExpectBlock(window, 13, 20, kBlue);  // value 0 shows the background colour
  ExpectBlock(window, 0, 0, kBlue);
  ExpectBlock(window, 639, 479, kBlue);

  g.SetColor(15);
  g.Line(100, 100, 100, 100);
  EXPECT_EQ(p.ReadKey(), keys::kEnd);  // the queued second code: no wait, no new picture
  ExpectBlock(window, 100, 100, kBlue);
  p.Pause(1);
  ExpectBlock(window, 100, 100, kWhite);

  g.SetBkColor(0);
  p.Tone(200, 1);
  ExpectBlock(window, 0, 0, kBlack);
  p.Shutdown();
}

TEST_F(DesktopPlatformTest, ResizedWindowKeepsTheWholePictureAtAnIntegerScale) {
  DesktopPlatform p;
  p.InitGraph("a.dat");
  SDL_Window* window = OpenWindow();
  ASSERT_NE(window, nullptr);
  p.Gfx().SetBkColor(1);
  p.Gfx().SetColor(14);
  p.Gfx().Line(0, 0, 0, 0);
  p.Gfx().Line(639, 479, 639, 479);
  p.Pause(1);
  SDL_SetWindowSize(window, 1930, 1445);
  p.Pause(5);  // the resize is handled while the program waits
  int w = 0;
  int h = 0;
  SDL_GetWindowSize(window, &w, &h);
  ASSERT_EQ(w, 1930);
  ASSERT_EQ(h, 1445);
  // Scale 3, centred: 5 columns and 2 (or 3) rows of black around it.
  EXPECT_TRUE(ShownAt(window, 4, 100) == kBlack);
  EXPECT_TRUE(ShownAt(window, 100, 1) == kBlack);
  EXPECT_TRUE(ShownAt(window, 1925, 100) == kBlack);
  EXPECT_TRUE(ShownAt(window, 100, 1442) == kBlack);
  ExpectBlock(window, 0, 0, kYellow);
  ExpectBlock(window, 1, 0, kBlue);
  ExpectBlock(window, 639, 479, kYellow);
  ExpectBlock(window, 638, 479, kBlue);
  p.Shutdown();
}

TEST_F(DesktopPlatformTest, ClosingTheWindowEndsEveryWaitUntilItIsClosed) {
  DesktopPlatform p;
  p.InitGraph("a.dat");
  PushTypedKey(SDLK_1, "1");
  PushWindowClose();
  EXPECT_EQ(p.ReadKey(), '1');
  EXPECT_THROW(p.ReadKey(), WindowClosed);
  EXPECT_THROW(p.ReadKey(), WindowClosed);
  EXPECT_THROW(p.Pause(500), WindowClosed);
  EXPECT_THROW(p.Tone(200, 500), WindowClosed);
  p.CloseGraph();

  // The next window starts afresh: no close request, no old keys.
  p.InitGraph("b.dat");
  PushTypedKey(SDLK_2, "2");
  EXPECT_EQ(p.ReadKey(), '2');
  PushQuit();
  EXPECT_THROW(p.ReadKey(), WindowClosed);
  p.Shutdown();
}

TEST_F(DesktopPlatformTest, ClosingTheWindowDuringAPauseOrToneEndsIt) {
  DesktopPlatform p;
  p.InitGraph("a.dat");
  PushWindowClose();
  const Uint64 start = SDL_GetTicks64();
  EXPECT_THROW(p.Pause(10000), WindowClosed);
  PushWindowClose();
  EXPECT_THROW(p.Tone(200, 10000), WindowClosed);
  // Not a timing check: ten seconds would mean the close was never seen.
  EXPECT_LT(SDL_GetTicks64() - start, 5000u);
  p.Shutdown();
}

TEST_F(DesktopPlatformTest, KeysTypedDuringAPauseAreKept) {
  DesktopPlatform p;
  p.InitGraph("a.dat");
  PushTypedKey(SDLK_x, "x");
  PushKeyDown(SDLK_PAGEUP);
  p.Pause(20);
  EXPECT_EQ(p.ReadKey(), 'x');
  EXPECT_EQ(p.ReadKey(), 0);
  EXPECT_EQ(p.ReadKey(), keys::kPgUp);
  p.Shutdown();
}

TEST_F(DesktopPlatformTest, OpensAgainAfterShutdown) {
  for (int run = 0; run < 2; ++run) {
    DesktopPlatform p;
    p.InitGraph("a.dat");
    PushKeyDown(SDLK_ESCAPE);
    EXPECT_EQ(p.ReadKey(), keys::kEsc);
    p.Shutdown();
    p.Shutdown();
  }
}

// A tone without a sound device is silent; the log says why, once.
TEST_F(DesktopPlatformTest, AToneWithoutAudioIsSilentAndTheLogSaysWhy) {
  ScopedEnvironment audio("SDL_AUDIODRIVER", "symdiag-no-such-driver");
  test::LineLog log;
  DesktopPlatform p;
  p.SetLog(&log);
  p.InitGraph("a.dat");
  p.Tone(200, 30);
  p.Tone(200, 1);  // the device is not tried again
  p.Shutdown();
  const std::vector<std::string> sdlLines = log.Starting("sdl: ");
  ASSERT_EQ(sdlLines.size(), 1u) << ::testing::PrintToString(log.lines);
  EXPECT_EQ(sdlLines[0].rfind("sdl: SDL_InitSubSystem(SDL_INIT_AUDIO) failed: ", 0), 0u)
      << sdlLines[0];
}

TEST(DesktopPlatformDisplayTest, NoDisplayIsReportedWithTheReason) {
  ScopedEnvironment video("SDL_VIDEODRIVER", "x11");
  ScopedEnvironment display("DISPLAY", nullptr);
  DesktopPlatform p;
  try {
    p.InitGraph("a.dat");
    FAIL() << "a window opened without a display";
  } catch (const GraphicsUnavailable& e) {
    EXPECT_STRNE(e.what(), "");
  }
  EXPECT_FALSE(p.Gfx().IsOpen());
  p.Shutdown();
}

TEST(DesktopPlatformDisplayTest, AnInvisibleDriverServesWhenAskedFor) {
  ScopedEnvironment video("SDL_VIDEODRIVER", "offscreen");
  DesktopPlatform p;
  EXPECT_NO_THROW(p.InitGraph("a.dat"));
  EXPECT_TRUE(p.Gfx().IsOpen());
  p.Shutdown();
}

}  // namespace
}  // namespace symdiag
