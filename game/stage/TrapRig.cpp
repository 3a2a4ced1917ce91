/*
 * Builds one of eight trap types on the stage's field out of tagged sprites, and takes it down
 * again. A build starts with a clean-up, loads the trap's row, and branches by type to a builder
 * that places the body, the other parts, the invisible catch zones and the finger hints. Later
 * steps find the parts again by tag on the field, so tags rather than pointers link building,
 * sliding, rope drawing and removal. Delayed steps and the claw's slide run on one timeline node,
 * and removing that node at clean-up drops whatever is still pending on it.
 */
#include "game/stage/TrapRig.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/gfx/DrawNode.h"
#include "engine/gfx/Sprite.h"
#include "engine/svc/Log.h"
#include "game/data/SettingsKeys.h"
#include "game/stage/GameLayer.h"
#include "game/stage/TrapBodies.h"
#include "game/stage/TrapTags.h"

namespace {

using engine::Vec2;
namespace tag = trap_tag;

constexpr Vec2 kBottomCentre{0.5f, 0};
constexpr Vec2 kGroundTop{160, 150};
constexpr Vec2 kBoxGroundTop{160, 180};
constexpr float kRopeRadius = 0.9f;
constexpr float kSlideSpeed = 120;
constexpr const char* kTimelineName = "trapTimeline";
constexpr const char* kSlideKey = "trapSlide";
const engine::Color4F kRopeColour(0.329f, 0.22f, 0.29f, 1);

}  // namespace

std::string TrapRig::picture(int trapNo, int piece) {
    // The number is padded to two digits and the piece is not: trap 3, piece 1 gives
    // "trap03_1.png".
    char name[32];
    std::snprintf(name, sizeof name, "trap%02d_%d.png", trapNo, piece);
    return name;
}

void TrapRig::cleanUp() {
    engine::Node* field = stage_.field();
    // Relies on the tags from kBody to kBigZone being one unbroken run. A part whose tag lies
    // outside that run has to be listed in the second loop, or it stays on the field after the
    // clean-up.
    for (int t = tag::kBody; t <= tag::kBigZone; ++t) field->removeChildByTag(t);
    for (int t : {tag::kLaidBag, tag::kWeightRope, tag::kNetRope, tag::kShelf, tag::kFinger, tag::kSlideLeft,
                  tag::kSlideRight, tag::kDrop})
        field->removeChildByTag(t);
    // The raw pointer is used only while its life token is alive. The node may have been destroyed
    // elsewhere in the meantime, and then the pointer dangles.
    if (!adoptedToken_.expired()) adopted_->removeFromParent();
    if (!timelineToken_.expired()) timeline_->removeFromParent();
    timeline_ = nullptr;
    adopted_ = nullptr;
    slideDirection_ = 0;
    // Circles on birds and bodies of parts already gone go with the rest.
    if (TrapBodies* bodies = stage_.trapBodies()) bodies->releaseAll();
    stage_.liftFlag_ = false;
    stage_.springFlag_ = false;
    stage_.clawFlag_ = false;
    stage_.ropeFlag_ = false;
    // From here type() answers 0 until a build stores a new row.
    about_.reset();
}

void TrapRig::build() {
    cleanUp();
    std::optional<TrapAbout> s = TrapAbout::load(stage_.trapNo());
    if (!s) return;
    if (s->type < 1 || s->type > trap_traits::kTypes) {
        engine::logWarning("trap %d: type %d is not one the stage builds", s->no, s->type);
        return;
    }
    // Stored before the builders run and only after the type check, so about() never holds a type
    // outside the range. The clean-up at the top has already emptied it for the early returns.
    about_ = s;
    switch (s->type) {
        case 1:
            buildType1(*s);
            break;
        case 2:
        case 3:
            buildType2(*s);
            break;
        case 4:
            buildType4(*s);
            break;
        case 5:
            buildType5(*s);
            break;
        case 6:
            buildType6(*s);
            break;
        case 7:
            buildType7(*s);
            break;
        case 8:
            buildType8(*s);
            break;
    }
    stage_.foodPosChange(s->type == 5);
}

// Created on first use and again after a clean-up. The token, not the pointer, decides, because
// the node can also die with the field.
engine::Node* TrapRig::timeline() {
    if (timelineToken_.expired()) {
        timeline_ = engine::Node::create();
        timeline_->setName(kTimelineName);
        stage_.field()->addChild(timeline_);
        timelineToken_ = timeline_->lifeToken();
    }
    return timeline_;
}

void TrapRig::startClock() {
    clockStart_ = engine::Director::instance().getTotalTime();
}

