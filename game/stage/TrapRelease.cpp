/*
 * Runs a sprung trap from the press to the result. spring checks the press in begin, calls the
 * release for the trap's type and then end; a release mostly queues timed steps on the rig, so end
 * runs while the trap is still moving. The common path is scare waves, capture at the check time,
 * the type's own break-free draws, then the hand-over through handOverAt, which opens the result.
 * Times are milliseconds from the press, even when queued inside another step. Steps look birds up
 * afresh by tag, as they may be gone by then.
 */
#include "game/stage/TrapRelease.h"

#include <numbers>

#include "engine/core/Actions.h"
#include "engine/gfx/DrawNode.h"
#include "engine/gfx/Sprite.h"
#include "engine/svc/Log.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"
#include "game/stage/BirdLater.h"
#include "game/stage/Birds.h"
#include "game/stage/GameLayer.h"
#include "game/stage/TrapBodies.h"
#include "game/stage/TrapCapture.h"
#include "game/stage/TrapRig.h"
#include "game/stage/TrapTags.h"
#include "game/ui/ModalLayer.h"

namespace {

namespace tag = trap_tag;
using engine::Vec2;
using Material = TrapBodies::Material;

constexpr float kDegrees = std::numbers::pi_v<float> / 180;
constexpr float kTilt = 0.5236f;
constexpr uint8_t kSettledOpacity = 120;
const engine::Color3B kGlue(0, 156, 69);
constexpr int kGlueDotTag = 14600;

int rnd(double limit) {
    return Util::retRandumNum(limit);
}

}  // namespace

void TrapRelease::spring(int type) {
    if (!begin(type)) return;
    const TrapAbout& s = *rig_.about();
    switch (type) {
        case 1:
            release1(s);
            break;
        case 2:
            release2(s);
            break;
        case 3:
            release3(s);
            break;
        case 4:
            release4(s);
            break;
        case 5:
            release5(s);
            break;
        case 6:
            release6(s);
            break;
        case 7:
            release7(s);
            break;
        case 8:
            release8(s);
            break;
    }
    end(type);
}

// A press counts once: a second one stops at the sprung flag. A trap of another type is refused
// before the flag is set, so the right one can still be sprung.
bool TrapRelease::begin(int type) {
    if (stage_.isTrapSprung()) return false;
    if (rig_.type() != type) {
        engine::logWarning("doTrap_%d: the trap standing is of type %d", type, rig_.type());
        return false;
    }
    stage_.setTrapSprung(true);
    // Zero point of the times given to rig_.at, so it must come before a release queues anything.
    rig_.startClock();
    if (!stage_.getChildByTag(tag::kReleaseModal))
        stage_.addChild(ModalLayer::create(), tag::kReleaseModal, tag::kReleaseModal);
    return true;
}

void TrapRelease::end(int type) {
    // Types without a first-use key are passed over; for the others the first release stores it
    // and takes the finger away.
    if (const BoolSetting* key = trap_traits::firstUseKey(type); key && !key->get()) {
        key->store(true);
        stage_.field()->removeChildByTag(tag::kFinger);
    }
    // An hourglass won since the stage opened (the gacha from its menu) counts for this release.
    stage_.ownsRewind_ = GameLayer::readOwnsRewindHourglass();
    if (!stage_.ownsRewind_ && settings::isTreeFailView.get()) stage_.delTraps();
}

// waveMs gives one time per wave, and the wave number is the index plus one, which escapeBirds
// uses to choose who goes.
void TrapRelease::scheduleWaves(const TrapAbout& s) {
    std::vector<int> times = trap_traits::waveMs(s);
    for (size_t k = 0; k < times.size(); ++k)
        rig_.at(times[k], [this, wave = static_cast<int>(k) + 1] {
            capture_.escapeBirds(wave);
            stage_.flap();
        });
}

