/*
 * Advances a 48-bit state by one multiply and add per draw, and each draw method takes its result
 * from the new state.
 */
#include "game/data/Rand48.h"

namespace {

constexpr uint64_t kMultiplier = 0x5DEECE66DULL;
constexpr uint64_t kIncrement = 0xB;
constexpr uint64_t kMask = (1ULL << 48) - 1;

}  // namespace

Rand48& Rand48::shared() {
    static Rand48 generator;
    return generator;
}

void Rand48::srand48(long seed) {
    // Seed 1 gives the state 0x1330E.
    state_ = ((static_cast<uint64_t>(seed) & 0xFFFFFFFFULL) << 16) | 0x330E;
}

uint64_t Rand48::next() {
    state_ = (state_ * kMultiplier + kIncrement) & kMask;
    return state_;
}

long Rand48::lrand48() {
    return static_cast<long>(next() >> 17);
}

long Rand48::mrand48() {
    // Narrowed to 32 bits first so that the top bit becomes the sign: 0xFFFFFFFF gives -1.
    return static_cast<long>(static_cast<int32_t>(static_cast<uint32_t>(next() >> 16)));
}

double Rand48::drand48() {
    return static_cast<double>(next()) / static_cast<double>(1ULL << 48);
}
