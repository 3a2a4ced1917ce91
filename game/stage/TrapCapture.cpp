/*
 * Decides what becomes of the birds when a trap is sprung. capture compares them with the catch
 * zones and sets held, a flag the other methods read or clear: flee leaves held birds alone, while
 * wake, flyOff and escapleBird_1 drop it before a bird takes off. Take-off is a pair of calls, the
 * kFly status and then birdFlyaway. Bird tags are list index plus one, and a tag may have no bird,
 * so each lookup is tested.
 */
#include "game/stage/TrapCapture.h"

#include <string>

#include "engine/core/Actions.h"
#include "engine/core/Animate.h"
#include "engine/core/Animation.h"
#include "engine/gfx/Sprite.h"
#include "game/data/Util.h"
#include "game/stage/BirdLater.h"
#include "game/stage/BirdWalk.h"
#include "game/stage/Birds.h"
#include "game/stage/GameLayer.h"
#include "game/stage/TrapBodies.h"
#include "game/stage/TrapTags.h"

namespace {

// Birds above this height are left by flee to go on as they are.
constexpr float kFleeTop = 250;
constexpr int kStarsTag = 14500;

int rnd(double limit) {
    return Util::retRandumNum(limit);
}

struct Box {
    float left, right, bottom, top;
};

// The zone's position is taken as the middle of its bottom edge: at (160, 100) and 80 by 60 the
// box is 120 to 200 across and 100 to 160 up.
Box zoneBox(const engine::Node* zone) {
    engine::Size size = zone->getContentSize();
    float w = size.width * zone->getScaleX();
    float h = size.height * zone->getScaleY();
    float x = zone->getPositionX();
    float y = zone->getPositionY();
    return {x - w / 2, x + w / 2, y, y + h};
}

// The bird's position is taken as its bottom middle too, and its whole scaled width and height
// must fit. Touching a side or the top fails, while standing exactly on the bottom edge passes.
bool covered(const Birds* b, const Box& zone) {
    engine::Size size = b->getContentSize();
    float half = size.width * b->scale / 2;
    float x = b->getPositionX();
    float y = b->getPositionY();
    float top = y + size.height * b->scale;
    return x - half > zone.left && x + half < zone.right && top < zone.top && y >= zone.bottom;
}

}  // namespace

std::vector<int> TrapCapture::capture() {
    engine::Node* field = stage_.field();
    auto* zone = field->getChildByTag(trap_tag::kZone);
    auto* bigZone = field->getChildByTag(trap_tag::kBigZone);
    std::vector<int> held;
    for (size_t i = 0; i < stage_.birdList().size(); ++i) {
        int tag = static_cast<int>(i) + 1;
        Birds* b = stage_.bird(tag);
        if (!b) continue;
        // Without the matching zone on the field the bird is not held and takes the way out below.
        auto* against = Birds::isBig(b->kind) ? bigZone : zone;
        if (against && covered(b, zoneBox(against))) {
            // Each activity is ended for a held bird, its move action as well as its state, or a
            // walk or flight would carry it out of the trap.
            b->held = true;
            held.push_back(tag);
            if (b->standing) stage_.birdStatusChange(tag, Birds::kStopOff);
            if (b->walking) {
                b->stopActionByTag(tag + GameLayer::kWalkActionOffset);
                b->walking = false;
            }
            if (b->eating) stage_.birdStatusChange(tag, Birds::kEatOff);
            if (b->lookingUp) stage_.birdStatusChange(tag, Birds::kTurnOff);
            if (b->flying) {
                b->stopActionByTag(tag + GameLayer::kFlyActionOffset);
                stage_.birdStatusChange(tag, Birds::kFlyOff);
            }
            if (b->atFood) {
                b->stopActionByTag(tag + GameLayer::kEatWalkActionOffset);
                b->atFood = false;
            }
            continue;
        }
        if (b->standing) stage_.birdStatusChange(tag, Birds::kStopOff);
        if (b->walking) {
            b->stopActionByTag(tag + GameLayer::kWalkActionOffset);
            b->walking = false;
        }
        // A bird already in the air keeps its flight instead of starting a second one.
        if (!b->flying) {
            stage_.birdStatusChange(tag, Birds::kFly);
            stage_.birdFlyaway(tag);
        }
    }
    return held;
}

void TrapCapture::flee(int tag) {
    Birds* b = stage_.bird(tag);
    if (!b || b->held || b->getPositionY() > kFleeTop) return;
    // With a body left, the sync after the physics steps would keep pulling the sprite back.
    if (TrapBodies* bodies = stage_.trapBodies()) bodies->release(b);
    stage_.stopCurrentActivity(b, tag);
    if (b->atFood) {
        b->stopActionByTag(tag + GameLayer::kEatWalkActionOffset);
        b->atFood = false;
    }
    if (!b->flying) {
        stage_.birdStatusChange(tag, Birds::kFly);
        stage_.birdFlyaway(tag);
    }
}

// The waves go from wary to calm: caution 4 leaves in wave 1, 3 in wave 2, the rest in wave 3, and
// eating birds sit out all three. Another wave number sends all that flee accepts.
void TrapCapture::escapeBirds(int wave) {
    for (size_t i = 0; i < stage_.birdList().size(); ++i) {
        int tag = static_cast<int>(i) + 1;
        Birds* b = stage_.bird(tag);
        if (!b) continue;
        int caution = stage_.kindInfo(b->kind).caution;
        bool goes = true;
        if (wave == 1) goes = !b->eating && caution > 3;
        if (wave == 2) goes = !b->eating && caution > 2;
        if (wave == 3) goes = !b->eating;
        if (goes) flee(tag);
    }
}