// The lift, spring and claw flags are set by types 4, 6 and 8; clearing all three here lets every
// type share one ending.
void TrapRelease::handOverAt(int ms) {
    rig_.at(ms, [this] {
        stage_.liftFlag_ = false;
        stage_.springFlag_ = false;
        stage_.clawFlag_ = false;
        rig_.recordHandover();
        stage_.trapResultView();
    });
}

void TrapRelease::fall(const TrapAbout& s) {
    auto* body = stage_.field()->getChildByTag(tag::kBody);
    TrapBodies* bodies = stage_.trapBodies();
    if (!body || !bodies) return;
    engine::Size size = body->getContentSize();
    bodies->addBox(body, b2_dynamicBody, -static_cast<float>(s.angle) * kDegrees,
                   {size.width * s.scale, size.height * s.scale}, Material{1, 0.5f, s.restitution}, s.weight);
}

// Puts a part back to plain gravity and makes it see-through, 120 of 255, so that what lies behind
// it shows.
void TrapRelease::settle(int partTag) {
    auto* part = stage_.field()->getChildByTag(partTag);
    if (!part) return;
    if (TrapBodies* bodies = stage_.trapBodies()) bodies->setGravityScale(part, 1);
    part->setOpacity(kSettledOpacity);
}

void TrapRelease::showPicture(int piece) {
    auto* body = stage_.field()->getChildByTag<engine::Sprite>(tag::kBody);
    if (body && rig_.about()) body->setTexture(TrapRig::picture(rig_.about()->no, piece));
}

// The basket falls along with a loose prop. After the check, held birds turn, then draw to break
// free; the result waits 1 s longer when one does.
void TrapRelease::release1(const TrapAbout& s) {
    engine::Node* field = stage_.field();
    field->removeChildByTag(tag::kTrigger5);
    field->removeChildByTag(tag::kTrigger6);
    if (auto* prop = engine::Sprite::create("trap01_2.png")) {
        prop->setName("sprite2");
        prop->setPosition(370, 210);
        prop->setRotation(55);
        field->addChild(prop, 63);
        rig_.adopt(prop);
        if (TrapBodies* bodies = stage_.trapBodies()) {
            engine::Size size = prop->getContentSize();
            // -0.96 rad is the 55 degree rotation set above, with the sign turned. The box is 0.6
            // of the picture, and gravity scale 3 lasts until the step at 600 ms.
            bodies->addBox(prop, b2_dynamicBody, -0.96f, {size.width * 0.6f, size.height * 0.6f},
                           Material{1, 0.1f, 0.1f}, 3);
            // The prop is kept as a raw pointer here, so its life token is tested before use; the
            // bodies are asked for again because the stage may have none by then.
            rig_.at(600, [this, prop, token = prop->lifeToken()] {
                if (auto* b = stage_.trapBodies(); b && !token.expired()) b->setGravityScale(prop, 1);
            });
        }
    }
    fall(s);
    scheduleWaves(s);
    int check = trap_traits::checkMs(s);
    rig_.at(check, [this, s, check] {
        std::vector<int> held = capture_.capture();
        rig_.at(check + 100, [this, held] {
            for (int t : held) stage_.birdStatusChange(t, Birds::kTurn2);
        });
        rig_.at(check + 800, [this, s, held, check] {
            bool broke = false;
            for (int t : held) {
                Birds* b = stage_.bird(t);
                if (!b || !b->held) continue;
                if (!TrapCapture::breaksFree(1, stage_.kindInfo(b->kind).power, s.weight)) continue;
                broke = true;
                capture_.escapleBird_1(t);
            }
            if (broke) uprightBasket(s);
            // With a check at 1500 the result comes at 4000, or at 5000 after a break-out, and the
            // basket settles 500 ms earlier.
            int result = check + (broke ? 3500 : 2500);
            rig_.at(result - 500, [this] { settle(tag::kBody); });
            handOverAt(result);
        });
    });
}

