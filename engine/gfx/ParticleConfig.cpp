/*
 * Copies the emitter keys of a property list into a ParticleConfig. The helpers look a key up and
 * return a fallback when it is missing, so a missing key is not reported; parseParticleConfig()
 * then works out the modes, the blend and the emission rate. The key strings must match the files
 * letter by letter, for a misspelt one quietly yields its fallback.
 */
#include "engine/gfx/ParticleConfig.h"

namespace engine {
namespace {

// OpenGL's GL_ONE as a blend factor: a destination factor of one adds light.
constexpr int kBlendOne = 1;

float num(const PlistDict& d, const std::string& key, float fallback = 0) {
    auto it = d.find(key);
    return it == d.end() ? fallback : static_cast<float>(it->second.asFloat());
}

// Alpha has a fallback of its own: 1 for a colour, so that a missing key leaves it opaque, and 0
// for a variance, so that none is added.
Color4F color(const PlistDict& d, const std::string& prefix, float alphaFallback) {
    return Color4F(num(d, prefix + "Red"), num(d, prefix + "Green"), num(d, prefix + "Blue"),
                   num(d, prefix + "Alpha", alphaFallback));
}

std::string text(const PlistDict& d, const std::string& key) {
    auto it = d.find(key);
    return it == d.end() ? "" : it->second.asString();
}

}  // namespace

ParticleConfig parseParticleConfig(const PlistDict& d) {
    ParticleConfig c;
    c.mode = num(d, "emitterType") == 1 ? ParticleConfig::Mode::Radial : ParticleConfig::Mode::Gravity;
    const int position = static_cast<int>(num(d, "positionType"));
    c.positionType = position == 2   ? ParticleConfig::Position::Grouped
                     : position == 1 ? ParticleConfig::Position::Relative
                                     : ParticleConfig::Position::Free;
    c.maxParticles = static_cast<int>(num(d, "maxParticles"));
    c.duration = num(d, "duration", -1);
    c.life = num(d, "particleLifespan", 1);
    c.lifeVar = num(d, "particleLifespanVariance");
    c.angle = num(d, "angle");
    c.angleVar = num(d, "angleVariance");
    c.sourcePosition = Vec2(num(d, "sourcePositionx"), num(d, "sourcePositiony"));
    c.sourcePositionVar = Vec2(num(d, "sourcePositionVariancex"), num(d, "sourcePositionVariancey"));
    c.startColor = color(d, "startColor", 1);
    c.startColorVar = color(d, "startColorVariance", 0);
    c.endColor = color(d, "finishColor", 1);
    c.endColorVar = color(d, "finishColorVariance", 0);
    c.startSize = num(d, "startParticleSize");
    c.startSizeVar = num(d, "startParticleSizeVariance");
    // A missing key gives -1, on which the particle system keeps the particle's start size instead
    // of shrinking it to nothing.
    c.endSize = num(d, "finishParticleSize", -1);
    c.endSizeVar = num(d, "finishParticleSizeVariance");
    c.startSpin = num(d, "rotationStart");
    c.startSpinVar = num(d, "rotationStartVariance");
    c.endSpin = num(d, "rotationEnd");
    c.endSpinVar = num(d, "rotationEndVariance");
    c.blend = static_cast<int>(num(d, "blendFuncDestination", 771)) == kBlendOne ? BlendMode::Additive
                                                                                 : BlendMode::Alpha;
    c.gravity = Vec2(num(d, "gravityx"), num(d, "gravityy"));
    c.speed = num(d, "speed");
    c.speedVar = num(d, "speedVariance");
    c.radialAccel = num(d, "radialAcceleration");
    c.radialAccelVar = num(d, "radialAccelVariance");
    c.tangentialAccel = num(d, "tangentialAcceleration");
    c.tangentialAccelVar = num(d, "tangentialAccelVariance");
    c.rotationIsDir = num(d, "rotationIsDir") != 0;
    c.startRadius = num(d, "maxRadius");
    c.startRadiusVar = num(d, "maxRadiusVariance");
    c.endRadius = num(d, "minRadius");
    c.endRadiusVar = num(d, "minRadiusVariance");
    c.rotatePerSecond = num(d, "rotatePerSecond");
    c.rotatePerSecondVar = num(d, "rotatePerSecondVariance");
    c.textureFileName = text(d, "textureFileName");
    c.textureImageData = text(d, "textureImageData");
    const float rate = num(d, "emissionRate");
    // A positive rate in the file wins. Otherwise the rate is the one that keeps the system full:
    // 100 particles living 2 seconds need 50 a second. A life of zero gives rate 0, which avoids
    // the division and emits nothing.
    c.emissionRate = rate > 0 ? rate : (c.life > 0 ? c.maxParticles / c.life : 0);
    // ParticleSystem reserves room for this many, and a negative count cast to size_t would be
    // enormous.
    if (c.maxParticles < 0) c.maxParticles = 0;
    return c;
}

}  // namespace engine
