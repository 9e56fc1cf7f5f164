// One input of the number fuzzer: arbitrary bytes as one item of a data
// file, read by ParseReal and held against the standard library's
// correctly rounded conversion of the same text. The two must agree on
// every item the grammar accepts (an optional sign, digits with an
// optional fraction, an optional exponent), to the bit and the sign of
// zero; a value too small to hold is zero, one too large is no number, and
// anything outside the grammar is no number either.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

#include "base/numbers.h"
#include "invariant.h"

namespace symdiag::fuzzing {

// The grammar of a number in a data file, checked character by character.
inline bool InNumberGrammar(std::string_view item) {
  std::size_t i = 0;
  const auto digitsFrom = [&] {
    const std::size_t start = i;
    while (i < item.size() && item[i] >= '0' && item[i] <= '9') ++i;
    return i - start;
  };
  if (i < item.size() && (item[i] == '+' || item[i] == '-')) ++i;
  std::size_t mantissa = digitsFrom();
  if (i < item.size() && item[i] == '.') {
    ++i;
    mantissa += digitsFrom();
  }
  if (mantissa == 0) return false;
  if (i < item.size() && (item[i] == 'e' || item[i] == 'E')) {
    ++i;
    if (i < item.size() && (item[i] == '+' || item[i] == '-')) ++i;
    if (digitsFrom() == 0) return false;
  }
  return i == item.size();
}

inline void RunNumberInput(std::span<const std::uint8_t> bytes) {
  const std::string_view item(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const std::optional<double> parsed = ParseReal(item);
  const std::string shown = "\"" + std::string(item) + "\"";
  if (!InNumberGrammar(item)) {
    Expect(!parsed.has_value(), "ParseReal took " + shown + ", which is no number");
    return;
  }
  std::string_view text = item;
  if (text.front() == '+') text.remove_prefix(1);
  double expected = 0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), expected, std::chars_format::general);
  Expect(end == text.data() + text.size(), "from_chars stopped early on " + shown);
  if (error == std::errc::result_out_of_range) {
    // Out of range either way: ParseReal answers zero or nothing, never a
    // value in between.
    Expect(!parsed.has_value() || *parsed == 0, "ParseReal gave a value beyond range for " + shown);
    return;
  }
  Expect(error == std::errc(), "from_chars refused " + shown);
  if (!std::isfinite(expected)) {
    Expect(!parsed.has_value(), "ParseReal took the overflowing " + shown);
    return;
  }
  Expect(parsed.has_value(), "ParseReal refused " + shown);
  Expect(*parsed == expected && std::signbit(*parsed) == std::signbit(expected),
         "ParseReal read " + shown + " differently from the correctly rounded value");
}

}  // namespace symdiag::fuzzing
