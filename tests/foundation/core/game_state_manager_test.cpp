/*
 * Drives stacks of game states, one stack for each kind, in which the top state is meant to be on
 * and those below it off. Pushing a state ends the one below before starting the new one;
 * finishing the top ends it, removes it and starts the state underneath again. Both steps run
 * through callbacks that may report at once or later, and the manager moves on when the report
 * arrives. The tests follow the statuses, the stack sizes and a log of the callbacks through these
 * handovers.
 */
#include "foundation/core/game_state_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Foundation {
namespace {

using Status = GameState::StatusGameState;

// Holds the manager and the log that the callbacks of its states write to; both must outlive the
// states' steps.
class GameStateManagerTest : public ::testing::Test {
protected:
    // A state whose steps write "<name> start" / "<name> end" into the log; an asynchronous step
    // leaves the report to the test.
    std::shared_ptr<GameState> Make(const std::string& name, bool asyncStart = false, bool asyncEnd = false,
                                    TypeGameState type = TypeGameState::anim_allBody) {
        // The callbacks need the state they belong to, which does not exist until the manager has
        // returned it, so they share a slot that is filled afterwards. The slot holds a raw
        // pointer: a shared one would make the state own itself through its callbacks.
        auto holder = std::make_shared<GameState*>(nullptr);
        auto state = manager.Get_GameState(
            type,
            [this, name, asyncStart, holder] {
                log.push_back(name + " start");
                // Reports from inside the callback, so the manager is re-entered while it is still
                // starting the state.
                if (!asyncStart) (*holder)->End_callback_start();
            },
            [this, name, asyncEnd, holder] {
                log.push_back(name + " end");
                if (!asyncEnd) (*holder)->End_callback_end();
            });
        *holder = state.get();
        return state;
    }
    const std::vector<std::shared_ptr<GameState>>& Stack(TypeGameState type = TypeGameState::anim_allBody) {
        // Indexing creates an empty stack for a kind that has none, so tests that check for the
        // absence of a kind look at the map directly.
        return manager.Dic_GameState[type];
    }

