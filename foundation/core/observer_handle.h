#pragma once
// A registration in an observer list. A handle is shared: the list's item, the subscriber's
// ObserverHandleManager and, optionally, a field of the subscriber hold the same object, which
// lives as long as any of them holds it. A handle is registered in at most one list at a time.
#include <memory>

namespace Foundation {

template <class T>
class IObserverList;

// Something that can be ended once; ending it again does nothing.
class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

class ObserverHandle final : public IDisposable {
public:
    ObserverHandle() = default;
    ObserverHandle(const ObserverHandle&) = delete;
    ObserverHandle& operator=(const ObserverHandle&) = delete;

    // Position of this handle's item in its list; meaningful only while List is set.
    int Index = 0;
    // The list in which the handle is registered; empty when the handle is free.
    IObserverList<void>* List = nullptr;

    // Ends the registration, if any. The list's item may hold the last reference to this handle:
    // nothing touches the handle after the list has removed it.
    void Dispose() override;
};

// Handles are shared through this pointer; an empty pointer is an empty handle variable.
using ObserverHandlePtr = std::shared_ptr<ObserverHandle>;

}  // namespace Foundation
