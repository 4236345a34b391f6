#pragma once
// The pooled pieces of a broken object and the installer of their pool.
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/di/pool.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh_filter.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "foundation/core/abstract_behaviour.h"
#include "foundation/mesh/break_ob_mesh.h"

namespace Foundation {

struct ParamBreakObFactory {
    ParamMeshBreakOb paramMeshBreakOb;
    sg::Vector3 posOldOb;
    sg::Quaternion rotOldOb;
    sg::Vector3 scaleOldOb{1, 1, 1};
    std::vector<std::shared_ptr<sg::Material>> materials;
};

class AbstractBreakOb : public AbstractBehaviour {
public:
    class Factory : public sg::MemoryPool<AbstractBreakOb, const ParamBreakObFactory&> {};

    sg::IDespawner* pool = nullptr;

    virtual void OnDespawned() { pool = nullptr; }
    virtual void OnSpawned(const ParamBreakObFactory& param, sg::IDespawner& p) = 0;
    // Back to the pool, cleared.
    virtual void Dispose() = 0;
    // Shown at once where the object was, falling.
    virtual void ShowOnScane() = 0;
    // Prepared and hidden far below, held still.
    virtual void LazyStart() = 0;
    // A prepared piece shown where the object was, falling.
    virtual void LazyFinish_ShowOnScane() = 0;
};

class BreakOb_std : public AbstractBreakOb {
public:
    static constexpr std::string_view kTypeName = "BreakOb_std";
    sg::Ref<sg::Rigidbody> rigidbody;
    sg::Ref<sg::MeshCollider> meshCollider;
    sg::Ref<sg::MeshFilter> meshFilter;
    sg::Ref<sg::MeshRenderer> meshRenderer;
    sg::Ref<sg::GameObject> GOBMesh;
    std::shared_ptr<sg::Mesh> mesh;
    ParamBreakObFactory paramBreakObFactory;

    void Awake() override;
    void OnSpawned(const ParamBreakObFactory& param, sg::IDespawner& p) override;
    void Dispose() override;
    void ShowOnScane() override;
    void LazyStart() override;
    void LazyFinish_ShowOnScane() override;

protected:
    void Place(sg::Vector3 position, bool kinematic);
};

// A piece that flies off along the world forward axis when shown by an immediate break.
class BreakOb_goZ : public BreakOb_std {
public:
    static constexpr std::string_view kTypeName = "BreakOb_goZ";
    void ShowOnScane() override;
};

class BreakObFactory : public sg::Component, public sg::IInstaller {
public:
    static constexpr std::string_view kTypeName = "BreakObFactory";
    int poolSize = 100;
    sg::Ref<sg::GameObject> pref_breakOb;

    void Fields(sg::FieldVisitor& v) override;
    void InstallBindings(sg::DiContainer& container) override;
    void Awake() override;

private:
    sg::DiContainer* installedIn = nullptr;
    std::unique_ptr<AbstractBreakOb::Factory> factory;
};

}  // namespace Foundation