void TrapRig::recordHandover() {
    ++handovers_;
    // Rounded to the nearest millisecond: 2.3456 s after the clock started is stored as 2346. The
    // clean-up leaves this and the count alone, so both outlive the trap.
    lastHandoverMs_ =
        static_cast<int>(std::lround((engine::Director::instance().getTotalTime() - clockStart_) * 1000));
}

void TrapRig::at(int ms, std::function<void()> step) {
    // The wait is worked out from the clock, not from the moment of the call, so frame delays do
    // not add up. With the clock started at 10.0 s and the time now 10.4 s, 1000 ms waits 0.6 s. A
    // later startClock does not move steps already queued.
    double due = ms / 1000.0 - (engine::Director::instance().getTotalTime() - clockStart_);
    if (due <= 0) {
        step();
        return;
    }
    timeline()->runAction(engine::Sequence::create(engine::DelayTime::create(static_cast<float>(due)),
                                                   engine::CallFunc::create(std::move(step))));
}

// Holds one node at a time: a previous one that is still alive is taken off its parent first.
// Passing null just lets go of it.
void TrapRig::adopt(engine::Node* node) {
    if (!adoptedToken_.expired()) adopted_->removeFromParent();
    adopted_ = node;
    adoptedToken_ = node ? node->lifeToken() : std::weak_ptr<void>();
}

engine::Sprite* TrapRig::addPart(const std::string& name, Vec2 at, int z, int partTag, Vec2 anchor) {
    auto* part = engine::Sprite::create(name);
    if (!part) {
        engine::logWarning("trap part %s is missing", name.c_str());
        return nullptr;
    }
    part->setAnchorPoint(anchor);
    part->setPosition(at);
    stage_.field()->addChild(part, z, partTag);
    return part;
}

engine::Sprite* TrapRig::addBody(const TrapAbout& s, const std::string& name, Vec2 at, int z, Vec2 anchor) {
    auto* body = addPart(name, at, z, tag::kBody, anchor);
    if (!body) return nullptr;
    body->setName("sprite1");
    body->setRotation(static_cast<float>(s.angle));
    return body;
}

// Does nothing unless a DrawNode with this tag is already on the field, so builders add the line
// node before they call this.
void TrapRig::drawRope(int lineTag, Vec2 from, Vec2 to) {
    auto* line = stage_.field()->getChildByTag<engine::DrawNode>(lineTag);
    if (!line) return;
    line->clear();
    line->drawSegment(from, to, kRopeRadius, kRopeColour);
}

// Both zones use the same picture at opacity 0 and are anchored at the bottom centre, so a larger
// scale grows them upwards and sideways from the base. A missing picture leaves out the zone but
// not the rest of the trap.
void TrapRig::addZones(const std::string& name, Vec2 base, Vec2 scale, Vec2 bigScale) {
    for (auto [zoneTag, s] : {std::pair{tag::kZone, scale}, std::pair{tag::kBigZone, bigScale}}) {
        auto* zone = addPart(name, base, 0, zoneTag, kBottomCentre);
        if (!zone) continue;
        zone->setOpacity(0);
        zone->setScale(s.x, s.y);
    }
}

void TrapRig::addSlidingFinger(Vec2 from, Vec2 by) {
    auto* finger = addPart("finger.png", from, 100, tag::kFinger);
    if (!finger) return;
    // One round takes 1.53 s: a slide of 1 s, a fade out, a jump back while unseen, a pause of 0.5
    // s and a fade in. The jump goes to the absolute start point, so rounds do not drift.
    finger->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::MoveBy::create(1, by), engine::FadeOut::create(0.01f), engine::MoveTo::create(0.01f, from),
        engine::DelayTime::create(0.5f), engine::FadeIn::create(0.01f))));
}

void TrapRig::addRockingFinger(Vec2 at) {
    auto* finger = addPart("finger.png", at, 100, tag::kFinger);
    if (!finger) return;
    finger->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::RotateTo::create(0.5f, 20), engine::RotateTo::create(0.5f, 0))));
}

void TrapRig::buildType1(const TrapAbout& s) {
    float w = engine::Director::instance().getVisibleSize().width;
    auto* body = addBody(s, picture(s.no, 1), {s.startX, s.startY}, 70);
    bool third = s.no == 3;
    if (auto* prop = addPart("trap01_2.png", third ? Vec2(w / 2 + 45, 219) : Vec2(w / 2 + 53, 226), 69,
                             tag::kTrigger5)) {
        prop->setName("sprite2");
        prop->setRotation(third ? 55 : 65);
    }
    auto* trigger = addPart("trap01_3.png", {w / 2 + 163, 154}, 68, tag::kTrigger6);
    if (body)
        addZones(picture(s.no, 1), kGroundTop, {s.areaX, s.areaY},
                 {s.areaX * (s.no == 1 ? 0.8f : 0.98f), s.areaY * 1.2f});
    if (trigger && !settings::done_trap_1.get()) {
        // On a screen 320 wide the trigger stands at x 323, so the finger slides from 255 to 285.
        addSlidingFinger({trigger->getPositionX() - 68, 154}, {30, 0});
        // The finger is hidden rather than left out, so it stays on the field under its tag and
        // can be shown later.
        if (settings::step_no.get() == 1)
            if (auto* finger = stage_.field()->getChildByTag(tag::kFinger)) finger->setVisible(false);
    }
}

