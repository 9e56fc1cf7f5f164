// The observations of a file as its reader finds them, before they go into
// the table: held in fixed blocks, so that a growing list never copies
// itself and never needs room for twice its data.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include "observations/diagram_state.h"

namespace symdiag {

struct Observation {
  double time;
  double value;  // a magnitude, or a flux until it is converted
};

class ObservationList {
 public:
  void Add(double time, double value) {
    if (used_ == kBlockSize || blocks_.empty()) {
      // Not cleared: every entry is written before it is read.
      blocks_.push_back(std::make_unique_for_overwrite<Block>());
      used_ = 0;
    }
    (*blocks_.back())[used_++] = Observation{time, value};
  }

  std::size_t Size() const {
    return blocks_.empty() ? 0 : (blocks_.size() - 1) * kBlockSize + used_;
  }

  // The observation added as the i-th (from 0).
  const Observation& At(std::size_t i) const { return (*blocks_[i / kBlockSize])[i % kBlockSize]; }

  // Calls f(observation) for each, in the order they were added.
  template <typename F>
  void ForEach(F&& f) {
    for (std::size_t b = 0; b < blocks_.size(); ++b) {
      const std::size_t n = b + 1 == blocks_.size() ? used_ : kBlockSize;
      Block& block = *blocks_[b];
      for (std::size_t k = 0; k < n; ++k) f(block[k]);
    }
  }

  // Gives the memory back.
  void Clear() {
    blocks_.clear();
    used_ = 0;
  }

 private:
  static constexpr std::size_t kBlockSize = 1 << 15;  // 512 KiB a block
  using Block = std::array<Observation, kBlockSize>;
  std::vector<std::unique_ptr<Block>> blocks_;
  std::size_t used_ = 0;
};

// Adds the observation to a list holding fewer than kObservationLimit;
// false, and nothing added, when it holds that many already.
[[nodiscard]] inline bool AddWithinLimit(ObservationList& list, double time, double value) {
  if (list.Size() == static_cast<std::size_t>(kObservationLimit)) return false;
  list.Add(time, value);
  return true;
}

}  // namespace symdiag
