#include "observations/time_sort.h"

#include <array>
#include <bit>
#include <cstdint>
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

struct Entry {
  std::uint64_t key;
  int index;
};

constexpr int kDigitBits = 8;
constexpr int kDigits = (64 + kDigitBits - 1) / kDigitBits;
constexpr int kBuckets = 1 << kDigitBits;
using Histograms = std::array<std::array<int, kBuckets>, kDigits>;

int Digit(std::uint64_t key, int digit) {
  return static_cast<int>((key >> (digit * kDigitBits)) & (kBuckets - 1));
}

bool IsSorted(const DiagramState& s) {
  for (int i = 1; i < s.ObsCount; ++i) {
    if (s.ObsTime[i + 1] < s.ObsTime[i]) return false;
  }
  return true;
}

// One stable counting pass on `digit`, from `from` into `to`.
void ScatterByDigit(const std::vector<Entry>& from, std::vector<Entry>& to,
                    const std::array<int, kBuckets>& counts, int digit) {
  std::array<int, kBuckets> next{};
  int offset = 0;
  for (int b = 0; b < kBuckets; ++b) {
    next[b] = offset;
    offset += counts[b];
  }
  for (const Entry& e : from) to[next[Digit(e.key, digit)]++] = e;
}

}  // namespace

// A least-significant-digit radix sort: stable by construction and, unlike
// a comparison sort, not slowed down by times in random order.
void SortByTime(DiagramState& s) {
  if (IsSorted(s)) return;
  const int n = s.ObsCount;
  std::vector<Entry> entries(static_cast<std::size_t>(n));
  Histograms counts{};
  for (int i = 0; i < n; ++i) {
    const std::uint64_t key = OrderKey(s.ObsTime[i + 1]);
    entries[static_cast<std::size_t>(i)] = Entry{key, i + 1};
    for (int d = 0; d < kDigits; ++d) ++counts[d][Digit(key, d)];
  }

  std::vector<Entry> scratch(entries.size());
  for (int d = 0; d < kDigits; ++d) {
    // Times of one night share their leading digits: such a pass would
    // leave everything in place.
    if (counts[d][Digit(entries.front().key, d)] == n) continue;
    ScatterByDigit(entries, scratch, counts[d], d);
    entries.swap(scratch);
  }

  std::vector<std::pair<double, double>> rows(entries.size());
  for (std::size_t k = 0; k < entries.size(); ++k) {
    rows[k] = {s.ObsTime[entries[k].index], s.ObsMag[entries[k].index]};
  }
  for (int i = 1; i <= n; ++i) {
    s.ObsTime[i] = rows[static_cast<std::size_t>(i - 1)].first;
    s.ObsMag[i] = rows[static_cast<std::size_t>(i - 1)].second;
  }
}

}  // namespace symdiag