void TrapRig::buildType2(const TrapAbout& s) {
    // Types 2 and 3 share this builder. The flag picks the front piece, its height and the size of
    // the big zone.
    bool bag = s.type == 2;
    auto* body = addBody(s, picture(s.no, 1), {s.startX, s.startY}, 70);
    addPart("trap09_3.png", {s.startX, s.startY + 60}, 68, tag::kTrigger6, kBottomCentre);
    addPart(picture(s.no, bag ? 3 : 2), {s.startX, s.startY + (bag ? 0 : 6)}, 71, tag::kPiece7,
            kBottomCentre);
    if (body)
        addZones(picture(s.no, 1), kGroundTop, {s.areaX, s.areaY},
                 bag ? Vec2(s.areaX, s.areaY * 1.2f) : Vec2(s.areaX * 1.1f, s.areaY * 1.3f));
    if (!settings::done_trap_2.get()) addSlidingFinger({s.startX - 15, s.startY + 40}, {60, 0});
}

void TrapRig::buildType4(const TrapAbout& s) {
    auto* body = addBody(s, picture(s.no, 1), {160, 120}, 1, kBottomCentre);
    stage_.ropeFlag_ = true;
    // The anchor is shared through the stage. The net's rope runs straight up to it at x 150, and
    // the weight's rope ends 70 to its right, at (220, 425).
    stage_.ropeAnchor_ = Vec2(150, 425);
    Vec2 anchor = stage_.ropeAnchor_;
    if (body) {
        stage_.field()->addChild(engine::DrawNode::create(), 44, tag::kNetRope);
        drawRope(tag::kNetRope, {150, body->getPositionY() + 100}, anchor);
    }
    addPart(picture(10, 5), {185, 400}, 71, tag::kPiece9, kBottomCentre);
    if (auto* weight = addPart(picture(s.no, 4), {240, 360}, 71, tag::kPiece8)) {
        stage_.field()->addChild(engine::DrawNode::create(), 65, tag::kWeightRope);
        drawRope(tag::kWeightRope, weight->getPosition(), {anchor.x + 70, anchor.y});
        addPart("trap10_6.png", {240, weight->getContentSize().height / 2 + 351}, 72, tag::kPiece7,
                kBottomCentre);
    }
    addPart("trap09_3.png", {240, 405}, 71, tag::kTrigger6, kBottomCentre);
    if (body) addZones(picture(s.no, 1), kGroundTop, {s.areaX, s.areaY}, {s.areaX * 0.9f, s.areaY * 1.2f});
}

void TrapRig::buildType5(const TrapAbout& s) {
    bool big = s.no == 14;
    // The width is needed before the body is placed, because the body is anchored at its right
    // edge. A picture 200 wide gives half 100 and an anchor at x 260, so the unrotated body spans
    // 60 to 260, centred on 160.
    auto* probe = engine::Sprite::create(picture(s.no, 1));
    float half = probe ? probe->getContentSize().width / 2 : 0;
    auto* body = addBody(s, picture(s.no, 1), {half + 160, s.startY}, 100, {1, 0.5f});
    float y = body ? body->getPositionY() : s.startY;
    addPart(picture(s.no, 2), {160, y - (big ? 10.0f : 7.0f)}, 201, tag::kPiece4);
    addPart(picture(s.no, 3), {160, 130}, 200, tag::kTrigger5, kBottomCentre);
    addPart(picture(s.no, 4), {161, big ? 160.0f : 152.0f}, 60, tag::kTrigger6, kBottomCentre);
    if (!settings::isViewFirstTrap_5.get()) {
        // Without a fresh start the second would count from an older clock, and the step could run
        // at once.
        startClock();
        at(1000, [this] {
            // Checked again because the setting may have changed during the wait. It is stored
            // only when the tutorial is shown, so a clean-up within the second leaves it for the
            // next build.
            if (settings::isViewFirstTrap_5.get()) return;
            settings::isViewFirstTrap_5.store(true);
            stage_.tutorialView(34);
        });
    }
}

