// A stage: the trap and food laid through the selection screen, the wait for birds, the trap's gesture
// and the result.
#include "engine/testing/Driver.h"
#include "engine/testing/NodeInfo.h"
#include "engine/ui/MenuItem.h"
#include "game/stage/GameLayer.h"
#include "game/stage/TrapTraits.h"
#include "tests/soak/intents/Intents.h"
#include "tests/soak/intents/ScreenItems.h"

namespace {

constexpr double kHour = 3600;
// The lock mark over a list entry of the selection.
constexpr int kLockBase = 200;
// Virtual seconds the robot waits for birds to eat in the trap's reach before it gives up or pulls.
constexpr double kPatience = 180;

}  // namespace

std::string Intents::onStage() {
    if (d_.find("1290/2100/2050/1")) return takeResult();
    // The stage's popups: tools (the time skip, the pellet, the hourglass), obstacles, the clear terms.
    for (const char* popup : {"994", "1390"})
        if (d_.find(popup)) return answerPopup(popup);
    if (d_.find("998")) {
        // A selection left open by a refused pick: the refusal's OK, the purchase declined or the locked
        // unit's OK, then its return.
        if (tapAndWait("998/40000/650/*", 0.6)) return "take the selection's refusal";
        if (d_.find("998/994")) {
            const bool purchase = d_.find("998/994/2100/480/1500") != nullptr;
            tapAndWait(purchase ? "998/994/2100/480/1500" : "998/994/2100/480/*", 0.6);
            return purchase ? "decline the purchase" : "close the selection's popup";
        }
        return tapAndWait("998/**/3400/3401", 0.8) ? "leave the selection" : "";
    }
    GameLayer* stage = player_.stage();
    if (!stage) return "";
    if (stage->isTrapSprung()) {
        player_.play(2);
        return "wait for the result";
    }
    if (stage->trapNo() == 0) return weighted({85, 10, 5}) == 0 ? layTrap() : leaveStage();
    switch (weighted({70, 10, 8, 6, 6})) {
        case 0:
            return waitAndSpring();
        case 1:
            return layTrap();
        case 2:
            return leaveStage();
        case 3:
            return readMission();
        default:
            return openShop();
    }
}

std::string Intents::layTrap() {
    // Mostly the first food and trap (the ones a player owns first, and the guide's), sometimes others,
    // bought if need be.
    const bool guide = guided();
    const int food = guide ? 1 : 1 + static_cast<int>(weighted({50, 25, 25}));
    // The six entries of the trap list's first page (pulled traps first, swiped ones after them), but
    // for those the robot found locked in this session.
    std::vector<int> weights = {40, 15, 10, 10, 15, 10};
    for (int locked : lockedTraps_) weights[static_cast<size_t>(locked - 1)] = 0;
    const int trap = guide ? 1 : 1 + static_cast<int>(weighted(weights));
    const long feathersBefore = player_.ledger.feathers;
    const std::string what = "lay food " + std::to_string(food) + " and trap " + std::to_string(trap);
    const bool laid = player_.layFoodAndTrap(food, trap);
    if (player_.ledger.feathers != feathersBefore) did("unit bought");
    if (!laid) {
        if (trap > 1 && d_.find("998/10000/" + std::to_string(kLockBase + trap))) lockedTraps_.insert(trap);
        return what + " (not laid)";
    }
    did("trap laid");
    return what;
}

std::string Intents::waitAndSpring() {
    const bool birds = player_.waitForEaters([](const std::vector<int>&) { return true; }, kPatience);
    // Without birds in reach a player pulls now and then all the same, or comes back an hour later.
    if (!birds) {
        const int roll = below(100);
        if (roll < 40) {
            hooks_.passTime(kHour);
            did("hours passed");
            return "wait for birds (none came; back an hour later)";
        }
        if (roll >= 60) return "wait for birds (none came)";
    }
    AreaPlayer::Catch result;
    const int trap = player_.stage() ? player_.stage()->trapNo() : 0;
    if (!player_.pullAndSettle(result)) {
        // The stage may have been built again meanwhile: asked afresh.
        if (player_.stage() && player_.stage()->isTrapSprung()) did("trap sprung");
        return "spring trap " + std::to_string(trap) + " (no result)";
    }
    did("trap sprung");
    did("trap sprung by gesture type " + std::to_string(trap_traits::gestureType(trap)));
    if (result.caught > 0) {
        did("catch");
        did("bird caught", result.caught);
    }
    return "spring trap " + std::to_string(trap) + ": caught " + std::to_string(result.caught);
}

std::string Intents::takeResult() {
    did("result taken");
    if (below(100) < 60) return player_.backToMap() ? "result: back to the map" : "result: back (still here)";
    return player_.stayWithSameTrap() ? "result: the same trap again" : "result: the same trap (refused)";
}

std::string Intents::leaveStage() {
    if (!tapAndWait("801/905", 0.6)) return "";
    d_.advanceUntil([&] { return player_.onMap(); }, 5);
    return "leave the stage";
}

std::string Intents::answerPopup(const std::string& tag) {
    engine::Node* popup = d_.find(tag);
    std::vector<engine::MenuItem*> choices;
    for (engine::MenuItem* item : reachableItems(d_)) {
        const engine::Node* up = item;
        while (up && up != popup) up = up->getParent();
        if (up) choices.push_back(item);
    }
    if (choices.empty()) {
        // Its contents come a moment after it opens.
        d_.advance(0.6);
        return "wait for a popup";
    }
    // The popup and its items may be gone after the tap.
    const engine::MenuItem* choice = choices[static_cast<size_t>(below(static_cast<int>(choices.size())))];
    const std::string action = "answer popup " + tag + " with item " + std::to_string(choice->getTag());
    const engine::Rect box = engine::testing::NodeInfo::of(choice).worldBoundingBox;
    d_.tap({box.getMidX(), box.getMidY()});
    d_.advance(0.8);
    player_.readPages();
    return action;
}

std::string Intents::readMission() {
    if (!enabledAt("915/916") || !tapAndWait("915/916", 0.8)) return "";
    player_.readPages();
    tapAndWait("994/*/3400/3401", 0.6);
    return "read the mission";
}
