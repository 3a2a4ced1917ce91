// The food on the trap tray and the bird information panel.
#include <cstdio>

#include "engine/gfx/Label.h"
#include "engine/gfx/Sprite.h"
#include "game/data/Util.h"
#include "game/stage/Birds.h"
#include "game/stage/GameLayer.h"

// Raises or lowers the trap food, starts birds standing on it eating, and shows or removes
// information panels above birds. A bird's tag is its index in birdList_ plus one, and its panel
// is a child of field_ tagged with that number plus kPanelTagOffset, so panels are found again
// without a separate list. Raising may happen repeatedly: the z-order tests and each bird's
// onRaisedFood flag keep a second call from adding twice.
void GameLayer::foodPosChange(bool raised) {
    auto* food = field_->getChildByTag(kFoodTag);
    auto* body = field_->getChildByTag(kTrapBodyTag);
    if (!raised) {
        raisedFood_ = false;
        if (body && food) {
            food->setPosition(160, 150);
            if (food->getLocalZOrder() > 150) field_->reorderChild(food, food->getLocalZOrder() - 200);
        }
        return;
    }
    raisedFood_ = true;
    if (!body || !food) return;
    food->setPosition(160, body->getPositionY() - 8);
    // The threshold lets the shift happen once: a z order of 10 becomes 210, and another raise
    // leaves it there.
    if (food->getLocalZOrder() < 150) field_->reorderChild(food, food->getLocalZOrder() + 200);
    engine::Size size = food->getContentSize();
    float fy = food->getPositionY();
    int limit = trapNo_ == 14 ? 5 : 3;
    int counted = 0;
    for (size_t i = 0; i < birdList_.size() && counted < limit; ++i) {
        int tag = static_cast<int>(i) + 1;
        Birds* b = bird(tag);
        if (!b) continue;
        float x = b->getPositionX();
        float y = b->getPositionY();
        // The band is thin: with fy at 100 and a height of 60, y must lie from 105 to 115. An x of
        // exactly 160 passes at any height.
        bool onFood = (x >= 160 - size.width / 2 && x <= 160 + size.width / 2 && y >= fy + 5 &&
                       y <= fy + 5 + (size.height - 10) * 0.2f) ||
                      x == 160;
        if (!onFood) continue;
        // Laying the food and setting the trap both raise it: a bird already on it counts once.
        if (!b->onRaisedFood) {
            b->toRaisedFood = true;
            b->onRaisedFood = true;
            birdEatStart(tag);
            ++onRaisedFood_;
            ++raisedFoodLoad_;
        }
        // Birds already eating use up places too. A big bird fills the usual limit of 3 alone;
        // since the limit is tested before adding, two small birds and then a big one reach 5.
        counted += Birds::isBig(b->kind) ? 3 : 1;
    }
}

void GameLayer::setBirdAbout(int tag) {
    Birds* b = bird(tag);
    if (!b || b->kind == 89 || b->kind == 90) return;
    if (field_->getChildByTag(tag + kPanelTagOffset)) return;
    auto* panel = engine::Sprite::create("status_mini.png");
    if (!panel) return;
    panel->setAnchorPoint(engine::Vec2(0.5f, 0));
    panel->setPosition(b->getPositionX(), b->getPositionY() + static_cast<int>(b->scale * 100));
    field_->addChild(panel, b->zorder + 3000, tag + kPanelTagOffset);

    const BirdKind& kind = kindInfo(b->kind);
    bool caught = Util::retSuccessSum(b->kind) != 0;
    float centre = panel->getContentSize().width / 2;
    int value = kind.silverMoney;
    // Everything on the panel hangs from centre, so the shift moves icons, feather and label
    // together.
    if (caught && value > 9 && centre < 100) centre -= 2;
    if (caught && value > 99 && centre >= 100) centre -= 4;

    std::vector<std::string> foods;
    for (const std::string& piece : Util::split(kind.eatable, ' '))
        if (!piece.empty()) foods.push_back(piece);
    // Two foods sit 14 either side of centre, a single one right on it.
    float first = centre - (foods.size() >= 2 ? 14.0f : 0.0f);
    for (size_t i = 0; i < foods.size(); ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "food%02d.png", Util::toInt(foods[i]));
        // An uncaught bird shows one question mark per food, giving away the number but not the
        // kinds.
        auto* icon = engine::Sprite::create(caught ? name : "status_hatena.png");
        if (!icon) continue;
        icon->setScale(caught ? 0.3f : 1.0f);
        icon->setPosition(first + 28.0f * static_cast<float>(i), 20);
        panel->addChild(icon);
    }
    if (auto* feather = engine::Sprite::create("fether.png")) {
        feather->setRotation(-90);
        feather->setFlippedX(true);
        feather->setScale(0.32f);
        feather->setPosition(centre - 2, 52);
        panel->addChild(feather);
    }
    auto* label = engine::Label::createWithSystemFont(caught ? std::to_string(value) : "？", "Helvetica", 12);
    label->setPosition(centre, 44);
    panel->addChild(label);
}

void GameLayer::delBirdAbout() {
    for (size_t i = 0; i < birdList_.size(); ++i)
        field_->removeChildByTag(static_cast<int>(i) + 1 + kPanelTagOffset);
}