// Brings the basket back to its place after a break-out: x 192 for number 2, 160 for the others.
// Within 6 points it stays where it is; at 170 it is moved to 160, keeps its height and is set
// down at about 30 degrees.
void TrapRelease::uprightBasket(const TrapAbout& s) {
    auto* body = stage_.field()->getChildByTag(tag::kBody);
    TrapBodies* bodies = stage_.trapBodies();
    if (!body || !bodies) return;
    float x = s.no == 2 ? 192.0f : 160.0f;
    if (std::abs(body->getPositionX() - x) <= 6) return;
    bodies->moveTo(body, {x, body->getPositionY()}, kTilt);
}

// A bag drops, and the birds it covers go down at once; there is no break-free draw, just the
// chance to wake.
void TrapRelease::release2(const TrapAbout& s) {
    engine::Node* field = stage_.field();
    fall(s);
    for (int t : {tag::kPiece7, tag::kPiece8, tag::kPiece9}) field->removeChildByTag(t);
    int check = trap_traits::checkMs(s);
    rig_.at(check - 100, [this] { stage_.playEffect("putting_a_large_bag2.mp3"); });
    rig_.at(1500, [this] { settle(tag::kBody); });
    scheduleWaves(s);
    rig_.at(check, [this, s, check] {
        std::vector<int> held = capture_.capture();
        for (int t : held) stage_.birdStatusChange(t, Birds::kDown);
        if (auto* zone = stage_.field()->getChildByTag(tag::kZone))
            rig_.addPart(TrapRig::picture(s.no, 2), zone->getPosition() - Vec2(0, 20), 70, tag::kLaidBag,
                         {0.5f, 0});
        if (!held.empty()) rig_.at(check + 3500, [this] { capture_.awakeBirds(); });
        // These two times count from the press and not from the check; a catch leaves 1 s more for
        // birds to wake.
        handOverAt(held.empty() ? 3500 : 4500);
    });
}

// The falling trap lands on the birds themselves, through static circles given to them; caught
// birds then draw to be woken or knocked down.
void TrapRelease::release3(const TrapAbout& s) {
    fall(s);
    scheduleWaves(s);
    int check = trap_traits::checkMs(s);
    float angle = static_cast<float>(s.angle) * kDegrees;
    // The circles are made 150 ms ahead but stay disabled, so they cannot stop the trap before the
    // check decides who is under it.
    rig_.at(check - 150, [this, s, angle] {
        TrapBodies* bodies = stage_.trapBodies();
        if (!bodies) return;
        for (size_t i = 0; i < stage_.birdList().size(); ++i) {
            Birds* b = stage_.bird(static_cast<int>(i) + 1);
            if (!b) continue;
            float radius = b->getContentSize().width * b->scale / 2;
            if (b2Body* circle =
                    bodies->addCircle(b, b2_staticBody, angle, radius, Material{1, 0.5f, s.restitution}))
                circle->SetEnabled(false);
        }
    });
    rig_.at(check, [this, s] {
        std::vector<int> held = capture_.capture();
        if (s.no == 7) stage_.playEffect("flying_pan.mp3");
        if (s.no == 8) stage_.playEffect("button51.mp3");
        if (s.no == 9) stage_.playEffect("drum-fall1.mp3");
        TrapBodies* bodies = stage_.trapBodies();
        for (size_t i = 0; i < stage_.birdList().size() && bodies; ++i) {
            Birds* b = stage_.bird(static_cast<int>(i) + 1);
            if (!b) continue;
            // Circles of held birds become solid for the trap to hit; the others lose theirs, or
            // sync would fight their flight.
            if (b->held) {
                if (b2Body* circle = bodies->bodyOf(b)) circle->SetEnabled(true);
            } else {
                bodies->release(b);
            }
        }
        for (int t : held) {
            Birds* b = stage_.bird(t);
            if (!b) continue;
            b->runAction(later(b, 0.1f + static_cast<float>(rnd(5)) * 0.1f,
                               [this, t] { stage_.birdStatusChange(t, Birds::kTurn2); }));
            // Each bird draws at its own moment, 2.0 to 2.4 s after the check.
            b->runAction(later(b, 2.0f + static_cast<float>(rnd(5)) * 0.1f, [this, b, t, s] {
                if (!TrapCapture::breaksFree(3, stage_.kindInfo(b->kind).power, s.weight)) {
                    capture_.knockDown(t);
                    return;
                }
                if (TrapBodies* own = stage_.trapBodies()) own->release(b);
                capture_.wake(t);
            }));
        }
    });
    rig_.at(4500, [this] { settle(tag::kBody); });
    handOverAt(5000);
}

