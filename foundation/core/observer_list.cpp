#include "foundation/core/observer_list.h"

#include <algorithm>

#include "foundation/core/observer_handle_manager.h"

namespace Foundation {

void ObserverHandle::Dispose() {
    // Remove empties List; after it returns this handle may already be gone.
    if (List) List->Remove(*this);
}

ObserverHandlePtr ObserverHandleManager::Observe(IObserverList<>& observable, AnyObserver observer) {
    ObserverHandlePtr handle = TakeSpare();
    observable.Add(handle, observer);
    if (handle && handle->List) {
        handles.push_back(handle);
        return handle;
    }
    if (handle) spare.push_back(std::move(handle));  // not added: kept for the next one
    return {};
}

void ObserverHandleManager::Observe(ObserverHandlePtr& handle, IObserverList<>& observable,
                                    AnyObserver observer) {
    observable.Add(handle, observer);
    if (handle) handles.push_back(handle);
}

void ObserverHandleManager::Unobserve(const ObserverHandlePtr& handle) {
    if (!handle) return;
    ObserverHandlePtr keep = handle;  // the caller's reference may be the one recorded here
    keep->Dispose();
    auto it = std::find(handles.begin(), handles.end(), keep);
    if (it != handles.end()) handles.erase(it);
}

void ObserverHandleManager::Clear() {
    for (std::size_t i = 0; i < handles.size(); ++i)
        if (handles[i]) handles[i]->Dispose();
    // A handle that only this record holds can serve a later subscription; one that a field of
    // the subscriber (or anybody else) still holds stays theirs.
    for (ObserverHandlePtr& h : handles)
        if (h && h.use_count() == 1 && !h->List) spare.push_back(std::move(h));
    handles.clear();
}

ObserverHandlePtr ObserverHandleManager::Alloc() {
    ObserverHandlePtr h = TakeSpare();
    handles.push_back(h ? std::move(h) : std::make_shared<ObserverHandle>());
    return handles.back();
}

}  // namespace Foundation
