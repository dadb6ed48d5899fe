#pragma once
// Signed 32-bit arithmetic as the frame and size rules are written for:
// two's-complement wrap-around where a result leaves the 32-bit range (as the
// machine the rules were made on did), and division truncating toward zero.
// Every operation is carried out in 64 bits first, so nothing here is
// undefined behaviour, however far a frame has been dragged.
#include <compare>
#include <cstdint>

namespace picture {

class Int32 {
public:
    constexpr Int32(int32_t value) : value_(value) {}  // NOLINT: implicit on purpose, formulas read as written
    constexpr int32_t value() const { return value_; }

    friend constexpr Int32 operator+(Int32 a, Int32 b) { return wrap(int64_t(a.value_) + b.value_); }
    friend constexpr Int32 operator-(Int32 a, Int32 b) { return wrap(int64_t(a.value_) - b.value_); }
    friend constexpr Int32 operator*(Int32 a, Int32 b) { return wrap(int64_t(a.value_) * b.value_); }
    // The divisor must not be 0. INT32_MIN / -1 wraps to INT32_MIN.
    friend constexpr Int32 operator/(Int32 a, Int32 b) { return wrap(int64_t(a.value_) / b.value_); }

    friend constexpr bool operator==(Int32, Int32) = default;
    friend constexpr auto operator<=>(Int32, Int32) = default;

    static constexpr Int32 wrap(int64_t value) { return Int32(static_cast<int32_t>(static_cast<uint32_t>(value))); }

private:
    int32_t value_;
};

}  // namespace picture
