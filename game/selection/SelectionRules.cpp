/*
 * Works out the numbers behind the trap and food selection from values passed in, keeping no state
 * between calls. The page functions turn a list length and the opened area into page and entry
 * counts, the unit and obstacle functions read data rows, and the last three compare chosen with
 * current kinds, where 0 stands for none.
 */
#include "game/selection/SelectionRules.h"

#include <algorithm>

#include "engine/svc/Log.h"
#include "game/data/ItemUnits.h"
#include "game/data/Util.h"

namespace selection {

namespace {

// Skips empty pieces, so a doubled or trailing space adds no number.
std::vector<int> numbers(const std::string& text) {
    std::vector<int> out;
    for (const std::string& piece : Util::split(text, ' '))
        if (!piece.empty()) out.push_back(Util::toInt(piece));
    return out;
}

}  // namespace

// Rounds up: 13 kinds give (13 + 5) / 6 = 3 pages, and 0 kinds still give 1.
int pageCount(int kinds) {
    return std::max(1, (kinds + kPageSize - 1) / kPageSize);
}

int trapPageCount(int kinds, int clearArea) {
    int designed = clearArea <= 2 ? 2 : clearArea == 3 ? 3 : pageCount(kinds);
    return std::min(designed, pageCount(kinds));
}

int trapPageEntries(int page, int pages, int kinds, int clearArea) {
    // An exactly full last page has 6 entries, not 0.
    const int remainder = kinds % kPageSize == 0 ? kPageSize : kinds % kPageSize;
    int entries = kPageSize;
    if (page == pages && page == 3) {
        entries = clearArea == 3 ? 2 : clearArea == 4 ? 4 : clearArea > 4 ? remainder : kPageSize;
    } else if (page == pages && page == 4) {
        entries = remainder;
    }
    // Bounds the designed number by what is left: with 15 kinds, page 3 has at most 15 - 12 = 3
    // entries, even in area 4.
    return std::clamp(std::min(entries, kinds - (page - 1) * kPageSize), 0, kPageSize);
}

int foodPageEntries(int page, int kinds) {
    return std::clamp(kinds - (page - 1) * kPageSize, 0, kPageSize);
}

int UnitCounts::of(int kind) const {
    auto found = perKind.find(kind);
    return found == perKind.end() ? 0 : found->second;
}

UnitCounts countUnits(const IntRows& units, int area, int stage, int chosen, bool traps) {
    UnitCounts counts;
    using item_units::kArea, item_units::kKind, item_units::kStage;
    for (const IntRow& unit : units) {
        if (item_units::stocked(unit)) ++counts.perKind[unit[kKind]];
        if (item_units::placed(unit) && unit[kArea] == area && unit[kStage] == stage)
            counts.current = unit[kKind];
    }
    if (chosen != 0 && chosen != counts.current) {
        // With trap 3 placed and 5 chosen, 3 gains one and 5 loses one; a food choice gives
        // nothing back.
        if (traps && counts.current != 0) ++counts.perKind[counts.current];
        --counts.perKind[chosen];
    }
    return counts;
}

std::vector<int> blockedTraps(const TextRow& blockAbout, const IntRow& removed) {
    std::vector<int> blocked;
    if (blockAbout.size() < 3) return blocked;
    const std::vector<int> obstacles = numbers(blockAbout[2]);
    std::vector<std::string> groups;
    if (obstacles.size() == 1) {
        groups.push_back(blockAbout[1]);
    } else {
        groups = Util::split(blockAbout[1], '/');
    }
    // Two obstacles with the groups "1 2/3" and `removed` holding 1 leave trap 3 forbidden.
    for (size_t i = 1; i <= obstacles.size(); ++i) {
        if (std::find(removed.begin(), removed.end(), static_cast<int>(i)) != removed.end()) continue;
        if (i > groups.size()) {
            engine::logWarning("selection: obstacle %zu has no group of forbidden traps", i);
            continue;
        }
        for (int trap : numbers(groups[i - 1])) blocked.push_back(trap);
    }
    return blocked;
}

int placementLimit(const IntRows& levelRows) {
    if (levelRows.empty() || levelRows.back().size() < 3) {
        engine::logWarning("selection: no level row, one placement allowed");
        return 1;
    }
    return levelRows.back()[2];
}

// Picking food 4 over food 2 enables the button if a trap is chosen or placed; with neither, it
// stays disabled.
bool decideAfterFood(int chosenFood, int currentFood, int chosenTrap, int currentTrap) {
    return !(chosenFood == currentFood || (chosenTrap == 0 && currentTrap == 0));
}

bool decideAfterTrap(int chosenTrap, int currentTrap, int chosenFood, int currentFood) {
    return !(chosenTrap == currentTrap || (chosenFood == 0 && currentFood == 0));
}

bool anythingChosen(int chosenFood, int currentFood, int chosenTrap, int currentTrap) {
    bool food = chosenFood != 0 && chosenFood != currentFood;
    bool trap = chosenTrap != 0 && chosenTrap != currentTrap;
    return food || trap;
}

}  // namespace selection
