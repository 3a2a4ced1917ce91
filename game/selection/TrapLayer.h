#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/LayerColor.h"
#include "game/data/Rows.h"

class GameLayer;
namespace engine {
class Menu;
class MenuItem;
class Ref;
class Sprite;
}  // namespace engine

// The trap and food selection over a stage: the player picks one food and one trap from the units
// they own, buys missing units with feathers and confirms, which rewrites the stage's placement and
// re-arms the stage. Nothing but purchases is stored before the confirmation. It keeps the stage it
// was opened on and swallows every touch. Main thread only.
class TrapLayer : public engine::LayerColor {
public:
    static constexpr int kTag = 998;
    static constexpr int kBackgroundTag = 10000;
    static constexpr int kMiniatureTag = 10001;
    static constexpr int kTabMenuTag = 600;
    static constexpr int kFoodTab = 601;
    static constexpr int kTrapTab = 602;
    static constexpr int kDecideMenuTag = 3500;
    static constexpr int kDecideItem = 3501;
    static constexpr int kPageLabelTag = 200;
    static constexpr int kTapestryTag = 3300;
    static constexpr int kPlacedLabelTag = 3301;
    static constexpr int kEntryItemOffset = 1500;
    static constexpr int kEntryMenuOffset = 1600;
    static constexpr int kLockOffset = 200;
    static constexpr int kBlockedOffset = 100;
    static constexpr int kPrevItem = 4000;
    static constexpr int kNextItem = 4001;
    static constexpr int kPrevMenu = 4010;
    static constexpr int kNextMenu = 4011;
    static constexpr int kFoodPreviewTag = 520;
    static constexpr int kFirstPreviewPart = 500;
    static constexpr int kLastPreviewPart = 505;
    static constexpr int kPopupTag = 994;
    static constexpr int kPopupZ = 1994;
    static constexpr int kPanelTag = 2100;
    static constexpr int kPopupMenuTag = 480;
    static constexpr int kNoItem = 1500;
    static constexpr int kConfirmYes = 701;
    static constexpr int kConfirmNo = 700;
    static constexpr int kErrorTag = 40000;
    static constexpr int kErrorZ = 3000;
    static constexpr int kGuideTag = 888;

    // Builds the screen for the stage shown on `stage`, on the food list with the stage's food and
    // trap (or the trap the stage borrows) on the miniature, with its return button.
    static TrapLayer* open(GameLayer& stage);

    // Lists and pages.
    void foodView(int page);
    void trapView(int page);
    void delFoodView();
    void delTrapView();
    void pageChange(bool next);
    void pageChange2(bool next);
    void aboutPageSelect(engine::Ref* sender);
    void aboutPageSelect2(engine::Ref* sender);
    void pushChangeBtn(engine::Ref* sender);

    // Picks, purchases and the preview.
    void pushFoodBtn(engine::Ref* sender);
    void pushTrapBtn(engine::Ref* sender);
    void useFoodStock(int food, bool select);
    void useTrapStock(int position, bool select);
    void virtualTrapSet(int position);
    void pushBuyBtn(engine::Ref* sender);
    void pushTrapBuyBtn(engine::Ref* sender);

    // Confirmation.
    void setDicideBtn(bool enabled);
    void pushReturnBtn(engine::Ref* sender);
    void pushConfirmBtn(engine::Ref* sender);

    // State read by tests.
    int viewMode() const { return viewMode_; }
    int foodPage() const { return foodPage_; }
    int trapPage() const { return trapPage_; }
    int foodPageCount() const { return foodPages_; }
    int trapPageCount() const { return trapPages_; }
    int chosenFood() const { return chosenFood_; }
    int chosenTrap() const { return chosenTrap_; }
    int currentFood() const { return currentFood_; }
    int currentTrap() const { return currentTrap_; }
    int placementLimit() const { return limit_; }
    bool isBorrowedTrap() const { return borrowedTrap_; }
    const std::vector<int>& blockedTraps() const { return blocked_; }
    bool isDecideEnabled() const;

    explicit TrapLayer(GameLayer& stage);
    bool init() override;

private:
    struct Entry {
        float x, y;
    };
    static Entry entryPlace(int index);

    void buildLayout();
    void registerTouches();
    void addArrows(int page, int pages, float scale, engine::Vec2 prev, engine::Vec2 next,
                   std::function<void(engine::Ref*)> turn);
    void showPageLabel(int page, int pages);
    void showPlacedTraps();
    engine::MenuItem* addEntry(int position, const std::string& icon, float iconScale);
    void addCount(engine::MenuItem* entry, int count);
    void addTrapIcon(engine::MenuItem* entry, int trapNo, int type);
    void showFoodOnMiniature(int food);
    void updateDecideAfterFood();
    void updateDecideAfterTrap();
    // The tutorial's pointer, on the stage or on this screen.
    void removeGuide();

    // Popups on this screen.
    engine::Node* openPopup(const char* panel);
    void closePopup(engine::Node* modal);
    // The popup layer of this screen that holds `node`.
    engine::Node* popupOf(engine::Node* node) const;
    void showError(int code);
    void showErrorLater(int code);
    // The purchase popup of a food, or the purchase or information popup of a trap position.
    void showPurchase(int food, int trapPosition, bool locked);
    void answerPurchase(engine::Ref* sender, std::function<void(int tag)> buy);
    bool charge(int cost);
    void selectTrap(int position);
    bool hateLessonActive() const;
    void showNotice(const char* title, const char* line1, const char* line2);
    void confirmTrap(int trap);
    void confirmFood(int food);

    // Master rows.
    const TextRow* trapRow(int position) const;
    int trapNumber(int position) const;
    int trapType(int position) const;
    int trapLevel(int position) const;
    int positionOfTrap(int trapNo) const;

    engine::Node* background() const;
    engine::Node* miniature() const;

    GameLayer& stage_;
    int area_ = 0;
    int stage_no_ = 0;
    int viewMode_ = 1;
    int foodPage_ = 1;
    int trapPage_ = 1;
    int foodPages_ = 1;
    int trapPages_ = 1;
    int chosenFood_ = 0;
    int chosenTrap_ = 0;
    int currentFood_ = 0;
    int currentTrap_ = 0;
    int limit_ = 1;
    bool borrowedTrap_ = false;
    std::vector<int> blocked_;
    TextRows foods_;
    TextRows traps_;
};
