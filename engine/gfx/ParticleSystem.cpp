/*
 * Emits, moves and draws particles as a ParticleConfig describes. create() reads the property
 * list, finds a texture and places the node; createWithConfig() sets up the system itself. Once
 * onEnter() has scheduled it, update() turns elapsed time into emissions, moves the living
 * particles through advance() and erases the dead, and draw() paints the rest as rotated squares.
 * Positions are kept relative to the place of emission, which emitterPlace() records at birth and
 * drift() converts back when drawing, so both must treat a position type alike.
 */
#include "engine/gfx/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Renderer.h"
#include "engine/gfx/EmbeddedImage.h"
#include "engine/gfx/TextureCache.h"
#include "engine/svc/FileUtils.h"
#include "engine/svc/Log.h"

namespace engine {
namespace {

constexpr float kRadians = 3.14159265358979f / 180.0f;
// Counts up so that systems made at the same moment differ, while a run creating them in the same
// order hands out the same seeds.
unsigned nextSeed = 1;

// White with alpha falling off to the rim: what an emitter without a picture shows.
Texture* softDot() {
    static RefPtr<Texture> dot = [] {
        const int n = 32;
        Image image(n, n);
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                // Distance from the middle in units of the radius, taken at the pixel's centre: x
                // = 0 gives -0.969 and x = 15 gives -0.031. The corners lie beyond 1 and clamp to
                // alpha 0.
                const float dx = (x + 0.5f - n / 2.0f) / (n / 2.0f);
                const float dy = (y + 0.5f - n / 2.0f) / (n / 2.0f);
                const float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
                std::uint8_t* p = image.pixel(x, y);
                p[0] = p[1] = p[2] = 255;
                p[3] = static_cast<std::uint8_t>(a * 255);
            }
        }
        return RefPtr<Texture>(Texture::create(std::move(image)));
    }();
    return dot.get();
}

Texture* textureFor(const ParticleConfig& config, const std::string& plistPath) {
    if (!config.textureFileName.empty()) {
        const auto slash = plistPath.find_last_of('/');
        // For "fx/fire.plist" this keeps "fx/". Without a slash find_last_of returns npos, and
        // npos + 1 wraps to 0, which leaves an empty prefix.
        const std::string beside = plistPath.substr(0, slash + 1) + config.textureFileName;
        FileUtils& files = FileUtils::instance();
        if (files.isFileExist(beside)) return TextureCache::instance().addImage(beside);
        if (!files.fullPathForFilename(config.textureFileName).empty()) {
            return TextureCache::instance().addImage(config.textureFileName);
        }
    }
    if (!config.textureImageData.empty()) {
        if (auto image = decodeEmbeddedImage(config.textureImageData))
            return Texture::create(std::move(*image));
    }
    logWarning("particle: %s has no usable texture; drawing dots", plistPath.c_str());
    return softDot();
}

Color4F clamped(const Color4F& c) {
    return Color4F(std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f),
                   std::clamp(c.a, 0.0f, 1.0f));
}

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& plist) {
    FileUtils& files = FileUtils::instance();
    const std::string path = files.fullPathForFilename(plist);
    auto root = path.empty() ? std::nullopt : parsePlist(files.getStringFromFile(path));
    if (!root || !root->isDict()) {
        logWarning("particle: cannot read %s", plist.c_str());
        return nullptr;
    }
    const ParticleConfig config = parseParticleConfig(root->asDict());
    ParticleSystem* system = createWithConfig(config, textureFor(config, path));
    system->setPosition(config.sourcePosition);
    return system;
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config, Texture* texture) {
    ParticleSystem* system = makeAutoreleased<ParticleSystem>();
    system->config_ = config;
    system->texture_ = texture ? texture : softDot();
    system->random_.seed(nextSeed++);
    system->particles_.reserve(static_cast<size_t>(config.maxParticles));
    return system;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
}

// Ends emission while living particles go on to the end of their lives; resetSystem() is what
// clears them.
void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = config_.duration;
    emitCounter_ = 0;
}

float ParticleSystem::spread() {
    return std::uniform_real_distribution<float>(-1.0f, 1.0f)(random_);
}

void ParticleSystem::emit() {
    const ParticleConfig& c = config_;
    Particle p{};
    p.life = std::max(0.0f, c.life + c.lifeVar * spread());
    // A particle without life is dropped here, before its life becomes the divisor of the rates
    // below.
    if (p.life <= 0) return;
    p.position = Vec2(c.sourcePositionVar.x * spread(), c.sourcePositionVar.y * spread());
    const Color4F start = clamped(Color4F(
        c.startColor.r + c.startColorVar.r * spread(), c.startColor.g + c.startColorVar.g * spread(),
        c.startColor.b + c.startColorVar.b * spread(), c.startColor.a + c.startColorVar.a * spread()));
    const Color4F end = clamped(
        Color4F(c.endColor.r + c.endColorVar.r * spread(), c.endColor.g + c.endColorVar.g * spread(),
                c.endColor.b + c.endColorVar.b * spread(), c.endColor.a + c.endColorVar.a * spread()));
    p.color = start;
    // Change per second: alpha going from 1 to 0 over a life of 2 seconds gives -0.5.
    p.deltaColor = Color4F((end.r - start.r) / p.life, (end.g - start.g) / p.life, (end.b - start.b) / p.life,
                           (end.a - start.a) / p.life);
    p.size = std::max(0.0f, c.startSize + c.startSizeVar * spread());
    const float endSize = c.endSize < 0 ? p.size : std::max(0.0f, c.endSize + c.endSizeVar * spread());
    p.deltaSize = (endSize - p.size) / p.life;
    p.rotation = c.startSpin + c.startSpinVar * spread();
    p.deltaRotation = (c.endSpin + c.endSpinVar * spread() - p.rotation) / p.life;
    const float angle = (c.angle + c.angleVar * spread()) * kRadians;
    if (c.mode == ParticleConfig::Mode::Gravity) {
        const float speed = c.speed + c.speedVar * spread();
        p.direction = Vec2(std::cos(angle), std::sin(angle)) * speed;
        p.radialAccel = c.radialAccel + c.radialAccelVar * spread();
        p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVar * spread();
        // Rotation is clockwise and atan2 counter-clockwise, hence the minus: a particle flying
        // straight up gets -90.
        if (c.rotationIsDir) p.rotation = -std::atan2(p.direction.y, p.direction.x) / kRadians;
    } else {
        p.radius = c.startRadius + c.startRadiusVar * spread();
        p.deltaRadius = (c.endRadius + c.endRadiusVar * spread() - p.radius) / p.life;
        p.angle = angle;
        // Holds radians per second in spite of its name, because advance() adds it to an angle in
        // radians.
        p.degreesPerSecond = (c.rotatePerSecond + c.rotatePerSecondVar * spread()) * kRadians;
    }
    p.emittedAt = emitterPlace();
    particles_.push_back(p);
}

