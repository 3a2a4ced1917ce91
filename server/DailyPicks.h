#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "server/ContentCatalog.h"

// The event bird and the weather of a game day. Both follow from the day and a configured seed, so every
// server process gives every owner the same answer all day long without keeping state.
class DailyPicks {
public:
    DailyPicks(uint32_t seed, int goldPercent) : seed_(seed), goldPercent_(goldPercent) {}

    // "area,stage,kind,hour": a stage of an area up to `areaLimit`, kind 1 gold or 2 silver, first hour
    // 0..16 of the eight-hour window; "0,0,0,0" when no stage qualifies.
    std::string eventBird(long day, int areaLimit, const std::vector<ContentCatalog::Stage>& stages) const;
    int weather(long day) const;

private:
    uint64_t mix(long day, uint64_t salt) const;
    uint32_t seed_;
    int goldPercent_;
};
