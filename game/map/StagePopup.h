#pragma once

#include <string>
#include <vector>

#include "engine/core/Types.h"
#include "game/map/AreaStages.h"
#include "game/ui/ModalLayer.h"

class MapLayer;

namespace engine {
class Node;
class Sprite;
}  // namespace engine

// The panel a tapped stage icon opens: the clear condition with its targets and progress, the three
// stars, the trap and food status, and the ranking, close and go buttons. A gate shows only its frame
// and close button and hands over to the gate popup. Main thread only.
class StagePopup : public ModalLayer {
public:
    static constexpr int kTag = 995;
    static constexpr int kPanelTag = 2100;
    static constexpr int kDetailTag = 2110;
    static constexpr int kRankingMenu = 3300;
    static constexpr int kCloseMenu = 3400;
    static constexpr int kGoMenu = 3500;
    static constexpr int kStarMenu = 3600;

    // nullptr when the stage has no clear terms (it opens no popup). `iconAt` is the icon's screen
    // position, where the panel grows from.
    static StagePopup* create(MapLayer& map, const AreaStages& stages, int row, engine::Vec2 iconAt);

    // The condition sentence of the clear terms.
    static std::string clearSentence(const std::string terms[4]);
    // What star `star` (1..3) asks for, with its threshold.
    static std::string starText(int star, int target);
    // The birds the popup lists: the stage's kinds, the last stage's listed birds, and the limited bird
    // once a later area is open.
    static std::vector<int> birdList(const AreaStages::Stage& stage, int area);
    // Horizontal offsets of a row of `count` pictures; evenly spread past four.
    static std::vector<float> rowOffsets(int count, float spread4);

    StagePopup(MapLayer& map, const AreaStages& stages, int row, engine::Vec2 iconAt);
    bool init() override;

    // A gate's popup is filled by the gate: its panel and the close button's menu.
    engine::Sprite* panel() const { return panel_; }
    engine::Node* closeMenu() const;
    bool isGate() const { return stage_.gate; }

private:
    void addButtons();
    void fill();
    void addTargets(engine::Node* contents);
    void addDetailPanel();
    void pushStar(int star);
    void close();
    void go();

    MapLayer& map_;
    AreaStages::Stage stage_;
    int area_;
    int ordinal_;
    engine::Vec2 iconAt_;
    engine::Sprite* panel_ = nullptr;
};
