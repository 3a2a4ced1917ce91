#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "game/data/Rows.h"
#include "game/host/AdmobDelegate.h"
#include "game/map/Progression.h"
#include "game/stage/BirdKind.h"
#include "game/stage/ItemPopup.h"
#include "game/stage/ObstacleLayout.h"
#include "game/ui/CounterBar.h"
#include "game/ui/OverlayOpener.h"

class b2World;
class Birds;
class ExitDialog;
class TrapBodies;
class TrapCapture;
class TrapRelease;
class TrapRig;
namespace engine {
class Label;
class Ref;
class Sprite;
class Touch;
class Event;
}  // namespace engine

// The stage screen: the field of one area and stage, its birds, food and trap. Birds are children of
// the field picture (tag kFieldTag) with tag i for bird i of the bird list (from 1). Bird state that
// must outlive the screen is written to the database when it changes; opening the screen again moves
// the birds on by the time that passed. Main thread only.
class GameLayer : public engine::Layer, public OverlayOpener, public AdmobDelegate {
public:
    static constexpr int kFieldTag = 10000;
    static constexpr int kFieldZ = -100;
    static constexpr int kGroundTag = 10001;
    static constexpr int kFoodTag = 520;
    static constexpr int kFoodZ = 63;
    static constexpr int kTreeTag = 980;
    static constexpr int kFeatherTag = 4000;
    static constexpr int kEggTag = 4500;
    static constexpr int kObstacleTag = 880;
    static constexpr int kSickleTag = 1880;
    static constexpr int kTrapBodyTag = 500;
    static constexpr int kPanelTagOffset = 13500;
    static constexpr int kBubbleTagOffset = 10500;
    static constexpr int kSecondBubbleTagOffset = 11500;
    static constexpr int kWalkActionOffset = 3000;
    static constexpr int kFlyActionOffset = 3100;
    static constexpr int kEatWalkActionOffset = 3200;
    static constexpr int kTutorialTag = 2001;
    static constexpr int kMaxLiveBirds = 20;
    static constexpr double kMaxAbsenceSeconds = 28800;
    static constexpr float kPointsPerMetre = 32;

    static engine::Scene* createScene();
    static GameLayer* create();
    bool init() override;
    ~GameLayer() override;
    void onEnterTransitionDidFinish() override;
    void update(float dt) override;

    // --- set-up and seating ---
    void initGlobalVariable();
    void initPhysics();
    void initStatusSet();
    void initObjectSet();
    void initBirdSet();
    void initFoodSet();
    void calBirdPosition();
    void calBirdPosition2();
    void calBirdObj(int count, int drift);
    void makeBirdObj(int tag, int type);
    void makeObjSprite(int type, int x, int y, double zorder, double scale, int flipped, int index,
                       int rowNo);
    engine::Vec2 birdPosition(int zone);
    int retTreeYPosNum(int tag) const;
    void birdScaleAdjust(int tag);
    void birdZorderAdjust(int tag);

    // --- timers ---
    void birdUpdate(float dt);
    void birdReturnUpdate(float dt);
    void birdComeUpdate(float dt);
    void pauseBirds(bool run);

    // --- bird behaviour ---
    void birdStatusChange(int tag, int status);
    void birdEatStart(int tag);
    void birdEatStatusChange(int tag);
    void upperBirdEatStatusChange(int tag);
    // The load on the raised food (a big bird weighs 3) has reached its limit: 3, or 5 with trap 14.
    bool raisedFoodOverloaded() const;
    void birdChangeStart();
    void birdChangeStop();
    void birdRunaway(int tag);
    void birdFlyaway(int tag);
    void birdWarnaway(int y);
    void oneBirdWarnaway(int tag);
    void birdReturn();
    void birdFlyReturn(int tag);
    void birdJumpToTree(int tag);
    void birdFlyToFood(int tag);
    void setFukidashi(int tag);
    void delFukidashi(int tag);
    void setFoodHate();
    void setBirdAbout(int tag);
    void delBirdAbout();

    // --- food and trap bodies ---
    void foodPosChange(bool raised);
    engine::Vec2 retPosTrap(int x, int y);
    void setPeletOn();

