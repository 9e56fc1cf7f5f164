// The window tests' view of the X display, where xdotool falls short:
//
//   window_tool find TITLE       ids of the top-level windows whose UTF-8
//                                title (_NET_WM_NAME) is exactly TITLE
//   window_tool shot ID OUT.png  the window's pixels as a PNG
//   window_tool close ID         the window manager's close request
//                                (WM_DELETE_WINDOW), as its close button
//   window_tool compare ID EXPECTED.png [--scale N] [--save CAPTURE.png]
//                                the window must show every picture pixel
//                                as one solid block of the integer scale,
//                                centred, black around it
//
// Exit 0 on success (found, sent, equal), 1 on a plain "no" (none found,
// pixels differ), 2 when the display or the window cannot be read.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Common form for both sides of a comparison: decoded PNGs and captured windows end up in this
// same tightly packed layout, so Compare can match pixels byte for byte.
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // 3 bytes a pixel, row by row
  // Points at the red byte of a pixel, with green and blue after it. In an image 4 wide, (1, 2)
  // starts at byte (2 * 4 + 1) * 3 = 27. There is no bounds check, so the caller keeps x and y
  // inside the image.
  const std::uint8_t* At(int x, int y) const {
    return &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
  }
};

bool ReadPng(const char* path, RgbImage& image) {
  png_image png;
  // libpng's simplified API wants the struct zeroed and its version set before the first call.
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path)) {
    std::fprintf(stderr, "window_tool: cannot read %s: %s\n", path, png.message);
    return false;
  }
  // The begin call filled in the file's own format. Overriding it before the size is computed
  // makes libpng convert palette, grey or alpha files to 3 bytes a pixel, which At relies on.
  png.format = PNG_FORMAT_RGB;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.rgb.resize(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr)) {
    std::fprintf(stderr, "window_tool: cannot decode %s: %s\n", path, png.message);
    return false;
  }
  return true;
}

// Reports only success or failure; the callers print the message and decide whether a failed write
// matters.
bool WritePng(const char* path, const RgbImage& image) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGB;
  return png_image_write_to_file(&png, path, 0, image.rgb.data(), 0, nullptr) != 0;
}

// Set by the error handler and never cleared, which suits a process that runs one command and
// exits.
bool xError = false;
// Replaces Xlib's default handler, which would end the process on a protocol error such as a bad
// window id.
int NoteXError(Display*, XErrorEvent*) {
  xError = true;
  return 0;
}

// Counts the zero bits below a colour mask, so 0xff00 gives 8. The test for zero ends the loop for
// an empty mask, which would otherwise shift forever.
int MaskShift(unsigned long mask) {
  int shift = 0;
  while (mask != 0 && (mask & 1) == 0) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

// Scales a colour field of whatever width the visual uses to 0..255. With mask 0xf800 the field is
// 5 bits and top is 31, so 31 becomes 255 and 16 becomes 16 * 255 / 31 = 131. An empty mask yields
// 0 instead of a division by zero.
std::uint8_t Channel(unsigned long pixel, unsigned long mask) {
  const unsigned long value = (pixel & mask) >> MaskShift(mask);
  const unsigned long top = mask >> MaskShift(mask);
  return static_cast<std::uint8_t>(top == 0 ? 0 : value * 255 / top);
}

bool CaptureWindow(Window window, RgbImage& image) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "window_tool: cannot open the display\n");
    return false;
  }
  XSetErrorHandler(NoteXError);
  XWindowAttributes attributes;
  XImage* shot = nullptr;
  // Only a viewable window has pixels to fetch; for an unmapped one shot stays null and the
  // failure branch below handles it.
  if (XGetWindowAttributes(display, window, &attributes) != 0 && attributes.map_state == IsViewable)
    shot = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                     static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  // Waits until the server has answered everything, so that any error has reached the handler
  // before the flag is tested.
  XSync(display, False);
  if (shot == nullptr || xError) {
    std::fprintf(stderr, "window_tool: window %lu cannot be read\n", window);
    XCloseDisplay(display);
    return false;
  }
  image.width = shot->width;
  image.height = shot->height;
  image.rgb.resize(static_cast<std::size_t>(image.width) * image.height * 3);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const unsigned long pixel = XGetPixel(shot, x, y);
      std::uint8_t* out = &image.rgb[(static_cast<std::size_t>(y) * image.width + x) * 3];
      out[0] = Channel(pixel, shot->red_mask);
      out[1] = Channel(pixel, shot->green_mask);
      out[2] = Channel(pixel, shot->blue_mask);
    }
  }
  XDestroyImage(shot);
  XCloseDisplay(display);
  return true;
}

