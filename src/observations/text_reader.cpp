#include "observations/text_reader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "base/ascii_case.h"
#include "base/numbers.h"
#include "observations/flux.h"
#include "platform/files.h"

namespace symdiag {
namespace {

constexpr unsigned char kCarriageReturn = 13;
constexpr unsigned char kLineFeed = 10;
constexpr unsigned char kEndOfTextMark = 26;
// No number is written with more characters than this; a longer item is
// still passed over whole, it just cannot be a number.
constexpr std::size_t kLongestNumber = 4096;
// The file is taken in blocks of this size.
constexpr std::size_t kBlockBytes = 64 * 1024;
// Only so much of a header is kept for the flux test.
constexpr std::size_t kLongestHeader = 64 * 1024;

struct Item {
  enum class Kind { Absent, Number, NotNumber };
  Kind kind = Kind::Absent;
  double value = 0;
  // Not a number, but the place of one: "nan", "inf", or an empty CSV field.
  bool missing = false;
};

bool IsLineEnd(unsigned char c) {
  return c == kLineFeed || c == kCarriageReturn;
}

bool IsSeparator(unsigned char c) {
  return c == ',' || c == ';';
}

// "nan", "inf" or "infinity", with an optional sign, in any letter case.
bool IsNonFiniteWord(std::string_view text) {
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
  return EqualIgnoringAsciiCase(text, "nan") || EqualIgnoringAsciiCase(text, "inf") ||
         EqualIgnoringAsciiCase(text, "infinity");
}

// The data file as a stream of items and lines, read in blocks. The text
// ends at the physical end or at the first character 26. CR LF, CR alone
// and LF alone each end a line. Everything passed over before the first
// observation is kept as the header.
class TextScanner {
 public:
  TextScanner(ByteReader& in, TextLayout layout)
      : in_(in), csv_(layout == TextLayout::Csv), buffer_(kBlockBytes) {
    for (int c = 0; c < 256; ++c) {
      itemByte_[c] = c > ' ' && !(csv_ && IsSeparator(static_cast<unsigned char>(c)));
    }
    Refill(0);
    KeepLineOne();
  }

  // Passes over one line, its line end included.
  void SkipLine() { SkipRestOfLine(); }

  // The next item, passing over blanks, control characters and line ends,
  // and over comment lines when `skipComments`: a line whose first item
  // begins with "#".
  Item ReadItem(bool skipComments) {
    // A separator promises a field on its line: none before the line end
    // is an empty field, not the first item of the next line.
    if (csv_ && itemEndedAtSeparator_ && BlanksToLineEnd()) {
      itemEndedAtSeparator_ = false;
      return Item{Item::Kind::NotNumber, 0, true};
    }
    for (;;) {
      if (!SkipSpace()) return Item{};
      if (!skipComments || lineHasItem_ || buffer_[position_] != '#') break;
      SkipRestOfLine();
    }
    lineHasItem_ = true;
    itemEndedAtSeparator_ = false;
    if (csv_ && IsSeparator(buffer_[position_])) {
      ++position_;
      itemEndedAtSeparator_ = true;
      return Item{Item::Kind::NotNumber, 0, true};
    }
    const Item item = ScanItem();
    if (csv_) PassSeparator();
    return item;
  }

  // Passes over the rest of the line of the item just read.
  void SkipRestOfItemLine() { SkipRestOfLine(); }

  // The common data line at one go, as ReadItem, ReadItem and
  // SkipRestOfItemLine would read it: a time and a value, both plain
  // decimals on one line, and the rest of that line. False, with nothing
  // taken, for anything else (and near the end of the bytes at hand); the
  // items are then read one by one.
  bool ReadPlainLine(double& time, double& value) {
    const unsigned char* const b = buffer_.data();
    std::size_t p = position_;
    while (p < end_ && b[p] <= ' ') ++p;
    if (!TakePlainDecimal(p, time)) return false;
    while (p < end_ && b[p] <= ' ' && !IsLineEnd(b[p])) ++p;
    if (csv_ && p < end_ && IsSeparator(b[p])) {
      ++p;
      while (p < end_ && b[p] <= ' ' && !IsLineEnd(b[p])) ++p;
    }
    if (!TakePlainDecimal(p, value)) return false;
    p = FindLineEnd(p);
    if (p == end_) return false;
    if (b[p++] == kCarriageReturn) {
      if (p == end_ && !ended_) return false;
      if (p < end_ && b[p] == kLineFeed) ++p;
    }
    position_ = p;
    StartLine();
    return true;
  }

