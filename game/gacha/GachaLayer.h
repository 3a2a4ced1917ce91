#pragma once

#include <box2d/box2d.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/LayerColor.h"
#include "game/data/GachaOwed.h"
#include "game/data/Rows.h"

class Egg;
class GachaWorld;
class OverlayOpener;
namespace engine {
class Ref;
}

// The egg gacha machine: thirty eggs under gravity, a play chosen and paid, the dial turned by
// dragging round it, that many eggs let through the gate one a second, and each landed egg's prize
// drawn and stored as owed in one step, then granted at its OK. Reaches its screen only through the
// opener it was made with. Main thread only.
class GachaLayer : public engine::LayerColor, public b2ContactListener {
public:
    static constexpr int kBackgroundTag = 10000;
    static constexpr int kMachineTag = 500;
    static constexpr int kDialTag = 501;
    static constexpr int kGuideTag = 888;
    static constexpr int kRankTapestryTag = 505;
    static constexpr int kCountTapestryTag = 506;
    static constexpr int kRankLabelTag = 400;
    static constexpr int kCountLabelTag = 401;
    static constexpr int kEggTagBase = 100;
    static constexpr int kChoiceTag = 995;
    static constexpr int kChoiceMenuTag = 2200;
    static constexpr int kBonusItem = 0;
    static constexpr int kOneDrawItem = 1;
    static constexpr int kFiveDrawsItem = 2;
    static constexpr int kModalTag = 1995;
    static constexpr int kLoadingTag = 1999;
    static constexpr int kPrizeMenuTag = 2300;
    static constexpr int kPrizePopupBase = 995;
    static constexpr int kErrorTag = 996;
    static constexpr int kDialStepsToTurn = 36;
    static constexpr int kFirstVisitPage = 21;
    static constexpr int kFirstResultPage = 24;

    static GachaLayer* create(OverlayOpener& opener, bool fromMap);

    GachaLayer(OverlayOpener& opener, bool fromMap);
    ~GachaLayer() override;
    bool init() override;

    void initPhysics();
    void initObjectSet();
    void initEgg();
    void setEggPhysics(int index);
    void startPopupView(bool bonusAvailable);
    void pushGachaSelect(engine::Ref* sender);
    void moveRever(float angleDegrees);
    void moveStopper();
    void prepareForNext();
    void gachaPrizeView();
    void pushPrizeGet(engine::Ref* sender);
    void tick(float dt);
    void BeginContact(b2Contact* contact) override;

    // Read-only views for tests.
    int machineLevel() const { return level_; }
    bool isFromMap() const { return fromMap_; }
    int eggCount() const { return static_cast<int>(eggs_.size()); }
    const Egg* egg(int index) const;
    const b2Body* eggBody(int index) const;
    int draws() const { return draws_; }
    int landedCount() const { return landed_; }
    int claimedCount() const { return claimed_; }
    float dialSteps() const { return dialSteps_; }
    const std::vector<GachaOwed::Prize>& prizes() const { return prizes_; }
    // The egg moveStopper takes among the waiting ones: with fewer than 6 in the machine the first;
    // else the first near the gate, else the first at the top layer, else the first waiting.
    static int pickEgg(const std::vector<engine::Vec2>& waiting, int inMachine);

private:
    void later(float seconds, std::function<void()> worldChange);
    void loadEggs();
    void settleRefill();
    void closeLoading();
    void onLanded(int index);
    void prizePopup(int n);
    void finishTurn();
    void showTapestries(bool shown);
    engine::Node* background() const;

    OverlayOpener& opener_;
    bool fromMap_;
    bool tallScreen_ = false;
    bool bonusPlay_ = false;
    float lastAngle_ = 0;
    float dialSteps_ = 0;
    int draws_ = 0;
    int landed_ = 0;
    int claimed_ = 0;
    int level_ = 1;
    int turn_ = 0;
    IntRows eggRows_;
    std::vector<Egg*> eggs_;
    std::vector<int> landingOrder_;
    std::vector<int> contacts_;
    std::vector<GachaOwed::Prize> prizes_;
    std::unique_ptr<GachaWorld> world_;
    bool settleRequest_ = false;
    // World changes asked for by delayed actions, made by the next frame tick.
    std::vector<std::function<void()>> worldChanges_;
};
