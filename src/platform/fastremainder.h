#pragma once
#include <cstdint>

// x % d for any 64-bit x and a divisor fixed in advance (1 <= d < 2^32), by multiplications
// instead of a division. With M = floor((2^64 - 1) / d), the high half of x * M falls short of
// x / d by less than one (M misses (2^64 - 1) / d by under one, and x < 2^64): the quotient it
// gives is exact or one too small, and the remainder it leaves is exact or d too large.
class FastRemainder {
public:
    constexpr FastRemainder() = default;
    explicit constexpr FastRemainder(uint32_t divisor)
        : divisor_(divisor), multiplier_(divisor == 0 ? 0 : ~uint64_t{0} / divisor) {}

    constexpr uint64_t of(uint64_t x) const {
        const auto quotient = static_cast<uint64_t>((static_cast<Wide>(x) * multiplier_) >> 64);
        const uint64_t remainder = x - quotient * divisor_;
        return remainder >= divisor_ ? remainder - divisor_ : remainder;
    }
    constexpr uint32_t divisor() const { return divisor_; }

private:
    using Wide = unsigned __int128;
    uint64_t divisor_ = 0;
    uint64_t multiplier_ = 0;
};
