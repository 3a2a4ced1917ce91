#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "TrapFixture.h"
#include "engine/gfx/Sprite.h"
#include "engine/testing/Driver.h"
#include "game/stage/Birds.h"
#include "game/stage/GameLayer.h"
#include "game/stage/TrapTraits.h"

namespace {

float area(int kind) {
    auto* frame = engine::Sprite::create(Birds::frameName(kind, 1));
    return frame ? frame->getContentSize().width * frame->getContentSize().height : 0;
}

// The smallest ordinary kind and the biggest big one of the shipped birds.
std::pair<int, int> extremeKinds() {
    int smallest = 0;
    int biggest = 0;
    for (int kind = 1; kind <= 32; ++kind) {
        if (!Birds::hasFrames(kind)) continue;
        if (!Birds::isBig(kind) && (smallest == 0 || area(kind) < area(smallest))) smallest = kind;
        if (Birds::isBig(kind) && (biggest == 0 || area(kind) > area(biggest))) biggest = kind;
    }
    return {smallest, biggest};
}

int widestFood() {
    int widest = 1;
    float width = 0;
    for (int food = 1; food <= 9; ++food) {
        char name[32];
        std::snprintf(name, sizeof name, "food%02d.png", food);
        auto* picture = engine::Sprite::create(name);
        if (picture && picture->getContentSize().width > width) {
            width = picture->getContentSize().width;
            widest = food;
        }
    }
    return widest;
}

// The eating places of the widest food (five across it, at y 155..175), or beside the box of type 6;
// two birds per place, the smallest and the biggest kind, and two at y 300 that no trap covers.
TEST_F(TrapStage, EveryTrapCoversTheBirdsAtTheFoodAndNoneAtY300) {
    auto [small, big] = extremeKinds();
    ASSERT_NE(small, 0);
    ASSERT_NE(big, 0);
    int food = widestFood();
    char name[32];
    std::snprintf(name, sizeof name, "food%02d.png", food);
    float w = engine::Sprite::create(name)->getContentSize().width;

    for (int trap = 1; trap <= 20; ++trap) {
        int type = trap_traits::gestureType(trap);
        if (type == 5) continue;
        std::vector<engine::Vec2> places;
        if (type == 6) {
            for (float x : {80.0f, 240.0f})
                for (float y : {185.0f, 200.0f}) places.push_back({x, y});
        } else {
            for (int k = 0; k <= 4; ++k)
                for (float y : {155.0f, 175.0f}) places.push_back({160 - w / 2 + w * k / 4, y});
        }
        StageWorld fresh;
        fresh.prepareStage(1, 1, food, trap);
        for (const engine::Vec2& at : places) {
            fresh.addBird(1, 1, small, static_cast<int>(at.x), static_cast<int>(at.y));
            fresh.addBird(1, 1, big, static_cast<int>(at.x), static_cast<int>(at.y));
        }
        fresh.addBird(1, 1, small, 160, 300);
        fresh.addBird(1, 1, big, 160, 300);
        GameLayer* s = fresh.open(1, 1);
        ASSERT_NE(s, nullptr);
        s->getBirds();
        int n = static_cast<int>(places.size()) * 2;
        for (int t = 1; t <= n; ++t) {
            Birds* b = birdAt(s, t);
            ASSERT_NE(b, nullptr);
            EXPECT_TRUE(b->held) << "trap " << trap << " kind " << b->kind << " at " << b->getPositionX()
                                 << "," << b->getPositionY();
        }
        EXPECT_FALSE(birdAt(s, n + 1)->held) << "trap " << trap;
        EXPECT_FALSE(birdAt(s, n + 2)->held) << "trap " << trap;
    }
}

struct Box {
    float left, right, bottom, top;
};

Box zoneOf(GameLayer* s, int tag) {
    auto* z = s->field()->getChildByTag(tag);
    float w = z->getContentSize().width * z->getScaleX();
    float h = z->getContentSize().height * z->getScaleY();
    return {z->getPositionX() - w / 2, z->getPositionX() + w / 2, z->getPositionY(), z->getPositionY() + h};
}

// A bird must lie strictly inside its own zone: an edge on the zone's edge, or half outside, flees; a
// big bird is tested against 511 only, an ordinary one against 510 only.
TEST_F(TrapStage, ABirdOnOrAcrossTheZoneEdgeFlees) {
    auto [small, big] = extremeKinds();
    ASSERT_NE(openTrap(1, {{small, {160, 160}},
                           {small, {160, 160}},
                           {small, {160, 160}},
                           {big, {160, 160}},
                           {big, {160, 160}}}),
              nullptr);
    Box zone = zoneOf(stage, 510);
    Box bigZone = zoneOf(stage, 511);
    auto place = [&](int tag, float left, float y) {
        Birds* b = birdAt(stage, tag);
        b->setPosition(left, y);
        stage->birdScaleAdjust(tag);
        b->setPositionX(left + b->getContentSize().width * b->scale / 2);
    };
    Birds* one = birdAt(stage, 1);
    stage->birdScaleAdjust(1);
    float width = one->getContentSize().width * one->scale;
    place(1, zone.left + 0.5f, 160);  // inside
    place(2, zone.left, 160);         // left edge on the zone's edge
    Birds* two = birdAt(stage, 2);
    float half = two->getContentSize().width * two->scale / 2;
    while (two->getPositionX() - half > zone.left)
        two->setPositionX(std::nextafter(two->getPositionX(), 0.0f));
    place(3, zone.left - width / 2, 160);  // half outside, centre inside
    Birds* large = birdAt(stage, 4);
    stage->birdScaleAdjust(4);
    float bigWidth = large->getContentSize().width * large->scale;
    place(4, bigZone.left + 0.5f, 160);  // inside 511
    // Inside 510 but across 511's edge (511 is the narrower one for trap 1).
    ASSERT_LT(bigZone.right, zone.right);
    place(5, bigZone.right - bigWidth / 2, 160);
    stage->getBirds();
    EXPECT_TRUE(birdAt(stage, 1)->held);
    EXPECT_FALSE(birdAt(stage, 2)->held);
    EXPECT_FALSE(birdAt(stage, 3)->held);
    EXPECT_TRUE(birdAt(stage, 4)->held);
    EXPECT_FALSE(birdAt(stage, 5)->held);
}

}  // namespace
