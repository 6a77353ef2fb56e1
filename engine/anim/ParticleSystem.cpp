/*
 * Simulates a particle effect in local space and turns the living particles into world-space
 * quads. Play starts a cycle with a burst; Update then steps Simulate by the frame time, which
 * ages and moves particles, drops expired ones and emits new ones through Emit, where the maximum
 * is enforced. Emission and living particles are separate: once emission ends, Simulate still runs
 * the remaining particles to the end of their lives. IsOnScreen and BuildQuads both place
 * particles through SimulationToWorld.
 */
#include "engine/anim/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/DesignSize.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"

QD_REGISTER_COMPONENT(ParticleSystem)

namespace {
constexpr float kGravity = 9.81f;
constexpr float kFadeFraction = 0.3f;
}  // namespace

ParticleSystem::ParticleSystem() {
    _kindTag = kParticleSystemTag;
    _particles.reserve(static_cast<size_t>(_maxParticles));
}

void ParticleSystem::Play() {
    // A negative maximum would become a huge size in the cast, hence the floor at 0. Living
    // particles are not cleared, so on a restart they still count towards the maximum.
    _particles.reserve(static_cast<size_t>(std::max(0, _maxParticles)));
    _emitting = true;
    _time = 0.0f;
    _rateCarry = 0.0f;
    Emit(_burstCount);
}

void ParticleSystem::Stop(bool clear) {
    _emitting = false;
    if (clear) _particles.clear();
}

void ParticleSystem::Emit(int count) {
    // With a maximum of 200 and 195 alive, a burst of 10 gives 5. In a full system the count is 0
    // or less and the loop does not run.
    count = std::min(count, _maxParticles - static_cast<int>(_particles.size()));
    const float spread = glm::radians(std::clamp(_spreadAngle, 0.0f, 180.0f));
    for (int i = 0; i < count; ++i) {
        Particle p;
        // A direction inside the cone around +y: uniform in angle and azimuth is enough here.
        const float theta = EffectRandom::Range(0.0f, spread);
        const float phi = EffectRandom::Range(0.0f, 2.0f * glm::pi<float>());
        const glm::vec3 dir(std::sin(theta) * std::cos(phi), std::cos(theta),
                            std::sin(theta) * std::sin(phi));
        p.velocity = dir * EffectRandom::Range(_startSpeed.x, _startSpeed.y);
        p.size = EffectRandom::Range(_startSize.x, _startSize.y);
        // Keeps the lifetime above zero, since BuildQuads divides by it.
        p.lifetime = std::max(1e-3f, EffectRandom::Range(_startLifetime.x, _startLifetime.y));
        p.color = _startColor;
        _particles.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    const glm::vec3 gravity(0.0f, -kGravity * _gravityModifier, 0.0f);
    for (Particle& p : _particles) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    // Expired particles go before emission, so their places under the maximum are free for this
    // step's new ones.
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });

    if (!_emitting) return;
    _time += dt;
    if (_rateOverTime > 0.0f) {
        // The fraction is carried over: at 10 per second and 0.016 s frames, each frame adds 0.16
        // and the seventh reaches 1.12, which emits one and keeps 0.12.
        _rateCarry += _rateOverTime * dt;
        const int n = static_cast<int>(_rateCarry);
        _rateCarry -= static_cast<float>(n);
        Emit(n);
    }
    if (_time >= _duration) {
        if (_looping) {
            // Keeps the overshoot: 1.05 s into a 1 s cycle goes on at 0.05. A step spanning
            // several cycles still gives one burst, and the floor avoids an fmod by zero.
            _time = std::fmod(_time, std::max(_duration, 1e-3f));
            Emit(_burstCount);
        } else {
            _emitting = false;
        }
    }
}

void ParticleSystem::Update() {
    // An endless system off screen stands still (nothing anyone sees changes,
    // and it keeps no frames coming) until it is drawn on screen again.
    if (_emitting && _looping && !IsOnScreen()) return;
    Simulate(Time::deltaTime());
    if (_emitting || !_particles.empty()) Time::KeepAwake();
}

void ParticleSystem::OnEnable() {
    if (_playOnAwake) Play();
}

bool ParticleSystem::IsOnScreen() const {
    const glm::mat4 m = SimulationToWorld();
    const float scale = glm::length(glm::vec3(m[0]));
    // World units are design pixels from the screen's centre, y up.
    auto inside = [](const glm::vec3& w, float reach) {
        // Moves the origin to the top left corner with y down, so the world's centre lands at half
        // the width and half the height.
        const float x = w.x + DesignSize::kWidthF * 0.5f, y = DesignSize::kHeightF * 0.5f - w.y;
        return x + reach >= 0.0f && x - reach <= DesignSize::kWidthF && y + reach >= 0.0f &&
               y - reach <= DesignSize::kHeightF;
    };
    if (_particles.empty()) return inside(glm::vec3(m[3]), 1.0f);
    for (const Particle& p : _particles)
        if (inside(glm::vec3(m * glm::vec4(p.position, 1.0f)), p.size * scale + 1.0f)) return true;
    return false;
}

glm::mat4 ParticleSystem::SimulationToWorld() const {
    const Transform& t = gameObject()->transform();
    switch (_scalingMode) {
        case ScalingMode::Hierarchy:
            return t.WorldMatrix();
        case ScalingMode::Local: {
            glm::mat4 m = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
            return glm::scale(m, t.localScale);
        }
        case ScalingMode::Shape:
            // Shape shares the unscaled matrix below: position and rotation only.
            break;
    }
    return glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
}

void ParticleSystem::BuildQuads(std::vector<ParticleQuad>& out) const {
    out.clear();
    const glm::mat4 m = SimulationToWorld();
    const float scale = glm::length(glm::vec3(m[0]));
    for (const Particle& p : _particles) {
        ParticleQuad q;
        q.center = glm::vec3(m * glm::vec4(p.position, 1.0f));
        q.size = glm::vec2(p.size * scale) * glm::vec2(1.0f, renderer.lengthScale);
        q.color = p.color;
        if (_fadeOut) {
            // Share of the life still left. At age 1.7 of 2 s it is 0.15, half of the fade
            // fraction, so alpha is halved.
            const float left = 1.0f - p.age / p.lifetime;
            if (left < kFadeFraction) q.color.a *= std::max(0.0f, left / kFadeFraction);
        }
        // The w of 0 keeps the translation out, as velocity is a direction and not a point.
        q.stretch = glm::vec3(m * glm::vec4(p.velocity, 0.0f)) * renderer.velocityScale;
        out.push_back(q);
    }
}

void ParticleSystem::Serialize(FieldArchive& ar) {
    ar.Field("_duration", _duration);
    ar.Field("_looping", _looping);
    ar.Field("_playOnAwake", _playOnAwake);
    ar.Field("_burstCount", _burstCount);
    ar.Field("_rateOverTime", _rateOverTime);
    ar.Field("_startLifetime", _startLifetime);
    ar.Field("_startSpeed", _startSpeed);
    ar.Field("_startSize", _startSize);
    ar.Field("_startColor", _startColor);
    ar.Field("_gravityModifier", _gravityModifier);
    ar.Field("_spreadAngle", _spreadAngle);
    ar.Field("_fadeOut", _fadeOut);
    ar.Field("_maxParticles", _maxParticles);
    ar.Enum("_scalingMode", _scalingMode);
    ar.Field("_lengthScale", renderer.lengthScale);
    ar.Field("_velocityScale", renderer.velocityScale);
    ar.Field("_sortingOrder", renderer.sortingOrder);
    ar.Field("_material", renderer.material);
}
