#pragma once

#include <cstddef>

#include "game/data/Rows.h"

// The player's trap and food units as Util::getItemData reads them (no, item_type, item_no, area_no,
// stage_no, add_minute_sum, isSpecial): a unit is in stock until it is placed on a stage.
namespace item_units {

inline constexpr size_t kKind = 2, kArea = 3, kStage = 4;

bool placed(const IntRow& unit);
bool stocked(const IntRow& unit);
// Units of one type placed on any stage.
int placedUnits(const IntRows& units);
// Whether a unit of this kind is in stock.
bool inStock(const IntRows& units, int kind);

// How many units of one kind the rows hold, and the number of the first of them (0 for none).
struct Units {
    int count = 0;
    int first = 0;
};
Units unitsOf(const IntRows& units, int kind);

}  // namespace item_units
