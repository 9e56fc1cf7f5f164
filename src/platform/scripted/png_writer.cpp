/*
 * Converts the graphics screen to the RGB bytes it is shown with and writes them as a PNG through
 * libpng. WriteScreenPng refuses an empty screen, has ShownPixels build the whole image in memory,
 * and turns a failure reported by libpng into ShotFailed.
 */
#include "platform/scripted/png_writer.h"

#include <png.h>

#include <cstring>

namespace symdiag {

std::vector<std::uint8_t> ShownPixels(const Framebuffer& screen, int backgroundColour) {
  std::vector<std::uint8_t> rgb;
  rgb.reserve(screen.Pixels().size() * 3);
  for (const std::uint8_t value : screen.Pixels()) {
    const Rgb shown = ShownColour(value, backgroundColour);
    rgb.push_back(shown.r);
    rgb.push_back(shown.g);
    rgb.push_back(shown.b);
  }
  return rgb;
}

void WriteScreenPng(const std::string& path, const Framebuffer& screen, int backgroundColour) {
  const auto refuse = [&path](const std::string& reason) {
    return ShotFailed("cannot write " + path + ": " + reason);
  };
  if (screen.Width() <= 0 || screen.Height() <= 0) throw refuse("the graphics screen is empty");
  const std::vector<std::uint8_t> rgb = ShownPixels(screen, backgroundColour);
  // The simplified interface reports errors in the image, without longjmp.
  png_image image;
  // libpng expects the structure zeroed, its internal pointer included, and the version set before
  // the write call.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(screen.Width());
  image.height = static_cast<png_uint_32>(screen.Height());
  image.format = PNG_FORMAT_RGB;
  // The row stride of 0 tells libpng that rows follow each other without padding, as ShownPixels
  // lays them out: 640 pixels make 1920 bytes a row.
  if (png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) == 0) {
    const std::string reason = image.message[0] != '\0' ? image.message : "cannot write the file";
    png_image_free(&image);
    throw refuse(reason);
  }
}

}  // namespace symdiag
