/*
 * Creates bird sprites and switches their frame animations. A mode selects a plan, the plan and
 * kind give a cache name, and the cached animation runs under the caller's action tag, by which
 * the next switch finds and stops it. Frame names join it all: they are used to create a sprite,
 * to test whether a kind exists and to build its animations.
 */
#include "game/stage/Birds.h"

#include <cstdio>
#include <vector>

#include "engine/core/Actions.h"
#include "engine/core/AnimationCache.h"
#include "engine/gfx/SpriteFrameCache.h"
#include "game/data/Rand48.h"

namespace {

// One animation as frame numbers of the kind's images, with the seconds per frame. The name is the
// last part of the cache key, so it must differ between plans.
struct AnimationPlan {
    const char* name;
    std::vector<int> frames;
    float delay;
    bool forever;
};

const AnimationPlan kMove{"move", {1, 10}, 0.2f, true};
// Ten frames of 0.2 s make a 2 s loop: three changes between frames 3 and 4, then frame 3 held.
const AnimationPlan kStopAnim{"stop", {3, 4, 3, 4, 3, 4, 3, 3, 3, 3}, 0.2f, true};
const AnimationPlan kFlyAnim{"fly", {5, 6}, 0.1f, true};
const AnimationPlan kEatAnim{"eat", {7, 8}, 0.15f, true};
const AnimationPlan kTurnAnim{"turn", {1, 2}, 0.2f, true};
// The repeated frame 9 holds the pose for 0.4 s, and the animation runs once.
const AnimationPlan kDownAnim{"down", {9, 9}, 0.2f, false};
const AnimationPlan kTurn2Anim{"turn2", {1, 2}, 0.2f, false};
const AnimationPlan* const kAllAnimations[] = {&kMove,     &kStopAnim, &kFlyAnim,  &kEatAnim,
                                               &kTurnAnim, &kDownAnim, &kTurn2Anim};

std::string animationName(int kind, const AnimationPlan& plan) {
    char name[32];
    std::snprintf(name, sizeof name, "bird_%03d_%s", kind, plan.name);
    return name;
}

// The kind's animation from the cache, registering all seven of the kind on first use.
engine::Animation* animation(int kind, const AnimationPlan& plan) {
    auto& cache = engine::AnimationCache::instance();
    // Testing one name is enough, because the loop below registers the whole set together.
    if (auto* found = cache.getAnimation(animationName(kind, plan))) return found;
    for (const AnimationPlan* each : kAllAnimations) {
        std::vector<std::string> frames;
        for (int frame : each->frames) frames.push_back(Birds::frameName(kind, frame));
        cache.addAnimation(engine::Animation::create(frames, each->delay), animationName(kind, *each));
    }
    return cache.getAnimation(animationName(kind, plan));
}

// The even modes that switch a state off have no case and so reach the move plan, as do 0 and
// unknown numbers.
const AnimationPlan& planFor(int mode) {
    switch (mode) {
        case Birds::kStop:
            return kStopAnim;
        case Birds::kFly:
            return kFlyAnim;
        case Birds::kEat:
            return kEatAnim;
        case Birds::kTurn:
            return kTurnAnim;
        case Birds::kDown:
            return kDownAnim;
        case Birds::kTurn2:
            return kTurn2Anim;
        default:
            return kMove;
    }
}

}  // namespace

std::string Birds::frameName(int kind, int frame) {
    char name[32];
    std::snprintf(name, sizeof name, "bird%03d_%d.png", kind, frame);
    return name;
}

bool Birds::hasFrames(int kind) {
    return engine::SpriteFrameCache::instance().getSpriteFrameByName(frameName(kind, 1)) != nullptr;
}

// A kind without a first frame counts as not big. Both sides must reach the limit, so 90 x 80 is
// not big either.
bool Birds::isBig(int kind) {
    auto* frame = engine::SpriteFrameCache::instance().getSpriteFrameByName(frameName(kind, 1));
    if (!frame) return false;
    engine::Size size = frame->getOriginalSize();
    return size.width >= 85 && size.height >= 85;
}

Birds* Birds::create(int kind) {
    // The reseed comes before the frame check, so a call that returns nullptr also resets the
    // shared generator.
    Rand48::shared().srand48(0);
    Rand48::shared().lrand48();
    auto* frame = engine::SpriteFrameCache::instance().getSpriteFrameByName(frameName(kind, 1));
    if (!frame) return nullptr;
    auto* bird = engine::makeAutoreleased<Birds>();
    bird->setSpriteFrame(frame);
    bird->kind = kind;
    return bird;
}

void Birds::changeBirdImage(int mode, int tag, int kindNo) {
    // Only modes 1 to 12 stop the action running under the tag; with others the new animation is
    // added beside it.
    bool known = mode >= 1 && mode <= 12;
    if (known) stopActionByTag(tag);
    const AnimationPlan& plan = planFor(mode);
    engine::Animate* animate = engine::Animate::create(animation(kindNo, plan));
    if (!animate) return;
    // The cast gives both branches one type; a plan that does not loop runs the plain animate
    // action and ends.
    engine::Action* action =
        plan.forever ? static_cast<engine::Action*>(engine::RepeatForever::create(animate)) : animate;
    action->setTag(tag);
    runAction(action);
}
