#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/map/AreaStages.h"

class MapLayer;
class StagePopup;
namespace engine {
class Node;
class Ref;
}  // namespace engine

// The gate of an area, drawn into its stage popup: the conditions that open it (birds caught across
// the area, or stars), or a price in feathers, or a key. Every delay runs on the popup, so closing it
// cancels them. Main thread only.
class GatePopup : public std::enable_shared_from_this<GatePopup> {
public:
    static constexpr int kFeatherMenu = 3500;
    static constexpr int kFeatherItem = 3501;
    static constexpr int kKeyMenu = 3600;
    static constexpr int kKeyItem = 3601;
    static constexpr int kKeyCountTag = 100;
    static constexpr int kStampTag = 3700;
    static constexpr int kKeyItemNo = 4;
    static constexpr int kFeathersShort = 5;
    static constexpr int kNoKey = 6;

    struct Condition {
        std::string title;
        bool met = false;
        // Shown progress: one entry per listed bird ("sum") or one for the stars.
        struct Part {
            int kind = 0;  // bird kind; 0 for the stars
            int have = 0;
            int need = 0;
        };
        std::vector<Part> parts;
    };
    // What the gate asks: "sum" (each listed kind caught across the area), "star" (the area view's
    // stars), anything else met at once. A bird without a count is not met.
    static Condition conditionOf(const AreaStages::Stage& gate, int area, int achievedStars);
    // The gate's number among the area's gates, counting it.
    static int gateNumber(const AreaStages& stages, int stageNo);
    static int keyCount();

    // popGateView: fills the popup; nothing when the gate has no first condition.
    static void open(MapLayer& map, StagePopup& popup, int stage);

    GatePopup(MapLayer& map, StagePopup& popup, const AreaStages& stages, const AreaStages::Stage& gate);

private:
    void build();
    void addCondition(engine::Node* panel, const Condition& c);
    void addButtons(engine::Node* panel);
    void setMenus(bool enabled);
    void openByConditions();
    void pushFeathers(engine::Ref* sender);
    void pushKey(engine::Ref* sender);
    void showError(int code);
    void finish(float delay);

    MapLayer& map_;
    StagePopup& popup_;
    AreaStages stages_;
    AreaStages::Stage gate_;
};
