#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "game/map/AreaStages.h"
#include "game/map/Progression.h"
#include "game/ui/CounterBar.h"
#include "game/ui/OverlayOpener.h"

class StagePopup;
namespace engine {
class Label;
class Ref;
class Touch;
}  // namespace engine

// The hub screen: the area map with its pages, an area's scrollable stage view, the stage popup, the
// progression animations (clears, area openings, medals, levels) and the head bar. Everything shown
// is read from the database and the settings each time a view is built. Main thread only.
class MapLayer : public engine::Layer, public OverlayOpener {
public:
    // Node tags.
    static constexpr int kBackgroundTag = 10000;
    static constexpr int kAreaMapTag = 994;
    static constexpr int kTitlePlateTag = 10105;
    static constexpr int kStagePopupTag = 995;
    static constexpr int kClearBlockTag = 1700;
    static constexpr int kTutorialTag = 2001;
    static constexpr int kGuideTag = 888;
    static constexpr int kLevelPopupTag = 1650;
    static constexpr int kMedalPopupTag = 1999;
    static constexpr int kPanelTag = 2100;
    static constexpr int kMenuOffset = 800;
    static constexpr int kLockOffset = 100;
    static constexpr int kBaseOffset = 300;
    static constexpr int kFoodMarkOffset = 450;
    static constexpr int kStarTag = 4200;
    static constexpr int kDotTag = 1000;
    static constexpr int kWobbleAction = 555;
    static constexpr int kFadeAction = 456;
    static constexpr int kPrevPageItem = 4000;
    static constexpr int kNextPageItem = 4001;
    static constexpr int kPrevPageMenu = 4010;
    static constexpr int kNextPageMenu = 4011;
    static constexpr int kRankingMenuTag = 3150;
    static constexpr int kRankingItemTag = 3151;
    static constexpr int kRankingBadgeTag = 3820;
    static constexpr int kMenuBarTag = 801;
    static constexpr int kMenuBarZ = 1100;
    static constexpr int kMapItem = 905;
    static constexpr int kTrapItem = 906;
    static constexpr int kBookItem = 907;
    static constexpr int kGachaItem = 908;
    static constexpr int kOptionItem = 909;
    // The highlight of item 907 + i is 9802 + i.
    static constexpr int kHighlightBase = 9802;
    static constexpr int kHighlightZ = 1150;
    static constexpr int kBookTag = 999;
    static constexpr int kGachaTag = 997;
    static constexpr int kOptionTag = 996;
    static constexpr int kStageRankingTag = 10988;
    static constexpr int kWeeklyRankingTag = 10989;
    static constexpr int kMapPageCount = 2;
    static constexpr double kFoodSeconds = 86400;
    static constexpr double kEventSeconds = 3600;
    static constexpr float kScrollStep = 40;

    static engine::Scene* createScene();
    static MapLayer* create();
    bool init() override;

    // Area map and area view (they replace each other).
    void mapView(int page);
    void areaView(int area);
    void pageChange(bool forward);
    void aboutPageSelect(engine::Ref* sender);
    void pushMapBtn(engine::Ref* sender);
    void pushAreaBtn(engine::Ref* sender);
    void changeTimerLabel(float dt);
    void execFoodClean(int area);

    // Progression.
    void execStageClear(int area, int stage);
    void execOpenArea(int area);
    void starCompPop(int area, float ratio);
    Progression::Level levelUpdate();
    void popLevelUpdate(int newLevel, int oldLevel);

    // Head bar.
    void setHeadObj();
    void pointChange(int feathers, int eggs, bool save, float delay) override;
    void number_roll(long from, long to, float time, engine::Label* label);
    void pointMusic(float dt);

    // Menu bar and its badges (the overlays it opens come and go below it).
    void setMenuBtn();
    void pushMenuBtn(engine::Ref* sender);
    void changeMapBtn(bool active);
    // Removes every overlay of the menu bar and the rankings.
    void delMyLayers();
    void setBadge();
    void setBadgeLabel(int button, int count);
    void delBadgeLabel(int button);

    // The map's side of the tutorial: the next page after a tapped one (guides, the background slide,
    // or a page of the tutorial overlay).
    void tutorialView(int no) override;
    // Opens the tutorial overlay on that page, marked as opened from the map.
    void showTutorialPage(int no) override;
    // The opener side of the overlays opened from the map.
    void refreshBadgeLabel() override;
    void refreshMenuBtn() override;
    CounterBar* counterBar() override;
    engine::Node& screen() override { return *this; }
    bool isMapScreen() const override { return true; }
    // Screens built elsewhere, reached through MapSeams.
    void popGateView(StagePopup& popup, int stage);
    void setReviewPop();

    // What the last area-view build counted and holds.
    int currentPage() const { return page_; }
    int achievedStars() const { return achievedStars_; }
    float scrollOffset() const { return scrollOffset_; }
    const std::map<int, std::string>& foodTimers() const { return foodTimers_; }
    const AreaStages& shownStages() const { return stages_; }

    // The event stage of the area, drawing a new one when none is stored (or the stored one has
    // expired); 0 when the area has none.
    static int eventStage(const AreaStages& stages, int eventBirdStage);

private:
    void addAreaIcon(engine::Node* holder, int area, int k, const std::vector<int>& eventBird);
    void addPageButtons(engine::Node* holder);
    void addStageIcon(engine::Node* background, int row, int eventStageNo, const std::vector<int>& eventBird);
    void addPathDots(engine::Node* background, int row);
    void addBackButton();
    void scrollToStage(int area);
    void showAreaTutorial(int area);
    void showAreaComplete(int area, bool hasNext);
    void showNewArea(int area);
    void expireFood(int stage);
    void registerInput();
    void scrollAreaView(bool forward);
    void openOverlay(int item);
    engine::Node* background() const { return getChildByTag(kBackgroundTag); }
    engine::Node* stageIcon(int stage) const;
    engine::Node* stageMenu(int stage) const;

    int page_ = 1;
    float scrollOffset_ = 0;
    std::map<int, std::string> foodTimers_;
    std::map<int, int> skipMinutes_;
    int achievedStars_ = 0;
    bool tallScreen_ = false;
    AreaStages stages_;
    std::unique_ptr<CounterBar> counters_;
};
