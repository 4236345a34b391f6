#pragma once
// A framework component that is also a service: its install step binds T to this very instance
// in the enclosing context, so other components receive it by injection. A concrete service X
// derives from AbstractService<IX> and implements IX, or from AbstractService<X>. Services keep
// their binding for as long as their scene lives, also while disabled.
#include <stdexcept>
#include <string>

#include "engine/di/container.h"
#include "foundation/core/abstract_behaviour.h"

namespace Foundation {

template <class T>
class AbstractService : public ObservingComponent, public sg::IInstaller {
public:
    void InstallBindings(sg::DiContainer& container) override {
        T* self = dynamic_cast<T*>(this);
        if (!self)
            throw std::logic_error(Path() + ": a service does not implement the type " +
                                   sg::TypeDisplayName(typeid(T)) + " it binds itself as");
        container.Bind<T>(self);
    }
};

}  // namespace Foundation
