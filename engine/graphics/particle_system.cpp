/*
 * Simulates and emits billboard particles on the CPU and turns them into triangles for drawing.
 * Update scales the frame's time and hands it to Simulate, which first ages and moves the living
 * particles, then spends the same time on the start delay, bursts and steady emission. Positions
 * and velocities are in world space, so particles already emitted don't follow the object when it
 * moves. Play and Stop set the shared playback state that Simulate reads, and both can pass down
 * to child systems.
 */
#include "engine/graphics/particle_system.h"

#include <cmath>
#include <initializer_list>
#include <string>

#include "engine/core/engine.h"
#include "engine/graphics/graphics_system.h"

namespace sg {

void ParticleSystem::Fields(FieldVisitor& v) {
    v.Field("duration", duration);
    v.Field("looping", looping);
    v.Field("playOnAwake", playOnAwake);
    v.Field("startDelay", startDelay).Min(0);
    v.Field("startLifetime", startLifetime).Min(0);
    v.Field("startSpeed", startSpeed);
    v.Field("startSize", startSize).Min(0);
    v.Field("startColor", startColor).Range(0, 1);
    v.Field("rateOverTime", rateOverTime).Range(0, 100000);
    v.Field("burstCount", burstCount).Range(0, 100000);
    v.Field("maxParticles", maxParticles).Range(0, 100000);  // reserved at creation
    v.Field("shapeAngle", shapeAngle).Range(0, 180);
    v.Field("shapeBox", shapeBox).Range(0, 1000);
    v.Field("gravityModifier", gravityModifier);
    v.Field("simulationSpeed", simulationSpeed).Range(0, 100);
    v.Field("useUnscaledTime", useUnscaledTime);
    v.Field("randomSeed", randomSeed);
}

// The test is written as a negated range so that NaN, which fails every comparison, is rejected
// too.
void ParticleSystem::CheckFields(FieldChecks& checks) const {
    // a cycle far shorter than a frame would be simulated one cycle at a time (or not end at all,
    // once it is too short to change the frame's time left)
    if (!(duration == 0 || (duration >= 0.01f && duration <= 100000)))
        checks.Fail("duration",
                    "expected 0 (no cycles) or seconds from 0.01 to 100000, not " + std::to_string(duration));
}

// Makes room for the full count up front, since EmitOne never grows the list past maxParticles.
// The clamp matters because a negative value cast to size_t would become a huge request.
void ParticleSystem::Awake() {
    particleList.reserve(static_cast<std::size_t>(std::max(0, maxParticles)));
}

// playOnAwake is read on every enable, not just the first, so switching the object off and on
// plays the effect again from an empty list.
void ParticleSystem::OnEnable() {
    GraphicsSystem::Of(engine()).particleSystems.Add(this);
    if (playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() {
    StopSelf(true);
    if (auto* s = engine().GetSystem<GraphicsSystem>()) s->particleSystems.Remove(this);
}

// Does nothing while already playing, which includes the time after the last emission when
// particles are still alive. The generator is reseeded only when no particles are left, so a
// replay from empty repeats the same random sequence; the + 1 gives a randomSeed of 0 the seed 1.
void ParticleSystem::PlaySelf() {
    if (playing) return;
    if (particleList.empty()) random.Seed(static_cast<std::uint64_t>(randomSeed) * 0x9E3779B97F4A7C15ULL + 1);
    playing = true;
    emitting = true;
    cycleTime = 0;
    delayLeft = startDelay;
    emitDebt = 0;
    burstDone = false;
}

// Without `clear`, the living particles stay and Simulate keeps ageing them until they expire,
// because it moves them before it looks at `playing`.
void ParticleSystem::StopSelf(bool clear) {
    playing = false;
    emitting = false;
    cycleTime = 0;
    if (clear) particleList.clear();
}

namespace {
// Calls `fn` on the nearest particle systems below `t` (each handles its own subtree).
template <class F>
void ForChildSystems(Transform* t, bool activeOnly, F&& fn) {
    // The walk stops at the first system on each branch, since the callback recurses from there;
    // going deeper here would reach the nested systems twice. With activeOnly, an inactive child
    // is skipped with its whole subtree.
    for (Transform* child : t->Children()) {
        GameObject* g = child->gameObject();
        if (activeOnly && !g->activeSelf()) continue;
        if (auto* ps = g->GetComponent<ParticleSystem>())
            fn(ps);
        else
            ForChildSystems(child, activeOnly, fn);
    }
}
}  // namespace

void ParticleSystem::Play(bool withChildren) {
    PlaySelf();
    if (withChildren) ForChildSystems(transform(), true, [](ParticleSystem* ps) { ps->Play(true); });
}

// Unlike Play, this also reaches inactive children.
void ParticleSystem::Stop(bool withChildren, bool clear) {
    StopSelf(clear);
    if (withChildren)
        ForChildSystems(transform(), false, [clear](ParticleSystem* ps) { ps->Stop(true, clear); });
}

void ParticleSystem::Clear(bool withChildren) {
    particleList.clear();
    if (withChildren) ForChildSystems(transform(), false, [](ParticleSystem* ps) { ps->Clear(true); });
}

void ParticleSystem::EmitOne() {
    // Particles over the cap are dropped, not postponed: Simulate has already taken them off
    // emitDebt.
    if (static_cast<int>(particleList.size()) >= maxParticles) return;
    const Transform* t = transform();
    // A direction inside the cone: uniform turn about the axis, tilt up to the cone's angle.
    const float turn = random.UnitInclusive() * 360.0f;
    const float tilt = random.UnitInclusive() * shapeAngle;
    const Quaternion local =
        Quaternion::AngleAxis(turn, Vector3::forward()) * Quaternion::AngleAxis(tilt, Vector3::right());
    const Vector3 dir = t->rotation() * (local * Vector3::forward());
    Particle p;
    p.position = t->position();
    // The offsets run from -shapeBox to +shapeBox, so the fields are half extents: x = 2 gives a
    // box 4 units wide, turned with the object.
    if (shapeBox.x != 0 || shapeBox.y != 0 || shapeBox.z != 0)
        p.position += t->rotation() * Vector3((random.UnitInclusive() * 2 - 1) * shapeBox.x,
                                              (random.UnitInclusive() * 2 - 1) * shapeBox.y,
                                              (random.UnitInclusive() * 2 - 1) * shapeBox.z);
    p.velocity = dir * startSpeed;
    p.lifetime = startLifetime;
    p.size = startSize;
    p.color = startColor;
    particleList.push_back(p);
}

// Appends six vertices per particle, two triangles sharing the corners 0 and 2, and returns how
// many were added; what `out` already held stays. `right` and `up` set the plane the quads lie in
// and should be unit vectors for `size` to be in world units.
int ParticleSystem::BuildQuads(Vector3 right, Vector3 up, std::vector<BillboardVertex>& out) const {
    const std::size_t first = out.size();
    for (const Particle& p : particleList) {
        const float half = p.size * 0.5f;
        const float left = p.lifetime - p.age;
        // Alpha stays full until the last 30% of the life, then falls linearly to 0. With a
        // lifetime of 2 and an age of 1.7, 0.3 / 0.6 gives half alpha. The zero check avoids
        // dividing by a zero lifetime.
        const float fade = p.lifetime > 0 ? Mathf::Clamp01(left / (0.3f * p.lifetime)) : 1.0f;
        const Color c{p.color.r, p.color.g, p.color.b, p.color.a * fade};
        const Vector3 r = right * half, u = up * half;
        const Vector3 q[4] = {p.position - r - u, p.position - r + u, p.position + r + u, p.position + r - u};
        const float uv[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        for (int k : {0, 1, 2, 0, 2, 3}) out.push_back({q[k], uv[k][0], uv[k][1], c});
    }
    return static_cast<int>(out.size() - first);
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::Update() {
    const Time& clock = engine().time();
    Simulate((useUnscaledTime ? clock.unscaledDeltaTime : clock.deltaTime) * simulationSpeed);
}

void ParticleSystem::Simulate(float seconds) {
    if (seconds <= 0) return;
    // Age and move the living particles.
    const Vector3 gravity(0, -9.81f * gravityModifier, 0);
    // Compacts in place: w never passes r, so no unread particle is overwritten and the survivors
    // keep their order.
    std::size_t w = 0;
    for (std::size_t r = 0; r < particleList.size(); ++r) {
        Particle p = particleList[r];
        p.age += seconds;
        if (p.age >= p.lifetime) continue;
        // Velocity changes before position, so the new speed already counts in this step.
        p.velocity += gravity * seconds;
        p.position += p.velocity * seconds;
        particleList[w++] = p;
    }
    particleList.resize(w);
    if (!playing) return;

    float dt = seconds;
    // Only the time beyond the delay goes to emission: a delay of 0.1 and a step of 0.25 leave
    // 0.15. The delay is set again by PlaySelf, not by a new cycle.
    if (delayLeft > 0) {
        const float used = std::min(delayLeft, dt);
        delayLeft -= used;
        dt -= used;
        if (dt <= 0) return;
    }
    // Each turn covers at most the rest of one cycle, so a long frame can cross several. With a
    // duration of 1, cycleTime 0.9 and dt 0.3, the first turn takes 0.1 and ends the cycle, and
    // the second starts the next with its burst and takes 0.2.
    while (dt > 0 && emitting) {
        if (!burstDone) {
            Emit(burstCount);
            burstDone = true;
        }
        const float left = duration - cycleTime;
        const float step = duration > 0 ? std::min(dt, left) : dt;
        // Carries the fraction of a particle between frames, so low rates still emit. At 50 per
        // second and steps of 0.016, the first step gives 0.8 and emits none; the second reaches
        // 1.6, emits one and keeps 0.6.
        emitDebt += rateOverTime * step;
        const int n = static_cast<int>(emitDebt);
        emitDebt -= static_cast<float>(n);
        Emit(n);
        cycleTime += step;
        dt -= step;
        if (duration > 0 && cycleTime >= duration) {
            if (looping) {
                cycleTime = 0;
                burstDone = false;
            } else {
                emitting = false;
            }
        }
        // A duration of 0 has no cycles: the whole dt was used in one turn, the burst fires once
        // per play, and steady emission goes on until stopped.
        if (duration <= 0) break;
    }
    // A system that doesn't loop counts as playing until its last particle has expired; only then
    // can PlaySelf start it again.
    if (!emitting && particleList.empty()) playing = false;
}

}  // namespace sg
