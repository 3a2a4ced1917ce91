/*
 * Ties sprites to Box2D bodies in both directions: a new body is placed from its sprite, and after
 * the steps the sprite is placed from its body. The entry list joins the two and holds the offset
 * between the sprite's anchor and its box centre. Removal is in two stages: release marks an
 * entry, which hides it from find at once, and step later destroys the body.
 */
#include "game/stage/TrapBodies.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"

namespace {

// Turns v counter-clockwise by angle radians: (10, 0) at a quarter turn gives (0, 10).
engine::Vec2 rotated(engine::Vec2 v, float angle) {
    float c = std::cos(angle);
    float s = std::sin(angle);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// A sprite 100 by 80 at scale 0.5 with anchor (0.5, 0) gives (0, 20); a centred anchor gives (0,
// 0).
engine::Vec2 centreOffset(const engine::Node* node) {
    engine::Size size = node->getContentSize();
    engine::Vec2 anchor = node->getAnchorPoint();
    return {(0.5f - anchor.x) * size.width * node->getScaleX(),
            (0.5f - anchor.y) * size.height * node->getScaleY()};
}

}  // namespace

b2Body* TrapBodies::addBox(engine::Node* node, b2BodyType type, float angle, engine::Size box,
                           Material material, float gravityScale) {
    if (!node) return nullptr;
    b2PolygonShape shape;
    // SetAsBox takes half sizes in metres, so 64 points become 1.
    shape.SetAsBox(box.width / 2 / kPointsPerMetre, box.height / 2 / kPointsPerMetre);
    return add(node, type, angle, shape, centreOffset(node), material, gravityScale);
}

b2Body* TrapBodies::addCircle(engine::Node* node, b2BodyType type, float angle, float radius,
                              Material material, float gravityScale) {
    if (!node) return nullptr;
    b2CircleShape shape;
    shape.m_radius = radius / kPointsPerMetre;
    return add(node, type, angle, shape, centreOffset(node), material, gravityScale);
}

b2Body* TrapBodies::add(engine::Node* node, b2BodyType type, float angle, const b2Shape& shape,
                        engine::Vec2 offset, Material material, float gravityScale) {
    // A sprite carries one body: a second one replaces the first.
    release(node);
    engine::Vec2 centre = node->getPosition() + rotated(offset, angle);
    b2BodyDef def;
    def.type = type;
    def.position.Set(centre.x / kPointsPerMetre, centre.y / kPointsPerMetre);
    def.angle = angle;
    def.gravityScale = gravityScale;
    b2Body* body = world_.CreateBody(&def);
    b2FixtureDef fixture;
    // Box2D copies the shape into the fixture, so the caller's local one may end afterwards.
    fixture.shape = &shape;
    fixture.density = material.density;
    fixture.friction = material.friction;
    fixture.restitution = material.restitution;
    body->CreateFixture(&fixture);
    entries_.push_back(Entry{body, node, node->lifeToken(), offset});
    return body;
}

void TrapBodies::keep(const engine::Node* node) {
    if (Entry* e = find(node)) e->kept = true;
}

// Marked and expired entries are skipped, so a node given a second body finds the new one, and a
// new node at a dead one's address cannot match the old entry.
TrapBodies::Entry* TrapBodies::find(const engine::Node* node) {
    for (Entry& e : entries_)
        if (e.node == node && !e.gone && !e.token.expired()) return &e;
    return nullptr;
}

const TrapBodies::Entry* TrapBodies::find(const engine::Node* node) const {
    for (const Entry& e : entries_)
        if (e.node == node && !e.gone && !e.token.expired()) return &e;
    return nullptr;
}

b2Body* TrapBodies::bodyOf(const engine::Node* node) const {
    const Entry* e = find(node);
    return e ? e->body : nullptr;
}

void TrapBodies::release(const engine::Node* node) {
    if (Entry* e = find(node)) e->gone = true;
}

void TrapBodies::releaseAll() {
    for (Entry& e : entries_)
        if (!e.kept) e.gone = true;
}

void TrapBodies::setGravityScale(const engine::Node* node, float scale) {
    if (Entry* e = find(node)) {
        e->body->SetGravityScale(scale);
        // A sleeping body would not feel the new scale until something woke it.
        e->body->SetAwake(true);
    }
}

void TrapBodies::moveTo(const engine::Node* node, engine::Vec2 position, float angle) {
    Entry* e = find(node);
    if (!e) return;
    engine::Vec2 centre = position + rotated(e->offset, angle);
    e->body->SetTransform(b2Vec2(centre.x / kPointsPerMetre, centre.y / kPointsPerMetre), angle);
    // Set down where it is put, not carried on by the motion it had.
    e->body->SetLinearVelocity(b2Vec2(0, 0));
    e->body->SetAngularVelocity(0);
    e->body->SetAwake(true);
}

int TrapBodies::step(double dt) {
    accumulated_ += dt;
    int steps = 0;
    // A dt of 0.05 makes 3 steps; 0.1 would be 6, so 4 are made and the rest is dropped below.
    while (accumulated_ + kSlack >= kStep && steps < kMaxStepsPerFrame) {
        world_.Step(static_cast<float>(kStep), 10, 10);
        accumulated_ -= kStep;
        ++steps;
    }
    // A long frame (a window dragged, a busy machine) is dropped rather than caught up in one leap.
    if (accumulated_ + kSlack >= kStep) accumulated_ = 0;
    // The slack can let a step take slightly more than was there, leaving a tiny negative
    // remainder.
    accumulated_ = std::max(accumulated_, 0.0);
    // This must come before sync, which uses the node pointers without testing their tokens.
    destroyGone();
    sync();
    return steps;
}

void TrapBodies::destroyGone() {
    auto done = [this](Entry& e) {
        if (!e.gone && !e.token.expired()) return false;
        world_.DestroyBody(e.body);
        return true;
    };
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), done), entries_.end());
}

void TrapBodies::sync() {
    for (const Entry& e : entries_) {
        float angle = e.body->GetAngle();
        b2Vec2 p = e.body->GetPosition();
        engine::Vec2 centre(p.x * kPointsPerMetre, p.y * kPointsPerMetre);
        e.node->setPosition(centre - rotated(e.offset, angle));
        // Node rotation is in degrees and runs opposite to the body's angle: 0.5236 rad becomes
        // about -30.
        e.node->setRotation(-angle * 57.29578f);
    }
}

size_t TrapBodies::count() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                             [](const Entry& e) { return !e.gone && !e.token.expired(); }));
}
