#include "base/numbers.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <system_error>

namespace symdiag {

std::int16_t ClampToInteger16(long long v) {
  if (v < -32768) return -32768;
  if (v > 32767) return 32767;
  return static_cast<std::int16_t>(v);
}

namespace {

// snprintf into a string of whatever length the conversion needs.
template <typename... Args>
std::string Printf(const char* format, Args... args) {
  char small[64];
  const int needed = std::snprintf(small, sizeof small, format, args...);
  if (needed < 0) return std::string();
  if (static_cast<std::size_t>(needed) < sizeof small) return std::string(small, needed);
  std::string text(static_cast<std::size_t>(needed) + 1, '\0');
  std::snprintf(text.data(), text.size(), format, args...);
  text.resize(static_cast<std::size_t>(needed));
  return text;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

}  // namespace

namespace {

constexpr int kFastDecimals = 17;

constexpr std::array<std::uint64_t, kFastDecimals + 1> kPowersOfTen = [] {
  std::array<std::uint64_t, kFastDecimals + 1> powers{};
  std::uint64_t power = 1;
  for (auto& p : powers) {
    p = power;
    power *= 10;
  }
  return powers;
}();

// v (finite, |v| < 2^63 / 10^decimals) times 10^decimals rounded to the
// nearest whole number, an exact half to the even one: the exact value of
// the double, v = m 2^e, so the result is the one printf rounds to.
std::uint64_t ScaledAndRounded(double v, int decimals) {
  const auto bits = std::bit_cast<std::uint64_t>(v);
  const auto biased = static_cast<int>((bits >> 52) & 0x7ff);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  const std::uint64_t m = biased == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
  const int e = biased == 0 ? -1074 : biased - 1075;
  using Wide = unsigned __int128;
  const Wide n = Wide(m) * kPowersOfTen[static_cast<std::size_t>(decimals)];
  if (e >= 0) return static_cast<std::uint64_t>(n << e);
  const int shift = -e;
  // n < 2^110 stays below half of 2^shift: it rounds to 0.
  if (shift > 110) return 0;
  const Wide q = n >> shift;
  const Wide rest = n - (q << shift);
  const Wide half = Wide(1) << (shift - 1);
  const bool up = rest > half || (rest == half && (q & 1) != 0);
  return static_cast<std::uint64_t>(q) + (up ? 1 : 0);
}

}  // namespace

// printf's %*.*f without printf for the common case (a finite value whose
// digits fit 64 bits, up to 17 decimals): the same digits and rounding,
// much faster. Everything else goes to printf itself.
void AppendFixed(std::string& out, double v, int width, int decimals) {
  // A negative width (printf's left alignment) is left to printf too.
  const std::size_t power = static_cast<std::size_t>(std::clamp(decimals, 0, kFastDecimals));
  const bool fast = width >= 0 && decimals >= 0 && decimals <= kFastDecimals && std::isfinite(v) &&
                    std::fabs(v) < 9.2e18 / static_cast<double>(kPowersOfTen[power]);
  if (!fast) {
    out += Printf("%*.*f", width, decimals, v);
    return;
  }
  const std::uint64_t scaled = ScaledAndRounded(v, decimals);
  const std::uint64_t unit = kPowersOfTen[static_cast<std::size_t>(decimals)];
  char digits[48];
  char* end = digits + sizeof digits;
  char* at = end;
  std::uint64_t fractionPart = scaled % unit;
  for (int k = 0; k < decimals; ++k) {
    *--at = static_cast<char>('0' + fractionPart % 10);
    fractionPart /= 10;
  }
  if (decimals > 0) *--at = '.';
  std::uint64_t whole = scaled / unit;
  do {
    *--at = static_cast<char>('0' + whole % 10);
    whole /= 10;
  } while (whole != 0);
  // The sign of a negative value stays even when it rounds to zero, as
  // printf keeps it ("-0.00000").
  if (std::signbit(v)) *--at = '-';
  const auto length = static_cast<int>(end - at);
  if (width > length) out.append(static_cast<std::size_t>(width - length), ' ');
  out.append(at, end);
}

std::string FormatFixed(double v, int width, int decimals) {
  std::string text;
  AppendFixed(text, v, width, decimals);
  return text;
}

std::string FormatInteger(long long v, int width) {
  return Printf("%*lld", width, v);
}

std::string CutTo(std::string_view text, std::size_t maxLength) {
  return std::string(text.substr(0, maxLength));
}

int LastDotPosition(std::string_view text) {
  const std::size_t dot = text.rfind('.');
  return dot == std::string_view::npos ? 0 : static_cast<int>(dot) + 1;
}

int DecimalDigits(std::string_view text, int kind) {
  const std::size_t p = static_cast<std::size_t>(LastDotPosition(text));
  bool integerPartNonZero = false;
  for (std::size_t i = 0; i + 1 < p; ++i) {
    if (text[i] != ' ' && text[i] != '0') integerPartNonZero = true;
  }
  int zeros = 0;
  for (std::size_t i = p; i < text.size() && text[i] == '0'; ++i) ++zeros;
  if (kind == 0) return (zeros >= 4 && zeros <= 8 && !integerPartNonZero) ? zeros + 2 : 5;
  return zeros >= 2 ? zeros + 4 : 5;
}

std::string FormatWithKind(double v, int kind) {
  const int decimals = DecimalDigits(CutTo(FormatFixed(v, 20, 10), 20), kind);
  return FormatFixed(v, 13, decimals);
}

std::optional<long long> ParseWholeNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == text.size() || !IsDigit(text[i])) return std::nullopt;
  // Digits only to the end; a magnitude beyond 2^63 saturates, which is
  // just enough for the most negative long long.
  constexpr unsigned long long kCap = 1ULL << 63;
  unsigned long long magnitude = 0;
  const char* last = text.data() + text.size();
  const std::from_chars_result result = std::from_chars(text.data() + i, last, magnitude);
  if (result.ptr != last) return std::nullopt;
  if (result.ec == std::errc::result_out_of_range || magnitude > kCap) magnitude = kCap;
  if (negative) {
    return magnitude >= kCap ? std::numeric_limits<long long>::min()
                             : -static_cast<long long>(magnitude);
  }
  return magnitude >= kCap ? std::numeric_limits<long long>::max()
                           : static_cast<long long>(magnitude);
}

