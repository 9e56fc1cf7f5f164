// A failure the program handles comes back as a value: a std::error_code
// alone where there is nothing else to return, or an Expected holding the
// result or its reason. The reason is a std::error_code, or the words of a
// library that gives no code (the dynamic loader, the PNG writer). Failures
// that end the run raise the run-time error (base/errors.h) instead.
//
// The shape is that of C++23's std::expected, kept to what the program uses.
#pragma once

#include <system_error>
#include <utility>
#include <variant>

namespace symdiag {

// The reason of a failed Expected, told apart from a result of the same type.
template <typename E>
class Unexpected {
 public:
  explicit Unexpected(E error) : error_(std::move(error)) {}
  const E& error() const& { return error_; }
  E&& error() && { return std::move(error_); }

 private:
  E error_;
};

template <typename T, typename E = std::error_code>
class [[nodiscard]] Expected {
 public:
  // Both implicit, as std::expected's: `return value;`, `return Unexpected(why);`.
  Expected(T value) : held_(std::in_place_index<0>, std::move(value)) {}
  template <typename G>
  Expected(Unexpected<G> failure) : held_(std::in_place_index<1>, E(std::move(failure).error())) {}

  bool has_value() const { return held_.index() == 0; }
  explicit operator bool() const { return has_value(); }
  T& operator*() & { return std::get<0>(held_); }
  const T& operator*() const& { return std::get<0>(held_); }
  T&& operator*() && { return std::get<0>(std::move(held_)); }
  T* operator->() { return &std::get<0>(held_); }
  const T* operator->() const { return &std::get<0>(held_); }
  // The reason; only for a failed one.
  const E& error() const { return std::get<1>(held_); }

 private:
  std::variant<T, E> held_;
};

// Done, or the reason it was not.
template <typename E>
class [[nodiscard]] Expected<void, E> {
 public:
  Expected() = default;
  template <typename G>
  Expected(Unexpected<G> failure) : failed_(true), error_(E(std::move(failure).error())) {}

  bool has_value() const { return !failed_; }
  explicit operator bool() const { return has_value(); }
  // The reason; only for a failed one.
  const E& error() const { return error_; }

 private:
  bool failed_ = false;
  E error_{};
};

}  // namespace symdiag
