#pragma once
// A small burst of short-lived camera-facing quads for hits and splashes:
// Emit(count) throws them out from the object's position within a cone around
// its up axis; they fall with gravity, shrink and fade, and die after their
// lifetime. Game time drives them, so a paused game freezes them.
//
// Scene settings: "lifetime", "speed", "speedVariation" (0..1), "spread"
// (cone half-angle in degrees, 180 = every direction), "gravity", "startSize",
// "endSize", "startColor", "endColor", "texture" (picture path; default a soft
// disc), "maxParticles", "emitOnStart", "additive", and the Renderer settings.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

class ParticleBurst : public Renderer {
public:
    float lifetime = 0.6f;
    float speed = 4.0f;
    float speedVariation = 0.5f;
    float spread = 60.0f;
    float gravity = 6.0f;
    float startSize = 0.35f;
    float endSize = 0.1f;
    Color startColor{1.0f, 0.85f, 0.35f, 1.0f};
    Color endColor{0.45f, 0.45f, 0.45f, 0.0f};
    int maxParticles = 256;
    int emitOnStart = 0;
    bool additive = false;
    std::shared_ptr<Texture> texture;  // nullptr = a soft white disc

    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float age = 0;
        float life = 1;
    };

    void Emit(int count);
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Size and colour of a particle at its age.
    float SizeOf(const Particle& p) const;
    Color ColorOf(const Particle& p) const;

    void Start() override;
    void Update() override;
    Bounds bounds() const override;
    void Deserialize(const Settings& s) override;

    // The soft disc used when no texture is set.
    static std::shared_ptr<Texture> DefaultTexture();

private:
    std::vector<Particle> particles_;
    // Its own stream (std::minstd_rand's): effects must not shift the game's random draws.
    std::uint_fast32_t rngState_ = 0x5eed;
};

}  // namespace engine
