#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Types.h"
#include "game/stage/TrapTraits.h"

class GameLayer;
namespace engine {
class Node;
class Sprite;
}  // namespace engine

// The trap standing on the field: its parts, catch zones and first-use hints, the node its release's
// timeline runs on, and the clean-up that removes every part it made (bodies go with their sprites).
// Main thread only.
class TrapRig {
public:
    explicit TrapRig(GameLayer& stage) : stage_(stage) {}

    // Removes the previous trap and builds the stage's trap number; nothing stands after the clean-up
    // when the number is 0 or its row has a type outside 1..8.
    void build();
    void cleanUp();

    // The row and type built (type 0: none).
    const std::optional<TrapAbout>& about() const { return about_; }
    int type() const { return about_ ? about_->type : 0; }

    // The release's clock starts: times of `at` count from here.
    void startClock();
    // Runs `step` on the rig's timeline `ms` milliseconds after the clock started (at once when that
    // has passed); it never runs after the next clean-up. Steps scheduled from steps stay on time.
    void at(int ms, std::function<void()> step);
    // Parts the rig owns beyond the tagged ones: the flying prop of type 1.
    void adopt(engine::Node* node);
    // "trap%02d_%d.png".
    static std::string picture(int trapNo, int piece);
    // A part on the field: nullptr when the picture is missing.
    engine::Sprite* addPart(const std::string& picture, engine::Vec2 at, int z, int tag,
                            engine::Vec2 anchor = {0.5f, 0.5f});
    // Draws a rope segment (radius 0.9, the rope's colour) on line `tag`, clearing it first.
    void drawRope(int tag, engine::Vec2 from, engine::Vec2 to);

    // The type-8 claw slides left (-1) or right (+1) while a button is held, 120 points a second,
    // always wholly on screen.
    void startSlide(int direction);
    // Stops sliding and lines the catch zones up under the claw.
    void stopSlide();

    // How often a release handed over to the result since the screen opened, and when the last one did,
    // in milliseconds from its gesture.
    int handovers() const { return handovers_; }
    int lastHandoverMs() const { return lastHandoverMs_; }
    void recordHandover();

private:
    void buildType1(const TrapAbout& s);
    void buildType2(const TrapAbout& s);
    void buildType4(const TrapAbout& s);
    void buildType5(const TrapAbout& s);
    void buildType6(const TrapAbout& s);
    void buildType7(const TrapAbout& s);
    void buildType8(const TrapAbout& s);
    engine::Sprite* addBody(const TrapAbout& s, const std::string& picture, engine::Vec2 at, int z,
                            engine::Vec2 anchor = {0.5f, 0.5f});
    void addZones(const std::string& picture, engine::Vec2 base, engine::Vec2 scale, engine::Vec2 bigScale);
    // The finger hint's loop: from `from` by `by` in 1 s, then back and again.
    void addSlidingFinger(engine::Vec2 from, engine::Vec2 by);
    void addRockingFinger(engine::Vec2 at);
    engine::Node* timeline();

    GameLayer& stage_;
    std::optional<TrapAbout> about_;
    engine::Node* timeline_ = nullptr;
    std::weak_ptr<void> timelineToken_;
    engine::Node* adopted_ = nullptr;
    std::weak_ptr<void> adoptedToken_;
    double clockStart_ = 0;
    int slideDirection_ = 0;
    int handovers_ = 0;
    int lastHandoverMs_ = 0;
};
