/*
 * Checks the conversions between numbers and text, and from doubles to sixteen-bit integers,
 * mainly with tables of inputs and expected results; the input is streamed into the failure
 * message so that a failing row names itself. Two tests compare with the standard library instead:
 * snprintf is the reference for fixed formatting and std::from_chars for real parsing, each over
 * fixed-seed random input as well as chosen edge values. The digit-choosing tests first build the
 * wide text through the formatter and the cutter, so a fault in either shows there too. The tests
 * share only constants and helper functions, and can run in any order.
 */
#include "base/numbers.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace symdiag {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(Nearest, HalvesGoToTheEvenNeighbour) {
  struct Case {
    double in, out;
  };
  // 89.5 and 90.5 both give 90, which neither rounding up nor rounding away from zero would do.
  // EXPECT_EQ compares doubles with ==, under which -0.0 equals 0.0, so the row for -0.5 does not
  // pin the sign of the zero.
  const Case cases[] = {
      {0.5, 0.0},   {1.5, 2.0},    {2.5, 2.0},   {3.5, 4.0},    {-0.5, -0.0},  {-1.5, -2.0},
      {-2.5, -2.0}, {89.5, 90.0},  {90.5, 90.0}, {2.4999, 2.0}, {2.5001, 3.0}, {-2.5001, -3.0},
      {77.2, 77.0}, {89.83, 90.0}, {0.0, 0.0},   {-7.0, -7.0},
  };
  for (const Case& c : cases) EXPECT_EQ(Nearest(c.in), c.out) << c.in;
}

