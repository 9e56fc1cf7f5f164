#include "observations/reader.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "observations/time_sort.h"
#include "platform/files.h"
#include "platform/numbers.h"

namespace symdiag {
namespace {

constexpr int kCarriageReturn = 13;
constexpr int kLineFeed = 10;
constexpr int kEndOfTextMark = 26;
// No number is written with more characters than this; a longer item is
// still passed over whole, it just cannot be a number.
constexpr std::size_t kLongestNumber = 4096;

struct Item {
  enum class Kind { Absent, Number, NotNumber };
  Kind kind = Kind::Absent;
  double value = 0;
};

// The data file as a stream of items and lines. The text ends at the
// physical end or at the first character 26. CR LF, CR alone and LF alone
// each end a line. The first line's first characters are kept on the way,
// so the title never needs a second look at the file.
class DataScanner {
 public:
  explicit DataScanner(ByteReader& in) : in_(in) { lineOne_.reserve(kTitleLength); }

  // Passes over one line, its line end included.
  void SkipLine() { SkipRestOfLine(Next()); }

  // The next item, passing over blanks, control characters and line ends.
  Item ReadItem() {
    int b = Next();
    while (b >= 0 && b <= ' ') b = Next();
    if (b < 0) return Item{};
    std::size_t length = 0;
    while (b > ' ') {
      if (length < itemText_.size()) itemText_[length] = static_cast<char>(b);
      ++length;
      b = Next();
    }
    afterItem_ = b;
    if (length > itemText_.size()) return Item{Item::Kind::NotNumber, 0};
    const std::optional<double> number = ParseReal(std::string_view(itemText_.data(), length));
    if (!number) return Item{Item::Kind::NotNumber, 0};
    return Item{Item::Kind::Number, *number};
  }

  // Passes over the rest of the line of the item just read.
  void SkipRestOfItemLine() { SkipRestOfLine(afterItem_); }

  // Up to 25 characters from the start of the first line, its line end excluded.
  const std::string& LineOne() const { return lineOne_; }

 private:
  // The next character, -1 once the text has ended.
  [[gnu::always_inline]] int Next() {
    if (ended_) return -1;
    int b = in_.Get();
    if (b == kEndOfTextMark || b < 0) [[unlikely]] {
      ended_ = true;
      b = -1;
    }
    if (recordingLineOne_) [[unlikely]] {
      RecordLineOne(b);
    }
    return b;
  }

  void RecordLineOne(int b) {
    if (b < 0 || b == kCarriageReturn || b == kLineFeed) {
      recordingLineOne_ = false;
    } else if (lineOne_.size() < kTitleLength) {
      lineOne_.push_back(static_cast<char>(b));
    }
  }

  // `b` is the character already taken from the line.
  void SkipRestOfLine(int b) {
    while (b >= 0) {
      if (b == kLineFeed) return;
      if (b == kCarriageReturn) {
        if (in_.Peek() == kLineFeed) in_.Get();
        return;
      }
      b = Next();
    }
  }

