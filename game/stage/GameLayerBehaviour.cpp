// What the birds on a stage do every half second: eat, look up, wander, leave and come back.
#include <cmath>

#include "engine/core/Actions.h"
#include "engine/gfx/Sprite.h"
#include "engine/svc/Audio.h"
#include "game/data/Rand48.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"
#include "game/stage/BirdLater.h"
#include "game/stage/BirdPlaces.h"
#include "game/stage/BirdWalk.h"
#include "game/stage/Birds.h"
#include "game/stage/GameLayer.h"

namespace {

int rnd(double limit) {
    return Util::retRandumNum(limit);
}

// Bubble j of a bird is made or removed j x 0.05 s after the call; the first one at once.
void inTurn(Birds* bird, int j, std::function<void()> step) {
    // The first step is done before the call returns; the others go through later and are dropped
    // if the sprite has come to stand for another record.
    if (j == 0)
        step();
    else
        bird->runAction(later(bird, j * 0.05f, std::move(step)));
}

}  // namespace

// Builds the action but does not start it; the caller has to run it. It is meant to run on the
// same bird, so that it ends together with the sprite whose pointer it holds.
engine::Action* later(Birds* bird, float seconds, std::function<void()> step) {
    int record = bird->recordNo;
    return engine::Sequence::create(engine::DelayTime::create(seconds),
                                    engine::CallFunc::create([bird, record, step] {
                                        if (bird->recordNo == record) step();
                                    }));
}

void GameLayer::playEffect(const char* name) {
    if (settings::isSound.get()) engine::AudioEngine::instance().playEffect(name);
}

void GameLayer::flap() {
    playEffect("flap1_2.mp3");
}

// Gives 0 without food on the field, and otherwise the width before scaling.
int GameLayer::foodWidth() const {
    auto* food = field_->getChildByTag(kFoodTag);
    return food ? static_cast<int>(food->getContentSize().width) : 0;
}

// Called with the goal when a move starts, not when it ends, so a stage left in the middle of a
// flight finds the bird at its destination next time.
void GameLayer::storePosition(Birds* b, engine::Vec2 target) {
    Util::updateBirdPosition(b->recordNo, static_cast<int>(target.x), static_cast<int>(target.y));
}

// Must run before the bird moves off, because its current x is the key under which the perch was
// marked.
void GameLayer::freePerch(Birds* b) {
    if (area_ == 6) perchMap_.erase(static_cast<int>(b->getPositionX()));
}

void GameLayer::markPerch(Birds* b) {
    if (area_ == 6) perchMap_[static_cast<int>(b->getPositionX())] = 1;
}

// Changes a flag and the matching picture together. Setting one state does not clear another, so
// callers switch the old one off first. kTurn2 shares the standing flag with kStop and differs
// only in the status passed on for the picture.
void GameLayer::birdStatusChange(int tag, int status) {
    Birds* b = bird(tag);
    if (!b) return;
    switch (status) {
        case Birds::kStop:
            b->standing = true;
            break;
        case Birds::kStopOff:
            b->standing = false;
            break;
        case Birds::kFly:
            b->flying = true;
            break;
        case Birds::kFlyOff:
            b->flying = false;
            break;
        case Birds::kEat:
            // The counter follows the flag: a bird already eating is not counted twice.
            if (!b->eating) ++eatingNow_;
            b->eating = true;
            break;
        case Birds::kEatOff:
            // Mirrors the count above: only a bird that was eating is taken off, and the counter
            // does not fall below 0.
            if (b->eating && eatingNow_ > 0) --eatingNow_;
            b->eating = false;
            break;
        case Birds::kTurn:
            b->lookingUp = true;
            break;
        case Birds::kTurnOff:
            b->lookingUp = false;
            break;
        case Birds::kDown:
            b->down = true;
            break;
        case Birds::kDownOff:
            b->down = false;
            break;
        case Birds::kTurn2:
            b->standing = true;
            break;
        case Birds::kTurn2Off:
            b->standing = false;
            break;
        default:
            // An unknown status leaves both the flags and the picture untouched.
            return;
    }
    b->changeBirdImage(status, tag, b->kind);
}

