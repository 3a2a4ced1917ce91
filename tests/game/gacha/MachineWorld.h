#pragma once

#include <string>
#include <vector>

#include "MapWorld.h"

class GachaLayer;

// The map's world with the prize table imported and the machine installed as the map's gacha; tutorial
// pages asked of the map are recorded ("tutorial N").
class MachineWorld : public MapWorld {
protected:
    MachineWorld();

    MapLayer* openMap() { return open(); }
    // The machine opened as the menu bar opens it (997), on the running map.
    GachaLayer* openGacha();
    GachaLayer* gacha();
    // Taps a play of the choice popup (0 bonus, 1 one draw, 2 five draws) and waits for the popup to go.
    void choose(int play);
    // Touch moves round the dial: `steps` moves of `degrees` each (negative: clockwise).
    void turnDial(int steps, float degrees);
    // One touch moving through these angles round the dial's centre, from 90 degrees.
    void moveOnDial(const std::vector<float>& angles);
    // Waits until `count` prize popups are shown.
    bool waitForPopups(int count);
    // Taps the OK of the top prize popup.
    void confirmTopPrize();
    // Drops the open database and rereads the settings, as the next start finds them.
    void restart();
};