    // --- a catch and its settlement ---
    // A sprung trap marks its result pending too. The result's end clears only the pending result (the
    // used trap's parts stay on the field and must not spring again); a re-arm clears both. A resume
    // check that waited for either runs then.
    void resultFinished();
    void trapRearmed();
    bool isResultPending() const { return resultPending_; }
    // A return from the background while a result is pending waits for it.
    void deferResumeCheck() { resumeCheckPending_ = true; }
    // The rewarded-video window of a time skip: 5 s after the request the screen starts asking whether
    // the video ended; 60 s after that the request lapses and isVideoAd is stored false.
    void startVideoWindow();

    // --- traps: placement, release and capture (GameLayerTraps.cpp) ---
    void initTrapSet();
    void doHelpCheck();
    void helpTrapSet();
    void doTrap_1();
    void doTrap_2();
    void doTrap_3();
    void doTrap_4();
    void doTrap_5();
    void doTrap_6();
    void doTrap_7();
    void doTrap_8();
    void slideTrap(int buttonTag);
    void stopTrapSlide();
    void delTraps();
    void getBirds();
    void escapeBirds(int tag);
    void escapeBirds2(int tag);
    void escapleBird_1(int tag);
    void awakeBirds();
    void birdHeadKuru2(int tag);
    // A help trap was lent and waits for its notice's OK (helpTrapSet).
    bool isHelpTrapPending() const { return helpTrapPending_; }
    // The type of the trap standing (0: none).
    int builtTrapType() const;
    // The stage's physics bodies; nullptr before the world exists.
    TrapBodies* trapBodies();
    // How often a release handed over to the result since the screen opened, and the time of the last
    // handover in milliseconds from its gesture.
    int trapHandovers() const;
    int trapHandoverMs() const;
    // Whether the player holds a rewind hourglass now, read from the stored items.
    static bool readOwnsRewindHourglass();

    // --- catch result and after-catch choices (GameLayerResult.cpp) ---
    void trapResultView();
    void popClearTerms();
    void statusMusic(float dt);
    void pushIsContinueBtn(engine::Ref* sender);
    void popTrapSelect();
    void pushSameTrapBtn(engine::Ref* sender);
    void dissmissInterstitial() override;
    void viewShagePop();
    void pushSNSBtn(engine::Ref* sender);
    void saveScreenShot(int tag);
    // Every charge and credit of the stage: the balances are read when stored. A charge above the
    // feathers held stores nothing and answers false; exactly the price leaves 0.
    bool spendFeathers(int price, float delay);
    void addToBalance(int feathers, int eggs, float delay);
    static constexpr int kResultPanelTag = 2100;
    static constexpr int kMoveOnTag = 2050;
    static constexpr int kLevelUpTag = 1650;
    static constexpr int kSameTrapConfirmTag = 1300;
    static constexpr int kUploadLoadingTag = 1999;
    static constexpr int kAdCoverTag = 20000;
    static constexpr int kShareTag = 994;
    // The result rows' numbers (caught, feathers, eggs) on the panel.
    static constexpr int kCaughtNumberTag = 2201;
    static constexpr int kFeatherNumberTag = 2202;
    static constexpr int kEggNumberTag = 2203;
    // The feather value shown under each caught bird, on the field.
    static constexpr int kResultValueTag = 2300;
    // How often the settlement (step 3 on) ran since the screen opened.
    int resultsSettled() const { return resultsSettled_; }
    int lastCaught() const { return lastCaught_; }
    int lastFeathers() const { return lastFeathers_; }
    // The message handed to the host for social-app button `tag` (30021..30024).
    std::string shareText(int tag) const;

    // --- obstacles: stones and grass (GameLayerObstacles.cpp) ---
    void initBlockSet();
    void popBlockSelect(int index);
    void popGrassSelect(int index);
    bool touchSickle(const engine::Vec2& point);
    void moveSickle(const engine::Vec2& point);
    void releaseSickle();
    void doGrassCut();

    // --- stage items: time skip, secret pellet, rewind hourglass (GameLayerItems.cpp) ---
    void popTimeTravel();
    void pushTimeTravel(engine::Ref* sender);
    void viewTimeTraveled();
    void popPeletSelect();
    void addPeletOnFood();
    void popMagicSelect();

    // --- tutorial (GameLayerTutorial.cpp) ---
    void tutorialView(int step) override;
    void showTutorialPage(int no) override;
    // The head bar's mission button: the clear terms, and during the first play with a trap set the
    // pointer at the button gives way to page 14, the way on to the first gift.
    void pushMissionBtn();

