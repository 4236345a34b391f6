// Handles that name an object by its registry slot and generation must read as empty once the
// object is gone, also after a new object has taken the same slot.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/engine.h"
#include "engine/di/container.h"

using namespace sg;

namespace {

struct IService {
    virtual ~IService() = default;
};

class Service : public Component, public IService, public IInstaller {
public:
    void InstallBindings(DiContainer& c) override { c.Bind<IService>(this); }
};

TEST(HandleTest, HandlesToADestroyedObjectStayEmptyWhenANewObjectTakesItsSlot) {
    Engine engine;
    Scene& scene = engine.CreateScene("s");
    GameObject* old = scene.CreateGameObject("old");
    auto* service = old->AddComponent<Service>();  // added live, it binds itself at once
    ASSERT_EQ(scene.Container().TryResolve<IService>(), static_cast<IService*>(service));
    const Ref<GameObject> toObject(old);
    const Ref<Service> toComponent(service);
    const Ref<IService> toInterface(service);
    const std::set<std::uint32_t> oldSlots = {old->SlotIndex(), old->transform()->SlotIndex(),
                                              service->SlotIndex()};
    engine.DestroyImmediate(old);

    // The registry hands the freed slots out again: an object, its transform and a component.
    GameObject* fresh = scene.CreateGameObject("fresh");
    auto* other = fresh->AddComponent<Component>();
    const std::set<std::uint32_t> newSlots = {fresh->SlotIndex(), fresh->transform()->SlotIndex(),
                                              other->SlotIndex()};
    ASSERT_EQ(newSlots, oldSlots) << "the new objects reuse the destroyed ones' slots";

    EXPECT_FALSE(toObject);
    EXPECT_EQ(toObject.get(), nullptr);
    EXPECT_FALSE(toComponent);
    EXPECT_FALSE(toInterface) << "a handle made through an interface checks the generation too";
    EXPECT_FALSE(toObject == Ref<GameObject>(fresh));
    EXPECT_EQ(scene.Container().TryResolve<IService>(), nullptr)
        << "a binding whose holder is gone stays unbound after its slot is reused";
}

}  // namespace
