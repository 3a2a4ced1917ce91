#include <box2d/box2d.h>

#include <cmath>
#include <vector>

#include "TrapFixture.h"
#include "engine/gfx/Sprite.h"
#include "engine/testing/Driver.h"
#include "game/stage/Birds.h"
#include "game/stage/GameLayer.h"
#include "game/stage/TrapBodies.h"

namespace {

// The accumulator: whole 1/60 s steps, the timers' slack, at most four a frame and the rest dropped.
TEST(TrapBodies, FixedStepsFromAnAccumulator) {
    struct Case {
        std::vector<double> frames;
        int steps;
    };
    const float sixtieth = 1.0f / 60;
    std::vector<double> sixHundred(600, sixtieth);
    const Case cases[] = {
        {sixHundred, 600},
        {{0.5}, 4},
        {{1.0 / 120, 1.0 / 120}, 1},
        {{1.0 / 30}, 2},
        // Four steps of a long frame, then the next frame starts afresh.
        {{0.1, sixtieth}, 5},
        {{1.0 / 60 - 1e-7}, 1},
        {{1.0 / 60 - 1e-4}, 0},
    };
    for (const Case& c : cases) {
        b2World world(b2Vec2(0, -9.8f));
        TrapBodies bodies(world);
        int steps = 0;
        for (double dt : c.frames) steps += bodies.step(dt);
        EXPECT_EQ(steps, c.steps) << c.frames.size() << " frames from " << c.frames.front();
    }
}

// A body sits at the centre of its sprite's box: a sprite anchored at its bottom, or turned, stays put.
TEST(TrapBodies, ASpriteKeepsItsPlaceWhenItGetsABody) {
    struct Case {
        engine::Vec2 anchor;
        float angle;
        float scale;
    };
    const Case cases[] = {
        {{0.5f, 0}, 0, 1}, {{0.5f, 0}, 0.5236f, 0.7f}, {{1, 0.5f}, 0, 1}, {{0.5f, 0.5f}, -0.96f, 1}};
    for (const Case& c : cases) {
        b2World world(b2Vec2(0, -9.8f));
        TrapBodies bodies(world);
        auto* sprite = engine::Sprite::createSolid({60, 40}, engine::Color3B(1, 2, 3));
        sprite->retain();
        sprite->setAnchorPoint(c.anchor);
        sprite->setScale(c.scale);
        sprite->setPosition(100, 200);
        sprite->setRotation(-c.angle * 57.29578f);
        bodies.addBox(sprite, b2_staticBody, c.angle, {60, 40}, {});
        bodies.step(1.0 / 60);
        EXPECT_NEAR(sprite->getPositionX(), 100, 0.01) << c.anchor.x << "," << c.anchor.y << " " << c.angle;
        EXPECT_NEAR(sprite->getPositionY(), 200, 0.01) << c.anchor.x << "," << c.anchor.y << " " << c.angle;
        sprite->release();
    }
}

// A removed sprite's body goes after the step; the sync never touches the sprite again.
TEST(TrapBodies, BodiesGoWithTheirSpritesAndWhenAsked) {
    b2World world(b2Vec2(0, -9.8f));
    TrapBodies bodies(world);
    auto* parent = engine::Node::create();
    parent->retain();
    auto* kept = engine::Sprite::createSolid({10, 10}, engine::Color3B(1, 1, 1));
    auto* gone = engine::Sprite::createSolid({10, 10}, engine::Color3B(1, 1, 1));
    auto* asked = engine::Sprite::createSolid({10, 10}, engine::Color3B(1, 1, 1));
    for (auto* s : {kept, gone, asked}) {
        parent->addChild(s);
        bodies.addBox(s, b2_dynamicBody, 0, {10, 10}, {});
    }
    bodies.keep(kept);
    gone->removeFromParent();
    bodies.release(asked);
    EXPECT_EQ(bodies.count(), 1u);
    bodies.step(1.0 / 60);
    EXPECT_EQ(world.GetBodyCount(), 1);
    bodies.releaseAll();
    bodies.step(1.0 / 60);
    EXPECT_EQ(world.GetBodyCount(), 1);
    parent->release();
}

void respring(StageWorld& world, GameLayer* stage, int trap, double after) {
    release(stage, trap);
    world.driver().advance(after);
    stage->trapRearmed();
    stage->initTrapSet();
    world.driver().frames(1);
}

// After each type's release, and after a re-arm in the middle of a fall, only the ground is left.
TEST_F(TrapStage, OnlyTheGroundIsLeftAfterAReleaseAndARearm) {
    struct Case {
        int trap;
        double after;
    };
    const Case cases[] = {{1, 5},  {5, 6},   {7, 6},   {10, 6},   {13, 5},   {15, 5},   {17, 5},
                          {19, 5}, {7, 0.8}, {9, 0.9}, {13, 0.5}, {15, 0.3}, {16, 1.0}, {10, 3.4}};
    for (const Case& c : cases) {
        StageWorld fresh;
        fresh.prepareStage(1, 1, 1, c.trap);
        for (int i = 0; i < 6; ++i) fresh.addBird(1, 1, 1 + i % 3, 120 + 16 * i, 160 + 3 * i);
        stage = fresh.open(1, 1);
        ASSERT_NE(stage, nullptr);
        for (int t = 1; t <= 3; ++t) birdAt(stage, t)->onRaisedFood = true;
        respring(fresh, stage, c.trap, c.after);
        ASSERT_NE(stage->trapBodies(), nullptr);
        EXPECT_EQ(stage->trapBodies()->count(), 1u) << "trap " << c.trap << " after " << c.after;
        EXPECT_EQ(stage->physicsWorld()->GetBodyCount(), 1) << "trap " << c.trap << " after " << c.after;
        EXPECT_NE(stage->field()->getChildByTag(500), nullptr) << "trap " << c.trap;
    }
}

}  // namespace
