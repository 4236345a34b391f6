/*
 * Prepares the two surfaces and keeps their heights up to date. In both, Awake must find the mesh
 * before Start builds the layout. The sand is written once in Start, while the sea's tweens change
 * newVertices in place, so Do rewrites its mesh on each scene update.
 */
#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tweens.h"
#include "foundation/core/rand.h"
#include "foundation/waves/sand_manager.h"
#include "foundation/waves/sea_manager.h"

namespace Foundation {

namespace {
void TakeSurface(WaveField& field, sg::GameObject* main, const std::string& where) {
    if (!main) throw sg::EngineError(where + ": the surface object is not set");
    field.meshFilter = main->GetComponentInChildren<sg::MeshFilter>(true);
    if (!field.meshFilter) throw sg::EngineError(where + ": the surface object has no MeshFilter");
    field.meshRenderer = main->GetComponentInChildren<sg::MeshRenderer>(true);
    field.mesh = field.meshFilter->mesh();
}
}  // namespace

// --- sand ---

void SandManager::Fields(sg::FieldVisitor& v) {
    v.Field("GOB_sandBG", GOB_sandBG);
    v.Field("GOB_sandMain", GOB_sandMain);
}

void SandManager::Awake() {
    if (GOB_sandBG) GOB_sandBG->transform()->SetPosition({0, -Kolebanie_Y, 0});
    TakeSurface(*this, GOB_sandMain.get(), Path());
}

void SandManager::Start() {
    FirstBuild();
    WriteMesh();
}

bool SandManager::IS_CenterSand(sg::Vector3 pos) {
    // Strict comparisons: a point exactly on the window's edge counts as outside.
    return endWave_x1 < pos.x && pos.x < endWave_x2 && endWave_z1 < pos.z && pos.z < endWave_z2;
}

float SandManager::NewHeight(bool windowPoint) {
    // Strip points lie at the lowest height a window point can get, level with GOB_sandBG.
    return windowPoint ? Rand::Float(-Kolebanie_Y, Kolebanie_Y) : -Kolebanie_Y;
}

// --- sea ---

void SeaManager::Fields(sg::FieldVisitor& v) {
    v.Field("GOB_seaBG", GOB_seaBG);
    v.Field("GOB_seaMain", GOB_seaMain);
}

void SeaManager::Awake() {
    if (GOB_seaBG) GOB_seaBG->transform()->SetPosition({0, -0.2f, 0});
    TakeSurface(*this, GOB_seaMain.get(), Path());
}

void SeaManager::OnEnable() {
    Observe(sceneState->OnUpdate());
}

void SeaManager::Start() {
    FirstBuild();
    // every vertex carries a shake for as long as the scene lives: make room for them all
    sg::TweenManager& tweens = sg::TweenManager::Of(engine());
    // With 1000 vertices this asks for 1200 tweens; a larger capacity is kept.
    const int needed = static_cast<int>(newVertices.size()) + 200;
    if (tweens.tweenCapacity() < needed) tweens.SetCapacity(needed, tweens.sequenceCapacity());
    shakes.clear();
    shakes.reserve(newVertices.size());
    // Each tween writes through its vertex's address, so newVertices must not reallocate while
    // they run.
    for (auto& v : newVertices)
        shakes.push_back(sg::Tweens::Shake(this, &v, 1000, sg::Vector3(0, 0.1f, 0), 1, 0, false));
}

void SeaManager::SlotReused(int slot) {
    const auto s = static_cast<std::size_t>(slot);
    if (s >= shakes.size()) return;
    // The old tween targets the same address and would compete with the new one.
    shakes[s].Kill();
    shakes[s] = sg::Tweens::Shake(this, &newVertices[s], 1000, sg::Vector3(0, 0.15f, 0), 1, 90, false);
}

void SeaManager::Do(float) {
    // OnEnable subscribes before Start has built the layout, hence the check.
    if (IsBuilt()) WriteMesh();
}

}  // namespace Foundation
