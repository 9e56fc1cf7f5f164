// Screen shots of the graphics screen as PNG files: every pixel in the
// colour the screen shows it with, 8-bit RGB.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/framebuffer.h"

namespace symdiag {

// A shot that could not be written; the runner reports it and stops.
class ShotFailed : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The shown colours of a framebuffer, row by row, 3 bytes a pixel: value 0
// shows `backgroundColour` (SetBkColor), every other value its palette colour.
std::vector<std::uint8_t> ShownPixels(const Framebuffer& screen, int backgroundColour);

// Writes the framebuffer as it is shown to `path`. Throws ShotFailed
// ("cannot write PATH: reason") when it cannot.
void WriteScreenPng(const std::string& path, const Framebuffer& screen, int backgroundColour);

}  // namespace symdiag
