/*
 * The tests stack states in a manager and read from a log of lines such as "A update" which
 * observers were told what, and in which order. Push and Pop change the stack and a state's
 * visibility at once, while a new topmost state and the sorting orders are settled by a later
 * pass. Frame runs the passes of one frame, and Take hands over the lines logged since the last
 * Take. Most tests therefore run a Frame and a Take first, to leave the lines of the set-up
 * behind.
 */
#include <algorithm>

#include "tests/foundation/core/state_fixture.h"

namespace sg::test {
namespace {

// Keeps, in their order, the lines that end in one of the kinds. The kinds start with a space on
// purpose: "X deactivate" ends in "activate" but not in " activate".
std::vector<std::string> Only(const std::vector<std::string>& lines, const std::vector<std::string>& kinds) {
    std::vector<std::string> out;
    for (const auto& l : lines)
        for (const auto& k : kinds)
            if (l.size() >= k.size() && l.compare(l.size() - k.size(), k.size(), k) == 0) {
                out.push_back(l);
                // A line goes in once even if several kinds match it.
                break;
            }
    return out;
}

using SceneStateTest = StateFixture;

struct PassCase {
    const char* name;
    std::vector<std::pair<std::string, bool>> stack;  // bottom first: name, updateParentState
    std::vector<std::string> frame;                   // fixed, update, pause and late lines of one frame
};

class PassTable : public StateFixture, public ::testing::WithParamInterface<PassCase> {};

TEST_P(PassTable, PassesWalkTopDownAndStopAtTheFirstPausingState) {
    for (auto& [n, up] : GetParam().stack) manager->Push(AddState(n, up));
    Frame();  // rebuild, topmost, orders
    Take();
    // Only this second frame is compared, when the stack has settled.
    Frame();
    EXPECT_EQ(Only(Take(), {" fixed", " update", " pause", " late"}), GetParam().frame);
}

// Each pass starts at the top and goes down as long as updateParentState is true. In the third
// case C lets B run and B stops the pass, so A gets a pause line in place of its update and no
// fixed or late line. The pause line comes after the updates and before the late lines.
INSTANTIATE_TEST_SUITE_P(Stacks, PassTable,
                         ::testing::Values(PassCase{"overlay_pauses_play",
                                                    {{"play", false}, {"overlay", false}},
                                                    {"overlay fixed", "overlay update", "play pause",
                                                     "overlay late"}},
                                           PassCase{"overlay_lets_play_update",
                                                    {{"play", false}, {"overlay", true}},
                                                    {"overlay fixed", "play fixed", "overlay update",
                                                     "play update", "overlay late", "play late"}},
                                           PassCase{"middle_state_pauses_the_bottom",
                                                    {{"A", true}, {"B", false}, {"C", true}},
                                                    {"C fixed", "B fixed", "C update", "B update", "A pause",
                                                     "C late", "B late"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneStateTest, PushActivatesAtOnceAndTopmostMovesAtTheNextPass) {
    auto* a = AddState("A", false);
    auto* x = AddState("X", false);
    manager->Push(a);
    Frame();
    Take();
    manager->Push(x);
    EXPECT_EQ(manager->CurrentState(), a) << "the current state changes only at the next pass";
    EXPECT_TRUE(x->IsVisible());
    EXPECT_FALSE(x->IsTopmost());
    EXPECT_EQ(Only(Take(), {" activate", " topmost", " resign"}), (std::vector<std::string>{"X activate"}));
    Frame();
    EXPECT_EQ(manager->CurrentState(), x);
    EXPECT_EQ(Only(Take(), {" activate", " topmost", " resign"}),
              (std::vector<std::string>{"X topmost", "A resign"}))
        << "the new top is told first";
}

TEST_F(SceneStateTest, PopOfTheCurrentStateResignsAndDeactivatesAtOnce) {
    auto* a = AddState("A", false);
    auto* b = AddState("B", false);
    manager->Push(a);
    manager->Push(b);
    Frame();
    Take();
    manager->Pop(b);
    // Between the Pop and the next pass there is no current state, although A is on the stack.
    // Code that runs in between must expect null.
    EXPECT_EQ(manager->CurrentState(), nullptr);
    EXPECT_EQ(Take(), (std::vector<std::string>{"B resign", "B deactivate"}));
    Frame();
    EXPECT_EQ(manager->CurrentState(), a);
    EXPECT_EQ(Only(Take(), {" topmost"}), (std::vector<std::string>{"A topmost"}));
}

TEST_F(SceneStateTest, GoTopSwapsWithTheTopAndRenumbers) {
    for (const char* n : {"A", "B", "C"}) manager->Push(AddState(n, false));
    Frame();
    Take();
    // A trades places with the top and the others stay put: [A, B, C] becomes [C, B, A], not [B,
    // C, A].
    manager->GoTop(states["A"]);
    Frame();
    EXPECT_EQ(manager->StateAt(0), states["C"]);
    EXPECT_EQ(manager->StateAt(1), states["B"]);
    EXPECT_EQ(manager->StateAt(2), states["A"]);
    EXPECT_EQ(states["C"]->SortingOrder(), 0);
    EXPECT_EQ(states["B"]->SortingOrder(), 1);
    EXPECT_EQ(states["A"]->SortingOrder(), 2);
    auto lines = Only(Take(), {" order 0", " order 1", " order 2"});
    EXPECT_EQ(lines, (std::vector<std::string>{"C order 0", "A order 2"})) << "B kept its order";
}

TEST_F(SceneStateTest, FirstRebuildNotifiesOnlyChangedOrders) {
    manager->Push(AddState("A", false));
    manager->Push(AddState("B", false));
    Frame();
    // An order starts at 0, so A in place 0 sees no change and only B, going from 0 to 1, is told.
    EXPECT_EQ(Only(Take(), {" order 0", " order 1"}), (std::vector<std::string>{"B order 1"}));
}

TEST_F(SceneStateTest, DoublePushThenPopDeactivatesAStateStillOnTheStack) {
    auto* a = AddState("A", false);
    manager->Push(a);
    manager->Push(a);
    EXPECT_EQ(manager->Count(), 2);
    // The state has two entries, and one Pop takes out one of them but hides the state all the
    // same. Visibility is not counted per entry.
    manager->Pop(a);
    EXPECT_EQ(manager->Count(), 1);
    EXPECT_FALSE(a->IsVisible());
}

TEST_F(SceneStateTest, ResignHandlerThatTakesTheTopBackGetsItAtTheNextPass) {
    // Asks for the top again from inside the resign notification, while the pass that took it away
    // is still running.
    struct TakeBack : AbstractBehaviour, IOnStateResignTopmost {
        sg::Ref<ISceneState> state;
        sg::Ref<ISceneStateManager> mgr;
        void Inject(sg::Injector& in) override {
            in.Require(state);
            in.Require(mgr);
        }
        void OnEnable() override {
            AbstractBehaviour::OnEnable();
            Observe<IOnStateResignTopmost>(state->OnResignTopmost());
        }
        void Do() override { mgr->GoTop(state.get()); }
    };
    auto* hand = AddState("hand", true);
    {
        sg::Engine::Construction batch(engine);
        // The object sits under "hand" because it must observe that state; the test depends on its
        // reference resolving to it.
        scene.CreateGameObject("takeback", scene.Find("hand")->transform())->AddComponent<TakeBack>();
        batch.Finish();
    }
    manager->Push(hand);
    Frame();
    manager->Push(AddState("result", false));
    manager->RunUpdatePass(0.02f);  // result becomes topmost, hand resigns and asks for the top back
    EXPECT_EQ(manager->CurrentState(), states["result"]);
    // GoTop changed the stack during the update pass, but the current state was already settled
    // there. The late pass of the same step picks up the change.
    manager->RunLatePass(0.02f);
    EXPECT_EQ(manager->CurrentState(), hand);
}

TEST_F(SceneStateTest, PushAtAPositionOutsideTheStackIsAnError) {
    auto* a = AddState("A", false);
    manager->Push(AddState("B", false));
    // The stack has one entry, so 2 lies past the end.
    EXPECT_THROW(manager->Push(a, 2), std::out_of_range);
    EXPECT_THROW(manager->Push(a, -1), std::out_of_range);
    EXPECT_FALSE(a->IsVisible()) << "a refused push changes nothing";
    // Position 0 is the bottom: A goes under B, which moves to place 1 and stays the top.
    manager->Push(a, 0);
    EXPECT_EQ(manager->StateAt(0), a);
    EXPECT_EQ(manager->Count(), 2);

    // A state the manager cannot drive is refused before the stack changes, so later passes run.
    struct Foreign : sg::Component, ISceneState {
        bool IsTopmost() const override { return false; }
        bool IsVisible() const override { return false; }
        int SortingOrder() const override { return 0; }
        bool UpdateParentState() const override { return true; }
        ObserverList<IOnUpdate>& OnUpdate() override { return update; }
        ObserverList<IOnUpdateDuringPause>& OnUpdateDuringPause() override { return pause; }
        ObserverList<IOnFixedUpdate>& OnFixedUpdate() override { return fixed; }
        ObserverList<IOnLateUpdate>& OnLateUpdate() override { return late; }
        ObserverList<IOnStateActivate>& OnActivate() override { return activate; }
        ObserverList<IOnStateDeactivate>& OnDeactivate() override { return deactivate; }
        ObserverList<IOnStateBecomeTopmost>& OnBecomeTopmost() override { return top; }
        ObserverList<IOnStateResignTopmost>& OnResignTopmost() override { return resign; }
        ObserverList<IOnStateSortingOrderChanged>& OnSortingOrderChanged() override { return order; }
        ObserverList<IOnUpdate> update;
        ObserverList<IOnUpdateDuringPause> pause;
        ObserverList<IOnFixedUpdate> fixed;
        ObserverList<IOnLateUpdate> late;
        ObserverList<IOnStateActivate> activate;
        ObserverList<IOnStateDeactivate> deactivate;
        ObserverList<IOnStateBecomeTopmost> top;
        ObserverList<IOnStateResignTopmost> resign;
        ObserverList<IOnStateSortingOrderChanged> order;
    };
    auto* foreign = scene.CreateGameObject("foreign")->AddComponent<Foreign>();
    EXPECT_THROW(manager->Push(foreign), std::logic_error);
    // Position 0 is valid, so the refusal is about the state itself. A bad position would pass
    // this check too, since std::out_of_range is a std::logic_error.
    EXPECT_THROW(manager->Push(foreign, 0), std::logic_error);
    EXPECT_EQ(manager->Count(), 2);
    EXPECT_NO_THROW(Frame());
    EXPECT_EQ(manager->CurrentState(), states["B"]);
}

TEST_F(SceneStateTest, InitialStatesArePushedAtTheFirstFrameInListOrder) {
    auto* a = AddState("A", false);
    auto* b = AddState("B", false);
    // Setting the list pushes nothing yet, so Count is still 0. The last one listed ends up on
    // top.
    manager->InitialStates = {a, b};
    EXPECT_EQ(manager->Count(), 0);
    Frame();
    EXPECT_EQ(manager->CurrentState(), b);
    EXPECT_EQ(manager->StateAt(0), a);
}

TEST_F(SceneStateTest, AnObserverThatThrowsEndsThePass) {
    struct Thrower : AbstractBehaviour, IOnUpdate {
        sg::Ref<ISceneState> state;
        void Inject(sg::Injector& in) override { in.Require(state); }
        void OnEnable() override {
            AbstractBehaviour::OnEnable();
            Observe<IOnUpdate>(state->OnUpdate());
        }
        void Do(float) override { throw std::runtime_error("boom"); }
    };
    // B lies above A and lets it update, so without the exception the pass would go on to A.
    manager->Push(AddState("A", true));
    auto* b = AddState("B", true);
    {
        sg::Engine::Construction batch(engine);
        scene.CreateGameObject("thrower", scene.Find("B")->transform())->AddComponent<Thrower>();
        batch.Finish();
    }
    manager->Push(b);
    // The fixed pass runs on its own and Take drops its lines, so what is examined below comes
    // from the update pass alone.
    manager->RunFixedPass();
    Take();
    EXPECT_THROW(manager->RunUpdatePass(0.02f), std::runtime_error);
    auto lines = Take();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "A update"), 0) << "states below are not reached";
}

// A state can be destroyed while it is on the stack (its object destroyed without a Pop): it leaves
// the stack at the next pass, and the state below takes over as topmost.
TEST_F(SceneStateTest, AStateDestroyedOnTheStackLeavesItAndTheNextTopTakesOver) {
    auto* a = AddState("A", false);
    auto* b = AddState("B", false);
    manager->Push(a);
    manager->Push(b);
    Frame();
    Take();
    engine.Destroy(b->gameObject());
    Frame();  // B lives out this frame
    Frame();
    // The checks from here on leave `b` alone, because its object is gone.
    EXPECT_EQ(manager->CurrentState(), a);
    EXPECT_TRUE(a->IsTopmost());
    EXPECT_EQ(manager->Count(), 1);
    // The first two lines come from the frame B lives out, with A still paused under it. In the
    // next frame A is told that it is topmost before it gets its update.
    EXPECT_EQ(Only(Take(), {" topmost", " update", " pause"}),
              (std::vector<std::string>{"B update", "A pause", "A topmost", "A update"}));
}

}  // namespace
}  // namespace sg::test
