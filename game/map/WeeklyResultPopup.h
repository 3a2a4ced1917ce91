#pragma once

#include <string>

#include "game/ui/ModalLayer.h"

class MapLayer;

// The weekly ranking result: the player's places in last week's two lists and the prizes they won.
// Its OK pays the prizes once (the result is marked as taken in the same durable write as the new
// balances) and then opens the weekly ranking. Main thread only.
class WeeklyResultPopup : public ModalLayer {
public:
    static constexpr int kTag = 1994;
    static constexpr int kPanelTag = 2100;
    static constexpr int kOkMenu = 3500;
    static constexpr int kOkItem = 3501;

    struct Prize {
        int pointEggs = 0;
        int shipmentEggs = 0;
        int feathers = 0;
        // min of the two places of 1 or more; 0 when neither is one.
        int best = 0;
        int line = 5;  // the encouragement line, 1..5
        bool won() const { return pointEggs + shipmentEggs + feathers > 0; }
    };
    static Prize prizeFor(int pointPlace, int shipmentPlace);
    static const std::string& encouragement(int line);

    // Adds the popup for the stored places to the map (nothing when one is shown).
    static WeeklyResultPopup* open(MapLayer& map);
    WeeklyResultPopup(MapLayer& map, int pointPlace, int shipmentPlace);
    bool init() override;

private:
    void fill(engine::Node* panel);
    void pushOk(engine::Ref* sender);

    MapLayer& map_;
    int pointPlace_;
    int shipmentPlace_;
    Prize prize_;
};
