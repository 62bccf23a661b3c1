/*
 * Builds the shared sine table on the first call and returns that same array afterwards; its extra
 * last entry lets sineWave read table[i + 1] at index 4095 without wrapping.
 */
#include "audio/Oscillator.h"

#include <numbers>

namespace audio::detail {

const std::array<float, kSineTableSize + 1>& sineTable() {
    static const auto table = [] {
        std::array<float, kSineTableSize + 1> t{};
        for (int i = 0; i <= kSineTableSize; ++i) {
            t[static_cast<std::size_t>(i)] = static_cast<float>(std::sin(2.0 * std::numbers::pi * i / kSineTableSize));
        }
        return t;
    }();
    return table;
}

}  // namespace audio::detail
