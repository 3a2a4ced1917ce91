#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// The game's two random draws, each behind a hook that tests replace with a seeded or scripted source.
// Without a hook, every draw uses a fresh random device and a fresh 32-bit Mersenne Twister, so no
// state survives a call. Main thread only.
class RandomSource {
public:
    // Gives an integer in [0, bound) for a bound above 0.
    using Hook = std::function<int(double bound)>;

    // The draw behind Util::retRandumNum: (x1 + x2 * 2^32) / 2^64 of two outputs, times bound.
    static int randomNum(double bound);
    // The table pick of bird placement: a uniform real in [0, bound), truncated.
    static int pick(int bound);

    // The fraction (x1 + x2 * 2^32) / 2^64 of two generator outputs; it rounds to 1.0 for the largest.
    static double fraction(uint32_t x1, uint32_t x2);
    // The value truncated to a whole number in [0, bound), even when rounding carried it up to the bound;
    // 0 for a bound that is not above 0.
    static int below(double value, double bound);

    // An empty hook restores the default draw.
    static void setRandomHook(Hook hook);
    static void setPickHook(Hook hook);
    static void resetHooks();

    // A reproducible source: one generator seeded once, drawn like randomNum.
    static Hook seeded(uint32_t seed);
    // Hands out the values in order (each kept inside [0, bound)), then continues like seeded(0).
    static Hook scripted(std::vector<int> values);
};
