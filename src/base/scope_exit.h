// One guard for every "undo this on the way out, however we leave": the
// terminal's modes after a key, a descriptor after an early return, a tone
// stopped when a wait throws. For the core and the back-ends alike.
#pragma once

#include <utility>

namespace symdiag {

template <typename F>
class [[nodiscard]] ScopeExit {
 public:
  explicit ScopeExit(F f) : f_(std::move(f)) {}
  ~ScopeExit() { f_(); }
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;

 private:
  F f_;
};

}  // namespace symdiag
