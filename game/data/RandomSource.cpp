/*
 * Draws whole numbers from 0 up to a bound, either from a fresh generator or from an installed
 * hook. randomNum and pick share this pattern but have separate hooks, so a test can steer one and
 * leave the other random. Default draws and seeded sources all end in below, which keeps rounding
 * from returning the bound itself.
 */
#include "game/data/RandomSource.h"

#include <climits>
#include <cmath>
#include <deque>
#include <memory>
#include <random>

#include "engine/svc/Log.h"

namespace {

RandomSource::Hook randumHook;
RandomSource::Hook pickHook;

double fractionOf(std::mt19937& engine) {
    uint32_t x1 = engine();
    uint32_t x2 = engine();
    return RandomSource::fraction(x1, x2);
}

int fromHook(const RandomSource::Hook& hook, double bound) {
    int value = hook(bound);
    // Passing the bound as the value yields the largest allowed result: 2 for a bound of 3, and
    // also 2 for 2.5.
    int top = RandomSource::below(bound, bound);
    if (value < 0 || value > top) {
        engine::logWarning("random: hook gave %d outside [0, %g)", value, bound);
        value = value < 0 ? 0 : top;
    }
    return value;
}

}  // namespace

int RandomSource::randomNum(double bound) {
    // Written as a negation so that a NaN bound returns 0 as well.
    if (!(bound > 0)) return 0;
    if (randumHook) return fromHook(randumHook, bound);
    std::random_device device;
    std::mt19937 engine(device());
    return below(fractionOf(engine) * bound, bound);
}

int RandomSource::pick(int bound) {
    if (bound <= 0) return 0;
    if (pickHook) return fromHook(pickHook, bound);
    std::random_device device;
    std::mt19937 engine(device());
    std::uniform_real_distribution<double> real(0, bound);
    return below(real(engine), bound);
}

double RandomSource::fraction(uint32_t x1, uint32_t x2) {
    return (static_cast<double>(x1) + static_cast<double>(x2) * 4294967296.0) / 18446744073709551616.0;
}

int RandomSource::below(double value, double bound) {
    if (!(bound > 0)) return 0;
    value = std::floor(value);
    // Reached when rounding carried the value up to the bound: 3 of 3 becomes 2. ceil serves
    // fractional bounds, where the largest whole number below 2.5 is 2.
    if (value >= bound) value = std::ceil(bound) - 1;
    if (value < 0) value = 0;
    // Converting a double beyond the range of int is undefined, so large values stop at INT_MAX.
    return value >= INT_MAX ? INT_MAX : static_cast<int>(value);
}

void RandomSource::setRandomHook(Hook hook) {
    randumHook = std::move(hook);
}

void RandomSource::setPickHook(Hook hook) {
    pickHook = std::move(hook);
}

void RandomSource::resetHooks() {
    randumHook = nullptr;
    pickHook = nullptr;
}

RandomSource::Hook RandomSource::seeded(uint32_t seed) {
    // Held by shared pointer because std::function copies its callable: copies of the hook
    // continue one sequence instead of each repeating it.
    auto engine = std::make_shared<std::mt19937>(seed);
    return [engine](double bound) { return RandomSource::below(fractionOf(*engine) * bound, bound); };
}

RandomSource::Hook RandomSource::scripted(std::vector<int> values) {
    auto queue = std::make_shared<std::deque<int>>(values.begin(), values.end());
    Hook rest = seeded(0);
    // Values are handed out as given; fromHook brings them into range when the hook is used for a
    // draw.
    return [queue, rest](double bound) {
        if (queue->empty()) return rest(bound);
        int value = queue->front();
        queue->pop_front();
        return value;
    };
}
