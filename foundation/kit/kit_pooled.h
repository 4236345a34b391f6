#pragma once
// The base of every pooled kind of the kit: the pool that handed the object out, the two hooks
// the pool calls, and giving itself back. A kind whose pool passes a creation parameter adds its
// own OnSpawned(param, pool) and calls KitPooled::OnSpawned from it.
#include "engine/di/pool.h"
#include "foundation/core/abstract_behaviour.h"

namespace Foundation {

class KitPooled : public AbstractBehaviour {
public:
    // The pool that handed it out; empty while pooled. A plain pointer: the pool is held by the
    // installer whose object holds every copy it makes, so it outlives them all.
    sg::IDespawner* pool = nullptr;

    virtual void OnSpawned(sg::IDespawner& p) { pool = &p; }
    virtual void OnDespawned() { pool = nullptr; }
    // Back to the pool; nothing while pooled. Kinds that reset state first call this last.
    virtual void Dispose() {
        if (pool) pool->DespawnComponent(this);
    }
};

}  // namespace Foundation
