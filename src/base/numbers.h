// Number conversions used throughout the program: rounding to screen
// coordinates, fixed-notation formatting, and the parsing of whole numbers
// and of real numbers as the data files write them.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace symdiag {

// v rounded to the nearest integer, an exact half to the even neighbour
// (the default rounding mode). Inline: every mapped point goes through it.
inline double Nearest(double v) {
  return std::nearbyint(v);
}

// A real as a 16-bit screen coordinate: rounded half-to-even, clamped to
// -32768..32767; NaN becomes 0. No NaN or infinity ever reaches an integer.
inline std::int16_t ToInteger16(double v) {
  if (std::isnan(v)) return 0;
  // Clamp first: converting an out-of-range double to an integer is undefined.
  const double rounded = Nearest(v);
  if (rounded <= -32768.0) return -32768;
  if (rounded >= 32767.0) return 32767;
  return static_cast<std::int16_t>(rounded);
}

// Clamps a whole number into the 16-bit signed range.
std::int16_t ClampToInteger16(long long v);

// Fixed notation: `decimals` decimals, right-aligned in at least `width`
// characters, never cut by the width (as printf's %*.*f).
std::string FormatFixed(double v, int width, int decimals);
// Appends what FormatFixed(v, width, decimals) gives, for the long loops
// (the corrected data file writes two numbers a line).
void AppendFixed(std::string& out, double v, int width, int decimals);

// An integer right-aligned in at least `width` characters.
std::string FormatInteger(long long v, int width);

// `text` cut after its `maxLength`th character.
std::string CutTo(std::string_view text, std::size_t maxLength);

// 1-based position of the last '.' in `text`, 0 when there is none.
int LastDotPosition(std::string_view text);

// How many decimals a value deserves, read from its text formatted with
// width 20 and 10 decimals. Kind 1 is for times, kind 0 for errors.
int DecimalDigits(std::string_view text, int kind);

// A result "formatted with kind k": the value is written with width 20 and
// 10 decimals, DecimalDigits(kind) reads that text, and the value is written
// again with width 13 and that many decimals. Not cut; callers cut it to the
// length of the string that receives it.
std::string FormatWithKind(double v, int kind);

// Whole number after leading blanks, with an optional sign and decimal
// digits, nothing after them. nullopt when the text is not such a number.
// Values beyond the long long range are clamped to it.
std::optional<long long> ParseWholeNumber(std::string_view text);

// The common case of a data file, a plain decimal such as 2459000.41234 or
// -11.5231 (an optional sign, digits, an optional point and digits, at most
// 19 digits in all, at most 2^53 as an integer, at most 22 decimals) at the
// start of `text`: sets `value` to it, correctly rounded, and returns the
// count of characters it takes; 0 when `text` begins with no such decimal.
// A prefix that leaves characters of its item unread is no answer: the
// whole item goes to ParseReal then.
std::size_t ParsePlainDecimalPrefix(std::string_view text, double& value);

// A real number in decimal notation: optional sign, digits with an optional
// fractional part after a point, optional exponent. The whole item must be
// consumed. A value beyond the range of a double (or inf/nan text) is not a
// number.
std::optional<double> ParseReal(std::string_view item);

}  // namespace symdiag
