/*
 * Looks up weekly prizes by scanning tier tables whose two ends both count, so place 10 earns 3
 * eggs and place 11 earns 2.
 */
#include "game/map/WeeklyPrizes.h"

#include <algorithm>

namespace {

int amountFor(const std::vector<WeeklyPrizes::Tier>& tiers, int place) {
    for (const auto& t : tiers)
        if (place >= t.first && place <= t.last) return t.amount;
    return 0;
}

}  // namespace

const std::vector<WeeklyPrizes::Tier>& WeeklyPrizes::eggTiers() {
    static const std::vector<Tier> tiers = {{"1位", 1, 1, 10},      {"2位", 2, 2, 8},
                                            {"3位", 3, 3, 5},       {"4-10位", 4, 10, 3},
                                            {"11-50位", 11, 50, 2}, {"51-100位", 51, 100, 1}};
    return tiers;
}

const std::vector<WeeklyPrizes::Tier>& WeeklyPrizes::featherTiers() {
    static const std::vector<Tier> tiers = {{"101-300位", 101, 300, 500}, {"301-500位", 301, 500, 300}};
    return tiers;
}

int WeeklyPrizes::eggsFor(int place) {
    return amountFor(eggTiers(), place);
}

int WeeklyPrizes::bestPlace(int pointPlace, int shipmentPlace) {
    // A place of 0 or less would win the min below, so it is dropped first: (0, 120) gives 120.
    if (pointPlace <= 0) return std::max(shipmentPlace, 0);
    if (shipmentPlace <= 0) return pointPlace;
    return std::min(pointPlace, shipmentPlace);
}

// Needs no test for won eggs: a best place up to 100 lies below both feather tiers and gives 0.
int WeeklyPrizes::feathersFor(int pointPlace, int shipmentPlace) {
    return amountFor(featherTiers(), bestPlace(pointPlace, shipmentPlace));
}
