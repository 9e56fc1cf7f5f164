/*
 * Makes names fit to show on a terminal, and measures and cuts text by characters instead of
 * bytes. PrintableName validates the whole name before it replaces anything. ShownLength, CutShown
 * and CutWithMark do no validation: they count every byte that is not a UTF-8 continuation byte,
 * so they expect text that is already printable.
 */
#include "platform/names.h"

namespace symdiag {
namespace {

constexpr char kReplacement = '?';

bool IsControl(unsigned char byte) {
  return byte < 32 || byte == 127;
}

bool IsContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// The length of the UTF-8 sequence starting at `at` (RFC 3629: no overlong
// forms, no surrogates, nothing above U+10FFFF); 0 when it is not one.
std::size_t SequenceLength(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  // Bounds for the second byte alone; some leads narrow them. E0 9F 80 fails because 9F is below
  // A0, which shuts out an overlong form.
  unsigned int low = 0x80;
  unsigned int high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // Must precede the reads below: E2 82 at the end of the text needs three bytes but has two, so
  // it gives 0.
  if (at + length > text.size()) return 0;
  const auto second = static_cast<unsigned char>(text[at + 1]);
  if (second < low || second > high) return 0;
  for (std::size_t k = 2; k < length; ++k) {
    if (!IsContinuation(static_cast<unsigned char>(text[at + k]))) return 0;
  }
  return length;
}

bool IsValidUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = SequenceLength(text, at);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

// U+0080..U+009F, the C1 controls: as UTF-8, C2 80..C2 9F. Some terminals
// act on them as on ESC sequences.
bool IsC1Control(std::string_view text, std::size_t at) {
  // No lower bound is needed, since in valid UTF-8 the byte after C2 is at least 80.
  return static_cast<unsigned char>(text[at]) == 0xC2 && at + 1 < text.size() &&
         static_cast<unsigned char>(text[at + 1]) <= 0x9F;
}

}  // namespace

std::string PrintableName(std::string_view name) {
  std::string shown;
  shown.reserve(name.size());
  if (!IsValidUtf8(name)) {
    for (const char c : name) {
      const auto byte = static_cast<unsigned char>(c);
      shown.push_back(IsControl(byte) || byte >= 128 ? kReplacement : c);
    }
    return shown;
  }
  for (std::size_t at = 0; at < name.size();) {
    // Cannot be 0 after the check above; a 0 would keep this loop from advancing.
    const std::size_t length = SequenceLength(name, at);
    if (length == 1) {
      shown.push_back(IsControl(static_cast<unsigned char>(name[at])) ? kReplacement : name[at]);
    } else if (IsC1Control(name, at)) {
      shown.push_back(kReplacement);
    } else {
      shown.append(name.substr(at, length));
    }
    at += length;
  }
  return shown;
}

std::size_t ShownLength(std::string_view text) {
  std::size_t count = 0;
  for (const char c : text) {
    if (!IsContinuation(static_cast<unsigned char>(c))) ++count;
  }
  return count;
}

std::string CutShown(std::string_view text, std::size_t width) {
  std::size_t kept = 0;
  std::size_t at = 0;
  for (; at < text.size(); ++at) {
    if (IsContinuation(static_cast<unsigned char>(text[at]))) continue;
    // Tested only at a lead byte, so the last kept character is complete: C3 A9 62 at width 1
    // stops at index 2.
    if (kept == width) break;
    ++kept;
  }
  return std::string(text.substr(0, at));
}

std::string CutWithMark(std::string_view text, std::size_t width, char mark) {
  if (ShownLength(text) <= width) return std::string(text);
  // Keeps width - 1 below from wrapping round at 0.
  if (width == 0) return {};
  return CutShown(text, width - 1) + mark;
}

}  // namespace symdiag
