/*
 * Classifies and counts item unit rows by their area, stage and kind columns, without touching the
 * database.
 */
#include "game/data/ItemUnits.h"

#include <algorithm>

namespace item_units {

bool placed(const IntRow& unit) {
    // kStage is the highest column used, so this one size check covers kArea and kKind as well.
    return unit.size() > kStage && unit[kArea] != 0 && unit[kStage] != 0;
}

bool stocked(const IntRow& unit) {
    return unit.size() > kStage && unit[kArea] == 0;
}

int placedUnits(const IntRows& units) {
    return static_cast<int>(std::count_if(units.begin(), units.end(), placed));
}

bool inStock(const IntRows& units, int kind) {
    return std::any_of(units.begin(), units.end(),
                       [kind](const IntRow& unit) { return stocked(unit) && unit[kKind] == kind; });
}

Units unitsOf(const IntRows& units, int kind) {
    Units found;
    for (const IntRow& unit : units) {
        if (unit.size() <= kKind || unit[kKind] != kind) continue;
        // Tests the count before raising it, so only the first match sets the number.
        if (found.count++ == 0) found.first = unit[0];
    }
    return found;
}

}  // namespace item_units
