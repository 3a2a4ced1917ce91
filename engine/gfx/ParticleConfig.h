// The emitter settings of a particle property list (the common emitter keys). Any thread.
#pragma once

#include <string>

#include "engine/core/Renderer.h"
#include "engine/core/Types.h"
#include "engine/svc/Plist.h"

namespace engine {

struct ParticleConfig {
    enum class Mode { Gravity, Radial };
    // Free particles stay where they were emitted when the emitter moves; grouped ones move with it.
    enum class Position { Free, Relative, Grouped };

    Mode mode = Mode::Gravity;
    Position positionType = Position::Free;
    int maxParticles = 0;
    // Seconds; -1 emits for ever.
    float duration = -1;
    // Particles per second.
    float emissionRate = 0;
    float life = 1, lifeVar = 0;
    // Degrees, 0 = right, counter-clockwise.
    float angle = 0, angleVar = 0;
    Vec2 sourcePosition, sourcePositionVar;
    // Colours default to opaque white; their variances to none.
    Color4F startColor, startColorVar{0, 0, 0, 0}, endColor, endColorVar{0, 0, 0, 0};
    // Points; endSize -1 keeps the start size.
    float startSize = 0, startSizeVar = 0, endSize = 0, endSizeVar = 0;
    // Degrees clockwise.
    float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;
    BlendMode blend = BlendMode::Alpha;

    // Gravity mode.
    Vec2 gravity;
    float speed = 0, speedVar = 0;
    float radialAccel = 0, radialAccelVar = 0;
    float tangentialAccel = 0, tangentialAccelVar = 0;
    bool rotationIsDir = false;

    // Radial mode: the radius runs from startRadius to endRadius while the angle turns.
    float startRadius = 0, startRadiusVar = 0, endRadius = 0, endRadiusVar = 0;
    float rotatePerSecond = 0, rotatePerSecondVar = 0;

    std::string textureFileName;
    // Base64 text of an embedded picture, possibly gzip-compressed.
    std::string textureImageData;
};

// Missing keys keep the defaults above; the emission rate defaults to maxParticles / life.
ParticleConfig parseParticleConfig(const PlistDict& dict);

}  // namespace engine
