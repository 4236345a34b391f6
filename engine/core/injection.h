#pragma once
// The core's side of dependency injection. The containers, the installers and the injector are
// engine/di's, which is built on the core; the core only keeps the project's and each scene's
// container, and when a batch of components comes to life asks the functions below (defined in
// engine/di/injection.cpp) to install the batch's bindings and inject it. Nothing here needs the
// container's type, so no header of the core includes one of engine/di.
#include <memory>

namespace sg {

class Component;
class DiContainer;
class Engine;
class GameObject;

// Owns a container whose type the core does not see.
struct DiContainerDeleter {
    void operator()(DiContainer* container) const;
};
using DiContainerPtr = std::unique_ptr<DiContainer, DiContainerDeleter>;

// A new container below `parent` (nullptr: the project container, above every scene's).
DiContainerPtr MakeDiContainer(Engine& engine, DiContainer* parent);

// When `c` is an installer, binds its services into the container it installs into: `context`
// when given and `c` sits in no context of its own below its scene's, else its own.
void InstallBindingsOf(Component& c, DiContainer* context);
// Fills `c`'s dependencies (Inject) from the container it is injected from, chosen as above.
void InjectDependencies(Component& c, DiContainer* context);
// The installers under `object` (a root just kept across scene switches) whose container is the
// project container bind into it again, so that their services reach every later scene.
void InstallProjectServices(Engine& engine, GameObject& object);

// Registers the injection's own component type (the object context).
void RegisterInjectionComponents();

}  // namespace sg
