#pragma once
// The installer half of the kit's pooled factories. When its context installs, it binds its
// factory (a sg::MemoryPool subclass naming the kind) under `Id`; at creation, once every binding
// of the batch exists, it fills the pool with `poolSize` copies of `sablon` under its own object,
// so that the copies can be injected with services installed after it.
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/engine_error.h"
#include "engine/core/fields.h"
#include "engine/core/game_object.h"
#include "engine/di/container.h"

namespace Foundation {

template <class Factory, int DefaultSize>
class PoolInstaller : public sg::Component, public sg::IInstaller {
public:
    // Copies made up front; more are made when the pool runs dry.
    int poolSize = DefaultSize;
    // Authored: the template each pooled copy is made from.
    sg::Ref<sg::GameObject> sablon;

    void Fields(sg::FieldVisitor& v) override {
        v.Field("poolSize", poolSize).Min(0);
        v.Field("sablon", sablon);
    }
    void InstallBindings(sg::DiContainer& container) override {
        installedIn = &container;
        container.BindOwned<Factory>(&factory, *this);
    }
    void Awake() override {
        if (!sablon) throw sg::EngineError(std::string(TypeName()) + " on " + Path() + ": sablon is empty");
        factory.Init(*installedIn, *sablon, poolSize, transform());
    }
    Factory& Pool() { return factory; }

private:
    sg::DiContainer* installedIn = nullptr;
    Factory factory;
};

}  // namespace Foundation
