// Invokes wait ordered by their due time; what a frame calls and in which order is the same as a
// list walked in the order the invokes were asked for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"

using namespace sg;

namespace {

std::vector<std::string>* journal = nullptr;

class Caller : public Component {
public:
    std::string tag;
    Caller* victim = nullptr;  // cancelled by A when it runs
    static void RegisterNamed(NamedCalls& calls) {
        calls.Method<&Caller::A>("A");
        calls.Method<&Caller::B>("B");
        calls.Method<&Caller::Again>("Again");
    }
    void Note(const char* what) {
        journal->push_back(tag + what + " " + std::to_string(engine().time().frameCount));
    }
    void A() {
        Note("A");
        if (victim) victim->CancelInvoke();
    }
    void B() { Note("B"); }
    void Again() {
        Note("Again");
        Invoke("B", 0.0f);  // asked during the run: waits for the next frame
    }
};

class InvokeOrder : public ::testing::Test {
protected:
    void SetUp() override { journal = &log; }
    void TearDown() override { journal = nullptr; }
    Caller* Make(const char* tag) {
        auto* c = scene.CreateGameObject(tag)->AddComponent<Caller>();
        c->tag = tag;
        return c;
    }
    std::vector<std::string> log;
    Engine engine;
    Scene& scene = engine.CreateScene("s");
};

TEST_F(InvokeOrder, OneFramesDueInvokesRunInTheOrderTheyWereAskedFor) {
    Caller* x = Make("x");
    Caller* y = Make("y");
    x->Invoke("A", 0.09f);
    y->Invoke("B", 0.01f);
    x->Invoke("B", 0.05f);
    y->Invoke("A", 0.5f);  // not due in the first frame
    engine.Tick(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"xA 1", "yB 1", "xB 1"}));
    engine.Tick(0.25f);
    engine.Tick(0.25f);
    EXPECT_EQ(log.back(), "yA 3");
    EXPECT_EQ(engine.InvokeCount(), 0u);
}

TEST_F(InvokeOrder, ACallCancelsAnotherDueInTheSameFrameAndNewOnesWaitForTheNext) {
    Caller* x = Make("x");
    Caller* y = Make("y");
    Caller* z = Make("z");
    x->victim = y;
    x->Invoke("A", 0.01f);
    y->Invoke("B", 0.02f);
    y->InvokeRepeating("B", 1.0f, 1.0f);
    z->Invoke("Again", 0.0f);
    // Many waiting far ahead, some cancelled: they stay out of the frames until due.
    for (int i = 0; i < 200; ++i) z->Invoke("A", 100.0f + i);
    for (int i = 0; i < 150; ++i) x->Invoke("B", 50.0f);
    x->CancelInvoke("B");
    EXPECT_EQ(engine.InvokeCount(), 4u + 200u);
    engine.Tick(0.05f);
    EXPECT_EQ(log, (std::vector<std::string>{"xA 1", "zAgain 1"})) << "y's invokes were cancelled by x";
    EXPECT_TRUE(z->IsInvoking("B"));
    engine.Tick(0.05f);
    EXPECT_EQ(log.back(), "zB 2");
    EXPECT_FALSE(y->IsInvoking("B"));
    // A repeating invoke runs at most once a frame: behind after a long frame, it catches up one
    // call a frame.
    z->InvokeRepeating("B", 0.0f, 0.25f);
    log.clear();
    engine.Tick(0.25f);
    engine.Tick(0.1f);
    engine.Tick(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"zB 3", "zB 4"}));
    z->gameObject()->SetActive(false);
    EXPECT_EQ(engine.InvokeCount(), 0u);
}

}  // namespace
