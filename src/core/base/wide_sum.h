// Integer sums that cannot overflow. Amounts come from files and typed text, so any of them may
// sit at the edge of 64 bits: a sum is kept in 128 bits while it is built and brought back into
// 64 bits only when it is read, so a result that fits is exact whatever the order of the terms,
// and one that does not stays at the end of the range instead of wrapping round.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace vk {

class WideSum {
 public:
  WideSum() = default;
  WideSum(std::int64_t start) : sum_(start) {}  // NOLINT: widening loses nothing

  WideSum& operator+=(std::int64_t v) {
    sum_ += v;
    return *this;
  }
  WideSum& operator-=(std::int64_t v) {
    sum_ -= v;
    return *this;
  }
  WideSum& operator+=(const WideSum& other) {
    sum_ += other.sum_;
    return *this;
  }
  WideSum& operator-=(const WideSum& other) {
    sum_ -= other.sum_;
    return *this;
  }
  friend WideSum operator+(WideSum a, const WideSum& b) { return a += b; }
  friend WideSum operator-(WideSum a, const WideSum& b) { return a -= b; }
  // Adds v with a sign of +1 or -1 (a sale adds, a credit note takes away).
  WideSum& add(const WideSum& v, int sign) { return sign < 0 ? *this -= v : *this += v; }

  bool isZero() const { return sum_ == 0; }
  bool isPositive() const { return sum_ > 0; }
  bool isNegative() const { return sum_ < 0; }

  // The sum held inside the 64-bit range.
  std::int64_t value() const {
    return static_cast<std::int64_t>(std::clamp<Wide>(sum_, kMin, kMax));
  }

 private:
  __extension__ using Wide = __int128;
  static constexpr Wide kMin = std::numeric_limits<std::int64_t>::min();
  static constexpr Wide kMax = std::numeric_limits<std::int64_t>::max();

  // Each term is at most 2^63 in size, so 2^64 of them fit before 128 bits could run out.
  Wide sum_ = 0;
};

// a + b, a − b and −a held inside the 64-bit range.
inline std::int64_t clampedSum(std::int64_t a, std::int64_t b) {
  return (WideSum(a) += b).value();
}
inline std::int64_t clampedDifference(std::int64_t a, std::int64_t b) {
  return (WideSum(a) -= b).value();
}
inline std::int64_t clampedNegation(std::int64_t a) {
  return clampedDifference(0, a);
}

// a × b held inside the 64-bit range.
inline std::int64_t clampedProduct(std::int64_t a, std::int64_t b) {
  std::int64_t product = 0;
  if (!__builtin_mul_overflow(a, b, &product)) return product;
  return (a < 0) != (b < 0) ? std::numeric_limits<std::int64_t>::min()
                            : std::numeric_limits<std::int64_t>::max();
}

}  // namespace vk