// The weight falls while the body changes pictures in place. When the net gives way, the body
// drops, the birds get free and the body is laid at a fixed spot before the result.
void TrapRelease::release4(const TrapAbout& s) {
    engine::Node* field = stage_.field();
    stage_.liftFlag_ = true;
    TrapBodies* bodies = stage_.trapBodies();
    if (auto* weight = field->getChildByTag(tag::kPiece8); weight && bodies) {
        engine::Size size = weight->getContentSize();
        bodies->addBox(weight, b2_dynamicBody, static_cast<float>(s.angle) * kDegrees,
                       {size.width * 0.8f, size.height * 0.8f}, Material{1, 0.5f, s.restitution}, s.weight);
    }
    rig_.at(4500, [this] {
        auto* weight = stage_.field()->getChildByTag(tag::kPiece8);
        if (auto* b = stage_.trapBodies(); b && weight) b->setGravityScale(weight, 1);
    });
    field->removeChildByTag(tag::kPiece7);
    rig_.at(100, [this] {
        showPicture(2);
        if (auto* body = stage_.field()->getChildByTag(tag::kBody)) {
            body->setPositionX(150);
            stage_.field()->reorderChild(body, 70);
        }
    });
    rig_.at(200, [this] { showPicture(3); });
    int punch = s.no == 11 ? 250 : s.no == 12 ? 200 : 300;
    rig_.at(punch, [this] { stage_.playEffect("straight_punch.mp3"); });
    scheduleWaves(s);
    int check = trap_traits::checkMs(s);
    rig_.at(check, [this, s, check] {
        std::vector<int> held = capture_.capture();
        if (!netBreaks(s, held)) {
            handOverAt(check + 2000);
            return;
        }
        rig_.at(check + 2500, [this, s] {
            stage_.ropeFlag_ = false;
            auto* body = stage_.field()->getChildByTag(tag::kBody);
            TrapBodies* own = stage_.trapBodies();
            if (!body || !own) return;
            engine::Size size = body->getContentSize();
            own->addBox(body, b2_dynamicBody, 0, {size.width * 0.8f, size.height * 0.8f},
                        Material{1, 0.5f, s.restitution}, 1.8f);
        });
        rig_.at(check + 2900, [this, held] {
            for (int t : held) {
                Birds* b = stage_.bird(t);
                if (!b) continue;
                b->held = false;
                b->runAction(later(b, static_cast<float>(rnd(2)) * 0.1f, [this, t] { capture_.flyOff(t); }));
            }
        });
        rig_.at(check + 3500, [this] {
            auto* body = stage_.field()->getChildByTag(tag::kBody);
            if (!body) return;
            // Released first, since a live body would overwrite the place and rotation set here at
            // the next sync.
            if (TrapBodies* own = stage_.trapBodies()) own->release(body);
            body->setPosition(160, 120);
            body->setRotation(0);
        });
        handOverAt(check + 5000);
    });
}

