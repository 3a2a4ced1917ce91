/*
 * Simulates the eggs in Box2D and converts between its metres and anticlockwise radians and the
 * points and clockwise degrees used by callers. Bodies are recognised by a number in their user
 * data, which lets a contact listener tell eggs from the floor. An egg is added, enabled or
 * frozen, released past the gate and finally removed with all the others. Time moves only through
 * advance, which runs whole steps and carries the remainder over.
 */
#include "game/gacha/GachaWorld.h"

#include <algorithm>
#include <cmath>

namespace {

// Body ids: statics carry their tag, eggs this base plus their index.
constexpr uintptr_t kEggIdBase = 1000000;
constexpr float kDegrees = 3.14159265f / 180;

b2Vec2 metres(engine::Vec2 p) {
    return {p.x / GachaWorld::kPointsPerMetre, p.y / GachaWorld::kPointsPerMetre};
}

struct Box {
    int tag;
    float dx;  // from the centre line
    float y;
    float width;
    float height;
    float rotation;
};

// Each box is given by its centre and full size. The floor's centre is at -95 with a height of
// 500, so its upper edge is at -95 + 250 = 155 points.
constexpr Box kBoxes[] = {
    {GachaWorld::kFloorTag, 0, -95, 1500, 500, 0},
    {600, -50, 240, 120, 10, 40},
    {GachaWorld::kGateTag, 60, 220, 120, 10, -8},
    {650, -63, 240, 10, 80, 5},
    {651, 57, 240, 10, 80, -5},
    {700, -75, 328, 120, 10, 65},
    {701, 70, 328, 120, 10, -65},
    {750, -5, 204, 10, 16, -20},
    {751, 50, 204, 10, 16, 20},
    {800, -75, 370, 120, 10, -65},
    {801, 70, 370, 120, 10, 65},
};

}  // namespace

// The listener is not owned and must stay valid for as long as the world is stepped.
GachaWorld::GachaWorld(b2ContactListener* listener) : world_(std::make_unique<b2World>(b2Vec2(0, -9.8f))) {
    world_->SetContactListener(listener);
}

GachaWorld::~GachaWorld() = default;

void GachaWorld::addStatics(float centreX) {
    for (const Box& box : kBoxes) {
        addBox(box.tag, {centreX + box.dx, box.y}, {box.width, box.height}, box.rotation,
               box.tag == kGateTag ? -1 : 0);
    }
}

void GachaWorld::addBox(int tag, engine::Vec2 centre, engine::Size size, float rotation, int group) {
    b2BodyDef def;
    def.position = metres(centre);
    // Box2D angles grow anticlockwise, hence the minus sign.
    def.angle = -rotation * kDegrees;
    def.userData.pointer = static_cast<uintptr_t>(tag);
    b2Body* body = world_->CreateBody(&def);
    b2PolygonShape shape;
    // SetAsBox takes half sizes: a width of 120 points becomes 60 / 32 = 1.875 metres.
    shape.SetAsBox(size.width / 2 / kPointsPerMetre, size.height / 2 / kPointsPerMetre);
    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.friction = 0.5f;
    fixture.restitution = 0.5f;
    fixture.density = 1.0f;
    fixture.filter.groupIndex = static_cast<int16>(group);
    body->CreateFixture(&fixture);
}

// Add an index once between calls of removeEggs, since its slot holds a single body.
void GachaWorld::addEgg(int index, engine::Vec2 position, float rotation, engine::Size size) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = metres(position);
    def.angle = -rotation * kDegrees;
    def.gravityScale = 1.0f;
    def.userData.pointer = kEggIdBase + static_cast<uintptr_t>(index);
    b2Body* body = world_->CreateBody(&def);
    float w = size.width / kPointsPerMetre;
    float h = size.height / kPointsPerMetre;
    // The octagon is smaller than the picture, 0.6 of its width and 0.7 of its height. Eight
    // corners are the most a Box2D polygon takes by default.
    const b2Vec2 points[8] = {{0, 0.35f * h},  {0.2f * w, 0.3f * h},   {0.3f * w, 0},  {0.2f * w, -0.3f * h},
                              {0, -0.35f * h}, {-0.2f * w, -0.3f * h}, {-0.3f * w, 0}, {-0.2f * w, 0.3f * h}};
    b2PolygonShape shape;
    shape.Set(points, 8);
    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.friction = 0.1f;
    fixture.restitution = 0.1f;
    fixture.density = 1.0f;
    body->CreateFixture(&fixture);
    // Skipped indexes are filled with null, which egg() hands back and the other methods check
    // for.
    if (static_cast<size_t>(index) >= eggs_.size()) eggs_.resize(static_cast<size_t>(index) + 1, nullptr);
    eggs_[static_cast<size_t>(index)] = body;
}

void GachaWorld::removeEggs() {
    for (b2Body* body : eggs_)
        if (body) world_->DestroyBody(body);
    eggs_.clear();
}

b2Body* GachaWorld::egg(int index) const {
    return index >= 0 && index < eggCount() ? eggs_[static_cast<size_t>(index)] : nullptr;
}

void GachaWorld::setEnabled(int index, bool enabled) {
    b2Body* body = egg(index);
    if (!body) return;
    body->SetEnabled(enabled);
    // Neither enabling nor moving wakes a body that fell asleep while settled.
    if (enabled) body->SetAwake(true);
}

void GachaWorld::release(int index, engine::Vec2 at) {
    b2Body* body = egg(index);
    if (!body) return;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        b2Filter filter = f->GetFilterData();
        // The gate has the same negative group, and Box2D never lets two fixtures of one negative
        // group collide. Released eggs therefore also pass through each other.
        filter.groupIndex = -1;
        f->SetFilterData(filter);
    }
    body->SetTransform(metres(at), 0);
}

int GachaWorld::advance(float frameSeconds) {
    carried_ += frameSeconds;
    int steps = 0;
    // A frame of exactly one step must not lose it to rounding.
    constexpr float kSlack = 1e-5f;
    while (carried_ + kSlack >= kStep && steps < kMaxStepsPerFrame) {
        world_->Step(kStep, kIterations, kIterations);
        carried_ = std::max(0.0f, carried_ - kStep);
        ++steps;
    }
    // Drops the backlog after a long frame: 0.1 seconds is six steps, four are run and the other
    // two are forgotten. A remainder shorter than a step is kept.
    if (carried_ + kSlack >= kStep) carried_ = 0;
    return steps;
}

engine::Vec2 GachaWorld::position(int index) const {
    b2Body* body = egg(index);
    if (!body) return {};
    b2Vec2 p = body->GetPosition();
    return {p.x * kPointsPerMetre, p.y * kPointsPerMetre};
}

float GachaWorld::rotation(int index) const {
    b2Body* body = egg(index);
    return body ? -body->GetAngle() / kDegrees : 0;
}

std::optional<int> GachaWorld::eggIndex(b2Body* body) {
    uintptr_t id = body->GetUserData().pointer;
    // Works because the box tags all lie below the base: 1000007 is egg 7, while 10001 is the
    // floor.
    if (id < kEggIdBase) return std::nullopt;
    return static_cast<int>(id - kEggIdBase);
}

bool GachaWorld::isFloor(b2Body* body) {
    return body->GetUserData().pointer == static_cast<uintptr_t>(kFloorTag);
}