  // As SkipRestOfItemLine; true when the item ended at a separator or one
  // follows on its line (a row of column names in a CSV file).
  bool SkipRestOfItemLineSeeingSeparator() {
    bool seen = itemEndedAtSeparator_;
    for (;;) {
      while (position_ < end_) {
        const unsigned char c = buffer_[position_];
        if (IsLineEnd(c)) {
          SkipRestOfLine();
          return seen;
        }
        seen = seen || IsSeparator(c);
        ++position_;
      }
      if (!Refill(position_)) return seen;
    }
  }

  // Up to 25 characters from the start of the first line, its line end excluded.
  const std::string& LineOne() const { return lineOne_; }

  // Ends the header where the scanner stands and hands it over.
  const std::string& EndHeader() {
    if (recording_) Record(recordFrom_, position_);
    recording_ = false;
    return header_;
  }

 private:
  void KeepLineOne() {
    for (std::size_t i = 0; i < end_ && lineOne_.size() < kTitleLength; ++i) {
      if (IsLineEnd(buffer_[i])) break;
      lineOne_.push_back(static_cast<char>(buffer_[i]));
    }
  }

  void Record(std::size_t from, std::size_t to) {
    if (to <= from || header_.size() >= kLongestHeader) return;
    const std::size_t n = std::min(to - from, kLongestHeader - header_.size());
    header_.append(reinterpret_cast<const char*>(buffer_.data()) + from, n);
  }

  // Moves the bytes from `keepFrom` on to the front and reads more after
  // them. False when nothing more came: the text has ended.
  bool Refill(std::size_t keepFrom) {
    if (ended_) return false;
    if (recording_) {
      Record(recordFrom_, keepFrom);
      recordFrom_ = recordFrom_ > keepFrom ? recordFrom_ - keepFrom : 0;
    }
    const std::size_t kept = end_ - keepFrom;
    std::memmove(buffer_.data(), buffer_.data() + keepFrom, kept);
    position_ -= keepFrom;
    end_ = kept;
    const std::size_t wanted = buffer_.size() - end_;
    std::size_t got = in_.Read(buffer_.data() + end_, wanted);
    if (got < wanted) ended_ = true;
    if (const void* mark = std::memchr(buffer_.data() + end_, kEndOfTextMark, got)) {
      got =
          static_cast<std::size_t>(static_cast<const unsigned char*>(mark) - buffer_.data()) - end_;
      ended_ = true;
    }
    end_ += got;
    return got > 0;
  }

  // Passes over blanks, control characters and line ends; false when the
  // text has ended.
  bool SkipSpace() {
    for (;;) {
      while (position_ < end_) {
        const unsigned char c = buffer_[position_];
        if (c > ' ') return true;
        if (IsLineEnd(c)) StartLine();
        ++position_;
      }
      if (!Refill(position_)) return false;
    }
  }

  // Past a line end: no item on the new line yet, and no field promised.
  void StartLine() {
    lineHasItem_ = false;
    itemEndedAtSeparator_ = false;
  }

  // Passes over blanks on the line; true when its end (or the text's)
  // follows them, which is left to be read.
  bool BlanksToLineEnd() {
    for (;;) {
      while (position_ < end_) {
        const unsigned char c = buffer_[position_];
        if (IsLineEnd(c)) return true;
        if (c > ' ') return false;
        ++position_;
      }
      if (!Refill(position_)) return true;
    }
  }

  // After a CSV item: blanks on its line, then one separator.
  void PassSeparator() {
    for (;;) {
      while (position_ < end_) {
        const unsigned char c = buffer_[position_];
        if (IsSeparator(c)) {
          ++position_;
          itemEndedAtSeparator_ = true;
          return;
        }
        if (c > ' ' || IsLineEnd(c)) return;
        ++position_;
      }
      if (!Refill(position_)) return;
    }
  }

