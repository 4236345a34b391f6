#pragma once
// A particle emitter, simulated headless and deterministically (the same seed and frames give the
// same particles). Particles start at the object's world position, fly out within a cone around
// its forward axis, age and die; a renderer draws them from particles(). Simulation runs in the
// per-frame callback on game time (or unscaled time).
//
// Play starts emitting (and plays the systems below it too, by default); Stop ends emitting and
// lets the living particles run out (or clears them); a system that is not looping stops
// emitting after `duration` seconds. Switching the object off stops and clears it; with
// playOnAwake it plays again when the object comes back on.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_checks.h"
#include "engine/core/random.h"
#include "engine/graphics/billboard_vertex.h"

namespace sg {

class ParticleSystem : public Component, public ICheckedFields {
public:
    static constexpr std::string_view kTypeName = "ParticleSystem";
    struct Particle {
        Vector3 position;  // world
        Vector3 velocity;  // world units per second
        float age = 0;     // seconds
        float lifetime = 0;
        float size = 1;  // world units
        Color color;
    };

    // Seconds of one emission cycle.
    float duration = 5.0f;
    bool looping = true;
    bool playOnAwake = true;
    // Seconds before emission starts after Play.
    float startDelay = 0.0f;
    // Seconds a particle lives.
    float startLifetime = 5.0f;
    // World units per second.
    float startSpeed = 5.0f;
    // World units.
    float startSize = 1.0f;
    Color startColor = Color::white();
    // Particles per second while emitting.
    float rateOverTime = 10.0f;
    // Particles emitted at once when a cycle starts.
    int burstCount = 0;
    int maxParticles = 1000;
    // Half angle of the emission cone around the forward axis, degrees.
    float shapeAngle = 25.0f;
    // Half sizes of a box around the object in which particles start (0: all at its position).
    Vector3 shapeBox{0, 0, 0};
    // Multiplies a downward acceleration of 9.81 world units per second squared.
    float gravityModifier = 0.0f;
    float simulationSpeed = 1.0f;
    bool useUnscaledTime = false;
    int randomSeed = 0;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, bool clear = false);
    void Clear(bool withChildren = true);
    // Emits `count` particles at once (within maxParticles).
    void Emit(int count);
    // Advances the simulation by `seconds` (what the per-frame callback does with the frame time).
    void Simulate(float seconds);

    bool isPlaying() const { return playing; }
    bool isEmitting() const { return playing && emitting; }
    bool isStopped() const { return !playing && particleList.empty(); }
    // Playing, or particles still alive.
    bool IsAlive() const { return playing || !particleList.empty(); }
    int particleCount() const { return static_cast<int>(particleList.size()); }
    // Seconds into the current cycle.
    float time() const { return cycleTime; }
    const std::vector<Particle>& particles() const { return particleList; }
    // Appends a quad facing the camera for every living particle (the camera's right and up
    // axes in world space), its colour fading out over the last 30% of its life; gives the
    // count of corners appended.
    int BuildQuads(Vector3 right, Vector3 up, std::vector<BillboardVertex>& out) const;

    void Fields(FieldVisitor& v) override;
    // Authored values within what one frame can simulate and memory can hold.
    void CheckFields(FieldChecks& checks) const override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void PlaySelf();
    void StopSelf(bool clear);
    void EmitOne();
    std::vector<Particle> particleList;  // reserved to maxParticles
    RandomStream random;
    bool playing = false;
    bool emitting = false;
    float cycleTime = 0;
    float delayLeft = 0;
    float emitDebt = 0;
    bool burstDone = false;
};

}  // namespace sg