// Returns the exit code: 0 when every window pixel matches, 1 otherwise. It divides by the
// picture's size, so neither side may be zero.
int Compare(const RgbImage& shot, const RgbImage& picture, int scale) {
  if (scale <= 0) {
    // Picks the largest whole scale that fits both ways: a 650x490 window and a 320x240 picture
    // give min(2, 2) = 2, with left and top both 5. A picture larger than the window would give 0,
    // which is raised to 1.
    scale = std::max(1, std::min(shot.width / picture.width, shot.height / picture.height));
  }
  const int left = (shot.width - picture.width * scale) / 2;
  const int top = (shot.height - picture.height * scale) / 2;
  if (left < 0 || top < 0) {
    std::printf("window %dx%d is too small for the picture %dx%d at scale %d\n", shot.width,
                shot.height, picture.width, picture.height, scale);
    return 1;
  }
  static const std::uint8_t kBlack[3] = {0, 0, 0};
  long wrong = 0;
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      const int px = x - left;
      const int py = y - top;
      // The test for negative offsets must come before the division: at scale 2, px = -1 would
      // round to 0 and pass for the picture's first column.
      const bool inside =
          px >= 0 && py >= 0 && px < picture.width * scale && py < picture.height * scale;
      // Dividing by the scale maps a whole block to one picture pixel: at scale 2, px 2 and 3 both
      // read column 1.
      const std::uint8_t* want = inside ? picture.At(px / scale, py / scale) : kBlack;
      const std::uint8_t* got = shot.At(x, y);
      if (std::memcmp(want, got, 3) == 0) continue;
      // Counts every mismatch but prints only the first five, so a wholly wrong window does not
      // flood the output.
      if (wrong++ < 5)
        std::printf("window pixel (%d, %d) is #%02x%02x%02x, want #%02x%02x%02x (%s)\n", x, y,
                    got[0], got[1], got[2], want[0], want[1], want[2],
                    inside ? "picture" : "border");
    }
  }
  if (wrong != 0) {
    std::printf("%ld of %dx%d window pixels differ (scale %d, picture at %d,%d)\n", wrong,
                shot.width, shot.height, scale, left, top);
    return 1;
  }
  std::printf("window %dx%d shows the picture at scale %d at %d,%d\n", shot.width, shot.height,
              scale, left, top);
  return 0;
}

// Gives an empty string when the property is absent, has another type or cannot be read. The 4096
// is in 32-bit units, so up to 16384 bytes of title are fetched.
std::string NetWmName(Display* display, Window window) {
  const Atom netWmName = XInternAtom(display, "_NET_WM_NAME", False);
  const Atom utf8String = XInternAtom(display, "UTF8_STRING", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* value = nullptr;
  std::string name;
  if (XGetWindowProperty(display, window, netWmName, 0, 4096, False, utf8String, &type, &format,
                         &count, &after, &value) == Success &&
      value != nullptr) {
    if (type == utf8String && format == 8) name.assign(reinterpret_cast<char*>(value), count);
    // Xlib allocated the buffer, so it is released even when the type did not match; name holds
    // its own copy.
    XFree(value);
  }
  return name;
}

int Find(const char* title) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "window_tool: cannot open the display\n");
    return 2;
  }
  // The failed request then just yields an empty name and the loop goes on to the next child.
  XSetErrorHandler(NoteXError);  // a window may vanish while we look
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  int found = 0;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) != 0) {
    for (unsigned int i = 0; i < count; ++i) {
      if (NetWmName(display, children[i]) != title) continue;
      std::printf("%lu\n", children[i]);
      ++found;
    }
    if (children != nullptr) XFree(children);
  }
  XCloseDisplay(display);
  return found > 0 ? 0 : 1;
}

// Success means the request was sent, not that the window has closed; the client decides how to
// respond.
int Close(Window window) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "window_tool: cannot open the display\n");
    return 2;
  }
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  // Format 32 makes the data travel as longs, which is why l[] is filled here.
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server delivers the event to the client that created the window,
  // whatever events it selected.
  XSendEvent(display, window, False, NoEventMask, &event);
  XSync(display, False);
  XCloseDisplay(display);
  return 0;
}

int Shot(Window window, const char* path) {
  RgbImage shot;
  if (!CaptureWindow(window, shot)) return 2;
  if (!WritePng(path, shot)) {
    std::fprintf(stderr, "window_tool: cannot write %s\n", path);
    return 2;
  }
  return 0;
}

int CompareCommand(int argc, char** argv) {
  if (argc < 4) return 2;
  // Base 0 accepts both the decimal ids that find prints and hexadecimal ones with a 0x prefix.
  const Window window = std::strtoul(argv[2], nullptr, 0);
  // Zero lets Compare choose the scale.
  int scale = 0;
  const char* savePath = nullptr;
  // Options are read as name and value pairs; the bound keeps argv[i + 1] within the arguments.
  for (int i = 4; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--scale") == 0) scale = std::atoi(argv[i + 1]);
    if (std::strcmp(argv[i], "--save") == 0) savePath = argv[i + 1];
  }
  RgbImage picture;
  // A zero width is refused here because Compare divides by it.
  if (!ReadPng(argv[3], picture) || picture.width == 0) return 2;
  RgbImage shot;
  if (!CaptureWindow(window, shot)) return 2;
  // Saved before comparing, so the capture is there to look at when the pixels differ. A failed
  // save is only reported; the exit code still comes from the comparison.
  if (savePath != nullptr && !WritePng(savePath, shot))
    std::fprintf(stderr, "window_tool: cannot write %s\n", savePath);
  return Compare(shot, picture, scale);
}

}  // namespace

// Each command's return value becomes the exit code. An unknown command or a wrong argument count
// falls through to the usage text and 2.
int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "find" && argc == 3) return Find(argv[2]);
  if (command == "shot" && argc == 4) return Shot(std::strtoul(argv[2], nullptr, 0), argv[3]);
  if (command == "close" && argc == 3) return Close(std::strtoul(argv[2], nullptr, 0));
  if (command == "compare" && argc >= 4) return CompareCommand(argc, argv);
  std::fprintf(stderr,
               "usage: window_tool find TITLE | shot ID OUT.png | close ID | compare ID "
               "EXPECTED.png [--scale N] [--save "
               "CAPTURE.png]\n");
  return 2;
}
