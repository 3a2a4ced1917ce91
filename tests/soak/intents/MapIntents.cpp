// The map: the area map, the area view with its stages, the menu bar's sections and the head bars.
#include "engine/core/Scene.h"
#include "engine/testing/Driver.h"
#include "engine/testing/NodeInfo.h"
#include "engine/ui/Menu.h"
#include "game/ui/CounterBar.h"
#include "tests/soak/intents/Intents.h"

namespace {

// Area items are 80A/A on the area map, stage icons 80S/S on the area view.
constexpr int kItemBase = 800;
constexpr double kHour = 3600;

}  // namespace

std::string Intents::onMap() {
    if (d_.find("995")) return answerStagePopup();
    const bool areaMap = shown("994");
    switch (weighted({areaMap ? 0 : 45, areaMap ? 45 : 3, 8, 8, 6, 6, 14, 2})) {
        case 0:
            return openStage();
        case 1:
            return openArea();
        case 2:
            return openSection(907, "book");
        case 3:
            return openSection(908, "gacha");
        case 4:
            return openSection(909, "options");
        case 5:
            return openShop();
        case 6: {
            const int hours = 1 + below(12);
            hooks_.passTime(kHour * hours);
            did("hours passed");
            return "let " + std::to_string(hours) + " hours pass";
        }
        default:
            hooks_.reopen();
            did("reopen");
            return "close and reopen";
    }
}

std::string Intents::openArea() {
    const std::vector<int> areas = numberedItems("994/*/*", kItemBase);
    if (areas.empty()) return "";
    const int area = frontier(areas);
    if (!tapAndWait("994/" + std::to_string(kItemBase + area) + "/" + std::to_string(area), 1.5)) return "";
    did("area opened");
    return "open area " + std::to_string(area);
}

std::string Intents::openStage() {
    if (shown("994")) return "";
    const std::vector<int> stages = numberedItems("10000/*/*", kItemBase);
    if (stages.empty()) return "";
    const int stage = frontier(stages);
    if (player_.enterStage(stage)) {
        did("stage entered");
        return "enter stage " + std::to_string(stage);
    }
    return "open stage " + std::to_string(stage) + " (no stage screen)";
}

std::string Intents::answerStagePopup() {
    // The go button enters a stage or opens a gate with feathers; otherwise the popup is left.
    if (enabledAt("995/2100/3500/3501") && below(100) < 80 && tapAndWait("995/2100/3500/3501", 2)) {
        d_.advanceUntil([&] { return d_.mainLayerType() == "GameLayer" || !d_.find("995"); }, 10);
        if (d_.mainLayerType() == "GameLayer") did("stage entered");
        return "go on the stage popup";
    }
    if (!tapAndWait("995/2100/3400/3401", 0.8)) return "";
    return "close the stage popup";
}

std::string Intents::openSection(int item, const char* name) {
    if (!enabledAt("801/" + std::to_string(item)) || !tapAndWait("801/" + std::to_string(item), 0.8))
        return "";
    return std::string("open the ") + name;
}

std::string Intents::openShop() {
    // The head bar's plus buttons: each the only child of a menu straight on the screen.
    const bool feathers = below(2) == 0;
    const int plus = feathers ? CounterBar::kFeatherPlusTag : CounterBar::kEggPlusTag;
    engine::Scene* scene = d_.runningScene();
    engine::Node* main = scene ? scene->getMainLayer() : nullptr;
    if (!main) return "";
    for (engine::Node* child : main->getChildren()) {
        engine::Node* button = dynamic_cast<engine::Menu*>(child) ? child->getChildByTag(plus) : nullptr;
        if (!button || child->getChildren().size() != 1) continue;
        const engine::Rect box = engine::testing::NodeInfo::of(button).worldBoundingBox;
        d_.tap({box.getMidX(), box.getMidY()});
        d_.advance(0.6);
        return std::string("open the shop for ") + (feathers ? "feathers" : "eggs");
    }
    return "";
}