  // Where the line that `p` stands in ends (its CR or LF), end_ when not
  // before it. Eight bytes a look: the rest of a data line (error columns,
  // comments) is most of a file.
  std::size_t FindLineEnd(std::size_t p) const {
    const unsigned char* const b = buffer_.data();
    if constexpr (std::endian::native == std::endian::little) {
      constexpr std::uint64_t kOnes = 0x0101010101010101;
      constexpr std::uint64_t kHighs = 0x8080808080808080;
      for (; p + 8 <= end_; p += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, b + p, 8);
        // The lowest byte below 14 sets its high bit here; bytes after it
        // may too, which does not matter.
        const std::uint64_t below = (word - kOnes * (kCarriageReturn + 1)) & ~word & kHighs;
        if (below == 0) continue;
        const std::size_t at = p + static_cast<std::size_t>(std::countr_zero(below) / 8);
        if (IsLineEnd(b[at])) return at;
        // A tab or another control character: go on after it.
        p = at + 1 - 8;
      }
    }
    for (; p < end_; ++p) {
      if (IsLineEnd(b[p])) return p;
    }
    return end_;
  }

  // A plain decimal that is a whole item starting at `p`, which then
  // stands on the character after it.
  bool TakePlainDecimal(std::size_t& p, double& value) const {
    if (p >= end_) return false;
    const std::size_t taken = ParsePlainDecimalPrefix(
        std::string_view(reinterpret_cast<const char*>(buffer_.data()) + p, end_ - p), value);
    if (taken == 0 || p + taken >= end_ || itemByte_[buffer_[p + taken]]) return false;
    p += taken;
    return true;
  }

  // The item that starts where the scanner stands; the scanner stops on
  // the character after it.
  Item ScanItem() {
    // Most items are plain decimals, converted as they are passed over.
    if (double plain = 0; TakePlainDecimal(position_, plain))
      return Item{Item::Kind::Number, plain};
    std::size_t start = position_;
    bool tooLong = false;
    for (;;) {
      while (position_ < end_ && itemByte_[buffer_[position_]]) ++position_;
      if (position_ < end_ || ended_) break;
      // The item goes on past the bytes at hand. Of an item too long to be
      // a number nothing needs keeping.
      if (position_ - start > kLongestNumber) {
        tooLong = true;
        start = position_;
      }
      // The refill moves the item to the front, also when nothing follows.
      const bool more = Refill(start);
      start = 0;
      if (!more) break;
    }
    if (tooLong) return Item{Item::Kind::NotNumber, 0};
    std::string_view text(reinterpret_cast<const char*>(buffer_.data()) + start, position_ - start);
    if (text.size() > kLongestNumber) return Item{Item::Kind::NotNumber, 0};
    if (csv_ && text.size() >= 2 && text.front() == '"' && text.back() == '"') {
      text = text.substr(1, text.size() - 2);
    }
    if (const std::optional<double> number = ParseReal(text)) {
      return Item{Item::Kind::Number, *number};
    }
    return Item{Item::Kind::NotNumber, 0, IsNonFiniteWord(text)};
  }

  // Passes over the rest of the line, its line end included.
  void SkipRestOfLine() {
    for (;;) {
      while (position_ < end_) {
        const unsigned char c = buffer_[position_++];
        if (c > kCarriageReturn) continue;
        if (c == kLineFeed) {
          StartLine();
          return;
        }
        if (c == kCarriageReturn) {
          StartLine();
          if ((position_ < end_ || Refill(position_)) && buffer_[position_] == kLineFeed) {
            ++position_;
          }
          return;
        }
      }
      if (!Refill(position_)) return;
    }
  }

