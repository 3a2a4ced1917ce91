#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "game/data/GachaOwed.h"

class OverlayOpener;

// Paid turns turned into owed prizes and owed prizes granted, each exactly once, also across a kill.
namespace GachaPrizes {

struct DrawnEgg {
    int no = 0;
    int kind = 0;
};

// One durable step: the eggs are marked taken, a prize is drawn for each and stored as owed, the turn
// is marked drawn, and `alsoStore` (the other eggs' positions) runs in the same transaction. The
// owed prizes of the turn in egg order; an egg whose draw found nothing has no prize (no = 0).
std::vector<GachaOwed::Prize> drawTurn(int turn, int level, bool bonus, const std::vector<DrawnEgg>& eggs,
                                       const std::function<void()>& alsoStore = nullptr);
// Grants one owed prize and forgets it in one step: items in one transaction with the row's removal,
// feathers through the opener (straight into the settings without one) with the credited mark in the
// same flush, then the removal.
void grant(const GachaOwed::Prize& prize, OverlayOpener* opener);
// At start-up and at each opening: a paid turn never drawn is drawn from the first live eggs, then
// every owed prize is granted (feathers already credited are only forgotten), a log line each.
void settle(OverlayOpener* opener);

}  // namespace GachaPrizes
