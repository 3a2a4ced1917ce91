#pragma once

#include <box2d/box2d.h>

#include <memory>
#include <vector>

#include "engine/core/Types.h"

namespace engine {
class Node;
}

// The physics bodies of the stage, each owned through the life token of the sprite it moves. The world
// steps at a fixed 1/60 s from an accumulator, a few steps a frame at most; bodies whose sprite went and
// bodies asked to go are destroyed right after the steps, never inside one, and then every remaining
// sprite is put where its body is. A body sits at the centre of its sprite's box, so sprites anchored
// elsewhere keep their place. Main thread only.
class TrapBodies {
public:
    static constexpr double kStep = 1.0 / 60;
    static constexpr int kMaxStepsPerFrame = 4;
    // The frame timers' slack: a frame of exactly 1/60 s in floats still makes one step.
    static constexpr double kSlack = 1e-6;
    static constexpr float kPointsPerMetre = 32;

    struct Material {
        float density = 1;
        float friction = 0.5f;
        float restitution = 0;
    };

    explicit TrapBodies(b2World& world) : world_(world) {}
    TrapBodies(const TrapBodies&) = delete;
    TrapBodies& operator=(const TrapBodies&) = delete;

    // A box of `box` points (full size) centred on the sprite's box, turned by `angle` radians.
    b2Body* addBox(engine::Node* node, b2BodyType type, float angle, engine::Size box, Material material,
                   float gravityScale = 1);
    // A circle of `radius` points centred on the sprite's box.
    b2Body* addCircle(engine::Node* node, b2BodyType type, float angle, float radius, Material material,
                      float gravityScale = 1);
    // The ground stays through every release of the trap's bodies.
    void keep(const engine::Node* node);

    b2Body* bodyOf(const engine::Node* node) const;
    // The node's body goes after the next steps (nothing when it has none).
    void release(const engine::Node* node);
    // Every body but the kept ones goes after the next steps.
    void releaseAll();
    void setGravityScale(const engine::Node* node, float scale);
    // Moves the body (and then its sprite) so that the sprite's anchor lands on `position`, at rest.
    void moveTo(const engine::Node* node, engine::Vec2 position, float angle);

    // Advances the accumulator by `dt`, makes the steps due, destroys what went, syncs the sprites.
    // Returns the steps made.
    int step(double dt);
    // Live (not released) registered bodies.
    size_t count() const;

private:
    struct Entry {
        b2Body* body;
        engine::Node* node;
        std::weak_ptr<void> token;
        // From the sprite's anchor to the centre of its box, in the parent's points, unrotated.
        engine::Vec2 offset;
        bool kept = false;
        bool gone = false;
    };

    b2Body* add(engine::Node* node, b2BodyType type, float angle, const b2Shape& shape, engine::Vec2 offset,
                Material material, float gravityScale);
    Entry* find(const engine::Node* node);
    const Entry* find(const engine::Node* node) const;
    void destroyGone();
    void sync();

    b2World& world_;
    std::vector<Entry> entries_;
    double accumulated_ = 0;
};
