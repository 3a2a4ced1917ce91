#pragma once

#include "game/ui/ModalLayer.h"

// The list of the weekly prizes: eggs for the top 100 of each list, feathers for places 101-500. Its
// close button removes it. Main thread only.
class WeeklyPrizeList : public ModalLayer {
public:
    static constexpr int kCloseMenu = 3500;
    static constexpr int kCloseItem = 3501;

    static WeeklyPrizeList* create();
    bool init() override;
};
