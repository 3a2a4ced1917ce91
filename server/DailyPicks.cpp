/*
 * Hashes the day, the seed and a salt, and cuts the result into small ranges to pick the day's
 * bird and weather.
 */
#include "server/DailyPicks.h"

namespace {

uint64_t splitmix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

}  // namespace

uint64_t DailyPicks::mix(long day, uint64_t salt) const {
    // The seed fills the upper half and the day the lower, so they do not overlap for days below
    // 2^32.
    return splitmix(splitmix(static_cast<uint64_t>(day) ^ (uint64_t{seed_} << 32)) ^ salt);
}

std::string DailyPicks::eventBird(long day, int areaLimit,
                                  const std::vector<ContentCatalog::Stage>& stages) const {
    std::vector<const ContentCatalog::Stage*> fit;
    for (const auto& s : stages)
        if (s.area <= areaLimit) fit.push_back(&s);
    if (fit.empty()) return "0,0,0,0";
    uint64_t h = mix(day, static_cast<uint64_t>(areaLimit));
    const auto& s = *fit[h % fit.size()];
    // Stage, kind and hour come from different shifts of one hash. With goldPercent_ 30,
    // remainders 0 to 29 are gold.
    int kind = static_cast<int>((h >> 24) % 100) < goldPercent_ ? 1 : 2;
    int hour = static_cast<int>((h >> 40) % 17);
    return std::to_string(s.area) + ',' + std::to_string(s.stage) + ',' + std::to_string(kind) + ',' +
           std::to_string(hour);
}

int DailyPicks::weather(long day) const {
    return 1 + static_cast<int>(mix(day, 0xA11CE) % 4);
}
