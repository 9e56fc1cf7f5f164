#include "observations/time_sort.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace symdiag {
namespace {

// A key whose unsigned order is the order of the times: negative times have
// every bit flipped, others only the sign bit. -0 counts as 0, as in a
// comparison of the two.
std::uint64_t OrderKey(double time) {
  if (time == 0) time = 0.0;
  const auto bits = std::bit_cast<std::uint64_t>(time);
  constexpr std::uint64_t kSign = std::uint64_t{1} << 63;
  return (bits & kSign) != 0 ? ~bits : bits | kSign;
}

// Row numbers take the low bits of a packed sort word; the readers never
// hand over more rows than they hold.
constexpr int kRowBits = 22;
static_assert((1 << kRowBits) >= kObservationLimit);
constexpr int kDigitBits = 12;
constexpr std::size_t kBuckets = std::size_t{1} << kDigitBits;

bool IsSorted(const double* time, std::size_t n) {
  for (std::size_t i = 1; i < n; ++i) {
    if (time[i] < time[i - 1]) return false;
  }
  return true;
}

// No two times equal: reversing keeps nothing out of order.
bool IsStrictlyDescending(const double* time, std::size_t n) {
  for (std::size_t i = 1; i < n; ++i) {
    if (!(time[i] < time[i - 1])) return false;
  }
  return true;
}

// Scratch memory for the sort, not cleared: every entry is written first.
using Words = std::unique_ptr<std::uint64_t[]>;

Words NewWords(std::size_t n) {
  return std::make_unique_for_overwrite<std::uint64_t[]>(n);
}

constexpr std::uint64_t kRowMask = (std::uint64_t{1} << kRowBits) - 1;

// The keys in their order, equal keys in row order, each packed with its
// row in the low kRowBits bits, when the keys differ only in their lowest
// `bits` bits: a least-significant-digit radix sort over the key bits that
// moves nothing but those words. Stable by construction and, unlike a
// comparison sort, not slowed down by times in random order.
Words PackedRadixOrder(Words keys, std::size_t n, int bits) {
  const std::uint64_t varying = (std::uint64_t{1} << bits) - 1;
  const int passes = (bits + kDigitBits - 1) / kDigitBits;
  std::vector<std::array<std::uint32_t, kBuckets>> counts(static_cast<std::size_t>(passes));
  const auto digit = [](std::uint64_t word, int pass) {
    return static_cast<std::size_t>((word >> (kRowBits + pass * kDigitBits)) & (kBuckets - 1));
  };
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint64_t word = ((keys[i] & varying) << kRowBits) | i;
    keys[i] = word;
    for (int pass = 0; pass < passes; ++pass) ++counts[pass][digit(word, pass)];
  }
  Words scratch = NewWords(n);
  for (int pass = 0; pass < passes; ++pass) {
    std::array<std::uint32_t, kBuckets>& next = counts[pass];
    std::uint32_t offset = 0;
    for (std::uint32_t& count : next) offset += std::exchange(count, offset);
    for (std::size_t k = 0; k < n; ++k) scratch[next[digit(keys[k], pass)]++] = keys[k];
    std::swap(keys, scratch);
  }
  return keys;
}

// Any keys: the rows in a stable comparison sort by key.
Words StableOrder(const Words& keys, std::size_t n) {
  Words rows = NewWords(n);
  for (std::size_t k = 0; k < n; ++k) rows[k] = k;
  std::stable_sort(rows.get(), rows.get() + n,
                   [&keys](std::uint64_t a, std::uint64_t b) { return keys[a] < keys[b]; });
  return rows;
}

// Puts values[row of order[k]] at place k, through one scratch table.
void Permute(double* values, const Words& order, std::size_t n) {
  const auto ordered = std::make_unique_for_overwrite<double[]>(n);
  for (std::size_t k = 0; k < n; ++k) ordered[k] = values[order[k] & kRowMask];
  std::copy(ordered.get(), ordered.get() + n, values);
}

// A table of doubles holding sort words: read and written as bytes, so
// that no double is ever looked at as an integer.
std::uint64_t WordAt(const double* at) {
  std::uint64_t word = 0;
  std::memcpy(&word, at, sizeof word);
  return word;
}
void PutWord(double* at, std::uint64_t word) {
  std::memcpy(at, &word, sizeof word);
}