// One bird breaking out opens the net for all, so the first success ends the loop. Power 4 draws 1
// in 3 against number 10 and 1 in 5 against 11; power 5 always breaks 10 and draws 1 in 2 against
// 11. Other powers and other trap numbers never break it.
bool TrapRelease::netBreaks(const TrapAbout& s, const std::vector<int>& held) {
    if (s.no != 10 && s.no != 11) return false;
    for (int t : held) {
        Birds* b = stage_.bird(t);
        if (!b) continue;
        int power = stage_.kindInfo(b->kind).power;
        bool broke = false;
        if (power == 4) broke = rnd(s.no == 10 ? 3 : 5) == 0;
        if (power == 5) broke = s.no == 10 || rnd(2) == 0;
        if (broke) return true;
    }
    return false;
}

// This type uses neither zones nor waves: standing on the raised food is what counts as caught.
// Those birds are thrown with the food as dynamic bodies, and the others fly off at once.
void TrapRelease::release5(const TrapAbout& s) {
    engine::Node* field = stage_.field();
    if (auto* tray = field->getChildByTag(tag::kBody))
        tray->runAction(
            engine::Sequence::create(engine::RotateTo::create(0.1f, -90), engine::RotateTo::create(0.5f, 0)));
    stage_.playEffect("tableware_crash1.mp3");
    TrapBodies* bodies = stage_.trapBodies();
    Material material{1, 0.5f, s.restitution};
    if (auto* food = field->getChildByTag(GameLayer::kFoodTag); food && bodies)
        bodies->addBox(food, b2_dynamicBody, 0, food->getContentSize(), material);
    for (size_t i = 0; i < stage_.birdList().size(); ++i) {
        int t = static_cast<int>(i) + 1;
        Birds* b = stage_.bird(t);
        if (!b) continue;
        if (!b->onRaisedFood) {
            capture_.flyOff(t);
            continue;
        }
        b->held = true;
        // Sets the flying state without calling birdFlyaway, so the physics body is what moves the
        // bird.
        stage_.birdStatusChange(t, Birds::kFly);
        if (bodies)
            bodies->addCircle(b, b2_dynamicBody, 0, b->getContentSize().width * b->scale / 2, material);
        // The flying state is ended before the turn begins, 2.5 s into the tumble.
        b->runAction(later(b, 2.5f, [this, t] {
            stage_.birdStatusChange(t, Birds::kFlyOff);
            stage_.birdStatusChange(t, Birds::kTurn2);
        }));
    }
    rig_.at(4000, [this] {
        if (TrapBodies* own = stage_.trapBodies()) own->releaseAll();
    });
    handOverAt(4000);
}

// The box springs up, comes down again and is then checked. In place of timed waves there is one
// scare at the press, and there is no break-free draw.
void TrapRelease::release6(const TrapAbout& s) {
    engine::Node* field = stage_.field();
    stage_.springFlag_ = true;
    TrapBodies* bodies = stage_.trapBodies();
    auto* body = field->getChildByTag(tag::kBody);
    if (body && bodies) {
        engine::Size size = body->getContentSize();
        // The negative gravity scale drives the body upwards; the step at 250 ms turns it to 2 to
        // bring it down, and the one at 2500 ms sets plain gravity.
        bodies->addBox(body, b2_dynamicBody, static_cast<float>(s.angle) * kDegrees,
                       {size.width * 0.8f, size.height * 0.8f}, Material{0.8f, 0.5f, 0.8f}, -3);
    }
    rig_.at(250, [this] {
        if (auto* b = stage_.trapBodies(); b && stage_.field()->getChildByTag(tag::kBody))
            b->setGravityScale(stage_.field()->getChildByTag(tag::kBody), 2);
        stage_.playEffect("boyoyon1.mp3");
    });
    rig_.at(2500, [this] {
        if (auto* b = stage_.trapBodies(); b && stage_.field()->getChildByTag(tag::kBody))
            b->setGravityScale(stage_.field()->getChildByTag(tag::kBody), 1);
    });
    // The trigger is moved and turned before addBox reads its position, so the body starts from
    // the new place.
    if (auto* trigger = field->getChildByTag(tag::kTrigger5)) {
        field->reorderChild(trigger, 50);
        trigger->setPosition(trigger->getPosition() + Vec2(-20, 50));
        trigger->setRotation(-30);
        if (bodies && body)
            bodies->addBox(trigger, b2_dynamicBody, kTilt, body->getContentSize(), Material{1, 0.5f, 0.1f},
                           s.weight);
    }
    rig_.at(800, [this] {
        auto* shelf = engine::Sprite::createSolid({300, 20}, engine::Color3B(0, 0, 0));
        shelf->setPosition(160, 280);
        shelf->setVisible(false);
        stage_.field()->addChild(shelf, 200, tag::kShelf);
        if (TrapBodies* b = stage_.trapBodies())
            b->addBox(shelf, b2_staticBody, 0, shelf->getContentSize(), Material{1, 0.5f, 0.5f});
    });
    capture_.escapeBirds2();
    stage_.flap();
    int check = trap_traits::checkMs(s);
    rig_.at(check, [this, check] {
        capture_.capture();
        handOverAt(check + 3000);
    });
}