    GameStateManager manager;
    std::vector<std::string> log;
};

// Getting a state just builds it: no callback runs and no stack is created until it is pushed.
TEST_F(GameStateManagerTest, NewStateCarriesItsKindStepsAndManager) {
    bool started = false;
    auto state = manager.Get_GameState(
        TypeGameState::tool, [&] { started = true; }, nullptr);
    EXPECT_EQ(state->typeGameState, TypeGameState::tool);
    EXPECT_EQ(state->statusGameState, Status::not_);
    EXPECT_FALSE(state->isNeedEnd);
    EXPECT_EQ(state->gameStateManager, &manager);
    EXPECT_TRUE(state->callback_start);
    EXPECT_FALSE(state->callback_end);
    EXPECT_FALSE(started);
    EXPECT_TRUE(manager.Dic_GameState.empty());
}

// A missing callback counts as a step that is done at once, so a push or a finish completes the
// whole handover before it returns.
TEST_F(GameStateManagerTest, SynchronousStepsHandOverWithinOneCall) {
    auto a = manager.Get_GameState(TypeGameState::anim_allBody, nullptr, nullptr);
    auto b = manager.Get_GameState(TypeGameState::anim_allBody, nullptr, nullptr);
    manager.Push(a);
    EXPECT_EQ(a->statusGameState, Status::onn);

    manager.Push(b);
    EXPECT_EQ(a->statusGameState, Status::off);
    EXPECT_EQ(b->statusGameState, Status::onn);
    EXPECT_EQ(Stack().size(), 2u);

    manager.Finish(b);
    EXPECT_EQ(Stack(), (std::vector<std::shared_ptr<GameState>>{a}));
    EXPECT_EQ(b->statusGameState, Status::off);
    // The finish mark is cleared on removal, which leaves the state ready to be pushed again.
    EXPECT_FALSE(b->isNeedEnd);
    EXPECT_EQ(a->statusGameState, Status::onn);
}

TEST_F(GameStateManagerTest, StepsRunInOrderEndingBelowBeforeStartingTheTop) {
    auto a = Make("A");
    auto b = Make("B");
    manager.Push(a);
    manager.Push(b);
    manager.Finish(b);
    // A starts twice: being covered ends it fully, and uncovering runs its start step again
    // instead of resuming it.
    EXPECT_EQ(log, (std::vector<std::string>{"A start", "A end", "B start", "B end", "A start"}));
}

// B is on the stack straight away but stays off while A is still ending; there is no moment with
// both on.
TEST_F(GameStateManagerTest, NewTopWaitsForAnAsynchronousEndBelow) {
    auto a = Make("A", false, true);
    auto b = Make("B");
    manager.Push(a);
    manager.Push(b);
    EXPECT_EQ(a->statusGameState, Status::process_end);
    EXPECT_EQ(b->statusGameState, Status::off);

    manager.UpdateStateS(TypeGameState::anim_allBody);  // nothing moves while A is ending
    EXPECT_EQ(b->statusGameState, Status::off);

    // The report itself moves the stack on; no further update call is needed to start B.
    a->End_callback_end();
    EXPECT_EQ(a->statusGameState, Status::off);
    EXPECT_EQ(b->statusGameState, Status::onn);
    EXPECT_EQ(log, (std::vector<std::string>{"A start", "A end", "B start"}));
}

TEST_F(GameStateManagerTest, AsynchronousStartKeepsTheStateStartingUntilItReports) {
    auto a = Make("A", true);
    manager.Push(a);
    EXPECT_EQ(a->statusGameState, Status::process_start);
    auto b = Make("B");
    manager.Push(b);  // A is busy starting: it is neither ended nor is B started
    EXPECT_EQ(a->statusGameState, Status::process_start);
    EXPECT_EQ(b->statusGameState, Status::off);

    // The postponed handover then runs in one go: A is on, sees B above it, ends synchronously,
    // and B starts.
    a->End_callback_start();  // A is on for a moment, then ended for B
    EXPECT_EQ(a->statusGameState, Status::off);
    EXPECT_EQ(b->statusGameState, Status::onn);
}

TEST_F(GameStateManagerTest, FinishingWhileEndingDropsTheStateOnceItHasEnded) {
    auto a = Make("A", false, true);
    manager.Push(a);
    manager.Finish(a);
    EXPECT_EQ(a->statusGameState, Status::process_end);
    // The state stays in its stack until its end is reported, so a finished state can still be
    // found there.
    EXPECT_EQ(Stack().size(), 1u);
    a->End_callback_end();
    EXPECT_TRUE(Stack().empty());
    EXPECT_FALSE(a->isNeedEnd);
}

// Finishing a state that is not on top has no visible effect until the states above it are gone;
// the stack keeps both entries meanwhile.
TEST_F(GameStateManagerTest, FinishingACoveredStateOnlyMarksIt) {
    auto a = Make("A");
    auto b = Make("B");
    manager.Push(a);
    manager.Push(b);
    manager.Finish(a);
    EXPECT_TRUE(a->isNeedEnd);
    EXPECT_EQ(Stack().size(), 2u);
    EXPECT_EQ(b->statusGameState, Status::onn);

    log.clear();
    manager.Finish(b);  // B ends and goes, then A, off and finished, goes too without starting
    EXPECT_TRUE(Stack().empty());
    EXPECT_EQ(log, (std::vector<std::string>{"B end"}));
}

// A second push adds no duplicate. It clears the finish mark and sets the status to off without
// running a step, so even a state that was on gets no end callback, as the empty log shows.
TEST_F(GameStateManagerTest, PushingAStateAlreadyInItsStackOnlyResetsIt) {
    auto a = Make("A");
    auto b = Make("B");
    manager.Push(a);
    manager.Push(b);
    manager.Finish(a);
    log.clear();
    manager.Push(a);
    EXPECT_FALSE(a->isNeedEnd);
    EXPECT_EQ(a->statusGameState, Status::off);
    manager.Push(b);
    EXPECT_EQ(b->statusGameState, Status::off);  // reset although it was on
    EXPECT_EQ(Stack().size(), 2u);
    EXPECT_TRUE(log.empty());
}

TEST_F(GameStateManagerTest, KindsKeepSeparateStacks) {
    auto body = Make("body", false, false, TypeGameState::anim_allBody);
    auto hand = Make("hand", false, false, TypeGameState::anim_hand);
    manager.Push(body);
    manager.Push(hand);
    EXPECT_EQ(body->statusGameState, Status::onn);
    EXPECT_EQ(hand->statusGameState, Status::onn);
    manager.Finish(hand);
    EXPECT_TRUE(Stack(TypeGameState::anim_hand).empty());
    EXPECT_EQ(manager.Dic_GameState.size(), 2u);  // an emptied stack stays
    EXPECT_EQ(body->statusGameState, Status::onn);

    // The update must look the kind up without inserting it, or the map would gain an empty stack.
    manager.UpdateStateS(TypeGameState::tool);  // a kind never pushed: nothing to do
    EXPECT_EQ(manager.Dic_GameState.count(TypeGameState::tool), 0u);
}

// Just the neighbours of the top take part in a handover. Pushing C ends B and waits for its
// report; finishing C starts B again, while A at the bottom stays off throughout.
TEST_F(GameStateManagerTest, ThreeDeepStackRestartsEachStateAsItBecomesTop) {
    auto a = Make("A");
    auto b = Make("B", false, true);
    auto c = Make("C");
    manager.Push(a);
    manager.Push(b);
    manager.Push(c);
    EXPECT_EQ(b->statusGameState, Status::process_end);
    EXPECT_EQ(c->statusGameState, Status::off);
    b->End_callback_end();
    EXPECT_EQ(c->statusGameState, Status::onn);
    manager.Finish(c);
    EXPECT_EQ(b->statusGameState, Status::onn);
    EXPECT_EQ(a->statusGameState, Status::off);
    EXPECT_EQ(Stack().size(), 2u);
}

}  // namespace
}  // namespace Foundation