// One tick for the whole stage. Each bird is first sent to the food or taken one step further in
// eating; then birdChangeStart gives idle birds something to do and birdChangeStop ends the
// standing of some.
void GameLayer::birdUpdate(float) {
    if (frozen_) return;
    for (size_t i = 0; i < birdList_.size(); ++i) {
        int tag = static_cast<int>(i) + 1;
        Birds* b = bird(tag);
        if (!b || b->held) continue;
        birdZorderAdjust(tag);
        float y = b->getPositionY();
        if (!raisedFood_) {
            // eatingNow_ rises only when a bird begins to eat, so more birds than the limit may
            // set off; birdEatStart checks again on arrival.
            if (eatingNow_ < eaterLimit_ && b->standing && !b->atFood && y <= 180 && !b->dislikesFood)
                birdEatStart(tag);
        } else {
            int limit = trapNo_ == 14 ? 5 : 3;
            // Raised food is reached by air: the bird flies off first, and birdFlyReturn later
            // brings it down on the trap body. onRaisedFood_ is raised at take-off, so it includes
            // birds still on their way.
            if (onRaisedFood_ < limit && b->standing && !b->atFood && y <= 220 && !b->dislikesFood &&
                !b->toRaisedFood && !b->flying) {
                birdStatusChange(tag, Birds::kStopOff);
                birdStatusChange(tag, Birds::kFly);
                birdFlyaway(tag);
                flap();
                b->toRaisedFood = true;
                ++onRaisedFood_;
                // Keeps birdReturn from turning the bird round during its first two seconds in the
                // air.
                b->takingOff = true;
                b->runAction(later(b, 2.0f, [b] { b->takingOff = false; }));
            }
        }
        if (b->atFood) {
            if (raisedFood_)
                upperBirdEatStatusChange(tag);
            else
                birdEatStatusChange(tag);
        }
        if (foodNo_ != 0 && b->standing && rnd(10) == 0) {
            if (trapSprung_) return;
            setFukidashi(tag);
            b->runAction(later(b, 1.0f, [this, tag] { delFukidashi(tag); }));
        }
    }
    birdChangeStart();
    birdChangeStop();
}

// Picks the next act for idle birds from a draw of 20: 1 to 3 moves, 4 to 14 stands still, 15 to
// 19 may leave, and 0 does nothing.
void GameLayer::birdChangeStart() {
    for (size_t i = 0; i < birdList_.size(); ++i) {
        int tag = static_cast<int>(i) + 1;
        Birds* b = bird(tag);
        if (!b || b->atFood || b->toRaisedFood || b->jumping || b->walking || b->standing || b->held ||
            b->flying || b->returning)
            continue;
        int r = rnd(20);
        const BirdKind& kind = kindInfo(b->kind);
        if (r >= 1 && r <= 3) {
            if (!b->inTree) {
                b->walking = true;
                birdRunaway(tag);
                continue;
            }
            int t = retTreeYPosNum(tag);
            // From levels 5 and 6 a bird moves on only one time in three.
            if ((t == 5 || t == 6) && rnd(3) != 0) continue;
            int d = 0;
            if (foodNo_ == 0 || b->dislikesFood) {
                int r4 = rnd(4);
                // Without food it likes, a bird tries a level lower or higher one time in four
                // each, and otherwise stays.
                d = r4 == 0 ? -1 : r4 == 1 ? 1 : 0;
                if (d == 0) continue;
            } else if (t == 8) {
                b->jumping = true;
                birdFlyToFood(tag);
                continue;
            } else {
                d = 1;
            }
            int to = t + d;
            // Levels 1, 4 and 9 are not jumped to. The value of d only decides whether to try;
            // birdJumpToTree draws its own direction and repeats the check.
            if (to != 1 && to != 4 && to != 9) {
                b->jumping = true;
                birdJumpToTree(tag);
            }
        } else if (r >= 4 && r <= 14) {
            birdStatusChange(tag, Birds::kStop);
        } else if (r >= 15) {
            // A bird that has looked up more than once may leave. It goes if it passed
            // lookUpLimit_, has a caution of 5, or wins a draw that favours wary kinds: a caution
            // of 3 gives 3 in 5. Birds higher than 200 stay.
            if (b->lookUpCount > 1 && rnd(2) == 0) {
                int c = kind.caution;
                if ((b->lookUpCount > lookUpLimit_ || c == 5 || rnd(5) < c) && b->getPositionY() <= 200) {
                    oneBirdWarnaway(tag);
                    b->lookUpCount = 0;
                }
            }
        }
    }
}

