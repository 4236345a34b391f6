// Engine systems exist from the engine's construction, in the declared order; Of-style lookups
// only find them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"

using namespace sg;

namespace {

std::vector<std::string> gHooks;

// Declared in the reverse of their order, to show that the order is SystemOrder's.
class LateSystem : public EngineSystem {
public:
    void PollInput(Engine&) override { gHooks.push_back("late"); }
};
class EarlySystem : public EngineSystem {
public:
    void PollInput(Engine&) override { gHooks.push_back("early"); }
};
const bool lateDeclared = DeclareSystem<LateSystem>(SystemOrder::Graphics);
const bool earlyDeclared = DeclareSystem<EarlySystem>(SystemOrder::Input);

class Undeclared : public EngineSystem {};

TEST(EngineSystems, ExistFromConstructionAndRunInTheDeclaredOrder) {
    gHooks.clear();
    Engine engine;
    ASSERT_NE(engine.GetSystem<EarlySystem>(), nullptr);
    ASSERT_NE(engine.GetSystem<LateSystem>(), nullptr);
    engine.Tick(0.01f);
    EXPECT_EQ(gHooks, (std::vector<std::string>{"early", "late"}));
}

TEST(EngineSystems, LookupFindsButNeverCreates) {
    Engine engine;
    EXPECT_EQ(&engine.System<EarlySystem>(), engine.GetSystem<EarlySystem>());
    EXPECT_THROW(engine.System<Undeclared>(), EngineError);
    EXPECT_EQ(engine.GetSystem<Undeclared>(), nullptr) << "a failed lookup adds nothing";
    auto& added = engine.AddSystem<Undeclared>();
    EXPECT_EQ(&engine.System<Undeclared>(), &added);
}

}  // namespace
