// A small particle system for clear and sparkle effects: bursts and a steady
// rate, a random lifetime, speed and size per particle, a start colour,
// gravity, and a scaling mode. It only simulates; the toolkit's renderer draws
// what BuildQuads gives (one camera-facing quad per particle).
//
// Particles live in the system's local space. Scaling mode Hierarchy scales
// them with the whole parent chain, Local with the system's own scale only,
// Shape not at all (positions only follow the object).
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/Component.h"
#include "engine/FieldArchive.h"
#include "engine/assets/Material.h"

struct Particle {
    glm::vec3 position{0.0f};  // simulation (local) space
    glm::vec3 velocity{0.0f};
    glm::vec4 color{1.0f};
    float size = 1.0f;
    float age = 0.0f;
    float lifetime = 1.0f;
};

// One particle ready to draw: world centre, world size, colour (alpha fades
// out over the last part of the life when fadeOut is set).
struct ParticleQuad {
    glm::vec3 center{0.0f};
    glm::vec2 size{0.0f};
    glm::vec4 color{1.0f};
    glm::vec3 stretch{0.0f};  // world velocity times the renderer's velocity scale, for stretched drawing
};

class ParticleSystem : public Component {
    QD_COMPONENT(ParticleSystem)
  public:
    enum class ScalingMode { Hierarchy = 0, Local = 1, Shape = 2 };

    // What the renderer is given for this system.
    struct RendererSettings {
        float lengthScale = 1.0f;
        float velocityScale = 0.0f;
        int sortingOrder = 0;
        AssetRef material;  // texture or material of the quads; empty for plain quads
        // A material of this system's own (a copy made to change its render
        // queue); used instead of `material` when set.
        std::shared_ptr<Material> materialInstance;
        // The material in use (own copy, else the shared one), or null.
        std::shared_ptr<Material> currentMaterial() const {
            return materialInstance ? materialInstance : material.As<Material>();
        }
        // The render queue the system is drawn at among the panels (3000 without a material).
        int renderQueue() const {
            auto m = currentMaterial();
            return m ? m->renderQueue() : 3000;
        }
    };

    ParticleSystem();

    // Settings, as template files name them.
    float _duration = 1.0f;
    bool _looping = false;
    bool _playOnAwake = true;
    int _burstCount = 10;                  // particles emitted at the start of each cycle
    float _rateOverTime = 0.0f;            // particles per second during a cycle
    glm::vec2 _startLifetime{1.0f, 1.0f};  // min, max seconds
    glm::vec2 _startSpeed{5.0f, 5.0f};     // min, max units per second
    glm::vec2 _startSize{1.0f, 1.0f};      // min, max units
    glm::vec4 _startColor{1.0f};
    float _gravityModifier = 0.0f;  // times 9.81 units/s² downwards (local -y)
    float _spreadAngle = 180.0f;    // half angle around local +y; 180 is every direction
    bool _fadeOut = true;           // alpha falls to 0 over the last 30 % of a life
    int _maxParticles = 200;
    ScalingMode _scalingMode = ScalingMode::Hierarchy;
    RendererSettings renderer;

    glm::vec4 startColor() const { return _startColor; }
    void SetStartColor(const glm::vec4& color) { _startColor = color; }
    ScalingMode scalingMode() const { return _scalingMode; }
    void SetScalingMode(ScalingMode mode) { _scalingMode = mode; }

    void Play();
    // Stops emitting; with clear, also removes the living particles.
    void Stop(bool clear = false);
    void Clear() { _particles.clear(); }
    // Emits `count` particles now (up to the maximum).
    void Emit(int count);
    // Emitting, or particles still alive.
    bool isPlaying() const { return _emitting || !_particles.empty(); }
    bool isEmitting() const { return _emitting; }
    int particleCount() const { return static_cast<int>(_particles.size()); }
    const std::vector<Particle>& particles() const { return _particles; }
    float time() const { return _time; }
    // Whether any particle (or, with none alive, the emitter) lies on the
    // design screen. A looping system that is not stands still until it is.
    bool IsOnScreen() const;

    // From simulation space to world, by the scaling mode.
    glm::mat4 SimulationToWorld() const;
    // Fills `out` (cleared first) with the quads to draw this frame.
    void BuildQuads(std::vector<ParticleQuad>& out) const;

    void Serialize(FieldArchive& ar) override;
    void OnEnable() override;
    void Update() override;

  private:
    void Simulate(float dt);

    std::vector<Particle> _particles;
    bool _emitting = false;
    float _time = 0.0f;       // into the current cycle
    float _rateCarry = 0.0f;  // fraction of a particle owed by the rate
};