void GameLayer::birdChangeStop() {
    for (size_t i = 0; i < birdList_.size(); ++i) {
        int tag = static_cast<int>(i) + 1;
        Birds* b = bird(tag);
        if (!b || b->held) continue;
        // lrand48 stays below 2147483648, so r runs from 0 to 99. A standing bird on the ground
        // moves on for 1 to 19, one in a tree only for 1 to 10, and that one turns round as well.
        int r = static_cast<int>(static_cast<double>(Rand48::shared().lrand48()) / 2147483648.0 * 100);
        if (r < 1 || r > 19 || !b->standing) continue;
        if (!b->inTree) {
            birdStatusChange(tag, Birds::kStopOff);
        } else if (r < 11) {
            b->setFlippedX(!b->isFlippedX());
            birdStatusChange(tag, Birds::kStopOff);
        }
    }
}

// A walk is blocked when it crosses both the height of an obstacle and one of its sides. For an
// obstacle at height 200 reaching from x 100 to 160, going from (80, 220) to (120, 190) is
// blocked, while (120, 210) is still free.
bool GameLayer::walkBlockedByObstacles(engine::Vec2 from, engine::Vec2 to) const {
    for (int i = 0; i < 4; ++i) {
        auto* obstacle = field_->getChildByTag(kObstacleTag + i);
        if (!obstacle) continue;
        float oy = obstacle->getPositionY();
        float half = obstacle->getContentSize().width * obstacle->getScaleX() / 2;
        int left = static_cast<int>(obstacle->getPositionX() - half);
        int right = static_cast<int>(obstacle->getPositionX() + half);
        bool crossesY = (from.y < oy && to.y >= oy) || (from.y > oy && to.y <= oy);
        bool crossesLeft = from.x < left && to.x >= left;
        bool crossesRight = from.x > right && to.x <= right;
        if (crossesY && (crossesLeft || crossesRight)) return true;
    }
    return false;
}

