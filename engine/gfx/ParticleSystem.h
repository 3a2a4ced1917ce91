// A particle emitter from a particle property list. Free particles stay where they were emitted when
// the emitter moves (relative ones move with the emitter's parent), grouped ones follow the emitter.
// Randomness is seeded per emitter, so runs repeat exactly. Main thread only.
#pragma once

#include <random>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/gfx/ParticleConfig.h"
#include "engine/gfx/Texture.h"

namespace engine {

class ParticleSystem : public Node {
public:
    // A ".plist" found through the search paths. Its texture is textureFileName (beside the list, then
    // through the search paths), else the embedded textureImageData, else a soft round dot. nullptr (one
    // log line) when the list cannot be read. The emitter starts at once.
    static ParticleSystem* create(const std::string& plist);
    static ParticleSystem* createWithConfig(const ParticleConfig& config, Texture* texture);

    const ParticleConfig& getConfig() const { return config_; }
    Texture* getTexture() const { return texture_.get(); }
    void resetSystem();
    // Stops emitting; living particles play out.
    void stopSystem();
    bool isActive() const { return active_; }
    size_t getParticleCount() const { return particles_.size(); }
    // Removes the emitter once it has stopped and its last particle died.
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    void setSeed(unsigned seed) { random_.seed(seed); }

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const Affine& toWorld, const Color4B& displayed) override;

protected:
    ParticleSystem() = default;
    template <class T, class... Args>
    friend T* makeAutoreleased(Args&&... args);

private:
    struct Particle {
        Vec2 position;
        // Where the emitter was at emission: world space (free) or its parent's (relative).
        Vec2 emittedAt;
        Vec2 direction;
        float radialAccel, tangentialAccel;
        float angle, degreesPerSecond, radius, deltaRadius;
        Color4F color, deltaColor;
        float size, deltaSize;
        float rotation, deltaRotation;
        float life;
    };
    float spread();
    void emit();
    void advance(Particle& p, float dt) const;
    Vec2 emitterPlace() const;
    // Offset that brings a particle's emission place into the emitter's current space.
    Vec2 drift(const Particle& p, const Affine& worldToNode) const;

    ParticleConfig config_;
    RefPtr<Texture> texture_;
    std::vector<Particle> particles_;
    std::minstd_rand random_;
    float emitCounter_ = 0;
    float elapsed_ = 0;
    bool active_ = true;
    bool autoRemove_ = false;
};

}  // namespace engine
