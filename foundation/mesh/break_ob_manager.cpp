/*
 * Cuts an object's mesh into pooled pieces, either over a grid spanning the whole mesh or in cubes
 * around a hit point, and in the second case can leave a standing remainder. Both entry points
 * find the target component, fill a handle and start Prepare, which sends box after box to
 * Break::Box. An immediate break ends inside Prepare. A deferred one is listed in handlesLazy,
 * keeps its pieces hidden, and is finished by BreakObjectPoint_Lazy_END once the preparation is
 * done and the caller has asked for the finish.
 */
#include "foundation/mesh/break_ob_manager.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"

namespace Foundation {

using sg::Vector3;

// One break in progress: the object, its settings and what has been made so far.
struct BreakObManager::Break {
    BreakObManager& owner;
    sg::GameObject& GOB;
    IBreakObTarget& target;
    sg::Mesh& mesh;
    HandleLazyBreakOb* lazy = nullptr;  // set for a deferred break
    std::vector<bool> running;          // vertices taken by some box
    // Working set shared by Box and Stand; each call replaces what the one before left in it.
    TakenVertices taken;
    int made = 0;
    // Work since the last frame waited: 1 for an empty box, 5 for one that made a piece.
    int score = 0;

    // Multiplies the object's scale by that of its direct parent only: (2, 2, 2) under a parent at
    // (1, 3, 1) gives (2, 6, 2).
    Vector3 Scale() const {
        Vector3 s = GOB.transform()->localScale();
        if (sg::Transform* p = GOB.transform()->parent()) {
            const Vector3 ps = p->localScale();
            s = Vector3(s.x * ps.x, s.y * ps.y, s.z * ps.z);
        }
        return s;
    }
    // Takes the box's vertices; makes a piece when there are any. Returns the work done.
    int Box(Vector3 min, Vector3 max, std::vector<bool>* run, Vector3 pieceScale) {
        TakeVerticesInBox(mesh.vertices(), min, max, taken, run);
        // An empty box still counts as work, because its vertices had to be searched.
        if (taken.empty()) return 1;
        ParamBreakObFactory param;
        param.paramMeshBreakOb = CreatMesh(mesh, taken, Razrezaem::random_3_7, target.TYPE_BACK_WALL_OSKOL(),
                                           true, target.WIDTH_WALL());
        // The pose is copied while the box is cut, so a deferred piece later appears where the
        // object stood at that time, even if the object has moved since.
        param.posOldOb = GOB.transform()->position();
        param.rotOldOb = GOB.transform()->rotation();
        param.scaleOldOb = pieceScale;
        if (auto* r = GOB.GetComponent<sg::MeshRenderer>()) param.materials = r->materials();
        AbstractBreakOb* piece = owner.breakObFactory->Spawn(param);
        if (lazy) {
            piece->LazyStart();
            // The handle's list is how the finish, or Abandon, reaches the hidden pieces later.
            lazy->ListBreakOb.emplace_back(piece);
        } else {
            piece->ShowOnScane();
        }
        // Every piece the service made, once: a pooled piece handed out again is already there.
        if (std::find_if(owner.ListActivBreakOb.begin(), owner.ListActivBreakOb.end(),
                         [piece](const sg::Ref<AbstractBreakOb>& r) { return r.get() == piece; }) ==
            owner.ListActivBreakOb.end())
            owner.ListActivBreakOb.emplace_back(piece);
        ++made;
        return 5;
    }
    // The standing remainder: every vertex no box took.
    ParamMeshBreakOb Stand() {
        // Overwrites the working set, so this may run only after the last box has made its piece.
        taken.Reset(mesh.vertices().size());
        for (std::size_t k = 0; k < running.size(); ++k)
            if (!running[k]) taken.Add(static_cast<int>(k));
        return CreatMesh(mesh, taken, Razrezaem::random_3_7, target.TYPE_BACK_WALL_STAND(), false,
                         target.WIDTH_WALL());
    }
};

namespace {
IBreakObTarget* TargetOf(sg::GameObject& GOB) {
    std::vector<sg::Component*> all;
    GOB.GetComponents<sg::Component>(all);
    // The target is an interface and not a component type, so each component is tested by a cast;
    // the first match wins.
    for (sg::Component* c : all)
        if (auto* t = dynamic_cast<IBreakObTarget*>(c)) return t;
    return nullptr;
}
std::shared_ptr<sg::Mesh> MeshOfObject(sg::GameObject& GOB) {
    auto* f = GOB.GetComponent<sg::MeshFilter>();
    return f ? f->mesh() : nullptr;
}
// The break types the service knows; anything else is refused by name and breaks nothing.
bool KnownBreak(TypeBreakOb type) {
    return type == TypeBreakOb::all || type == TypeBreakOb::part;
}
void RefuseBreak(const sg::GameObject& GOB, TypeBreakOb type) {
    sg::Log::Error("BreakObManager: " + GOB.name + " has the break type " +
                   std::to_string(static_cast<int>(type)) + ", neither part (0) nor all (10): nothing is broken");
}
void ClearBackWalls(IBreakObTarget& target) {
    // Only BreakObTarget has these fields to write; another implementation keeps its settings.
    // After this, a new break of the remainder asks CreatMesh for no back walls.
    if (auto* t = dynamic_cast<BreakObTarget*>(&target)) {
        t->typeBackWallOskol = TypeBackWall::not_;
        t->typeBackWallStand = TypeBackWall::not_;
    }
}
}  // namespace

// The boxes of a point break in visiting order: along x (+i, then -i), the y column through each,
// and the z row through each box of a column.
std::vector<std::array<int, 3>> BreakObManager::RegionOrder(int C) const {
    std::vector<std::array<int, 3>> order;
    for (int i = 0; i < C; ++i) {
        const int xs[2] = {i, -i};
        // Index 0 has no mirror image, so it is listed once. With C = 2 the x positions come as 0,
        // 1, -1.
        const int nxs = i > 0 ? 2 : 1;
        for (int a = 0; a < nxs; ++a) order.push_back({xs[a], 0, 0});
        for (int a = 0; a < nxs; ++a) {
            const int column = ColumnCount(C, i);
            for (int j = 0; j < column; ++j) {
                const int ys[2] = {j, -j};
                const int nys = j > 0 ? 2 : 1;
                // The box at j = 0 is already listed by the x pass above, and the z row starts at
                // 1 for the same reason; otherwise a box would be visited twice.
                if (j > 0)
                    for (int c = 0; c < nys; ++c) order.push_back({xs[a], ys[c], 0});
                for (int c = 0; c < nys; ++c) {
                    const int row = RowCount(C, i, j);
                    for (int k = 1; k < row; ++k) {
                        order.push_back({xs[a], ys[c], k});
                        order.push_back({xs[a], ys[c], -k});
                    }
                }
            }
        }
    }
    return order;
}

// The preparing work, shared by the immediate and the deferred break: the routine yields a frame
// whenever the score reaches 21 while the handle is still quiet.
sg::Routine BreakObManager::Prepare(std::shared_ptr<HandleLazyBreakOb> handle, Vector3 posMirBoom,
                                    bool deferred) {
    sg::GameObject* gob = handle->GOB.get();
    // Held for the whole preparation; the object and its target are looked at again after every
    // frame waited, since either may be destroyed meanwhile.
    const std::shared_ptr<sg::Mesh> meshHeld = gob ? MeshOfObject(*gob) : nullptr;
    // The handle keeps the target as a plain pointer, which cannot tell that its component was
    // destroyed. This reference can, and gone() asks it after each wait.
    const sg::Ref<sg::Component> targetAlive(dynamic_cast<sg::Component*>(handle->breakObTarget));
    if (!gob || !meshHeld || !handle->breakObTarget) {
        // An immediate break has made no pieces and is not in handlesLazy, so it has nothing to
        // undo.
        if (deferred) Abandon(handle);
        co_return;
    }
    sg::Mesh* mesh = meshHeld.get();
    Break b{*this, *gob, *handle->breakObTarget, *mesh, deferred ? handle.get() : nullptr, {}, {}, 0, 0};
    IBreakObTarget& target = *handle->breakObTarget;
    // Waits only while isLazyActiv is set. An immediate break therefore never yields, and a
    // deferred one stops yielding once its finish is requested and does the rest in one go.
    auto pause = [&]() { return b.score >= 21 && handle->isLazyActiv; };
    auto gone = [&]() { return !handle->GOB || (handle->breakObTarget && !targetAlive); };
    if (target.TYPE_BREAK_OB() == TypeBreakOb::all) {
        // Brings the box length into mesh units using the x scale: a length of 1 on an object
        // scaled by 2 gives L = 0.5.
        const float L = target.LENGTH_POWER_BOX() / b.Scale().x;
        const sg::Bounds bounds = mesh->bounds();
        const Vector3 S = bounds.size(), M = bounds.min();
        // Rounding up makes the cells fill the bounds exactly and never exceed L: a size of 1.2
        // with L = 0.5 gives 3 cells of 0.4. The minimum of 1 keeps a flat mesh, with size 0 on
        // one axis, from causing a division by zero.
        auto cells = [L](float s) { return std::max(1, static_cast<int>(std::ceil(s / L))); };
        const int nx = cells(S.x), ny = cells(S.y), nz = cells(S.z);
        const Vector3 cell(S.x / nx, S.y / ny, S.z / nz);
        for (int i = 0; i < nx; ++i)
            for (int j = 0; j < ny; ++j)
                for (int k = 0; k < nz; ++k) {
                    const Vector3 lo = M + Vector3(i * cell.x, j * cell.y, k * cell.z);
                    const Vector3 hi = M + Vector3((i + 1) * cell.x, (j + 1) * cell.y, (k + 1) * cell.z);
                    // No record of taken vertices is passed, because a whole break leaves no
                    // remainder to build from it.
                    const int work = b.Box(lo, hi, nullptr, gob->transform()->localScale());
                    b.score += work;
                    // Only a box that made a piece can lead to a wait here. With no empty boxes
                    // the score goes 5, 10, 15, 20, 25, so the frame is given up after the fifth
                    // piece.
                    if (work == 5 && pause()) {
                        co_await sg::NextFrame{};
                        if (gone()) {
                            Abandon(handle);
                            co_return;
                        }
                        b.score = 0;
                    }
                }
    } else if (target.TYPE_BREAK_OB() == TypeBreakOb::part) {
        // Must match the vertex count before the first box, since Stand walks this list to find
        // the vertices left over.
        b.running.assign(mesh->vertices().size(), false);
        const int C = target.COUNT_POWER_BOX();
        const Vector3 scale = b.Scale();
        const float L = target.LENGTH_POWER_BOX() / scale.x, half = L / 2;
        Vector3 d = posMirBoom - gob->transform()->position();
        const Vector3 e = gob->transform()->eulerAngles();
        d = sg::Quaternion::Euler(-e.x, 0, 0) * d;
        d = sg::Quaternion::Euler(0, 0, -e.y) * d;
        const Vector3 P(d.x / scale.x, d.y / scale.y, d.z / scale.z);
        auto visit = [&](int i, int j, int k) {
            // Centres lie L apart and boxes reach half of L each way, so neighbours share a face:
            // with L = 0.5 the box at i = 1 covers 0.25 to 0.75 from P along x.
            const Vector3 c =
                P + Vector3(static_cast<float>(i), static_cast<float>(j), static_cast<float>(k)) * L;
            b.score += b.Box(c - Vector3(half, half, half), c + Vector3(half, half, half), &b.running, scale);
        };
        for (const auto& [i, j, k] : RegionOrder(C)) {
            visit(i, j, k);
            // Checked after empty boxes too, so 21 empty boxes in a row also give up a frame.
            if (pause()) {
                co_await sg::NextFrame{};
                if (gone()) {
                    Abandon(handle);
                    co_return;
                }
                b.score = 0;
            }
        }
        // An object about to be deleted needs no remainder, and if no piece was made no vertices
        // were removed, so the mesh stays as it is.
        if (!target.IS_NEED_DEL_OB() && b.made > 0) {
            // Only stored for now. A deferred break must leave the object looking whole until its
            // finish, so the mesh is written at the end.
            handle->paramMeshBreakOb_stand = b.Stand();
            handle->isMeshStand = true;
        }
    }
    if (!deferred) {
        if (target.IS_NEED_DEL_OB()) {
            engine().Destroy(gob);
        } else if (handle->isMeshStand) {
            WriteBreakMesh(handle->paramMeshBreakOb_stand, *mesh);
            ClearBackWalls(target);
            // Runs after the mesh is rewritten, so an override finds the remainder in its final
            // shape.
            AfterStandRebuilt(*gob);
        }
        co_return;
    }
    // The flag must be set before the call, which does nothing without it. If the finish was
    // requested during preparation, this call completes the break; otherwise
    // BreakObject_LazyFinish does so later.
    handle->isAllMeshRedy = true;
    BreakObjectPoint_Lazy_END(handle);
}

void BreakObManager::Abandon(const std::shared_ptr<HandleLazyBreakOb>& handle) {
    // The object went while its break was prepared (or there was nothing to break): the hidden
    // pieces go back to their pool and the handle closes.
    for (const auto& piece : handle->ListBreakOb)
        if (AbstractBreakOb* p = piece.get()) p->Dispose();
    handle->ListBreakOb.clear();
    auto it = std::find(handlesLazy.begin(), handlesLazy.end(), handle);
    // Once off the list, the handle is ignored by BreakObject_LazyFinish, so a caller still
    // holding it can do no harm by finishing it.
    if (it != handlesLazy.end()) handlesLazy.erase(it);
}

void BreakObManager::BreakObject(sg::GameObject& GOB, Vector3 posMirBoom) {
    IBreakObTarget* target = TargetOf(GOB);
    if (!target) return;
    if (!KnownBreak(target->TYPE_BREAK_OB())) {
        RefuseBreak(GOB, target->TYPE_BREAK_OB());
        return;
    }
    // The same steps as a deferred break, run at once: a quiet handle never waits for a frame.
    auto handle = std::make_shared<HandleLazyBreakOb>();
    handle->Init(target, &GOB);
    // Has to be cleared before the routine starts, as Prepare reads it to decide whether to wait.
    handle->isLazyActiv = false;
    StartCoroutine(Prepare(handle, posMirBoom, false));
}

std::shared_ptr<HandleLazyBreakOb> BreakObManager::BreakObject_LazyStart(sg::GameObject& GOB,
                                                                         Vector3 posMirBoom) {
    IBreakObTarget* target = TargetOf(GOB);
    if (!target) return nullptr;
    if (!KnownBreak(target->TYPE_BREAK_OB())) {
        RefuseBreak(GOB, target->TYPE_BREAK_OB());
        return nullptr;
    }
    auto handle = std::make_shared<HandleLazyBreakOb>();
    handle->Init(target, &GOB);
    // Listed before the routine starts, because Prepare may reach Abandon or the finishing step
    // without waiting, and both look the handle up in this list.
    handlesLazy.push_back(handle);
    StartCoroutine(Prepare(handle, posMirBoom, true));
    return handle;
}

void BreakObManager::BreakObject_LazyFinish(const std::shared_ptr<HandleLazyBreakOb>& handle) {
    // A handle that was already finished or abandoned is no longer listed, so asking twice has no
    // effect.
    if (!handle || std::find(handlesLazy.begin(), handlesLazy.end(), handle) == handlesLazy.end()) return;
    handle->isLazyActiv = false;
    BreakObjectPoint_Lazy_END(handle);
}

void BreakObManager::BreakObjectPoint_Lazy_END(const std::shared_ptr<HandleLazyBreakOb>& handle) {
    auto it = std::find(handlesLazy.begin(), handlesLazy.end(), handle);
    // Called from both sides, the preparation and the caller; whichever comes second finds both
    // conditions met and goes on.
    if (it == handlesLazy.end() || !handle->isAllMeshRedy || handle->isLazyActiv) return;
    for (const auto& piece : handle->ListBreakOb)
        if (AbstractBreakOb* p = piece.get()) p->LazyFinish_ShowOnScane();
    sg::GameObject* gob = handle->GOB.get();
    // The object may have been destroyed since the preparation ended; its pieces are still shown,
    // and only the work on the object is skipped.
    if (gob) {
        if (handle->breakObTarget->IS_NEED_DEL_OB()) {
            engine().Destroy(gob);
        } else if (handle->isMeshStand) {
            if (const std::shared_ptr<sg::Mesh> mesh = MeshOfObject(*gob))
                WriteBreakMesh(handle->paramMeshBreakOb_stand, *mesh);
            ClearBackWalls(*handle->breakObTarget);
        }
    }
    handlesLazy.erase(std::find(handlesLazy.begin(), handlesLazy.end(), handle));
}

// Makes the remainder solid by turning its collider from a trigger into a blocking one. An object
// without a collider still changes layer.
void BreakObManager_ZY::AfterStandRebuilt(sg::GameObject& GOB) {
    if (auto* c = GOB.GetComponent<sg::Collider>()) c->isTrigger = false;
    GOB.layer = 10;
}

}  // namespace Foundation