// Pictures show the pouring while capture decides the catch; no physics body is made here. Number
// 18 colours the held birds for a time, and number 17 gives them a chance to wake.
void TrapRelease::release7(const TrapAbout& s) {
    engine::Node* field = stage_.field();
    for (int t : {tag::kPiece7, tag::kPiece8, tag::kPiece9}) field->removeChildByTag(t);
    rig_.at(100, [this] { showPicture(2); });
    rig_.at(300, [this, s] {
        showPicture(3);
        stage_.playEffect("water01.mp3");
        auto* body = stage_.field()->getChildByTag(tag::kBody);
        if (!body) return;
        // The splash is drawn one above the body, slides 30 points down in 0.6 s and has faded
        // after 0.3 s, because Spawn runs both together.
        if (auto* splash = rig_.addPart(TrapRig::picture(s.no, 4), body->getPosition() - Vec2(0, 100),
                                        body->getLocalZOrder() + 1, tag::kPiece1))
            splash->runAction(
                engine::Spawn::create(engine::MoveBy::create(0.6f, {0, -30}), engine::FadeOut::create(0.3f)));
    });
    rig_.at(400, [this, s] {
        auto* zone = stage_.field()->getChildByTag(tag::kZone);
        auto* body = stage_.field()->getChildByTag(tag::kBody);
        if (!zone) return;
        int z = body ? body->getLocalZOrder() : 70;
        if (auto* bubbles =
                rig_.addPart(TrapRig::picture(s.no, 5), zone->getPosition(), z + 2, tag::kPiece2, {0.5f, 0}))
            bubbles->runAction(
                engine::Repeat::create(engine::Sequence::create(engine::ScaleTo::create(0.1f, 1.1f),
                                                                engine::ScaleTo::create(0.1f, 0.9f)),
                                       10));
        if (auto* ring =
                rig_.addPart(TrapRig::picture(s.no, 7), zone->getPosition(), 0, tag::kPiece3, {0.5f, 0})) {
            ring->setScale(0.5f);
            ring->runAction(engine::ScaleTo::create(0.6f, 1));
        }
    });
    scheduleWaves(s);
    int check = trap_traits::checkMs(s);
    rig_.at(check, [this, s, check] {
        std::vector<int> held = capture_.capture();
        for (int t : held) {
            stage_.birdStatusChange(t, Birds::kDown);
            Birds* b = stage_.bird(t);
            if (s.no != 18 || !b) continue;
            b->setColor(kGlue);
            auto* dot = engine::DrawNode::create();
            engine::Size size = b->getContentSize();
            dot->drawDot({size.width / 2, size.height / 2}, 0.52f * size.height,
                         engine::Color4F(0, 156 / 255.0f, 69 / 255.0f, 0.6f));
            b->addChild(dot, 1, kGlueDotTag);
            // The colour lasts as long as the wait for the result, 2.5 s from the check.
            b->runAction(later(b, 2.5f, [b] {
                b->removeChildByTag(kGlueDotTag);
                b->setColor(engine::Color3B(255, 255, 255));
            }));
        }
        // awakeBirds gives each downed bird a 1 in 5 chance; the result then comes 1 s later than
        // otherwise, so that wakers, who start within 0.9 s, can take off first.
        bool wakes = s.no == 17 && !held.empty();
        if (wakes) rig_.at(check + 2500, [this] { capture_.awakeBirds(); });
        handOverAt(check + (wakes ? 3500 : 2500));
    });
}