// The packed radix sort of the n words in `words`, with `scratch` beside
// it; returns which of the two holds them sorted.
const double* SortPackedWords(double* words, double* scratch, std::size_t n, int bits) {
  const int passes = (bits + kDigitBits - 1) / kDigitBits;
  std::vector<std::array<std::uint32_t, kBuckets>> counts(static_cast<std::size_t>(passes));
  const auto digit = [](std::uint64_t word, int pass) {
    return static_cast<std::size_t>((word >> (kRowBits + pass * kDigitBits)) & (kBuckets - 1));
  };
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint64_t word = WordAt(words + i);
    for (int pass = 0; pass < passes; ++pass) ++counts[pass][digit(word, pass)];
  }
  for (int pass = 0; pass < passes; ++pass) {
    std::array<std::uint32_t, kBuckets>& next = counts[pass];
    std::uint32_t offset = 0;
    for (std::uint32_t& count : next) offset += std::exchange(count, offset);
    for (std::size_t k = 0; k < n; ++k) {
      const std::uint64_t word = WordAt(words + k);
      PutWord(scratch + next[digit(word, pass)]++, word);
    }
    std::swap(words, scratch);
  }
  return words;
}

// The stable order of the keys: the packed radix sort where the keys allow.
Words OrderOfKeys(Words keys, std::size_t n, std::uint64_t differing) {
  // Times of one night share their leading bits: only the others order them.
  const int bits = 64 - std::countl_zero(differing);
  if (bits + kRowBits <= 64 && n <= (std::size_t{1} << kRowBits)) {
    return PackedRadixOrder(std::move(keys), n, bits);
  }
  return StableOrder(keys, n);
}

}  // namespace

void StoreSortedByTime(const ObservationList& list, DiagramState& s) {
  const std::size_t n = std::min(
      list.Size(), static_cast<std::size_t>(std::min(s.ObsTime.Capacity(), s.ObsMag.Capacity())));
  double* time = s.ObsTime.Raw() + 1;
  double* mag = s.ObsMag.Raw() + 1;
  bool ascending = true;
  bool strictlyDescending = true;
  for (std::size_t i = 1; i < n; ++i) {
    const double before = list.At(i - 1).time;
    const double t = list.At(i).time;
    ascending = ascending && !(t < before);
    strictlyDescending = strictlyDescending && t < before;
    if (!ascending && !strictlyDescending) break;
  }
  if (ascending || strictlyDescending) {
    for (std::size_t i = 0; i < n; ++i) {
      const Observation& o = list.At(i);
      const std::size_t k = ascending ? i : n - 1 - i;
      time[k] = o.time;
      mag[k] = o.value;
    }
    return;
  }
  std::uint64_t differing = 0;
  const std::uint64_t firstKey = OrderKey(list.At(0).time);
  for (std::size_t i = 1; i < n; ++i) differing |= OrderKey(list.At(i).time) ^ firstKey;
  const int bits = 64 - std::countl_zero(differing);
  if (bits + kRowBits <= 64 && n <= (std::size_t{1} << kRowBits)) {
    // The two tables are the sort's memory: they are filled anyway, and
    // fresh memory costs more than the sort itself.
    const std::uint64_t varying = (std::uint64_t{1} << bits) - 1;
    for (std::size_t i = 0; i < n; ++i) {
      PutWord(time + i, ((OrderKey(list.At(i).time) & varying) << kRowBits) | i);
    }
    const double* sorted = SortPackedWords(time, mag, n, bits);
    // Place k is read before it is written, and never again.
    for (std::size_t k = 0; k < n; ++k) {
      const Observation& o = list.At(WordAt(sorted + k) & kRowMask);
      time[k] = o.time;
      mag[k] = o.value;
    }
    return;
  }
  Words keys = NewWords(n);
  for (std::size_t i = 0; i < n; ++i) keys[i] = OrderKey(list.At(i).time);
  const Words order = OrderOfKeys(std::move(keys), n, differing);
  for (std::size_t k = 0; k < n; ++k) {
    const Observation& o = list.At(order[k] & kRowMask);
    time[k] = o.time;
    mag[k] = o.value;
  }
}

// Files in time order, and in strictly reversed order, need no sort at all.
void SortByTime(DiagramState& s) {
  const std::size_t n = static_cast<std::size_t>(
      std::max(0, std::min({s.ObsCount, s.ObsTime.Capacity(), s.ObsMag.Capacity()})));
  double* time = s.ObsTime.Raw() + 1;
  double* mag = s.ObsMag.Raw() + 1;
  if (IsSorted(time, n)) return;
  if (IsStrictlyDescending(time, n)) {
    std::reverse(time, time + n);
    std::reverse(mag, mag + n);
    return;
  }

  Words keys = NewWords(n);
  std::uint64_t differing = 0;
  for (std::size_t i = 0; i < n; ++i) {
    keys[i] = OrderKey(time[i]);
    differing |= keys[i] ^ keys[0];
  }
  const Words order = OrderOfKeys(std::move(keys), n, differing);
  Permute(time, order, n);
  Permute(mag, order, n);
}

}  // namespace symdiag