TEST(ToInteger16, RoundsClampsAndNeverConvertsNaN) {
  struct Case {
    double in;
    int out;
  };
  // Rounding comes before the limit: 32766.5 goes to the even 32766, while 32767.5 would round to
  // 32768 and is held at 32767. NaN must be caught before the conversion, because converting it to
  // an integer is undefined in C++; the agreed result is 0.
  const Case cases[] = {
      {0.5, 0},           {1.5, 2},           {-2.5, -2},       {32766.5, 32766}, {32767.0, 32767},
      {32767.4, 32767},   {32767.5, 32767},   {40000.0, 32767}, {1e300, 32767},   {kInf, 32767},
      {-32768.0, -32768}, {-32768.6, -32768}, {-1e300, -32768}, {-kInf, -32768},  {kNaN, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ToInteger16(c.in), c.out) << c.in;
}

TEST(ClampToInteger16, KeepsTheSixteenBitRange) {
  EXPECT_EQ(ClampToInteger16(123), 123);
  EXPECT_EQ(ClampToInteger16(32768), 32767);
  EXPECT_EQ(ClampToInteger16(-32769), -32768);
  // The limits must be applied at full width. Cut to its low 32 bits first, the largest long long
  // would become -1 and the smallest 0, and both would pass as values in range.
  EXPECT_EQ(ClampToInteger16(std::numeric_limits<long long>::max()), 32767);
  EXPECT_EQ(ClampToInteger16(std::numeric_limits<long long>::min()), -32768);
}

TEST(FormatFixed, RightAlignedAndNeverCutByTheWidth) {
  struct Case {
    double v;
    int width, decimals;
    const char* text;
  };
  // The width is a minimum, as in printf: 2449123.46 has ten characters and overruns its field of
  // six rather than losing digits. The sign takes a column of the field, so -12.50000 gets four
  // blanks in a width of 13.
  const Case cases[] = {
      {123.45678, 13, 5, "    123.45678"},
      {12.3456, 6, 2, " 12.35"},
      {0.5, 13, 5, "      0.50000"},
      {-12.5, 13, 5, "    -12.50000"},
      {2449123.45678, 6, 2, "2449123.46"},  // wider than the field: kept whole
      {0.0, 1, 0, "0"},
      {2.5, 4, 0, "   2"},  // printf rounds the exact half to even
      {1234567.0, 20, 10, "  1234567.0000000000"},
      {-0.0, 5, 1, " -0.0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatFixed(c.v, c.width, c.decimals), c.text) << c.v;
  }
}

TEST(FormatFixed, HugeValuesAndNonNumbersPrintWhole) {
  const std::string huge = FormatFixed(1e308, 13, 10);
  // 1e308 has 309 digits before the point; the point and ten decimals add 11.
  EXPECT_EQ(huge.size(), 309u + 11u);
  // Only the leading digits are compared, since 1e308 has no exact double and its full expansion
  // does not stay at zeros.
  EXPECT_EQ(huge.substr(0, 4), "1000");
  EXPECT_EQ(huge.substr(huge.size() - 11), ".0000000000");
  EXPECT_EQ(FormatFixed(kInf, 6, 2), "   inf");
  EXPECT_EQ(FormatFixed(-kInf, 6, 2), "  -inf");
  EXPECT_EQ(FormatFixed(kNaN, 5, 2), "  nan");
}

// The fast fixed formatting must give printf's bytes for every double: a
// large table of random bit patterns and of random values in the ranges
// data files hold, exact halves at every number of decimals, the edges of
// the fast path, negative zero and values rounding to zero, non-numbers.
std::string PrintfFixed(double v, int width, int decimals) {
  // The longest text asked for here is the negated largest double with 25 decimals: a sign, 309
  // digits, a point and 25 decimals make 336 characters, so 512 bytes hold it. Each * takes an int
  // argument, and a negative width means left alignment.
  char text[512];
  std::snprintf(text, sizeof text, "%*.*f", width, decimals, v);
  return text;
}

TEST(FormatFixed, GivesPrintfsBytesForEveryDouble) {
  std::vector<double> values = {0.0,
                                -0.0,
                                -0.000001,
                                0.000005,
                                -0.000005,
                                0.015625,  // 1562.5 hundred-thousandths: to the even 1562
                                0.046875,  // 4687.5: to the even 4688
                                -0.015625,
                                2.5,
                                0.5,
                                1.5,
                                9.999995,
                                -9.999995,
                                99999.999995,
                                2451000.123455,
                                2458739.92910,
                                std::numeric_limits<double>::denorm_min(),
                                std::numeric_limits<double>::min(),
                                std::numeric_limits<double>::max(),
                                -std::numeric_limits<double>::max(),
                                std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::quiet_NaN(),
                                -std::numeric_limits<double>::quiet_NaN(),
                                9.2e13,
                                9.19999e13,
                                9.2e18,
                                1e300};
  // Exact halves of the last decimal at every scale: k / 2^j.
  for (int j = 1; j <= 30; ++j)
    for (int k = -41; k <= 41; k += 2) values.push_back(std::ldexp(k, -j));
  // The fixed seed makes a failure repeatable. The standard fixes the engine's sequence but not
  // the algorithm of uniform_real_distribution, so the times and magnitudes may differ between
  // standard libraries.
  std::mt19937_64 random(20261223);
  // Random bits spread evenly over the 2048 exponents, so these values are largely huge or tiny.
  // About one in 2048, some 15 of the 30000, is an infinity or a NaN.
  for (int k = 0; k < 30000; ++k) values.push_back(std::bit_cast<double>(random()));
  std::uniform_real_distribution<double> times(2400000.0, 2470000.0);
  std::uniform_real_distribution<double> magnitudes(-30.0, 30.0);
  for (int k = 0; k < 30000; ++k) {
    values.push_back(times(random));
    values.push_back(magnitudes(random));
    // Values a few units in the last place from a half of the last decimal.
    const double half = (std::floor(times(random) * 1e5) + 0.5) / 1e5;
    // From a time of 2451000.1234567 the half is 2451000.123455, which generally has no exact
    // double. The value and its two neighbours therefore fall on both sides of the true half,
    // where rounding a scaled product instead of the exact value would go wrong.
    values.push_back(std::nextafter(half, 0.0));
    values.push_back(half);
    values.push_back(std::nextafter(half, 1e300));
  }
  for (const double v : values) {
    // The formats include no decimals and so no point (0, 0), left alignment (-12, 3), and more
    // decimals than a double carries significant digits (1, 17 and 4, 25).
    for (const auto& [width, decimals] :
         {std::pair{10, 5}, std::pair{13, 5}, std::pair{20, 10}, std::pair{6, 2}, std::pair{0, 0},
          std::pair{1, 17}, std::pair{-12, 3}, std::pair{4, 25}}) {
      const std::string want = PrintfFixed(v, width, decimals);
      // The comparison is of text, so NaN, which never equals itself as a number, is checked like
      // the rest. ASSERT stops at the first mismatch, as over 180000 values in eight formats could
      // otherwise flood the log; hexfloat shows the exact bits of the value.
      ASSERT_EQ(FormatFixed(v, width, decimals), want)
          << std::hexfloat << v << " " << width << "." << decimals;
      // The leading x shows that appending keeps what the string held and that the padding counts
      // from the appended text, not from the start of the string.
      std::string appended = "x";
      AppendFixed(appended, v, width, decimals);
      ASSERT_EQ(appended, "x" + want);
    }
  }
}

// The minus sign counts towards the width, so -42 already overruns a width of 2 and is kept whole.
TEST(FormatInteger, RightAlignedInTheWidth) {
  EXPECT_EQ(FormatInteger(7, 3), "  7");
  EXPECT_EQ(FormatInteger(-42, 2), "-42");
  EXPECT_EQ(FormatInteger(123456, 3), "123456");
  EXPECT_EQ(FormatInteger(0, 0), "0");
}

TEST(CutTo, KeepsAtMostTheGivenLength) {
  EXPECT_EQ(CutTo("abcdef", 3), "abc");
  EXPECT_EQ(CutTo("ab", 20), "ab");
  EXPECT_EQ(CutTo("", 5), "");
}

TEST(LastDotPosition, OneBasedAndZeroWithoutADot) {
  // Four blanks and three digits put the point at the eighth character. With positions counted
  // from one, 0 is free to mean that there is no point.
  EXPECT_EQ(LastDotPosition("    123.45678"), 8);
  EXPECT_EQ(LastDotPosition("1.2.3"), 4);
  EXPECT_EQ(LastDotPosition(".5"), 1);
  EXPECT_EQ(LastDotPosition("12345"), 0);
  EXPECT_EQ(LastDotPosition(""), 0);
}

// DecimalDigits reads the value as the caller writes it: width 20, 10 decimals.
int DigitsFor(double v, int kind) {
  // Ten decimals and the point leave nine columns for sign and integer part; only a value needing
  // more is cut, and it loses its last decimals.
  return DecimalDigits(CutTo(FormatFixed(v, 20, 10), 20), kind);
}

TEST(DecimalDigits, TimesGetFourMoreThanTheirLeadingZeros) {
  struct Case {
    double v;
    int digits;
  };
  // Zeros count from the point to the first other digit: 834.0012345000 has two, giving 4 + 2 = 6.
  // With one zero the sum is 5, the same as the default.
  const Case cases[] = {
      {834.5, 5},                          // no zero after the point
      {834.0012345, 6},                    // two zeros
      {834.0, 14},                         // ten zeros
      {834.05, 5},                         // one zero is not enough
      {2449834.000123, 7}, {-834.001, 6},  // the sign plays no part for times
  };
  for (const Case& c : cases) EXPECT_EQ(DigitsFor(c.v, 1), c.digits) << c.v;
}

TEST(DecimalDigits, SmallErrorsGetTwoMoreThanTheirLeadingZeros) {
  struct Case {
    double v;
    int digits;
  };
  // The tested ends of the rule are four zeros, 4 + 2 = 6, and eight zeros, 8 + 2 = 10. Three
  // zeros would give 5, which is the default anyway.
  const Case cases[] = {
      {0.0000123, 6},     // four zeros
      {0.000123, 5},      // three zeros: the default
      {0.000000001, 10},  // eight zeros
      {0.0000000001, 5},  // nine zeros: beyond the rule
      {0.0, 5},           // ten zeros
      {1.00001, 5},       // integer part not zero
      {-0.00001, 5},      // the minus sign makes the integer part non-zero
      {0.00001, 6},      {10.00001, 5},
  };
  for (const Case& c : cases) EXPECT_EQ(DigitsFor(c.v, 0), c.digits) << c.v;
}

TEST(DecimalDigits, ReadsTheTextAsGiven) {
  // A text without a point counts its zeros from the first character.
  EXPECT_EQ(DecimalDigits("0000", 1), 8);
  // No point and no leading zero leave the default of 5, so a NaN written as text needs no special
  // case.
  EXPECT_EQ(DecimalDigits("                 nan", 1), 5);
  // Blanks before the point count as a zero integer part, so five zeros give 5 + 2 = 7; any other
  // character there, as in the next case, brings back the default.
  EXPECT_EQ(DecimalDigits("   .00000", 0), 7);
  EXPECT_EQ(DecimalDigits("  x.00000", 0), 5);
  EXPECT_EQ(DecimalDigits("", 0), 5);
}

TEST(FormatWithKind, ChoosesTheDecimalsFromTheWideText) {
  // The field is 13 wide. 834.00123456 has two zeros after the point and gets six decimals, padded
  // by three blanks; 834.0 has ten, gets fourteen, and its 18 characters overrun the field.
  EXPECT_EQ(FormatWithKind(0.003, 0), "      0.00300");
  EXPECT_EQ(FormatWithKind(0.000015, 0), "     0.000015");
  EXPECT_EQ(FormatWithKind(0.0000123, 0), "     0.000012");
  EXPECT_EQ(FormatWithKind(2449834.4321, 1), "2449834.43210");
  EXPECT_EQ(FormatWithKind(834.00123456, 1), "   834.001235");
  EXPECT_EQ(FormatWithKind(834.0, 1), "834.00000000000000");
}

TEST(ParseWholeNumber, LeadingBlanksSignAndDigitsOnly) {
  struct Case {
    const char* text;
    std::optional<long long> value;
  };
  // Blanks are accepted in front but not behind. A number too large for long long is not refused
  // but held at the nearest limit, so a caller cannot tell 9223372036854775807 from anything above
  // it.
  const Case cases[] = {
      {"7", 7},
      {" 7", 7},
      {"\t 7", 7},
      {"007", 7},
      {"-3", -3},
      {"+12", 12},
      {"  -0", 0},
      {"7 ", std::nullopt},
      {"7a", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"-", std::nullopt},
      {"+-3", std::nullopt},
      {"- 3", std::nullopt},
      {"1.5", std::nullopt},
      {"1e3", std::nullopt},
      {"9223372036854775807", std::numeric_limits<long long>::max()},
      {"9223372036854775808", std::numeric_limits<long long>::max()},
      {"99999999999999999999999999", std::numeric_limits<long long>::max()},
      {"-9223372036854775808", std::numeric_limits<long long>::min()},
      {"-99999999999999999999999999", std::numeric_limits<long long>::min()},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseWholeNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST(ParseReal, AcceptsDecimalNotationOnly) {
  struct Case {
    const char* text;
    double value;
  };
  const Case cases[] = {
      {"12.5", 12.5},
      {"12.", 12.0},
      {".5", 0.5},
      {"+7", 7.0},
      {"-2449123.4567", -2449123.4567},
      {"1e3", 1000.0},
      {"1E+3", 1000.0},
      {"2.5e-3", 0.0025},
      {"007.25", 7.25},
      {"1e308", 1e308},
      {"1.7976931348623157e308", std::numeric_limits<double>::max()},
      {"4.9e-324", std::numeric_limits<double>::denorm_min()},
      {"1e-400", 0.0},  // too small to hold: zero, not an error
  };
  for (const Case& c : cases) {
    const std::optional<double> v = ParseReal(c.text);
    // The assertion must come before the dereference below, which is undefined on an empty
    // optional.
    ASSERT_TRUE(v.has_value()) << c.text;
    EXPECT_EQ(*v, c.value) << c.text;
  }
}

TEST(ParseReal, MinusZeroKeepsItsSign) {
  const std::optional<double> v = ParseReal("-0");
  ASSERT_TRUE(v.has_value());
  EXPECT_EQ(*v, 0.0);
  // -0.0 == 0.0 holds, so only signbit can tell that the sign survived.
  EXPECT_TRUE(std::signbit(*v));
}

TEST(ParseReal, RejectsEverythingElse) {
  // Overflow is refused although underflow gives zero: 1.7976931348623159e308 lies past the
  // midpoint above the largest double and would round to infinity. Unlike ParseWholeNumber, a
  // leading blank is refused too.
  const char* const rejected[] = {
      "12,34",    "inf",  "-inf",  "nan",    "NaN",
      "infinity", "0x10", "1e",    "1e+",    "",
      "+",        "-",    ".",     "-.",     "1.2.3",
      " 1",       "1 ",   "1e999", "-1e999", "1.7976931348623159e308",
      "e5",       "++1",  "1d3",   "5-",     "1e3.5",
  };
  for (const char* text : rejected) EXPECT_EQ(ParseReal(text), std::nullopt) << '"' << text << '"';
}

TEST(ParseReal, ReadsOnlyTheGivenView) {
  const std::string line = "12.5 7.25";
  // The view ends inside the string with no terminator after it, so reading up to a null character
  // would run on into the second number.
  EXPECT_EQ(ParseReal(std::string_view(line).substr(0, 4)), 12.5);
  EXPECT_EQ(ParseReal(std::string_view(line).substr(5)), 7.25);
}

// The reader converts a plain decimal as it passes over it and looks at
// what follows itself.
TEST(ParsePlainDecimalPrefix, TakesTheLeadingPlainDecimalOnly) {
  struct Case {
    const char* text;
    std::size_t taken;
    double value;
  };
  // The result is the number of characters taken, 0 meaning refused. 12.5e3 yields 12.5 with 4
  // taken, so the caller must look at the next character before trusting the value.
  // 9007199254740993 is 2^53 + 1, which no double holds, and is refused rather than rounded.
  const Case cases[] = {
      {"2459000.41234  11.5", 13, 2459000.41234},
      {"-.5,1", 3, -0.5},
      {"+7.", 3, 7},
      {"12.5e3", 4, 12.5},
      {"1.2.3", 3, 1.2},
      {"0012", 4, 12},
      {"12345678901234567890", 0, 0},
      {"9007199254740993", 0, 0},
      {"abc", 0, 0},
      {"-", 0, 0},
      {".", 0, 0},
      {"", 0, 0},
  };
  for (const Case& c : cases) {
    double value = 0;
    EXPECT_EQ(ParsePlainDecimalPrefix(c.text, value), c.taken) << c.text;
    // On a refusal the value is not examined, so callers may not rely on what it holds then.
    if (c.taken > 0) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

// Plain decimals take a shortcut past the general converter; they must come
// out bit for bit as the correctly rounded conversion gives them, at every
// length of digits and decimals, near 2^53 and past it.
TEST(ParseReal, PlainDecimalsAreRoundedExactlyAsTheGeneralConversion) {
  std::mt19937_64 random(12345);
  std::vector<std::string> items = {"9007199254740992",
                                    "9007199254740993",
                                    "900719925474099.3",
                                    "0.1",
                                    "0.3",
                                    "2459000.41234",
                                    "-11.5231",
                                    "0.0000000000000000000001",
                                    "1234567890123456789",
                                    "12345678901234567.89",
                                    "-0.0",
                                    "5e-324"};
  for (int n = 0; n < 200000; ++n) {
    // One to nineteen digits reach well past the sixteen of 2^53, so exact and inexact digit
    // strings both occur.
    const int digits = 1 + static_cast<int>(random() % 19);
    std::string text = (random() % 4 == 0) ? "-" : "";
    std::string body;
    for (int d = 0; d < digits; ++d) body += static_cast<char>('0' + random() % 10);
    // The point may fall before the first digit or after the last, giving texts such as .123 and
    // 123. as well. No plus sign is generated, because from_chars does not accept one.
    const int point = static_cast<int>(random() % (digits + 1));
    body.insert(static_cast<std::size_t>(point), ".");
    items.push_back(text + body);
  }
  for (const std::string& item : items) {
    double expected = 0;
    const char* begin = item.data();
    const char* end = begin + item.size();
    const auto result = std::from_chars(begin, end, expected);
    ASSERT_EQ(result.ec, std::errc()) << item;
    const std::optional<double> parsed = ParseReal(item);
    ASSERT_TRUE(parsed.has_value()) << item;
    // Comparing bytes also separates -0.0 from 0.0, which == would let pass.
    ASSERT_EQ(std::memcmp(&*parsed, &expected, sizeof expected), 0) << item;
  }
}

}  // namespace
}  // namespace symdiag