    // --- head bar, menu bar and badges (GameLayerBars.cpp) ---
    static constexpr int kTitleTag = 10105;
    static constexpr int kTitleTextTag = 11005;
    static constexpr int kClockMenuTag = 905;
    static constexpr int kClockItemTag = 906;
    static constexpr int kMissionMenuTag = 915;
    static constexpr int kMissionItemTag = 916;
    static constexpr int kPeletMenuTag = 925;
    static constexpr int kPeletItemTag = 926;
    static constexpr int kMenuBarTag = 801;
    static constexpr int kMenuBarZ = 1100;
    // Menu-bar items: the map, the trap selection, the book, the gacha, the options.
    static constexpr int kMapItemTag = 905;
    static constexpr int kTrapItemTag = 906;
    static constexpr int kBookItemTag = 907;
    static constexpr int kGachaItemTag = 908;
    static constexpr int kOptionItemTag = 909;
    // The highlight of a pressed section is 9800 + (item - 905).
    static constexpr int kHighlightTagBase = 9800;
    static constexpr int kHighlightZ = 1150;
    // Overlays and popups over the stage (tag; z is the tag but for the shop).
    static constexpr int kModalTag = 994;
    static constexpr int kTrapSelectionTag = 998;
    static constexpr int kBookTag = 999;
    static constexpr int kGachaTag = 997;
    static constexpr int kOptionTag = 996;
    static constexpr int kShopTag = 987;
    static constexpr int kShopZ = 1987;
    static constexpr int kAfterCatchTag = 1290;
    static constexpr uint8_t kOverlayOpacity = 80;
    void setHeadObj();
    void pointChange(int feathers, int eggs, bool store, float delay) override;
    void number_roll(long from, long to, float seconds, engine::Label* label);
    void pointMusic(float dt);
    void setMenuBtn();
    // A sender outside the menu bar is the after-catch popup's own item (tagged 906): its popup goes
    // 0.3 s later and the trap selection is told where it was opened from.
    void pushMenuBtn(engine::Ref* sender);
    void refreshMenuBtn() override;
    void delMyLayers();
    void delModalLayer();
    void setBadge();
    void setBadgeLabel(int index, int count);
    void delBadgeLabel(int index);
    void refreshBadgeLabel() override;
    CounterBar* counterBar() override;
    engine::Node& screen() override { return *this; }
    bool isMapScreen() const override { return false; }

    // --- side popups: the quit confirmation and the tutorial pointers (GameLayerQuit.cpp,
    // GameLayerPointers.cpp) ---
    // The quit confirmation of the back key.
    // While it shows, the key is ignored. Its handler removes only its own layer, and releases the
    // menu bar only when nothing else is open over the stage.
    void viewQuitPopup();
    void onKeyReleasedYes(engine::Ref* sender);
    // Lays the pointer of a tutorial step (tag 888), replacing the one laid last.
    void arrowView(int step);
    static constexpr int kPointerTag = 888;

    // --- the placement the trap and food selection confirms ---
    void setTrapNo(int no) { trapNo_ = no; }
    void setFoodNo(int no) { foodNo_ = no; }
    // Fresh food is laid: the used-up food remembered from the set-up is forgotten.
    void forgetEatenFood() { lastFoodNo_ = 0; }

    // --- state the stage's helpers and the tests read ---
    int areaNo() const { return area_; }
    int stageNo() const { return stage_; }
    int trapNo() const { return trapNo_; }
    int foodNo() const { return foodNo_; }
    int lastFoodNo() const { return lastFoodNo_; }
    int birdsEatingNow() const { return eatingNow_; }
    int eaterLimit() const { return eaterLimit_; }
    int lookUpLimit() const { return lookUpLimit_; }
    int birdsOnRaisedFood() const { return onRaisedFood_; }
    int raisedFoodLoad() const { return raisedFoodLoad_; }
    int stageOrdinal() const { return stageOrdinal_; }
    bool isTallScreen() const { return tallScreen_; }
    bool isTrapSprung() const { return trapSprung_; }
    void setTrapSprung(bool sprung) {
        trapSprung_ = sprung;
        if (sprung) resultPending_ = true;
    }
    bool isPeletOn() const { return peletOn_; }
    bool isRaisedFood() const { return raisedFood_; }
    bool isFrozen() const { return frozen_; }
    bool isVideoAdRunning() const { return videoAdRunning_; }
    bool ownsRewindHourglass() const { return ownsRewind_; }
    bool isStageCleared() const { return stageCleared_; }
    int targetKind() const { return targetKind_; }
    const TextRows& birdList() const { return birdList_; }
    const std::map<int, int>& perchMap() const { return perchMap_; }
    std::vector<int> stageKinds() const { return kinds_; }
    engine::Sprite* field() const { return field_; }
    Birds* bird(int tag) const;
    const BirdKind& kindInfo(int kind);
    // Feathers (type 1) or eggs (type 2) lying on the ground, counted from their object rows.
    int groundObjectCount(int type) const;
    b2World* physicsWorld() const { return world_.get(); }

private:
    struct GroundObject {
        int type;
        engine::Sprite* sprite;
    };