namespace {

// The shape of a decimal real, checked before conversion so that nothing
// the converter would also accept ("inf", "nan", hexadecimal) slips through.
struct RealShape {
  bool valid = false;
  bool negative = false;
  // Decimal exponent of the leading significant digit, roughly: > 0 for
  // values of at least 1, <= 0 below; tells overflow from underflow.
  long long magnitudeExponent = 0;
  bool allZero = true;
};

long long SaturatingExponent(std::string_view digits) {
  long long value = 0;
  for (char c : digits) value = value > 100000000 ? value : value * 10 + (c - '0');
  return value;
}

RealShape ShapeOf(std::string_view item) {
  RealShape shape;
  std::size_t i = 0;
  if (i < item.size() && (item[i] == '+' || item[i] == '-')) shape.negative = item[i++] == '-';
  long long integerDigits = 0;  // significant digits before the point
  long long leadingFractionZeros = 0;
  std::size_t mantissaDigits = 0;
  for (; i < item.size() && IsDigit(item[i]); ++i, ++mantissaDigits) {
    if (item[i] != '0') shape.allZero = false;
    if (!shape.allZero) ++integerDigits;
  }
  if (i < item.size() && item[i] == '.') {
    for (++i; i < item.size() && IsDigit(item[i]); ++i, ++mantissaDigits) {
      if (shape.allZero && item[i] == '0') ++leadingFractionZeros;
      if (item[i] != '0') shape.allZero = false;
    }
  }
  if (mantissaDigits == 0) return shape;
  long long exponent = 0;
  if (i < item.size() && (item[i] == 'e' || item[i] == 'E')) {
    ++i;
    bool exponentNegative = false;
    if (i < item.size() && (item[i] == '+' || item[i] == '-')) exponentNegative = item[i++] == '-';
    const std::size_t start = i;
    while (i < item.size() && IsDigit(item[i])) ++i;
    if (i == start) return shape;
    exponent = SaturatingExponent(item.substr(start, i - start));
    if (exponentNegative) exponent = -exponent;
  }
  if (i != item.size()) return shape;
  shape.valid = true;
  shape.magnitudeExponent = (integerDigits > 0 ? integerDigits : -leadingFractionZeros) + exponent;
  return shape;
}

}  // namespace

// With at most 2^53 as its digits and at most 22 decimals both the digits
// and the power of ten are exact doubles, and one IEEE division rounds the
// quotient correctly, so the result is the general converter's.
namespace {

// Takes the run of digits at p (before end) into `digits`.
const char* TakeDigits(const char* p, const char* end, std::uint64_t& digits) {
  for (; p < end && static_cast<unsigned char>(*p - '0') < 10; ++p) {
    digits = digits * 10 + static_cast<unsigned char>(*p - '0');
  }
  return p;
}

}  // namespace

std::size_t ParsePlainDecimalPrefix(std::string_view text, double& value) {
  static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                            1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  const char* p = text.data();
  const char* const end = p + text.size();
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  // More than 19 digits may wrap around; such a prefix is refused below.
  std::uint64_t digits = 0;
  const char* const integerStart = p;
  p = TakeDigits(p, end, digits);
  const std::size_t integerDigits = static_cast<std::size_t>(p - integerStart);
  std::size_t decimals = 0;
  if (p < end && *p == '.') {
    const char* const fractionStart = ++p;
    p = TakeDigits(p, end, digits);
    decimals = static_cast<std::size_t>(p - fractionStart);
  }
  const std::size_t digitCount = integerDigits + decimals;
  if (digitCount == 0 || digitCount > 19 || digits > (std::uint64_t{1} << 53) || decimals > 22) {
    return 0;
  }
  const double quotient = static_cast<double>(digits) / kPowersOfTen[decimals];
  value = negative ? -quotient : quotient;
  return static_cast<std::size_t>(p - text.data());
}

std::optional<double> ParseReal(std::string_view item) {
  if (double plain = 0; !item.empty() && ParsePlainDecimalPrefix(item, plain) == item.size()) {
    return plain;
  }
  const RealShape shape = ShapeOf(item);
  if (!shape.valid) return std::nullopt;
  // from_chars takes no '+' and ignores the C locale's decimal separator.
  if (!item.empty() && item.front() == '+') item.remove_prefix(1);
  double value = 0.0;
  const auto [end, error] =
      std::from_chars(item.data(), item.data() + item.size(), value, std::chars_format::general);
  if (error == std::errc::result_out_of_range) {
    // Too small to hold is zero; too large is not a number.
    if (shape.allZero || shape.magnitudeExponent <= 0) return shape.negative ? -0.0 : 0.0;
    return std::nullopt;
  }
  if (error != std::errc() || end != item.data() + item.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

}  // namespace symdiag
