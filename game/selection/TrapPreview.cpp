// The chosen food and trap as they would stand, on the stage miniature.
#include <cstdio>
#include <string>

#include "common/TextFormat.h"
#include "engine/gfx/Sprite.h"
#include "game/data/Util.h"
#include "game/selection/TrapLayer.h"
#include "game/ui/FrameSprite.h"

namespace {

constexpr float kPreviewScale = 0.5f;
constexpr float kFoodY = 30;
constexpr int kPartZ = 5;
constexpr int kFoodZ = 4;

}  // namespace

// Replaces the food shown before, found by its tag. With no miniature or a food below 1 the old
// picture is left as it is.
void TrapLayer::showFoodOnMiniature(int food) {
    engine::Node* mini = miniature();
    if (!mini || food < 1) return;
    mini->removeChildByTag(kFoodPreviewTag);
    auto* sprite = frameSprite(common::formatText("food%02d.png", food));
    sprite->setAnchorPoint({0.5f, 0});
    sprite->setScale(kPreviewScale);
    sprite->setPosition(mini->getContentSize().width / 2, kFoodY);
    mini->addChild(sprite, kFoodZ, kFoodPreviewTag);
}

void TrapLayer::virtualTrapSet(int position) {
    engine::Node* mini = miniature();
    const TextRow* row = trapRow(position);
    // Column 9 is read below, so at least ten are needed. A shorter row returns before anything is
    // cleared, leaving the last preview and currentTrap_ unchanged.
    if (!mini || !row || row->size() < 10) return;
    // Parts are tagged upward from kFirstPreviewPart, and types differ in how many they use.
    // Clearing the whole range keeps a third part from surviving under a trap that has one.
    for (int tag = kFirstPreviewPart; tag <= kLastPreviewPart; ++tag) mini->removeChildByTag(tag);
    engine::Node* food = mini->getChildByTag(kFoodPreviewTag);
    // Type 5 lifts the food onto the trap, so it is put back before the next trap is laid out.
    if (food) food->setPositionY(kFoodY);
    const int no = Util::toInt((*row)[0]), type = Util::toInt((*row)[2]);
    // From here the trap counts as current for the limit test in pushTrapBtn, until trapView takes
    // the value from the counts again.
    currentTrap_ = no;
    const float cx = mini->getContentSize().width / 2, cy = mini->getContentSize().height / 2;
    int nextTag = kFirstPreviewPart;
    auto part = [&](const std::string& name, float x, float y, float scale = kPreviewScale) {
        auto* sprite = frameSprite(name);
        sprite->setScale(scale);
        sprite->setPosition(x, y);
        mini->addChild(sprite, kPartZ, nextTag++);
        return sprite;
    };
    switch (type) {
        case 1: {
            // Per-trap nudges of the first four (type-1) traps; any other number has none.
            const float dx[4] = {4, 0, 0, 14}, dy[4] = {0, 13, 0, 10};
            // Guards the two tables, which have four places each. Trap 4 with 100 in column 7
            // stands at x = 100 + 10 + 14 = 124 and y = 50 + 10 = 60.
            const bool known = no >= 1 && no <= 4;
            auto* body =
                part(common::formatText("trap%02d_1.png", no),
                     Util::toReal((*row)[7]) + 10 + (known ? dx[no - 1] : 0), 50 + (known ? dy[no - 1] : 0));
            body->setRotation(static_cast<float>(Util::toReal((*row)[9])));
            auto* prop = part("trap01_2.png", cx - (no == 3 ? 18 : 9), 65);
            prop->setAnchorPoint({0.5f, 0});
            prop->setRotation(no == 3 ? 55 : 65);
            break;
        }
        case 2:
        case 3:
            part(common::formatText("trap%02d_1.png", no), cx, 80);
            break;
        case 5: {
            auto* first = part(common::formatText("trap%02d_1.png", no), cx, cy + 10);
            // The food rises with the first part, 4 above it, and is drawn behind, since kFoodZ is
            // below kPartZ.
            if (food) food->setPositionY(first->getPositionY() + 4);
            part(common::formatText("trap%02d_2.png", no), cx, first->getPositionY() - (no == 14 ? 11 : 8));
            part(common::formatText("trap%02d_3.png", no), cx, no == 14 ? 15 : 25)->setAnchorPoint({0.5f, 0});
            break;
        }
        case 6:
            part(common::formatText("trap%02d_1.png", no), cx, 40);
            part(common::formatText("trap%02d_2.png", no), cx, 40);
            part(common::formatText("trap%02d_3.png", no), cx, no == 16 ? 74 : 70);
            break;
        case 7:
            part(common::formatText("trap%02d_1.png", no), cx, 42);
            break;
        // Type 8 is shown by an item picture, as in the list: trap 19 gives item34.png.
        case 8:
            part(common::formatText("item%02d.png", no + 15), cx, 72, 0.7f);
            break;
        // Takes type 4 and any type not named above, including the 0 of a row whose type doesn't
        // parse to one.
        default:
            part(common::formatText("trap%02d_1.png", no), cx, 16);
            break;
    }
}
