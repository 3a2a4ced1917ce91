#pragma once

#include <map>
#include <vector>

#include "game/data/Rows.h"

// The rules of the trap and food selection that read no screen: pages, unit counts, the traps the
// stage's obstacles forbid, the placement limit and when the decide button may be pressed.
namespace selection {

inline constexpr int kPageSize = 6;

// Pages of six for `kinds` entries, at least one.
int pageCount(int kinds);
// The trap list grows with the opened areas: two pages until area 3 opens, three then, and all
// afterwards; never more pages than the list fills.
int trapPageCount(int kinds, int clearArea);
// How many entries the trap page shows; never a position beyond the list.
int trapPageEntries(int page, int pages, int kinds, int clearArea);
// How many entries a food page shows.
int foodPageEntries(int page, int kinds);

// Units of one type as the list shows them: in-stock units per kind, and the kind placed on this stage
// (0: none). A chosen kind other than the current one is shown one fewer (its unit will be used);
// for traps the current one is shown one more then (it would go back to stock).
struct UnitCounts {
    std::map<int, int> perKind;
    int current = 0;
    int of(int kind) const;
};
UnitCounts countUnits(const IntRows& units, int area, int stage, int chosen, bool traps);

// The trap numbers the stage's remaining obstacles forbid. `blockAbout` is the flat obstacle row
// (no, ng_trap, block_type, ...; only the first row counts), `removed` the obstacles already removed
// (1-based). One obstacle takes the whole ng_trap text; several take one "/" group each.
std::vector<int> blockedTraps(const TextRow& blockAbout, const IntRow& removed);

// The do_trap_sum of the last level row (rows of level, exp, do_trap_sum, gacha_level); 1 without one.
int placementLimit(const IntRows& levelRows);

// The decide button after a food pick or purchase, and after a trap pick or purchase.
bool decideAfterFood(int chosenFood, int currentFood, int chosenTrap, int currentTrap);
bool decideAfterTrap(int chosenTrap, int currentTrap, int chosenFood, int currentFood);
// Whether confirming would change anything.
bool anythingChosen(int chosenFood, int currentFood, int chosenTrap, int currentTrap);

}  // namespace selection