  ByteReader& in_;
  bool ended_ = false;
  bool recordingLineOne_ = true;
  std::string lineOne_;
  int afterItem_ = -1;
  std::array<char, kLongestNumber> itemText_{};
};

enum class LoopEnd { Finished, Rejected };

void StoreObservation(DiagramState& s, double time, double mag) {
  ++s.ObsCount;
  s.ObsTime[s.ObsCount] = time;
  s.ObsMag[s.ObsCount] = mag;
}

// The title test: the first item after the skipped lines. A word there makes
// the line a title line: the title comes from the first line of the file
// and one more line is skipped from then on. A number is handed back, as
// the first time of the data.
std::optional<Item> TestForTitle(DiagramState& s, DataScanner& scanner) {
  for (int i = 0; i < s.SkipCount; ++i) scanner.SkipLine();
  const Item first = scanner.ReadItem();
  if (first.kind != Item::Kind::NotNumber) return first;
  // Skipping the raised count of lines from the top would land on the title
  // line or on blank lines before it, and the title item's line would then
  // be passed over as a header line: either way the data begin after it.
  scanner.SkipRestOfItemLine();
  // Only now is the first line known whole, whichever line the item was on.
  s.Title = scanner.LineOne();
  s.SkipCount += 1;
  return std::nullopt;
}

// One observation a line: the time, the magnitude, the rest of the line
// ignored. A line holding only a time takes its magnitude from the next
// item, wherever it is.
LoopEnd ReadObservations(DiagramState& s, DataScanner& scanner, std::optional<Item> firstTime) {
  while (s.ObsCount < kMaxObservations) {
    const Item time = firstTime ? *std::exchange(firstTime, std::nullopt) : scanner.ReadItem();
    // Only blanks and line ends were left: no observation is made of them.
    if (time.kind == Item::Kind::Absent) return LoopEnd::Finished;

    if (time.kind == Item::Kind::NotNumber) {
      if (s.ObsCount == 0) {
        // A column header under the title line.
        scanner.SkipRestOfItemLine();
        continue;
      }
      // Two words as the second data line: not an observation file at all.
      if (s.ObsCount == 1 && scanner.ReadItem().kind == Item::Kind::NotNumber) {
        return LoopEnd::Rejected;
      }
      return LoopEnd::Finished;
    }

    const Item mag = scanner.ReadItem();
    if (mag.kind == Item::Kind::Number) {
      StoreObservation(s, time.value, mag.value);
      scanner.SkipRestOfItemLine();
      continue;
    }
    if (s.ObsCount == 0) {
      if (mag.kind == Item::Kind::NotNumber) return LoopEnd::Rejected;
      // A single number and nothing after it: one observation, magnitude 0.
      StoreObservation(s, time.value, 0);
      return LoopEnd::Finished;
    }
    // A later line without a readable magnitude ends the data; no magnitude
    // is made up for it.
    return LoopEnd::Finished;
  }
  return LoopEnd::Finished;
}

ReadResult Reject(DiagramState& s, ReadOutcome outcome, std::string reason = {}) {
  s.DiagramActive = 0;
  return ReadResult{outcome, std::move(reason)};
}

}  // namespace

ReadResult ReadDataFile(DiagramState& s) {
  s.ObsCount = 0;
  ByteReader in;
  if (const int error = in.Open(s.FileName); error != 0) {
    return Reject(s, ReadOutcome::CannotOpen, SystemMessage(error));
  }
  DataScanner scanner(in);
  const std::optional<Item> firstTime = TestForTitle(s, scanner);
  const LoopEnd end = ReadObservations(s, scanner, firstTime);
  in.Close();

  if (end == LoopEnd::Rejected || s.ObsCount == 0) return Reject(s, ReadOutcome::Rejected);
  SortByTime(s);
  SetWholeDataView(s);
  return ReadResult{ReadOutcome::Accepted, {}};
}

void SetWholeMagnitudeRange(DiagramState& s) {
  if (s.ObsCount < 1) return;
  double least = s.ObsMag[1];
  double greatest = s.ObsMag[1];
  for (int i = 2; i <= s.ObsCount; ++i) {
    least = std::min(least, s.ObsMag[i]);
    greatest = std::max(greatest, s.ObsMag[i]);
  }
  s.ViewMagMin = least;
  s.ViewMagMax = greatest;
}

void SetWholeDataView(DiagramState& s) {
  if (s.ObsCount < 1) return;
  s.ViewTimeStart = s.ObsTime[1];
  s.ViewTimeEnd = s.ObsTime[s.ObsCount];
  s.ViewTimeSpan = s.ViewTimeEnd - s.ViewTimeStart;
  SetWholeMagnitudeRange(s);
  // The first of equal largest magnitudes is the faintest.
  int faintest = 1;
  for (int i = 2; i <= s.ObsCount; ++i) {
    if (s.ObsMag[i] > s.ObsMag[faintest]) faintest = i;
  }
  s.FaintestIndex = faintest;
  s.FaintestMag = s.ObsMag[faintest];
}

}  // namespace symdiag