// The claw opens and goes down 190 points from 200 to 700 ms, closes at the check and rises the
// same way from 1200 to 2700 ms. Held birds turn, and a failing grip drops them on the way up.
void TrapRelease::release8(const TrapAbout& s) {
    engine::Node* field = stage_.field();
    stage_.playEffect("button35.mp3");
    stage_.clawFlag_ = true;
    rig_.stopSlide();
    for (int t : {tag::kSlideLeft, tag::kSlideRight, tag::kDrop}) field->removeChildByTag(t);
    // Turns both arms in 0.2 s; (50, -50) opens and (0, 0) closes. The arms are children of the
    // body and so ride along with it.
    auto claws = [this](float left, float right) {
        auto* body = stage_.field()->getChildByTag(tag::kBody);
        if (!body) return;
        if (auto* a = body->getChildByTag(tag::kPiece1)) a->runAction(engine::RotateTo::create(0.2f, left));
        if (auto* b = body->getChildByTag(tag::kPiece2)) b->runAction(engine::RotateTo::create(0.2f, right));
    };
    claws(50, -50);
    auto move = [this](float duration, float dy) {
        if (auto* body = stage_.field()->getChildByTag(tag::kBody))
            body->runAction(engine::MoveBy::create(duration, {0, dy}));
    };
    rig_.at(200, [move] { move(0.5f, -190); });
    int check = trap_traits::checkMs(s);
    rig_.at(check, [this, s, claws, check] {
        claws(0, 0);
        std::vector<int> held = capture_.capture();
        for (int t : held) stage_.birdStatusChange(t, Birds::kTurn2);
        if (clawLetsGo(s, held)) {
            // The let-go counts from the press.
            int letGo = 2100 - rnd(4) * 100;
            // This falls between 1800 and 2100 ms, while the claw is rising.
            rig_.at(letGo, [this, held] {
                for (int t : held) {
                    Birds* b = stage_.bird(t);
                    if (!b) continue;
                    b->held = false;
                    b->runAction(engine::Sequence::create(
                        engine::MoveBy::create(0.4f, {0, -50}),
                        engine::CallFunc::create([this, t] { capture_.flyOff(t); })));
                }
            });
        }
        handOverAt(check + 2500);
    });
    rig_.at(1200, [move] { move(1.5f, 190); });
}

// Number 19 loses its grip by load or by force. Big birds count 3, so a big and a small one make 4
// and all are let go, while three small ones stay unless a draw succeeds. Power 4 draws 1 in 3 and
// power 5 draws 1 in 2. There is no early exit, because the load needs the whole count.
bool TrapRelease::clawLetsGo(const TrapAbout& s, const std::vector<int>& held) {
    if (s.no != 19) return false;
    int count = 0;
    bool broke = false;
    for (int t : held) {
        Birds* b = stage_.bird(t);
        if (!b) continue;
        count += Birds::isBig(b->kind) ? 3 : 1;
        int power = stage_.kindInfo(b->kind).power;
        if (power == 4 && rnd(3) == 0) broke = true;
        if (power == 5 && rnd(2) == 0) broke = true;
    }
    return count > 3 || broke;
}