void TrapCapture::escapeBirds2() {
    for (size_t i = 0; i < stage_.birdList().size(); ++i) {
        int tag = static_cast<int>(i) + 1;
        Birds* b = stage_.bird(tag);
        if (!b || b->standing) continue;
        float x = b->getPositionX();
        // An unflipped bird left of 160 or a flipped one right of it faces away; at exactly 160
        // neither holds.
        bool facesAway = (x < 160 && !b->isFlippedX()) || (x > 160 && b->isFlippedX());
        if (b->eating || facesAway) flee(tag);
    }
}

bool TrapCapture::breaksFree(int type, int power, float w) {
    // A heavier trap keeps more birds; the weight limits differ by type.
    float lightLimit = type == 1 ? 1.5f : 2.0f;
    // Power 4 at weight 2.0 draws 1 in 5 in type 1, where the light limit is 1.5, but 1 in 2 in
    // type 3. Power 5 at 2.0 or less always breaks free, and powers outside 3 to 5 never do.
    float strongLimit = type == 1 ? 3.0f : 2.5f;
    switch (power) {
        case 3:
            return w <= lightLimit && rnd(10) == 0;
        case 4:
            if (w <= lightLimit) return rnd(2) == 0;
            return w <= 2.5f && rnd(5) == 0;
        case 5:
            if (w <= 2.0f) return true;
            return w <= strongLimit && rnd(3) == 0;
        default:
            return false;
    }
}

void TrapCapture::flyOff(int tag) {
    Birds* b = stage_.bird(tag);
    if (!b) return;
    b->held = false;
    if (b->flying) return;
    stage_.birdStatusChange(tag, Birds::kFly);
    stage_.birdFlyaway(tag);
}

void TrapCapture::escapleBird_1(int tag) {
    Birds* b = stage_.bird(tag);
    if (!b) return;
    b->held = false;
    b->walking = true;
    const BirdKind& kind = stage_.kindInfo(b->kind);
    engine::Vec2 from = b->getPosition();
    // Hopping kinds hop on the spot; the others walk off to the right edge of the field.
    engine::Vec2 to = kind.moveType == 1 ? from : engine::Vec2(280, from.y);
    if (kind.moveType != 1) b->setFlippedX(from.x < 280);
    float walkTime = birdWalkSeconds(kind);
    engine::Action* walk = birdWalk(kind, b->scale, from, to);
    walk->setTag(tag + GameLayer::kWalkActionOffset);
    b->runAction(walk);
    // walking ends with the walk's own length unless the take-off below clears it first.
    b->runAction(later(b, walkTime, [b] { b->walking = false; }));
    // Take-off comes after 0.4 to 0.6 s.
    b->runAction(later(b, 0.4f + static_cast<float>(rnd(3)) * 0.1f, [this, b, tag] {
        if (b->flying) return;
        // Taking off ends the walk: two moves on one sprite would fight each frame.
        b->stopActionByTag(tag + GameLayer::kWalkActionOffset);
        b->walking = false;
        stage_.birdStatusChange(tag, Birds::kFly);
        stage_.birdFlyaway(tag);
    }));
}

void TrapCapture::wake(int tag) {
    Birds* b = stage_.bird(tag);
    if (!b) return;
    stage_.birdStatusChange(tag, Birds::kDownOff);
    b->held = false;
    if (b->flying) return;
    // Up to 0.9 s of spread keeps birds woken together from rising as one.
    b->runAction(later(b, static_cast<float>(rnd(10)) * 0.1f, [this, b, tag] {
        b->held = false;
        stage_.birdStatusChange(tag, Birds::kTurn2Off);
        stage_.birdStatusChange(tag, Birds::kFly);
        stage_.birdFlyaway(tag);
    }));
}

void TrapCapture::awakeBirds() {
    for (size_t i = 0; i < stage_.birdList().size(); ++i) {
        int tag = static_cast<int>(i) + 1;
        Birds* b = stage_.bird(tag);
        if (b && b->down && rnd(5) == 0) wake(tag);
    }
}

void TrapCapture::knockDown(int tag) {
    Birds* b = stage_.bird(tag);
    if (!b) return;
    stage_.birdStatusChange(tag, Birds::kTurn2Off);
    stage_.birdStatusChange(tag, Birds::kDown);
    engine::Vec2 to = b->getPosition() + engine::Vec2(b->isFlippedX() ? 20.0f : -20.0f, -5);
    b->setPosition(to);
    // The body must move along, or the next sync would put the sprite back.
    if (TrapBodies* bodies = stage_.trapBodies())
        if (b2Body* body = bodies->bodyOf(b)) bodies->moveTo(b, to, body->GetAngle());
    b->runAction(later(b, 0.3f, [this, tag] { birdHeadKuru2(tag); }));
}

void TrapCapture::birdHeadKuru2(int tag) {
    Birds* b = stage_.bird(tag);
    // A bird that already wears the stars gets no second set.
    if (!b || b->getChildByTag(kStarsTag)) return;
    auto* stars = engine::Sprite::create("kurukuru1.png");
    if (!stars) return;
    engine::Size size = b->getContentSize();
    stars->setPosition(size.width / 2, size.height + stars->getContentSize().height / 2);
    b->addChild(stars, 1, kStarsTag);
    if (auto* turn = engine::Animation::create({"kurukuru1.png", "kurukuru2.png"}, 0.15f))
        stars->runAction(engine::RepeatForever::create(engine::Animate::create(turn)));
}
