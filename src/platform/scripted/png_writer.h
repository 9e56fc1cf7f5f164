// Screen shots of the graphics screen as PNG files: every pixel in the
// colour the screen shows it with, 8-bit RGB.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/framebuffer.h"

namespace symdiag {

// The shown colours of a framebuffer, row by row, 3 bytes a pixel: value 0
// shows `backgroundColour` (SetBkColor), every other value its palette colour.
std::vector<std::uint8_t> ShownPixels(const Framebuffer& screen, int backgroundColour);

// Writes the framebuffer as it is shown to `path`. Returns the reason on
// failure, nullopt on success.
std::optional<std::string> WriteScreenPng(const std::string& path, const Framebuffer& screen,
                                          int backgroundColour);

}  // namespace symdiag