void TrapRig::buildType6(const TrapAbout& s) {
    auto* body = addBody(s, picture(s.no, 4), {160, s.startY}, 56);
    if (auto* spring = addPart(picture(s.no, 5), {160, 260}, 55, tag::kPiece1)) spring->setScale(1, 0.1f);
    float y = body ? body->getPositionY() : s.startY;
    auto* trigger =
        addPart(picture(s.no, 3), {160, y + (s.no == 16 ? 12.0f : 6.0f)}, 58, tag::kTrigger5, kBottomCentre);
    addPart(picture(s.no, 1), {160, 170}, 57, tag::kTrigger6);
    addPart(picture(s.no, 2), {160, 170}, 54, tag::kPiece7);
    addZones(picture(s.no, 1), kBoxGroundTop, {s.areaX, s.areaY}, {s.areaX, s.areaY * 1.1f});
    if (!settings::isFirstTrap6View.get()) {
        settings::isFirstTrap6View.store(true);
        stage_.tutorialView(40);
    }
    if (trigger && !settings::done_trap_6.get())
        addRockingFinger({trigger->getPositionX() + 15, trigger->getPositionY() + 10});
}

void TrapRig::buildType7(const TrapAbout& s) {
    addBody(s, picture(s.no, 1), {s.startX, s.startY}, 70);
    addPart("trap09_3.png", {s.startX, s.startY + 60}, 68, tag::kTrigger6, kBottomCentre);
    addPart(picture(s.no, 6), {s.startX, s.startY + 55}, 71, tag::kPiece7, kBottomCentre);
    addZones(picture(s.no, 5), kGroundTop, {s.areaX, s.areaY}, {s.areaX, s.areaY * 1.05f});
    if (!settings::done_trap_7.get()) addSlidingFinger({s.startX - 15, s.startY + 90}, {60, 0});
}

void TrapRig::buildType8(const TrapAbout& s) {
    auto* body = addBody(s, picture(s.no, 1), {s.startX, s.startY + 90}, 70);
    if (body) {
        engine::Size size = body->getContentSize();
        if (auto* cable = engine::Sprite::create("trap19_3.png")) {
            cable->setAnchorPoint(kBottomCentre);
            cable->setPosition(size.width / 2, size.height - 5);
            body->addChild(cable, -1, tag::kPiece3);
        }
        // The claws and the cable are children of the body, so they move and vanish with it. Their
        // tags must be looked up on the body, not on the field.
        for (int claw : {tag::kPiece1, tag::kPiece2}) {
            auto* piece = engine::Sprite::create(picture(s.no, 2));
            if (!piece) continue;
            piece->setAnchorPoint({0.5f, 1});
            piece->setPosition(size.width / 2 + (claw == tag::kPiece1 ? -25.0f : 25.0f), 22);
            piece->setFlippedX(claw == tag::kPiece2);
            body->addChild(piece, -1, claw);
        }
    }
    // For these three parts the tag also serves as the draw order, so renumbering the tags changes
    // what covers what.
    addPart("trap19_4.png", {84, 300}, tag::kSlideLeft, tag::kSlideLeft);
    if (auto* right = addPart("trap19_4.png", {160, 300}, tag::kSlideRight, tag::kSlideRight))
        right->setFlippedX(true);
    addPart("trap19_5.png", {234, 300}, tag::kDrop, tag::kDrop);
    if (body) addZones(picture(s.no, 1), kGroundTop, {1.1f, 0.8f}, {1.32f, 1.12f});
}

void TrapRig::startSlide(int direction) {
    slideDirection_ = direction;
    timeline()->schedule(
        [this](float dt) {
            // Looked up afresh on each tick, since the body may have been removed while the slide
            // is still scheduled.
            auto* body = stage_.field()->getChildByTag(tag::kBody);
            if (!body || slideDirection_ == 0) return;
            float w = engine::Director::instance().getVisibleSize().width;
            float half = body->getContentSize().width * body->getScaleX() / 2;
            float x = body->getPositionX() + static_cast<float>(slideDirection_) * kSlideSpeed * dt;
            // With a screen 320 wide and a body 100 wide at scale 1, x stays within 50 to 270. The
            // inner max keeps the upper bound from falling below the lower one, which std::clamp
            // requires: a body 400 wide is held at 200.
            body->setPositionX(std::clamp(x, half, std::max(half, w - half)));
        },
        kSlideKey);
}

// The zones stay where they were while the claw slides, so this has to run before anything tests
// them against birds. Only x is copied; their height stays at the ground.
void TrapRig::stopSlide() {
    slideDirection_ = 0;
    if (!timelineToken_.expired()) timeline_->unschedule(kSlideKey);
    engine::Node* field = stage_.field();
    auto* body = field->getChildByTag(tag::kBody);
    if (!body) return;
    for (int zone : {tag::kZone, tag::kBigZone})
        if (auto* z = field->getChildByTag(zone)) z->setPositionX(body->getPositionX());
}
