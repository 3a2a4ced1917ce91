#pragma once

#include <box2d/box2d.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Types.h"

// The machine's physics: the invisible static boxes, one body per egg by egg index, and the fixed
// 1/60 s step. Positions are in points (32 to the metre), rotations in clockwise degrees as sprites
// use them. Changes to the world are made only between steps, never from a contact callback.
class GachaWorld {
public:
    static constexpr float kPointsPerMetre = 32;
    static constexpr float kStep = 1.0f / 60;
    static constexpr int kMaxStepsPerFrame = 4;
    static constexpr int kIterations = 10;
    static constexpr int kFloorTag = 10001;
    static constexpr int kGateTag = 601;

    explicit GachaWorld(b2ContactListener* listener);
    ~GachaWorld();
    GachaWorld(const GachaWorld&) = delete;
    GachaWorld& operator=(const GachaWorld&) = delete;

    // The machine's boxes, centred on the screen's centre line `centreX`.
    void addStatics(float centreX);
    // A dynamic octagon fitting a `size` egg picture.
    void addEgg(int index, engine::Vec2 position, float rotation, engine::Size size);
    void removeEggs();
    b2Body* egg(int index) const;
    int eggCount() const { return static_cast<int>(eggs_.size()); }
    void setEnabled(int index, bool enabled);
    // Lets the egg pass the gate and puts it at `at`, upright; it stays as enabled as it was.
    void release(int index, engine::Vec2 at);
    // Fixed steps covering the frame time carried over from earlier frames; at most four, the rest
    // is dropped. Returns the steps taken.
    int advance(float frameSeconds);
    engine::Vec2 position(int index) const;
    float rotation(int index) const;

    // The egg index a body carries, if it is an egg.
    static std::optional<int> eggIndex(b2Body* body);
    static bool isFloor(b2Body* body);

private:
    void addBox(int tag, engine::Vec2 centre, engine::Size size, float rotation, int group);

    std::unique_ptr<b2World> world_;
    std::vector<b2Body*> eggs_;
    float carried_ = 0;
};