  ByteReader& in_;
  const bool csv_;
  std::array<bool, 256> itemByte_{};
  std::vector<unsigned char> buffer_;
  std::size_t position_ = 0;
  std::size_t end_ = 0;
  bool ended_ = false;
  bool lineHasItem_ = false;
  bool itemEndedAtSeparator_ = false;
  std::string lineOne_;
  bool recording_ = true;
  std::size_t recordFrom_ = 0;
  std::string header_;
};

enum class LoopEnd { Finished, Rejected, TooMany };

// The title test: the first item after the skipped lines. A word there makes
// the line a title line: the title comes from the first line of the file
// and one more line is skipped from then on. A number is handed back, as
// the first time of the data. In a CSV file a first line of column names
// is no title: the reading passes over it as over any header row.
std::optional<Item> TestForTitle(DiagramState& s, TextScanner& scanner, TextLayout layout) {
  for (int i = 0; i < s.SkipCount; ++i) scanner.SkipLine();
  const Item first = scanner.ReadItem(false);
  if (first.kind != Item::Kind::NotNumber) return first;
  // Skipping the raised count of lines from the top would land on the title
  // line or on blank lines before it, and the title item's line would then
  // be passed over as a header line: either way the data begin after it.
  if (layout == TextLayout::Csv) {
    if (scanner.SkipRestOfItemLineSeeingSeparator()) return std::nullopt;
  } else {
    scanner.SkipRestOfItemLine();
  }
  // Only now is the first line known whole, whichever line the item was on.
  s.Title = scanner.LineOne();
  s.SkipCount += 1;
  return std::nullopt;
}

// One observation a line: the time, the value, the rest of the line
// ignored. A line holding only a time takes its value from the next item,
// wherever it is. The header ends at the first time: then it is known
// whether the values are fluxes, of which the unusable ones are left out.
LoopEnd ReadObservations(TextScanner& scanner, std::optional<Item> firstTime, ObservationList& out,
                         bool& flux) {
  bool headerRead = false;
  for (;;) {
    if (double time = 0, value = 0; headerRead && scanner.ReadPlainLine(time, value)) {
      if (!flux || value > 0) {
        if (!AddWithinLimit(out, time, value)) return LoopEnd::TooMany;
      }
      continue;
    }
    const Item time = firstTime ? *std::exchange(firstTime, std::nullopt) : scanner.ReadItem(true);
    // Only blanks and line ends were left: no observation is made of them.
    if (time.kind == Item::Kind::Absent) return LoopEnd::Finished;

    if (time.kind == Item::Kind::NotNumber) {
      if (out.Size() == 0) {
        // A column header under the title line.
        scanner.SkipRestOfItemLine();
        continue;
      }
      // Two words as the second data line: not an observation file at all.
      if (out.Size() == 1 && scanner.ReadItem(true).kind == Item::Kind::NotNumber) {
        return LoopEnd::Rejected;
      }
      return LoopEnd::Finished;
    }

    if (!headerRead) {
      headerRead = true;
      flux = HeaderNamesFlux(scanner.EndHeader());
    }
    const Item value = scanner.ReadItem(true);
    if (value.kind == Item::Kind::Number) {
      if (!flux || value.value > 0) {
        if (!AddWithinLimit(out, time.value, value.value)) return LoopEnd::TooMany;
      }
      scanner.SkipRestOfItemLine();
      continue;
    }
    if (flux && value.missing) {
      scanner.SkipRestOfItemLine();
      continue;
    }
    if (out.Size() == 0) {
      if (value.kind == Item::Kind::NotNumber) return LoopEnd::Rejected;
      // A single number and nothing after it: one observation, magnitude 0
      // (a flux of 0 is no observation).
      if (!flux) out.Add(time.value, 0);
      return LoopEnd::Finished;
    }
    // A later line without a readable value ends the data; no value is
    // made up for it.
    return LoopEnd::Finished;
  }
}

}  // namespace

ReadResult ReadTextFile(DiagramState& s, TextLayout layout, ObservationList& out, bool& flux) {
  flux = false;
  ByteReader in;
  if (const std::error_code error = in.Open(s.FileName)) {
    return ReadResult{ReadOutcome::CannotOpen, error.message()};
  }
  TextScanner scanner(in, layout);
  const std::optional<Item> firstTime = TestForTitle(s, scanner, layout);
  const LoopEnd end = ReadObservations(scanner, firstTime, out, flux);
  in.Close();
  if (end == LoopEnd::TooMany) return ReadResult{ReadOutcome::Refused, kTooManyObservations};
  if (end == LoopEnd::Rejected) return ReadResult{ReadOutcome::Rejected, {}};
  return ReadResult{ReadOutcome::Accepted, {}};
}

}  // namespace symdiag