// World position for Free, position in the parent for Relative, and zero for Grouped, whose
// particles simply follow the node.
Vec2 ParticleSystem::emitterPlace() const {
    switch (config_.positionType) {
        case ParticleConfig::Position::Free:
            return convertToWorldSpace(Vec2());
        case ParticleConfig::Position::Relative:
            return getPosition();
        case ParticleConfig::Position::Grouped:
            break;
    }
    return Vec2();
}

// The offset from the emitter's present place to the place of emission, in the node's coordinates.
// A Relative particle emitted at (100, 50) gets (-30, 0) once the emitter has moved to (130, 50).
Vec2 ParticleSystem::drift(const Particle& p, const Affine& worldToNode) const {
    switch (config_.positionType) {
        case ParticleConfig::Position::Free:
            return worldToNode.apply(p.emittedAt);
        case ParticleConfig::Position::Relative:
            return p.emittedAt - getPosition();
        case ParticleConfig::Position::Grouped:
            break;
    }
    return Vec2();
}

void ParticleSystem::advance(Particle& p, float dt) const {
    if (config_.mode == ParticleConfig::Mode::Gravity) {
        const float length = p.position.length();
        // At the exact centre there is no outward direction, and a zero vector stands in for it to
        // avoid dividing by zero.
        const Vec2 radial = length > 0 ? p.position / length : Vec2();
        const Vec2 tangential(-radial.y, radial.x);
        const Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + config_.gravity;
        p.direction += accel * dt;
        p.position += p.direction * dt;
    } else {
        p.angle += p.degreesPerSecond * dt;
        p.radius += p.deltaRadius * dt;
        // The minus signs put angle 0 at the left of the emitter and 90 degrees below it.
        p.position = Vec2(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius);
    }
    p.color = clamped(Color4F(p.color.r + p.deltaColor.r * dt, p.color.g + p.deltaColor.g * dt,
                              p.color.b + p.deltaColor.b * dt, p.color.a + p.deltaColor.a * dt));
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
}

void ParticleSystem::update(float dt) {
    if (active_ && config_.emissionRate > 0) {
        const float interval = 1.0f / config_.emissionRate;
        emitCounter_ += dt;
        // At 50 particles a second the interval is 0.02, so a frame of 0.05 emits two and carries
        // 0.01 over to the next.
        while (static_cast<int>(particles_.size()) < config_.maxParticles && emitCounter_ > interval) {
            emit();
            // Taken off even when emit() added nothing; otherwise an emitter with zero life would
            // loop here for ever.
            emitCounter_ -= interval;
        }
        // A full system does not save up particles for later.
        if (emitCounter_ > interval) emitCounter_ = std::fmod(emitCounter_, interval);
        elapsed_ += dt;
        // A negative duration fails the first test, so emission goes on until stopSystem() is
        // called.
        if (config_.duration >= 0 && elapsed_ > config_.duration) stopSystem();
    }
    for (Particle& p : particles_) {
        // Particles emitted above are aged by the full dt too, in this same update.
        p.life -= dt;
        if (p.life > 0) advance(p, dt);
    }
    std::erase_if(particles_, [](const Particle& p) { return p.life <= 0; });
    // Waits until the last particle is gone. Kept as the final step because leaving the parent may
    // release this object.
    if (autoRemove_ && !active_ && particles_.empty() && getParent()) removeFromParent();
}

void ParticleSystem::draw(Renderer& renderer, const Affine& toWorld, const Color4B& displayed) {
    if (!texture_ || particles_.empty()) return;
    const Color4F tint(displayed);
    const Rect source(0, 0, texture_->getPixelsWide(), texture_->getPixelsHigh());
    const Affine worldToNode = getWorldToNodeTransform();
    for (const Particle& p : particles_) {
        if (p.size <= 0) continue;
        const float r = p.rotation * kRadians;
        // Clockwise rotation about the particle's centre, then its place in the emitter.
        const Vec2 at = p.position + drift(p, worldToNode);
        const Affine local{std::cos(r), -std::sin(r), std::sin(r), std::cos(r), at.x, at.y};
        const Color4F color(p.color.r * tint.r, p.color.g * tint.g, p.color.b * tint.b, p.color.a * tint.a);
        // The square is centred on the origin, so the rotation in `local` turns it about its
        // middle.
        const float half = p.size / 2;
        renderer.drawTexture(*texture_, source, false, toWorld * local, Rect(-half, -half, p.size, p.size),
                             false, false, color, config_.blend);
    }
}

}  // namespace engine
