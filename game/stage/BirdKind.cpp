/*
 * Reads one bird kind's master row into clamped attributes and turns speed and caution into
 * timings and rates. The five-entry tables are indexed by level minus one, so load passes every
 * level through the clamp before storing it, and a kind without a row keeps the struct's default
 * of 1.
 */
#include "game/stage/BirdKind.h"

#include <algorithm>

#include "engine/svc/Log.h"
#include "game/data/Util.h"

namespace {

constexpr double kDurationBySpeed[5] = {1.4, 1.2, 1.0, 0.8, 0.6};
constexpr double kCautionFactor[5] = {1.2, 1.0, 0.8, 0.2, 0.1};
constexpr int kDriftRate[5] = {100, 50, 20, 15, 10};

// A text that reads as 7 becomes 5 and one that reads as 0 becomes 1, each with a warning naming
// the column.
int level(const std::string& text, int bNo, const char* what) {
    int value = Util::toInt(text);
    int clamped = std::clamp(value, 1, 5);
    if (clamped != value) engine::logWarning("bird kind %d: %s %d read as %d", bNo, what, value, clamped);
    return clamped;
}

}  // namespace

BirdKind BirdKind::load(int bNo) {
    BirdKind kind;
    kind.bNo = bNo;
    TextRow row = Util::getAbout(bNo);
    // name, rare, silver_money, power, speed, caution, eatable, haunt_area, move_type, ...
    if (row.size() < 9 || row[0].empty()) {
        // Nine columns are the least that the read of row[8] needs. Returning here leaves known
        // false and speed 1, so duration gives 1.4.
        engine::logWarning("bird kind %d has no master row", bNo);
        return kind;
    }
    kind.known = true;
    kind.silverMoney = Util::toInt(row[2]);
    kind.power = level(row[3], bNo, "power");
    kind.speed = level(row[4], bNo, "speed");
    kind.caution = level(row[5], bNo, "caution");
    kind.eatable = row[6];
    kind.moveType = Util::toInt(row[8]);
    return kind;
}

bool BirdKind::likes(int foodNo) const {
    return eatable.find(std::to_string(foodNo)) != std::string::npos;
}

double BirdKind::duration() const {
    return kDurationBySpeed[speed - 1];
}

double BirdKind::cautionFactor() const {
    return kCautionFactor[caution - 1];
}

int BirdKind::driftRate() const {
    return kDriftRate[caution - 1];
}
