#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/testing/Driver.h"

class Birds;
class GameLayer;

// A player on the running game, by taps only: reads every tutorial page, opens stages from the area
// view, lays food and a trap through the selection screen, waits for birds to eat and springs the trap
// by its gesture, then reads the result off the panel. It keeps a ledger of what the screens showed
// (result rows, level-up and medal rewards, prices paid) to hold the balances against. Every problem
// goes to `onProblem` as well when it is set. Main thread.
class AreaPlayer {
public:
    struct Ledger {
        long feathers = 2000;
        long eggs = 0;
    };
    struct Catch {
        int caught = 0;
        int feathers = 0;
        int eggs = 0;
    };

    // Pictures go to the folder `shots` (ending in '/'); none when it is empty.
    AreaPlayer(engine::testing::Driver& driver, std::string shots) : d_(driver), shots_(std::move(shots)) {}

    // Taps through tutorial pages, gifts and notices and the popups that only say OK; how many taps.
    int readPages();
    // Every problem seen so far; empty while play is sound.
    const std::vector<std::string>& problems() const { return problems_; }
    void problem(const std::string& what);
    // What the running screen shows, by tags, for a failure's message.
    std::string screen() const;

    GameLayer* stage() const;
    bool onMap() const { return d_.mainLayerType() == "MapLayer"; }
    bool onStage() const { return d_.mainLayerType() == "GameLayer"; }
    // Waits `seconds` of play while answering pages and OK popups.
    void play(double seconds);

    // On the area view: taps stage `stage`'s icon, reads its pages, and taps go; false when the stage
    // screen did not come up.
    bool enterStage(int stage);
    // On a gate's popup: opens it with feathers, or sees it stamped open when its terms are met.
    bool openGate(int stage);
    // On the stage: the menu's trap button, food `food` and the trap of position `trapPosition` on
    // the first pages (each bought when none is in stock), decide and confirm.
    bool layFoodAndTrap(int food, int trapPosition = 1);
    // Waits until every bird on the ground inside the trap's zone eats and their kinds make `ready`
    // true; false when that did not happen within `seconds`.
    bool waitForEaters(const std::function<bool(const std::vector<int>& kinds)>& ready, double seconds);
    // The gesture of the laid trap (a trap that a bird's weight tips is waited for), then the result
    // read until the move-on popup.
    bool pullAndSettle(Catch& result);
    // The move-on popup's yes: back to the area view.
    bool backToMap();
    // The move-on popup's "once", then the same setting again (paid when no unit is in stock).
    bool stayWithSameTrap();
    // Moves the clock on by `seconds` (on the map only).
    void passTime(double seconds);

    bool balancesHold(const std::string& when);
    void shot(const std::string& name);
    Ledger ledger;
    double hoursPassed = 0;
    std::function<void(const std::string&)> onProblem;

private:
    bool tapAndWait(const std::string& path, double seconds);
    static std::string stageIcon(int stageNo);
    bool openStagePopup(int stageNo);
    bool insideZone(const Birds* bird) const;
    int labelNumber(const std::string& path) const;
    bool priceOfPurchase(int& price) const;
    // Taps a list entry of the selection screen, buying the unit first when the entry asks to.
    bool pickEntry(int number);

    engine::testing::Driver& d_;
    std::string shots_;
    std::vector<std::string> problems_;
    std::set<std::string> shotsTaken_;
};
