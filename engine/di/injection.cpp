// What the core asks of dependency injection (engine/core/injection.h).
#include "engine/core/injection.h"

#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/di/container.h"

namespace sg {
namespace {

// The container `c` installs into and is injected from: a batch's `context` stands in for the
// scene's container, never for an object context's.
DiContainer& ContainerOf(const Component& c, DiContainer* context) {
    const GameObject& g = *c.gameObject();
    DiContainer& own = ContainerFor(g);
    return context && &own == &SceneContainerOf(g) ? *context : own;
}

}  // namespace

void DiContainerDeleter::operator()(DiContainer* container) const {
    delete container;
}

DiContainerPtr MakeDiContainer(Engine& engine, DiContainer* parent) {
    return DiContainerPtr(new DiContainer(engine, parent));
}

void InstallBindingsOf(Component& c, DiContainer* context) {
    if (auto* installer = dynamic_cast<IInstaller*>(&c)) installer->InstallBindings(ContainerOf(c, context));
}

void InjectDependencies(Component& c, DiContainer* context) {
    Injector in(ContainerOf(c, context), c);
    c.Inject(in);
}

void InstallProjectServices(Engine& engine, GameObject& object) {
    std::vector<IInstaller*> installers;
    object.GetComponentsInChildren<IInstaller>(installers, true);
    for (IInstaller* i : installers) {
        auto* c = dynamic_cast<Component*>(i);
        if (c && &ContainerFor(*c->gameObject()) == &engine.ProjectContainer())
            i->InstallBindings(engine.ProjectContainer());
    }
}

void RegisterInjectionComponents() {
    ComponentRegistry::Register<ObjectContext>();
}

}  // namespace sg