    void readStage();
    void placeFoodUnits();
    void catchUp();
    void seatBirds(int seatCount, int eventBirdType);
    void seatBird(int kind, engine::Vec2 place);
    bool usableKind(int kind);
    Birds* makeBirdSprite(int index, const TextRow& record);
    void startMusicIfWanted();
    int elapsedMinutes(double& elapsed) const;
    void storePosition(Birds* bird, engine::Vec2 target);
    void freePerch(Birds* bird);
    void markPerch(Birds* bird);
    bool walkBlockedByObstacles(engine::Vec2 from, engine::Vec2 to) const;
    void stopCurrentActivity(Birds* bird, int tag);
    void leaveRaisedFood(Birds* bird, int tag);
    void settleOnRaisedFood(Birds* bird, int tag);
    void flap();
    void playEffect(const char* name);
    void afterDelay(Birds* bird, int tag, float seconds, void (GameLayer::*step)(int));
    int foodWidth() const;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    using Placement = std::function<void(const BirdKind& kind, int m, int d, bool skipped, int& x, int& y)>;
    void catchUpBirds(const Placement& place);
    void groundPlacement(const BirdKind& kind, int m, int d, int& x, int& y);
    void nightForestPlacement(const BirdKind& kind, int m, bool skipped, int& x, int& y);
    bool placeAtLevel(int level, int& x, int& y);
    void catchUpArrivals(int minutes);
    void registerListeners();
    void runWaitingResumeCheck();
    void stepPhysics(float dt);
    void frameTrapDrawing();

    engine::Sprite* field_ = nullptr;
    bool tallScreen_ = false;
    float birdTopLimit_ = 400;
    float birdBottomLimit_ = 150;
    float touchStartX_ = 0;
    bool triggerTouched_ = false;
    bool sickleHeld_ = false;
    bool panelShown_ = false;
    int area_ = 1;
    int stage_ = 1;
    int eatingNow_ = 0;
    int eaterLimit_ = 5;
    int lookUpLimit_ = 10;
    int trapNo_ = 0;
    int foodNo_ = 0;
    int lastFoodNo_ = 0;
    std::string trapSetDate_;
    std::string foodSetDate_;
    std::vector<int> kinds_;
    int birdSum_ = 0;
    int clearMode_ = 0;
    int targetKind_ = 0;
    int extraKind_ = 0;
    int extraCount_ = 0;
    int limitBirdNo_ = 0;
    bool stageCleared_ = false;
    int stageOrdinal_ = 0;
    bool videoAdRunning_ = false;
    bool trapSprung_ = false;
    bool liftFlag_ = false;
    bool springFlag_ = false;
    bool clawFlag_ = false;
    bool ropeFlag_ = false;
    engine::Vec2 ropeAnchor_{150, 425};
    bool peletOn_ = false;
    bool ownsRewind_ = false;
    bool raisedFood_ = false;
    int onRaisedFood_ = 0;
    int raisedFoodLoad_ = 0;
    bool frozen_ = false;
    bool obstaclesPresent_ = false;
    bool resultPending_ = false;
    bool resumeCheckPending_ = false;
    TextRows birdList_;
    std::map<int, int> perchMap_;
    std::map<int, BirdKind> kindCache_;
    std::map<int, GroundObject> groundObjects_;
    std::unique_ptr<b2World> world_;