// Takes a bird on one short walk. The step shrinks with the bird's scale, so birds drawn smaller
// cover less ground; trap bodies and obstacles then limit where it may end.
void GameLayer::birdRunaway(int tag) {
    Birds* b = bird(tag);
    if (!b) return;
    const BirdKind& kind = kindInfo(b->kind);
    float x = b->getPositionX();
    float y = b->getPositionY();
    float s = b->scale;
    int h = rnd(10) * 20;
    // Birds beyond the left edge always head right and those beyond 360 mostly left; between them
    // it is even odds. The 20 added afterwards shifts the range to -160 up to 200.
    if (x >= 0 && (x > 360 || rnd(2) != 0)) h = -h;
    h += 20;
    int v = rnd(10) * 10;
    if (rnd(2) != 0) v = -v;
    bool foodShown = field_->getChildByTag(kFoodTag) != nullptr;
    // Birds that like the food drift down toward it, and those that do not move up while below
    // 250.
    if (!b->dislikesFood && foodShown && y >= 180 && v > 0) v = -v;
    if (b->dislikesFood && y < 250 && v < 0) v = -v;
    float tx = x + h * s;
    float ty = static_cast<float>(y + v * kind.cautionFactor() * s);
    // A goal inside the trap body is pulled back to the side the bird came from: from x 60, a goal
    // of 100 becomes 80. A bird already above or below the body keeps its height.
    if ((trapNo_ == 15 || trapNo_ == 16) && tx > 80 && tx < 240 && ty > 170 && ty < 250) {
        if (x <= 80)
            tx = 80;
        else if (x >= 240)
            tx = 240;
        else
            ty = y;
    }
    // Raised food has no lower limit to its body, so birds cannot walk underneath either; trap 14
    // is the wider one.
    if (raisedFood_ && ty < 200) {
        float lo = trapNo_ == 14 ? 65 : 80;
        float hi = trapNo_ == 14 ? 255 : 240;
        if (tx > lo && tx < hi) {
            if (x <= lo)
                tx = lo;
            else if (x >= hi)
                tx = hi;
            else
                ty = y;
        }
    }
    // A blocked walk becomes one on the spot, so that the walking flag is still cleared the usual
    // way.
    if (walkBlockedByObstacles({x, y}, {tx, ty})) {
        tx = x;
        ty = y;
    }
    b->setFlippedX(tx > x);
    storePosition(b, {tx, ty});
    float walkTime = birdWalkSeconds(kind);
    engine::Action* walk = birdWalk(kind, s, {x, y}, {tx, ty});
    // The tag lets stopCurrentActivity stop this walk without touching the bird's other actions.
    walk->setTag(tag + kWalkActionOffset);
    b->runAction(walk);
    b->runAction(later(b, walkTime, [b] { b->walking = false; }));
}

// Sends a bird to one of 25 spots, five across the food and five deep. With a width of 100 the x
// values are 110, 135, 160, 185 and 210; the rows lie 5 apart, or 1 apart on raised food.
void GameLayer::birdEatStart(int tag) {
    Birds* b = bird(tag);
    auto* food = field_->getChildByTag(kFoodTag);
    if (trapSprung_ || !b || !food || b->dislikesFood) return;
    int w = foodWidth();
    int k = rnd(5);
    int j = rnd(5);
    float tx = static_cast<float>((160 - w / 2) + w * k / 4);
    float ty = food->getPositionY() + 5 + j * (raisedFood_ ? 1 : 5);
    engine::Vec2 from = b->getPosition();
    if (walkBlockedByObstacles(from, {tx, ty})) return;
    b->setFlippedX(tx > from.x);
    storePosition(b, {tx, ty});
    // Set at departure, so that the next tick does not send the same bird again; the eating flag
    // follows only on arrival.
    b->atFood = true;
    birdStatusChange(tag, Birds::kStopOff);
    double d = kindInfo(b->kind).duration();
    auto startEating = [this, b, tag, tx] {
        // Much can change during the walk, so the bird's state is checked again before it eats.
        if (b->held || !b->atFood || b->flying) return;
        // Birds that set off together may find the ground food full when they get there.
        if (!raisedFood_ && eatingNow_ >= eaterLimit_) {
            b->atFood = false;
            return;
        }
        // Flipped birds face right, so those left of the middle turn toward the food.
        b->setFlippedX(tx < 160);
        birdStatusChange(tag, Birds::kEat);
    };
    // The eating start belongs to the walk: a startle that stops the walk stops it too.
    auto* walk =
        engine::Sequence::create(engine::MoveTo::create(static_cast<float>(2 * d), {tx, ty}),
                                 engine::DelayTime::create(0.2f), engine::CallFunc::create(startEating));
    walk->setTag(tag + kEatWalkActionOffset);
    b->runAction(walk);
}

