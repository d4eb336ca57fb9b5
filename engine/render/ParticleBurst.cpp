/*
 * Simulates short-lived particles on the CPU and hands their state to whoever draws them. Emit
 * appends particles in world space, Update ages, moves and removes them, and SizeOf and ColorOf
 * derive the look from age over life at draw time. Because positions are absolute, moving the
 * object later shifts new particles only.
 */
#include "engine/render/ParticleBurst.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Settings.h"
#include "engine/time/Time.h"

namespace engine {

REGISTER_COMPONENT(ParticleBurst);

namespace {
// std::minstd_rand over a state kept in the component, so the header needs no <random>.
struct MinStd {
    using result_type = std::uint_fast32_t;
    // A reference to the component's own state, so each draw advances it and the next Emit
    // continues the sequence.
    std::uint_fast32_t& x;
    static constexpr result_type min() { return 1; }
    static constexpr result_type max() { return 2147483646; }
    // The product needs 64 bits, since a 31-bit state times 48271 overflows 32. The state must not
    // be 0, which would repeat forever; the modulus is prime, so a nonzero state stays nonzero.
    result_type operator()() { return x = static_cast<result_type>(static_cast<std::uint64_t>(x) * 48271u % 2147483647u); }
};
}  // namespace

void ParticleBurst::Emit(int count) {
    if (count <= 0) return;
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    MinStd rng_{rngState_};
    const Vector3 origin = transform()->position();
    const Quaternion rot = transform()->rotation();
    // The cone becomes a range of heights on the unit sphere: a spread of 60 gives 0.5, so cz
    // below lies between 0.5 and 1, and 180 gives -1, the whole sphere.
    const float cosMax = std::cos(Mathf::Clamp(spread, 0.0f, 180.0f) * Mathf::Deg2Rad);
    for (int i = 0; i < count; ++i) {
        if (static_cast<int>(particles_.size()) >= std::max(0, maxParticles)) {
            // Full: the oldest makes room, so a new hit always shows.
            if (particles_.empty()) return;
            // The front is the oldest because Emit appends and Update's remove_if keeps the order.
            particles_.erase(particles_.begin());
        }
        // Uniform direction within the cone around local +y.
        float cz = 1.0f - unit(rng_) * (1.0f - cosMax);
        // The max keeps a rounding error from giving a negative root.
        float sz = std::sqrt(std::max(0.0f, 1.0f - cz * cz));
        float phi = unit(rng_) * 2.0f * Mathf::PI;
        Vector3 dir = rot * Vector3(sz * std::cos(phi), cz, sz * std::sin(phi));
        // Variation only slows: speed 4 with variation 0.5 gives 2 to 4.
        float v = speed * (1.0f - Mathf::Clamp01(speedVariation) * unit(rng_));
        Particle p;
        p.position = origin;
        p.velocity = dir * v;
        // A lifetime of 0.6 gives 0.45 to 0.75. The floor keeps age / life from dividing by zero.
        p.life = std::max(0.01f, lifetime * (0.75f + 0.5f * unit(rng_)));
        particles_.push_back(p);
    }
}

float ParticleBurst::SizeOf(const Particle& p) const {
    return Mathf::LerpUnclamped(startSize, endSize, Mathf::Clamp01(p.age / p.life));
}

Color ParticleBurst::ColorOf(const Particle& p) const {
    return Color::Lerp(startColor, endColor, Mathf::Clamp01(p.age / p.life));
}

void ParticleBurst::Start() {
    if (emitOnStart > 0) Emit(emitOnStart);
}

void ParticleBurst::Update() {
    const float dt = Time::deltaTime;
    if (dt <= 0 || particles_.empty()) return;
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.life; }),
                     particles_.end());
}

Bounds ParticleBurst::bounds() const {
    Bounds b;
    b.center = transform()->position();
    if (particles_.empty()) return b;
    // Starts inside out, so the first particle replaces both corners.
    Vector3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const auto& p : particles_) {
        float r = std::max(startSize, endSize) * 0.5f;
        lo = glm::min(lo, p.position - Vector3(r));
        hi = glm::max(hi, p.position + Vector3(r));
    }
    b.SetMinMax(lo, hi);
    return b;
}

void ParticleBurst::Deserialize(const Settings& s) {
    Renderer::Deserialize(s);
    s.Read("lifetime", lifetime);
    s.Read("speed", speed);
    s.Read("speedVariation", speedVariation);
    s.Read("spread", spread);
    s.Read("gravity", gravity);
    s.Read("startSize", startSize);
    s.Read("endSize", endSize);
    s.Read("startColor", startColor);
    s.Read("endColor", endColor);
    s.Read("maxParticles", maxParticles);
    s.Read("emitOnStart", emitOnStart);
    s.Read("additive", additive);
    std::string t = s.String("texture", "");
    if (!t.empty()) texture = Texture::Load(t);
}

std::shared_ptr<Texture> ParticleBurst::DefaultTexture() {
    static std::shared_ptr<Texture> disc = [] {
        const int n = 32;
        auto t = std::make_shared<Texture>(n, n, TextureFormat::RGBA8);
        t->name = "particle-disc";
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
                float a = Mathf::Clamp01(1.0f - std::sqrt(dx * dx + dy * dy));
                // Smoothstep softens the rim: a = 0.5 gives 127.5, stored as 128, and a = 0 gives
                // 0.
                t->SetPixel(x, y, 255, 255, 255, static_cast<uint8_t>(std::lround(255 * a * a * (3 - 2 * a))));
            }
        return t;
    }();
    return disc;
}

}  // namespace engine
