#pragma once

#include <cstdint>

namespace kolo {

// The rules compute in 32-bit two's complement. Values that come from a saved game (lives,
// bonus times, speeds, positions) can sit anywhere in the int range, so every sum or
// product that such a value takes part in wraps explicitly instead of overflowing.

/// a + b, wrapping at 32 bits.
constexpr int WrapAdd(int a, int b) {
  return static_cast<int>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

/// a - b, wrapping at 32 bits.
constexpr int WrapSub(int a, int b) {
  return static_cast<int>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

/// a * b, wrapping at 32 bits.
constexpr int WrapMul(int a, int b) {
  return static_cast<int>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

/// -a, wrapping at 32 bits (the most negative int stays itself).
constexpr int WrapNeg(int a) {
  return static_cast<int>(0u - static_cast<uint32_t>(a));
}

/// |a| as an unsigned value, exact also for the most negative int.
constexpr uint32_t Magnitude(int a) {
  return a < 0 ? 0u - static_cast<uint32_t>(a) : static_cast<uint32_t>(a);
}

/// |a| / divisor for divisor >= 2 (the result always fits an int).
constexpr int MagnitudeDiv(int a, uint32_t divisor) {
  return static_cast<int>(Magnitude(a) / divisor);
}

/// -1, 0 or +1.
constexpr int Sign(int a) {
  return (a > 0) - (a < 0);
}

}  // namespace kolo