// Moves an eating bird between eating and looking up. Wary kinds look up more: a caution of 3
// gives 1 in 4 per tick, a caution of 5 gives 12 in 25.
void GameLayer::birdEatStatusChange(int tag) {
    Birds* b = bird(tag);
    if (!b) return;
    int c = kindInfo(b->kind).caution;
    if (b->eating) {
        bool looksUp = c <= 3 ? (rnd(4) < c && rnd(3) == 0) : (rnd(5) != 0 && rnd(c) > 1);
        if (looksUp) {
            birdStatusChange(tag, Birds::kEatOff);
            birdStatusChange(tag, Birds::kTurn);
            // This count is what later makes the bird leave in birdChangeStart.
            ++b->lookUpCount;
        }
    } else if (b->lookingUp) {
        birdStatusChange(tag, Birds::kTurnOff);
        // The bird was taken off the count when it looked up. With a limit of 5 it goes back to
        // eating only while at most 3 others eat; otherwise it gives up its place and becomes
        // idle.
        if (rnd(2) == 0 && eatingNow_ < eaterLimit_ - 1)
            birdStatusChange(tag, Birds::kEat);
        else
            b->atFood = false;
    }
}

// The flags are cleared before the bird takes off, so that birdFlyReturn later gives it an
// ordinary place instead of the trap body. The counters are checked first because birdWarnaway may
// already have set them to 0.
void GameLayer::leaveRaisedFood(Birds* b, int tag) {
    birdStatusChange(tag, Birds::kTurnOff);
    b->atFood = false;
    b->toRaisedFood = false;
    b->onRaisedFood = false;
    if (onRaisedFood_ > 0) --onRaisedFood_;
    if (raisedFoodLoad_ > 0) --raisedFoodLoad_;
    birdStatusChange(tag, Birds::kFly);
    birdFlyaway(tag);
    flap();
    b->takingOff = true;
    b->runAction(later(b, 1.0f, [b] { b->takingOff = false; }));
}

// Each settled bird counts once in raisedFoodLoad_ and a big one adds 2 more. With a limit of 5,
// one big and two small birds (3 + 2) are enough.
bool GameLayer::raisedFoodOverloaded() const {
    int limit = trapNo_ == 14 ? 5 : 3;
    int load = raisedFoodLoad_;
    for (size_t i = 0; i < birdList_.size(); ++i) {
        Birds* other = bird(static_cast<int>(i) + 1);
        if (other && other->onRaisedFood && Birds::isBig(other->kind)) load += 2;
    }
    return load >= limit;
}

// The load is checked before anything else, so any bird's turn at the raised food can set off
// doTrap_5, not just that of the one that arrived last.
void GameLayer::upperBirdEatStatusChange(int tag) {
    Birds* b = bird(tag);
    if (!b) return;
    if (raisedFoodOverloaded()) {
        doTrap_5();
        return;
    }
    int c = kindInfo(b->kind).caution;
    if (b->eating) {
        bool looksUp = c <= 3 ? (rnd(4) < c && rnd(3) == 0) : (rnd(5) != 0 && rnd(c) > 1);
        if (looksUp) {
            birdStatusChange(tag, Birds::kEatOff);
            birdStatusChange(tag, Birds::kTurn);
            ++b->lookUpCount;
        }
    } else if (b->lookingUp) {
        int r = c <= 3 ? rnd(15) : rnd(8);
        // The bird stays in 13 of 15 cases, or 6 of 8 for wary kinds, and walks to a fresh spot
        // before eating again.
        if (r > 1) {
            birdStatusChange(tag, Birds::kTurnOff);
            birdEatStart(tag);
        } else {
            leaveRaisedFood(b, tag);
        }
    }
}

