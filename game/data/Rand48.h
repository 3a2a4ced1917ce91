#pragma once

#include <cstdint>

// The C library's 48-bit linear congruential generator (srand48/lrand48/drand48/mrand48), computed in
// process so that every platform draws the same numbers from the same seed. Not thread-safe.
class Rand48 {
public:
    // Unseeded, the state is 0, as in the C library before any srand48.
    Rand48() = default;
    explicit Rand48(long seed) { srand48(seed); }

    // The generator shared by the screens that seed "the" C generator when they are created.
    static Rand48& shared();

    // The high 32 bits of the state take the low 32 bits of the seed; the low 16 bits become 0x330E.
    void srand48(long seed);
    // Non-negative, in [0, 2^31).
    long lrand48();
    // Signed, in [-2^31, 2^31).
    long mrand48();
    // In [0, 1).
    double drand48();

private:
    uint64_t next();

    uint64_t state_ = 0;
};