    // --- traps' state ---
    friend class TrapRig;
    friend class TrapRelease;
    friend class TrapCapture;
    TrapRig& trapRig();
    TrapCapture& trapCapture();
    TrapRelease& trapRelease();
    std::unique_ptr<TrapBodies> trapBodies_;
    std::unique_ptr<TrapRig> trapRig_;
    std::unique_ptr<TrapCapture> trapCapture_;
    std::unique_ptr<TrapRelease> trapRelease_;
    bool helpTrapPending_ = false;

    // --- catch result's state ---
    struct LevelRise {
        int level = 0;
        int oldLimit = 0;
        int newLimit = 0;
        std::string traps;
        int oldGacha = 0;
        int newGacha = 0;
    };
    void resetResultRun();
    void resultLater(float seconds, std::function<void()> step);
    void settleCatch();
    void showResultRows(engine::Node* panel, int caught, int birdFeathers, int feathers, int eggs, float t);
    float rollRow(engine::Label* label, int from, int to, float at);
    void showStars(engine::Node* panel, const int oldRecords[3], const int newRecords[3], const int terms[3]);
    void showNewKinds(const std::vector<int>& kinds);
    void showClearPopup(const std::array<std::string, 4>& terms, bool lastStage);
    void openStageRanking();
    void showLevelUp(const LevelRise& rise);
    void nextFollowUp();
    void showMoveOn(engine::Node* panel);
    void startUpload(const std::array<int, 5>& values);
    void finishResultIfDone();
    void pauseBirdSprites(bool paused);
    // The caught birds and their values are drawn above the result panel (a global order) and the
    // popups over the panel above them; overlays opened from the panel find the birds lowered.
    static constexpr float kResultBirdsZ = 2;
    static constexpr float kResultPopupZ = 3;
    void raiseResultBirds(bool raised);
    void removeResultBirds();
    void openTrapChoice();
    void confirmSameTrap(engine::Node* choice);
    void rearmSameTrap();
    bool trapUnitInStock() const;
    bool foodUnitInStock() const;
    bool resultBegun_ = false;
    bool lessonShown_ = false;
    bool hourglassOffered_ = false;
    bool placementCleared_ = false;
    bool uploadDone_ = false;
    bool moveOnShown_ = false;
    bool levelUpPaid_ = false;
    int resultsSettled_ = 0;
    int lastCaught_ = 0;
    int lastFeathers_ = 0;
    int laterKey_ = 0;
    std::vector<int> heldTags_;
    std::vector<std::function<void()>> followUps_;
    engine::Node* resultLayer_ = nullptr;
    std::weak_ptr<void> resultLayerLife_;
    engine::Node* share_ = nullptr;
    std::weak_ptr<void> shareLife_;

    // --- obstacles' state ---
    // Whether a touch on obstacle `index` may open its popup: nothing modal open, the obstacle standing,
    // its removal not yet recorded, its entry usable.
    bool obstacleOpens(int index) const;
    void openToolPopup(int index);
    // unitId 0: the tool was bought on the spot.
    void breakStone(int index, int unitId, ItemPopup popup);
    void readySickle(int unitId, ItemPopup popup);
    void laySickle();
    ObstacleLayout obstacleLayout_;
    std::array<bool, ObstacleLayout::kMaxObstacles> obstacleRemoving_{};
    float sickleLastX_ = 0;

    // --- stage items' state ---
    // The common error popup over the stage (codes 2 and 5: too few feathers).
    void showItemError(int code);
    // The pellet's effect once it is paid for: stored on the food, limits raised, a burst of arrivals.
    void applyPellet(const ItemPopup& popup);
    ItemPopup timePopup_;

    // --- tutorial's state ---

    // --- head bar's and menu bar's state ---
    void addHeadButton(const char* picture, float x, int menuTag, int itemTag, void (GameLayer::*open)());
    void openShop(bool feathersPage);
    void openSection(int item, bool fromAfterCatch);
    // Adds an opened overlay at its tag and z; a missing one (no opener installed) is logged and
    // the menu bar released.
    void addOverlay(engine::Node* overlay, const char* what, int tag, int z, bool dimmed, bool withReturn);
    void highlightSection(int item);
    // The level gauge's standing: at the top level the gauge is full.
    static Progression::Level headStanding();
    std::unique_ptr<CounterBar> counters_;

    // --- side popups' state ---
    bool isOverlayOpen() const;
    ExitDialog* quitPopup_ = nullptr;
    std::weak_ptr<void> quitPopupLife_;
    engine::Node* pointer_ = nullptr;
    std::weak_ptr<void> pointerLife_;
};
