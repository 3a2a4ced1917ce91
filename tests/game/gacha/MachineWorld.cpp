/*
 * Drives the gacha overlay for the machine tests by looking up nodes by tag path and sending them
 * touches. The overlay hangs on the map under tag 997, with the choice at 997/995 and the dial at
 * 997/10000/501, while prize popups sit under 1995 with tags from 995 up. An ASSERT that fails in
 * a void helper leaves just that helper, and the calling test runs on.
 */
#include "MachineWorld.h"

#include "PlayGestures.h"
#include "engine/svc/SettingsStore.h"
#include "engine/testing/NodeInfo.h"
#include "game/app/GameSession.h"
#include "game/app/OverlayScreens.h"
#include "game/data/Database.h"
#include "game/gacha/GachaLayer.h"
#include "game/map/MapLayer.h"
#include "game/map/MapSeams.h"

MachineWorld::MachineWorld() : MapWorld({"gacha_prize.csv"}) {
    installOverlayScreens();
    MapSeams::instance().setMenuBtn = [](MapLayer& map) { map.setMenuBtn(); };
}

GachaLayer* MachineWorld::openGacha() {
    // Reuses the running map and opens one when there is none, so a test may call openGacha first.
    MapLayer* screen = map() ? map() : open();
    engine::Node* overlay = MapSeams::instance().openGacha(*screen);
    screen->addChild(overlay, 997, 997);
    driver().frames(1);
    return gacha();
}

GachaLayer* MachineWorld::gacha() {
    return dynamic_cast<GachaLayer*>(driver().find("997"));
}

void MachineWorld::choose(int play) {
    ASSERT_TRUE(driver().tapNode("997/995/*/2200/" + std::to_string(play)));
    driver().advance(0.5);
}

void MachineWorld::turnDial(int steps, float degrees) {
    moveOnDial(play::dialTurn(steps, degrees));
}

void MachineWorld::moveOnDial(const std::vector<float>& angles) {
    engine::Node* dial = driver().find("997/10000/501");
    ASSERT_TRUE(dial);
    play::moveOnDial(driver(), engine::testing::NodeInfo::of(dial).worldPosition, angles);
}

bool MachineWorld::waitForPopups(int count) {
    bool shown = driver().advanceUntil(
        [&] {
            // All the popups must be present in the same check; one missing popup keeps the wait
            // going, up to the limit of 20 seconds.
            for (int n = 0; n < count; ++n)
                if (!driver().find("1995/" + std::to_string(995 + n) + "/2100/*/2300")) return false;
            return true;
        },
        20);
    // Their contents, the OK among them, show 0.4 s after each popup.
    driver().advance(0.5);
    return shown;
}

void MachineWorld::confirmTopPrize() {
    for (int n = 0; n < 5; ++n) {
        std::string ok = "1995/" + std::to_string(995 + n) + "/2100/*/2300/*";
        auto shown = driver().info("1995/" + std::to_string(995 + n) + "/2100/*/2300");
        // Popups that are missing or covered, and so not enabled, are skipped. The five tags are
        // enough for the largest play, five draws.
        if (!shown || !shown->enabled.value_or(false)) continue;
        ASSERT_TRUE(driver().tapNode(ok));
        return;
    }
    FAIL() << "no prize popup to confirm";
}

void MachineWorld::restart() {
    Database::instance().close();
    auto& store = engine::SettingsStore::instance();
    // Closing and opening the same file drops the values held in memory, so what is read
    // afterwards had reached the disk.
    store.close();
    store.open(dataPath() + GameSession::kSettingsFile);
}
