// The tutorial's pointing hands on the stage and on the trap selection.
#include <optional>

#include "engine/gfx/Sprite.h"
#include "game/stage/GameLayer.h"
#include "game/ui/FrameSprite.h"

namespace {

// Shows one pointing hand for a tutorial step. arrowView turns the step number into a Pointer and
// draws it only when a target was found; otherwise the hand already shown stays. pointer_ and
// pointerLife_ remember the current hand so the next one can replace it.
constexpr int kStageZ = 200;
constexpr int kTrapSelectionZ = 1200;
constexpr int kPopupZ = 200;
constexpr int kFirstObstacle = GameLayer::kObstacleTag;
constexpr int kLastObstacle = GameLayer::kObstacleTag + 3;

// at is measured in the parent's own coordinates, so the same numbers mean different places on the
// layer and on a popup.
struct Pointer {
    engine::Node* parent;
    int z;
    engine::Vec2 at;
    float rotation;
};

// A child's position on the screen, if the child exists.
std::optional<engine::Vec2> screenPosition(const engine::Node* holder, int tag) {
    const engine::Node* node = holder ? holder->getChildByTag(tag) : nullptr;
    if (!node) return std::nullopt;
    return node->getParent()->convertToWorldSpace(node->getPosition());
}

}  // namespace

void GameLayer::arrowView(int step) {
    float fieldY = field_ ? field_->getPositionY() : 0;
    engine::Node* selection = getChildByTag(kTrapSelectionTag);
    std::optional<Pointer> pointer;
    auto onSelection = [&](engine::Vec2 at) {
        if (selection) pointer = Pointer{selection, kTrapSelectionZ, at, 180};
    };
    // Sets the hand 30 below the button, unrotated; a missing menu or item leaves pointer empty.
    auto belowButton = [&](int menuTag, int itemTag) {
        if (auto at = screenPosition(getChildByTag(menuTag), itemTag)) {
            pointer = Pointer{this, kStageZ, {at->x, at->y - 30}, 0};
        }
    };
    switch (step) {
        case 11:
        case 48:
            pointer = Pointer{this, kStageZ, {100, 130}, 180};
            break;
        case 12:
            onSelection({85, 300});
            break;
        case 13:
            onSelection({220, 350});
            break;
        case 49:
            onSelection({235, 300});
            break;
        case 113:
            onSelection({160, fieldY - 120});
            break;
        case 14:
            belowButton(kMissionMenuTag, kMissionItemTag);
            break;
        case 15:
            removeChildByTag(kTutorialTag);
            belowButton(kClockMenuTag, kClockItemTag);
            break;
        case 115:
            if (auto* popup = getChildByTag(kModalTag))
                pointer = Pointer{popup, kPopupZ, {250, fieldY - 40}, -90};
            break;
        case 46:
        case 57:
            // Takes the lowest of the four obstacle tags that is present, looking on the field
            // before the layer. An obstacle at height 150 gets the hand at 230.
            for (int tag = kFirstObstacle; tag <= kLastObstacle && !pointer; ++tag) {
                auto at = screenPosition(field_, tag);
                if (!at) at = screenPosition(this, tag);
                if (at) pointer = Pointer{this, kStageZ, {at->x, at->y + 80}, 180};
            }
            break;
        default:
            break;
    }
    if (!pointer) return;
    // The hand may already have gone, as openToolPopup removes it by tag, so the token is tested
    // before pointer_ is touched.
    if (!pointerLife_.expired()) pointer_->removeFromParentAndCleanup(true);
    auto* hand = frameSprite("guide.png");
    hand->setPosition(pointer->at);
    hand->setRotation(pointer->rotation);
    pointer->parent->addChild(hand, pointer->z, kPointerTag);
    pointer_ = hand;
    pointerLife_ = hand->lifeToken();
}