// Only starts the flight; callers set the flying status themselves. From inside the view the bird
// heads for the nearer side by 500, 1000 or 1500 and up by 400 to 1800, all times its scale.
void GameLayer::birdFlyaway(int tag) {
    Birds* b = bird(tag);
    if (!b) return;
    float s = b->scale;
    float x = b->getPositionX();
    float y = b->getPositionY();
    int r1 = rnd(3);
    int r2 = rnd(3);
    float horizontal;
    if (x < 0)
        horizontal = -100;
    else if (x > 360)
        horizontal = 100;
    else
        horizontal = static_cast<float>((r1 + 1) * 500 * (x < 160 ? -1 : 1));
    float vertical = static_cast<float>(rnd(2) == 0 ? (r2 + 1) * 600 : (r2 + 1) * 400);
    engine::Vec2 target(x + horizontal * s, y + vertical * s);
    b->setFlippedX(target.x > x);
    // After the trap has sprung, the stored places are left as they are.
    if (!trapSprung_) storePosition(b, target);
    auto* flight = engine::MoveTo::create(static_cast<float>(2 * kindInfo(b->kind).duration()), target);
    flight->setTag(tag + kFlyActionOffset);
    b->runAction(flight);
    makeBirdObj(tag, 1);
}

void GameLayer::oneBirdWarnaway(int tag) {
    Birds* b = bird(tag);
    flap();
    if (!b || b->flying) return;
    birdStatusChange(tag, Birds::kFly);
    birdFlyaway(tag);
    b->takingOff = true;
    b->runAction(later(b, 3.0f, [b] { b->takingOff = false; }));
}

// Goes through birdStatusChange where it can, so that eatingNow_ drops when an eating bird is
// interrupted.
void GameLayer::stopCurrentActivity(Birds* b, int tag) {
    if (b->standing) birdStatusChange(tag, Birds::kStopOff);
    if (b->walking) {
        b->stopActionByTag(tag + kWalkActionOffset);
        b->walking = false;
    }
    if (b->eating) birdStatusChange(tag, Birds::kEatOff);
    if (b->lookingUp) birdStatusChange(tag, Birds::kTurnOff);
}

// Startles the birds below the given height and those at the food, however high they are. Whether
// a bird was at the food is noted first, because the flags are cleared before the test.
void GameLayer::birdWarnaway(int y) {
    flap();
    for (size_t i = 0; i < birdList_.size(); ++i) {
        int tag = static_cast<int>(i) + 1;
        Birds* b = bird(tag);
        if (!b) continue;
        bool wasAtFood = b->atFood;
        bool wasOnRaisedFood = b->onRaisedFood;
        if (b->atFood) {
            b->stopActionByTag(tag + kEatWalkActionOffset);
            b->atFood = false;
        }
        if (b->toRaisedFood) {
            // The counters can go to 0 in one step because this loop clears the flag of every bird
            // bound for the raised food.
            onRaisedFood_ = 0;
            raisedFoodLoad_ = 0;
            b->toRaisedFood = false;
            b->onRaisedFood = false;
        }
        if (b->getPositionY() < y || wasAtFood || wasOnRaisedFood) {
            stopCurrentActivity(b, tag);
            if (!b->flying) {
                birdStatusChange(tag, Birds::kFly);
                birdFlyaway(tag);
                b->takingOff = true;
                // Makes birdFlyReturn leave out the extra 100 of height, so a startled bird may
                // come back lower.
                b->startled = true;
                b->runAction(later(b, 1.0f, [b] { b->takingOff = false; }));
            }
        }
    }
}

void GameLayer::birdReturnUpdate(float) {
    if (frozen_ || trapSprung_) return;
    birdReturn();
}

void GameLayer::birdReturn() {
    for (size_t i = 0; i < birdList_.size(); ++i) {
        int tag = static_cast<int>(i) + 1;
        Birds* b = bird(tag);
        // Jumping birds are flying too, but they have a landing of their own; birds already
        // returning must not be given a second goal.
        if (!b || !b->flying || b->takingOff || b->returning || b->jumping) continue;
        // One in three per call, so birds come back scattered and not all at once.
        if (rnd(3) > 1) {
            b->returning = true;
            birdFlyReturn(tag);
        }
    }
}

