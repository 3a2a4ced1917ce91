#pragma once

#include <vector>

// The prizes of the weekly rankings: eggs for the top 100 of each list, feathers for places 101-500
// when no list won eggs. The result popup pays them and the prize list shows them. Pure functions.
struct WeeklyPrizes {
    struct Tier {
        const char* places;  // "1位", "4-10位", ...
        int first;
        int last;
        int amount;
    };
    static const std::vector<Tier>& eggTiers();
    static const std::vector<Tier>& featherTiers();

    // Eggs for a place; 0 for places of 0 or less and past 100.
    static int eggsFor(int place);
    // Feathers for the better of two places (places of 0 or less are no place); 0 past 500 or when
    // neither is a place.
    static int feathersFor(int pointPlace, int shipmentPlace);
    // The better of two places, leaving out places of 0 or less; 0 when neither is a place.
    static int bestPlace(int pointPlace, int shipmentPlace);
};
