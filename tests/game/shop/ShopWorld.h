#pragma once

#include <string>

#include "StageFixture.h"

class OverlayOpener;
class KakinLayer;

// The desktop host started on a fresh data folder, with the shop installed as the map's and the
// stage's opener; either screen can be opened and the shop opened on it as its plus buttons do.
class ShopWorld : public StageTest {
protected:
    static constexpr const char* kBuy = "/9100/650/1";
    static constexpr const char* kCancel = "/9100/650/2";

    ShopWorld();
    OverlayOpener& openMap();
    OverlayOpener& openStage();
    // The shop on the running screen (987), on the feathers page or the eggs page.
    KakinLayer* openShop(bool feathersPage);
    KakinLayer* shop();
    // What a new process on the same folder sees: settings reread, host restarted.
    void restart();
    std::string text(const std::string& path);
    int effects(const std::string& name);

    bool onMap_ = false;
};