// Brings a flying bird down at a newly drawn place. The place is stored at the start, while the
// flags change only after landing.
void GameLayer::birdFlyReturn(int tag) {
    Birds* b = bird(tag);
    if (!b) return;
    const BirdKind& kind = kindInfo(b->kind);
    int zone = 2;
    if (area_ == 6) {
        zone = 1;
        b->inTree = true;
    }
    engine::Vec2 target = birdPosition(zone);
    if (area_ != 6 && !(clearMode_ == 1 && b->kind == targetKind_)) {
        if (!b->startled) target.y += 100;
        b->startled = false;
        // Keeps wary birds and those that dislike the food a little further up: a startled bird
        // drawn at 220 lands at 250.
        if ((kind.caution > 3 || b->dislikesFood) && target.y <= 250) target.y += 30;
        // Lifts the bird first so that it comes in from above: at 300 with a goal of 320 it starts
        // from 500.
        if (target.y > b->getPositionY() - 50) b->setPosition(b->getPositionX(), b->getPositionY() + 200);
    }
    // Overrides the drawn place, as a bird bound for raised food has to land on the trap body.
    if (b->toRaisedFood) {
        auto* body = field_->getChildByTag(kTrapBodyTag);
        target = engine::Vec2(160, body ? body->getPositionY() : 150);
    }
    b->setFlippedX(target.x > b->getPositionX());
    storePosition(b, target);
    freePerch(b);
    float flight = static_cast<float>(2 * kind.duration());
    auto* move = engine::MoveTo::create(flight, target);
    move->setTag(tag + kFlyActionOffset);
    b->runAction(move);
    b->runAction(later(b, 0.5f, [this] { flap(); }));
    // Waits 0.2 seconds beyond the flight, so the bird has reached its goal before markPerch reads
    // its position.
    b->runAction(later(b, flight + 0.2f, [this, b, tag] {
        birdStatusChange(tag, Birds::kFlyOff);
        b->returning = false;
        settleOnRaisedFood(b, tag);
        if (area_ == 6) {
            birdStatusChange(tag, Birds::kStop);
            markPerch(b);
        }
    }));
}

// The caller has already set jumping, so a jump that does not happen must clear it; otherwise
// birdChangeStart would pass this bird over from then on.
void GameLayer::birdJumpToTree(int tag) {
    Birds* b = bird(tag);
    if (!b) return;
    const BirdKind& kind = kindInfo(b->kind);
    int t = retTreeYPosNum(tag);
    // With a caution of 1 the bird always goes, with 5 only half the time.
    bool go = rnd(kind.caution + 3) < 4;
    int d = 1;
    if (go && (foodNo_ == 0 || b->dislikesFood)) d = rnd(2) == 0 ? -1 : 1;
    int to = t + d;
    engine::Vec2 target;
    if (go && to != 1 && to != 4 && to != 9) {
        target = birdPosition(to);
        // An x of 0 means that there is no place on that level, as in placeAtLevel.
        go = static_cast<int>(target.x) != 0;
    } else {
        go = false;
    }
    if (!go) {
        b->jumping = false;
        return;
    }
    b->setFlippedX(target.x > b->getPositionX());
    storePosition(b, target);
    freePerch(b);
    birdStatusChange(tag, Birds::kFly);
    auto* move = engine::MoveTo::create(0.5f, target);
    move->setTag(tag + kFlyActionOffset);
    b->runAction(move);
    flap();
    b->runAction(later(b, 0.7f, [this, b, tag] {
        birdStatusChange(tag, Birds::kFlyOff);
        b->jumping = false;
    }));
}

