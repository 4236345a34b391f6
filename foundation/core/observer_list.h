#pragma once
// Event lists. Every event is an observer interface `IOn...` with the single operation `Do`; the
// owner of an event keeps one ObserverList<T> for it, subscribers add themselves and keep the
// returned handle, and the owner broadcasts with
//
//     for (IOnUpdate* o : onUpdate.Enumerate()) o->Do(deltaTime);
//
// A broadcast walks a snapshot of the observers, so observers may add and remove registrations
// (their own or others') while it runs: one removed before it was reached is still called in
// this broadcast, one added is first called in the next one. The snapshot is a flat array of
// observer pointers in a buffer the list keeps between broadcasts, so a broadcast allocates
// nothing once the buffer has grown to the list's size. The order of delivery is written at
// ObserverList below.
//
// Observers must stay alive until the end of any broadcast that may reach them (the runtime
// defers destruction to the end of the frame), and a list must outlive every walk over it.
#include <cstddef>
#include <iterator>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "foundation/core/observer_handle.h"

    namespace Foundation {

    // Common base of objects that subscribe through the untyped IObserverList<>::Add: that Add
    // finds out with dynamic_cast whether the object implements the list's interface. Components
    // get it from their base class; an observer interface may derive from it only virtually (a class
    // implementing two such interfaces must reach one IObserverBase).
    class IObserverBase {
    public:
        virtual ~IObserverBase() = default;
    };

    // An observer of unknown interface, for the untyped Add. Implicit, so `list.Add(handle, this)`
    // works through the untyped interface; on a typed list the typed Add wins wherever it applies.
    class AnyObserver {
    public:
        AnyObserver(IObserverBase* observer) : object(observer) {}  // NOLINT: implicit on purpose
        IObserverBase* object;
    };

    // The observers of one list as a flat array of pointers (each the address of the list's
    // interface subobject), and the snapshot buffer that the list's walks reuse.
    class ObserverSnapshots {
    public:
        std::vector<void*> observers;   // observer of item i at i
        std::vector<void*> cachedList;  // the snapshot buffer reused by every broadcast
        bool cachedInUse = false;       // a walk is reading cachedList

        // Copies the observers into cachedList, or into `spare` when an enclosing walk of this same
        // list is still reading cachedList (a nested broadcast); returns the filled buffer.
        std::vector<void*>* Open(std::vector<void*>& spare) {
            std::vector<void*>* target = cachedInUse ? &spare : &cachedList;
            // Grows with the list (doubling, as the list does), then reused.
            if (target->capacity() < observers.size()) target->reserve(observers.capacity());
            target->assign(observers.begin(), observers.end());
            if (target == &cachedList) cachedInUse = true;
            return target;
        }
        // Ends a walk opened by Open.
        void Close(const std::vector<void*>* buffer) {
            if (buffer == &cachedList) cachedInUse = false;
        }
    };

    // The untyped side of every observer list: what a handle needs to remove itself, and a walk
    // that yields the observers as `void*` (each the address of the list's interface subobject).
    // The typed list is IObserverList<T>, derived from this one, spelled IObserverList<>.
    template <class T = void>
    class IObserverList;

    template <class T>
    class ObserverRange;

    template <>
    class IObserverList<void> {
    public:
        virtual ~IObserverList() = default;

        // Number of registrations.
        virtual int ObserverCount() const = 0;
        // Adds `observer` if it implements the list's interface; otherwise (also for an empty
        // observer) nothing happens and `handle` keeps its content.
        virtual void Add(ObserverHandlePtr& handle, AnyObserver observer) = 0;
        // Removes the registration of `handle`, which must be registered in this list (Dispose
        // ensures that): the last item moves into its place.
        virtual void Remove(ObserverHandle& handle) = 0;
        // One-pass walk over the observers, untyped; the snapshot is taken at its begin().
        ObserverRange<void> Enumerate();

    protected:
        // The list's observers and snapshot buffer.
        virtual ObserverSnapshots& Snapshots() = 0;
    };

    template <class T>
    class IObserverList : public IObserverList<void> {
    public:
        using IObserverList<void>::Add;
        // Registers `observer` (never empty). An empty `handle` receives a new handle object; a
        // given one, which must be free, is reused.
        virtual void Add(ObserverHandlePtr& handle, T* observer) = 0;
        // One-pass walk over the observers; the snapshot is taken at its begin().
        ObserverRange<T> Enumerate();
    };

    // The walk behind a broadcast. Not copyable or movable: it lives in the broadcaster's
    // range-for, and its destructor closes the walk, also when an observer throws.
    class ObserverWalk {
    public:
        explicit ObserverWalk(ObserverSnapshots& observable) : source(&observable) {}
        ObserverWalk(const ObserverWalk&) = delete;
        ObserverWalk& operator=(const ObserverWalk&) = delete;
        ~ObserverWalk() { Close(); }

    protected:
        // Takes a new snapshot (ending a walk already open on this range).
        void Open() {
            Close();
            buffer = source->Open(spare);
        }
        void Close() {
            if (buffer) {
                source->Close(buffer);
                buffer = nullptr;
            }
        }
        void* const* First() const { return buffer->data(); }
        void* const* Last() const { return buffer->data() + buffer->size(); }

        ObserverSnapshots* source;             // the list being walked
        std::vector<void*>* buffer = nullptr;  // the snapshot being walked
        std::vector<void*> spare;              // private snapshot of a nested walk of the same list
    };

    // The sequence returned by Enumerate(): begin() takes the snapshot (each begin() a fresh one),
    // end() marks the end of the current snapshot.
    template <class T>
    class ObserverRange : public ObserverWalk {
    public:
        explicit ObserverRange(ObserverSnapshots& observable) : ObserverWalk(observable) {}

        class iterator {
        public:
            using iterator_category = std::input_iterator_tag;
            using value_type = T*;
            using difference_type = std::ptrdiff_t;
            using reference = T*;
            using pointer = void;
            iterator() = default;
            explicit iterator(void* const* at) : p(at) {}
            T* operator*() const { return static_cast<T*>(*p); }
            iterator& operator++() {
                ++p;
                return *this;
            }
            iterator operator++(int) {
                iterator old = *this;
                ++p;
                return old;
            }
            bool operator==(const iterator& other) const { return p == other.p; }

        private:
            void* const* p = nullptr;
        };

        iterator begin() {
            Open();
            return iterator(First());
        }
        iterator end() {
            if (!buffer) Open();
            return iterator(Last());
        }
    };

    inline ObserverRange<void> IObserverList<void>::Enumerate() {
        return ObserverRange<void>(Snapshots());
    }

    template <class T>
    ObserverRange<T> IObserverList<T>::Enumerate() {
        return ObserverRange<T>(this->Snapshots());
    }

    // The list of one event.
    //
    // Order of delivery: observers are called in the order they were added until the first removal.
    // Removing moves the last registration into the freed place (constant time), so from then on
    // the observer that was last is called earlier: with A, B, C added and B removed a broadcast
    // calls A, C; adding D then gives A, C, D. With A, B, C and A removed: C, B. Code that needs an
    // order between observers must not rely on the order of one list.
    //
    // Adding is amortised constant time (the arrays double when full); removing is constant time.
    template <class T>
    class ObserverList final : public IObserverList<T> {
        static_assert(std::is_class_v<T>, "an observer list holds observers of an interface type");

    public:
        // One registration; copied by value.
        struct Item {
            ObserverHandlePtr handle;
            T* observer;
        };

        ObserverList() = default;
        ObserverList(const ObserverList&) = delete;
        ObserverList& operator=(const ObserverList&) = delete;
        // Frees the handles still registered here, so that disposing them later does nothing.
        ~ObserverList() override {
            for (Item& item : list) item.handle->List = nullptr;
        }

        int ObserverCount() const override { return static_cast<int>(list.size()); }

        void Add(ObserverHandlePtr& handle, T* observer) override {
            if (!observer) throw std::invalid_argument("ObserverList::Add: the observer is empty");
            if (handle && handle->List)
                throw std::logic_error("ObserverList::Add: the handle is still registered in a list");
            ObserverHandlePtr h = handle ? handle : std::make_shared<ObserverHandle>();
            // Room first, doubling, so that adding is amortised constant time and nothing below throws.
            if (list.size() == list.capacity()) list.reserve(list.empty() ? 4 : list.capacity() * 2);
            if (snapshots.observers.capacity() < list.capacity())
                snapshots.observers.reserve(list.capacity());
            list.push_back(Item{h, observer});
            snapshots.observers.push_back(static_cast<void*>(observer));
            h->Index = static_cast<int>(list.size()) - 1;
            h->List = this;
            handle = std::move(h);
        }

        void Add(ObserverHandlePtr& handle, AnyObserver observer) override {
            if (T* typed = dynamic_cast<T*>(observer.object)) Add(handle, typed);
        }

        void Remove(ObserverHandle& handle) override {
            const int index = handle.Index;
            const int last = static_cast<int>(list.size()) - 1;
            if (handle.List != this || index < 0 || index > last || list[index].handle.get() != &handle)
                throw std::logic_error("ObserverList::Remove: the handle is not registered in this list");
            // The item may hold the last reference to the handle: keep it alive until the end.
            ObserverHandlePtr keep = std::move(list[index].handle);
            if (index != last) {
                list[index] = std::move(list[last]);
                list[index].handle->Index = index;
                snapshots.observers[index] = snapshots.observers[last];
            }
            handle.List = nullptr;
            list.pop_back();
            snapshots.observers.pop_back();
        }

        // The registrations in delivery order.
        const std::vector<Item>& Items() const { return list; }
        // One-pass walk over the observers; the snapshot is taken at its begin(). The same walk as
        // the interface's, reached without a virtual call.
        ObserverRange<T> Enumerate() { return ObserverRange<T>(snapshots); }
        // True while a walk reads the shared snapshot buffer (a broadcast is running).
        bool IsWalking() const { return snapshots.cachedInUse; }

    private:
        ObserverSnapshots& Snapshots() override { return snapshots; }

        std::vector<Item> list;       // the registrations, in delivery order
        ObserverSnapshots snapshots;  // their observers, flat, and the snapshot buffer cachedList
    };

}  // namespace Foundation
