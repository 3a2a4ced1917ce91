#include "tests/soak/intents/Intents.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/testing/Driver.h"
#include "engine/testing/NodeInfo.h"
#include "engine/ui/MenuItem.h"
#include "game/stage/GameLayer.h"
#include "game/ui/CounterBar.h"
#include "game/ui/MyErrorLayer.h"
#include "tests/soak/intents/ScreenItems.h"

namespace {

// How far from the pointer's hand the item it points at may lie.
constexpr float kPointerReach = 90;

}  // namespace

Intents::Intents(engine::testing::Driver& driver, std::mt19937& random, Say say, Hooks hooks)
    : d_(driver), random_(random), say_(std::move(say)), hooks_(std::move(hooks)), player_(driver, "") {}

std::string Intents::step() {
    if (int pages = player_.readPages()) {
        did("page read", pages);
        return "read " + std::to_string(pages) + " pages and popups";
    }
    std::string action = answerError();
    if (!action.empty()) return action;
    const std::string layer = d_.mainLayerType();
    if (layer == "IntroLayer" || layer == "DownloadFile" || layer == "SendAppInfoLayer") {
        // A start that takes its time (a download tried again waits longer each time): wait with it.
        const int seconds = 10 + below(50);
        d_.advance(seconds);
        return "wait " + std::to_string(seconds) + " s for the start";
    }
    action = followPointer(layer);
    if (!action.empty()) return action;
    if (layer == "MapLayer") {
        action = onOverlay();
        if (action.empty()) action = onMap();
    } else if (layer == "GameLayer") {
        action = onOverlay();
        if (action.empty()) action = onStage();
    }
    return action;
}

std::string Intents::answerError() {
    engine::Scene* scene = d_.runningScene();
    engine::Node* main = scene ? scene->getMainLayer() : nullptr;
    MyErrorLayer* popup = nullptr;
    for (engine::Node* child : main ? main->getChildren() : std::vector<engine::Node*>{})
        if (auto* error = dynamic_cast<MyErrorLayer*>(child)) popup = error;
    if (!popup) return "";
    engine::Node* title = popup->getChildByTag(MyErrorLayer::kTextTag);
    engine::Node* menu = popup->getChildByTag(MyErrorLayer::kMenuTag);
    if (!menu || menu->getChildren().empty()) return "";
    std::string action = "answer an error popup";
    // A player told that the device clock is wrong sets it right before the retry.
    if (title && engine::testing::NodeInfo::of(title).text ==
                     MyErrorLayer::ReErrorArr(MyErrorLayer::kDeviceClock).title) {
        hooks_.setClockRight();
        action = "set the clock right and retry";
    }
    const engine::Rect box = engine::testing::NodeInfo::of(menu->getChildren().front()).worldBoundingBox;
    d_.tap({box.getMidX(), box.getMidY()});
    d_.advance(3);
    did("error answered");
    return action;
}

std::string Intents::onOverlay() {
    if (d_.find("987")) return buyInShop();
    if (d_.find("997")) return turnGacha();
    if (d_.find("999")) return readBook();
    if (d_.find("996")) return changeNickname();
    return "";
}

void Intents::look() {
    auto number = [&](int tag) -> long {
        auto info = d_.info(std::to_string(tag));
        return info && info->text && !info->text->empty() ? std::atol(info->text->c_str()) : -1;
    };
    shownEggs_ = number(CounterBar::kEggNumberTag);
}

void Intents::did(const std::string& what, int times) {
    for (int i = 0; i < times; ++i) say_("did " + what);
}

bool Intents::shown(const std::string& path) const {
    auto info = d_.info(path);
    return info && info->shown;
}

bool Intents::enabledAt(const std::string& path) const {
    auto info = d_.info(path);
    return info && info->shown && info->enabled.value_or(true);
}

std::string Intents::followPointer(const std::string& layer) {
    // Not while a popup or overlay is in front of what it points at (on a stage 994 is the clear
    // terms' popup, on the map the area map), nor into the selection, whose picks the trap laying makes.
    for (const char* tag : {"995", "998", "1290", "987", "997", "999", "996"})
        if (d_.find(tag)) return "";
    const bool stageUp = layer == "GameLayer";
    if (stageUp && (d_.find("994") || (player_.stage() && player_.stage()->trapNo() == 0))) return "";
    // The item nearest the pointer's hand: it lies just below, above or beside what it points at.
    engine::Node* hand = nullptr;
    for (engine::Node* guide : d_.findAll("/**/888"))
        if (engine::testing::NodeInfo::of(guide).shown) hand = guide;
    if (!hand) return "";
    const engine::Vec2 at = engine::testing::NodeInfo::of(hand).worldPosition;
    engine::MenuItem* nearest = nullptr;
    float best = kPointerReach * kPointerReach;
    for (engine::MenuItem* item : reachableItems(d_)) {
        const engine::Rect box = engine::testing::NodeInfo::of(item).worldBoundingBox;
        const float dx = box.getMidX() - at.x, dy = box.getMidY() - at.y, distance = dx * dx + dy * dy;
        if (distance < best) {
            best = distance;
            nearest = item;
        }
    }
    if (!nearest) return "";
    // The item may be gone after the tap.
    const std::string action = "follow the pointer to item " + std::to_string(nearest->getTag());
    const engine::Rect box = engine::testing::NodeInfo::of(nearest).worldBoundingBox;
    d_.tap({box.getMidX(), box.getMidY()});
    d_.advance(0.8);
    did("pointer followed");
    return action;
}

bool Intents::guided() const {
    for (engine::Node* guide : d_.findAll("/**/888"))
        if (engine::testing::NodeInfo::of(guide).shown) return true;
    return false;
}

bool Intents::tapAndWait(const std::string& path, double seconds) {
    if (!d_.tapNode(path)) return false;
    d_.advance(seconds);
    return true;
}

std::vector<int> Intents::numberedItems(const std::string& pattern, int parentBase) const {
    std::vector<int> numbers;
    for (engine::Node* node : d_.findAll(pattern)) {
        const engine::Node* parent = node->getParent();
        const int n = node->getTag();
        if (!parent || parent->getTag() != parentBase + n || n <= 0) continue;
        // A locked area or stage greys its icon and turns its menu off.
        auto info = engine::testing::NodeInfo::of(node);
        if (info.shown && info.enabled.value_or(true) &&
            engine::testing::NodeInfo::of(parent).enabled.value_or(true))
            numbers.push_back(n);
    }
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

int Intents::frontier(const std::vector<int>& numbers) {
    if (below(100) < 60) return numbers.back();
    return numbers[static_cast<size_t>(below(static_cast<int>(numbers.size())))];
}

size_t Intents::weighted(const std::vector<int>& weights) {
    return std::discrete_distribution<size_t>(weights.begin(), weights.end())(random_);
}
