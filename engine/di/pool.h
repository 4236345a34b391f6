#pragma once
// Pooled factories: a pool of copies of a template, made up front (initial size) under a parent.
// Spawn switches a copy on and calls its spawned hook with the pool (and the creation
// parameter); Despawn calls its despawned hook and switches it off. An empty pool makes one
// more copy. Every fault of a pool is an EngineError. The pooled component T is on the template's root object
// and has
//   void OnSpawned(P... param, IDespawner& pool);
//   void OnDespawned();
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/di/container.h"

namespace sg {

class IDespawner {
public:
    virtual ~IDespawner() = default;
    virtual void DespawnComponent(Component* item) = 0;
};

template <class T, class... P>
class MemoryPool : public IDespawner {
public:
    MemoryPool() = default;
    MemoryPool(DiContainer& container, const GameObject& original, int initialSize,
               Transform* parent = nullptr) {
        Init(container, original, initialSize, parent);
    }

    void Init(DiContainer& container, const GameObject& original, int initialSize,
              Transform* parent = nullptr) {
        source = &container;
        templateObject.Reset(const_cast<GameObject*>(&original));
        parentTransform.Reset(parent);
        freeItems.reserve(static_cast<std::size_t>(initialSize > 0 ? initialSize : 0));
        for (int i = 0; i < initialSize; ++i) freeItems.push_back(MakeOne());
    }

    T* Spawn(P... param) {
        T* item = nullptr;
        while (!freeItems.empty() && !item) {
            item = freeItems.back().get();
            freeItems.pop_back();
        }
        if (!item) item = MakeOne().get();
        item->gameObject()->SetActive(true);
        ++active;
        item->OnSpawned(param..., *this);
        return item;
    }
    void Despawn(T* item) {
        if (!item) return;
        // Taken back twice, a copy would be handed out twice.
        for (const Ref<T>& free : freeItems)
            if (free.get() == item)
                throw EngineError("pool of " + TypeDisplayName(typeid(T)) + ": " + item->Path() +
                                  " is given back, but it is already in the pool");
        item->OnDespawned();
        item->gameObject()->SetActive(false);
        --active;
        freeItems.push_back(Ref<T>(item));
    }
    void DespawnComponent(Component* item) override { Despawn(dynamic_cast<T*>(item)); }

    int NumActive() const { return active; }
    int NumInactive() const { return static_cast<int>(freeItems.size()); }
    int NumTotal() const { return NumActive() + NumInactive(); }

private:
    Ref<T> MakeOne() {
        GameObject* tmpl = templateObject.get();
        if (!source || !tmpl) throw EngineError("pool of " + TypeDisplayName(typeid(T)) + " has no template");
        GameObject* copy = source->Instantiate(*tmpl, parentTransform.get());
        T* item = copy->GetComponent<T>();
        if (!item)
            throw EngineError("pool template " + tmpl->Path() + " has no " + TypeDisplayName(typeid(T)));
        copy->SetActive(false);
        return Ref<T>(item);
    }

    DiContainer* source = nullptr;
    Ref<GameObject> templateObject;
    Ref<Transform> parentTransform;
    std::vector<Ref<T>> freeItems;
    int active = 0;
};

}  // namespace sg
