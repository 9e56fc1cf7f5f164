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

// Scratch memory for the sort, not cleared: every entry is written first.
using Words = std::unique_ptr<std::uint64_t[]>;

Words NewWords(std::size_t n) {
  return std::make_unique_for_overwrite<std::uint64_t[]>(n);
}

constexpr std::uint64_t kRowMask = (std::uint64_t{1} << kRowBits) - 1;

// Any keys: the rows in a stable comparison sort by key.
Words StableOrder(const Words& keys, std::size_t n) {
  Words rows = NewWords(n);
  for (std::size_t k = 0; k < n; ++k) rows[k] = k;
  std::stable_sort(rows.get(), rows.get() + n,
                   [&keys](std::uint64_t a, std::uint64_t b) { return keys[a] < keys[b]; });
  return rows;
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
  const Words order = StableOrder(keys, n);
  for (std::size_t k = 0; k < n; ++k) {
    const Observation& o = list.At(order[k]);
    time[k] = o.time;
    mag[k] = o.value;
  }
}

}  // namespace symdiag