// Takes a bird from the tree to the food. On raised food it aims for the middle and is counted at
// once, like the birds sent up by birdUpdate.
void GameLayer::birdFlyToFood(int tag) {
    Birds* b = bird(tag);
    if (!b) return;
    auto* food = field_->getChildByTag(kFoodTag);
    if (!food) {
        b->jumping = false;
        return;
    }
    const int offsets[5] = {-90, -50, 0, 50, 90};
    engine::Vec2 target(food->getPositionX() + offsets[rnd(5)],
                        food->getPositionY() + (rnd(2) == 0 ? 10 : 15));
    if (raisedFood_) {
        target.x = food->getPositionX();
        b->toRaisedFood = true;
        ++onRaisedFood_;
    }
    b->setFlippedX(target.x > b->getPositionX());
    storePosition(b, target);
    freePerch(b);
    birdStatusChange(tag, Birds::kFly);
    auto* move = engine::MoveTo::create(1.5f, target);
    move->setTag(tag + kFlyActionOffset);
    b->runAction(move);
    flap();
    b->runAction(later(b, 1.7f, [this, b, tag] {
        birdStatusChange(tag, Birds::kFlyOff);
        // From here on the bird counts as one on the ground and walks instead of jumping between
        // levels.
        b->inTree = false;
        b->jumping = false;
        settleOnRaisedFood(b, tag);
    }));
}

void GameLayer::settleOnRaisedFood(Birds* b, int tag) {
    // A startle on the way (or in the short wait) clears the flag and the counters: the bird then stays an
    // ordinary one and must not weigh on the food.
    if (!b->toRaisedFood) return;
    b->runAction(later(b, 0.3f, [this, b, tag] {
        if (!b->toRaisedFood) return;
        birdEatStart(tag);
        b->onRaisedFood = true;
        // The load grows only now, after the wait, while onRaisedFood_ already counted the bird on
        // its way.
        ++raisedFoodLoad_;
    }));
}

// Shows one bubble over the bird, or two while peletOn_ is set and it likes the food. At a scale
// of 1 the first sits 35 above the bird's top and the second 45 above and 20 further right.
void GameLayer::setFukidashi(int tag) {
    Birds* b = bird(tag);
    if (!b) return;
    int bubbles = peletOn_ && !b->dislikesFood ? 2 : 1;
    const engine::Vec2 offsets[2] = {{-20, -10}, {0, 0}};
    for (int j = 0; j < bubbles; ++j) {
        int bubbleTag = tag + (j == 0 ? kBubbleTagOffset : kSecondBubbleTagOffset);
        if (b->getChildByTag(bubbleTag)) continue;
        engine::Size size = b->getContentSize();
        float s = b->scale;
        engine::Vec2 at(size.width / 2 + (offsets[j].x + 20) * s, size.height + (offsets[j].y + 45) * s);
        int z = b->zorder + 1 - j;
        const char* picture = b->dislikesFood ? "dislike.png" : "heart.png";
        auto add = [b, bubbleTag, at, z, picture] {
            // Checked again because the second bubble is added after a delay, during which another
            // call may have added it.
            if (b->getChildByTag(bubbleTag)) return;
            auto* bubble = engine::Sprite::create(picture);
            if (!bubble) return;
            bubble->setPosition(at);
            b->addChild(bubble, z, bubbleTag);
            bubble->runAction(engine::Sequence::create(engine::ScaleTo::create(0.3f, 1.05f),
                                                       engine::ScaleTo::create(0.3f, 0.95f),
                                                       engine::ScaleTo::create(0.3f, 1.0f)));
        };
        inTurn(b, j, add);
    }
}

void GameLayer::delFukidashi(int tag) {
    Birds* b = bird(tag);
    if (!b) return;
    // Goes through both tags whatever was shown, since peletOn_ may have changed after the bubbles
    // were made.
    for (int j = 0; j < 2; ++j) {
        int bubbleTag = tag + (j == 0 ? kBubbleTagOffset : kSecondBubbleTagOffset);
        inTurn(b, j, [b, bubbleTag] { b->removeChildByTag(bubbleTag); });
    }
}

// Has to follow a change of foodNo_, because the birds decide by the stored flag. Held birds keep
// theirs, and newcomers get it in birdComeUpdate.
void GameLayer::setFoodHate() {
    for (size_t i = 0; i < birdList_.size(); ++i) {
        Birds* b = bird(static_cast<int>(i) + 1);
        if (b && !b->held) b->dislikesFood = !kindInfo(b->kind).likes(foodNo_);
    }
}
