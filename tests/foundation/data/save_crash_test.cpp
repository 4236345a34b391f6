// A crash at every single step of saving (each create, write, flush, close, delete, rename and
// folder sync) leaves files from which the next start loads the previous or the new table.
#include <gtest/gtest.h>

#include "tests/foundation/data/store_fixture.h"

namespace sg::test {
namespace {

using namespace Foundation;

using P = DataMainPeremen;

class SaveCrashTest : public StoreTest {
protected:
    // Starts, saves level `previous`, then saves level `next` with a crash at `step`. True when
    // the step was reached (so a later step exists to try).
    bool CrashWhileSaving(int step, int previous, int next, bool twoSavesBefore) {
        auto s = Start();
        if (twoSavesBefore) s->SetDataMain(P::nLevel, previous - 1, true);  // an old file exists too
        s->SetDataMain(P::nLevel, previous, true);
        s->SetDataMain(P::countCoin, next * 10, false);
        fs.FailAtStep(step);
        try {
            s->SetDataMain(P::nLevel, next, true);
        } catch (const sg::InjectedCrash&) {
        }
        bool crashed = fs.Crashed();
        fs.FailAtStep(-1);
        return crashed;
    }
};

TEST_F(SaveCrashTest, EveryStepLeavesThePreviousOrTheNewTable) {
    for (bool withOld : {false, true}) {
        int steps = 0;
        for (int step = 0;; ++step) {
            SCOPED_TRACE("crash at step " + std::to_string(step) + (withOld ? " with an old file" : ""));
            std::filesystem::remove_all(folder.Path());
            bool crashed = CrashWhileSaving(step, 5, 6, withOld);
            auto s = Start();
            auto level = Int(s->GetDataMain(P::nLevel));
            ASSERT_TRUE(level == 5 || level == 6) << "loaded level " << level;
            // The whole table comes from one save: coins were written with the new level only.
            EXPECT_EQ(Int(s->GetDataMain(P::countCoin)), level == 6 ? 60 : 100);
            // Saving again works from whatever the crash left.
            s->SetDataMain(P::nLevel, 7, true);
            EXPECT_EQ(Int(Start()->GetDataMain(P::nLevel)), 7);
            EXPECT_FALSE(std::filesystem::exists(New()));
            if (!crashed) break;
            ++steps;
        }
        // create, write, sync, close and folder sync of the new file; delete old; rename main; rename new
        EXPECT_GE(steps, withOld ? 11 : 9);
    }
}

TEST_F(SaveCrashTest, TheStepsSyncTheNewFileBeforeAnyRename) {
    auto s = Start();
    s->SetDataMain(P::nLevel, 2, true);
    s->SetDataMain(P::nLevel, 3, true);
    fs.FailAtStep(-1);
    s->Save();
    EXPECT_EQ(fs.steps, (std::vector<std::string>{"create DataMain_new.bin", "write DataMain_new.bin",
                                                  "sync DataMain_new.bin", "close DataMain_new.bin",
                                                  "syncdir", "delete DataMain_old.bin", "syncdir",
                                                  "rename DataMain.bin DataMain_old.bin", "syncdir",
                                                  "rename DataMain_new.bin DataMain.bin", "syncdir"}));
}

TEST_F(SaveCrashTest, AFailedWriteReachesTheCallerAfterTheChangeTookEffect) {
    auto s = Start();
    s->SetDataMain(P::nLevel, 2, true);
    ChangeRecorder rec;
    ObserverHandlePtr handle;
    s->OnChangeDataMain().Add(handle, &rec);
    fs.FailAtStep(0);
    EXPECT_THROW(s->PlusDataMain(P::nLevel, 1, true), sg::InjectedCrash);
    EXPECT_EQ(Int(s->GetDataMain(P::nLevel)), 3);
    EXPECT_EQ(rec.changes.size(), 1u);
    fs.FailAtStep(-1);
    EXPECT_EQ(Int(Start()->GetDataMain(P::nLevel)), 2) << "the files keep their previous state";
}

TEST_F(SaveCrashTest, ACrashDuringTheFirstStartResetsAgainNextTime) {
    for (int step = 0; step < 12; ++step) {
        std::filesystem::remove_all(folder.Path());
        fs.FailAtStep(step);
        try {
            Start();
        } catch (const sg::InjectedCrash&) {
        }
        fs.FailAtStep(-1);
        auto s = Start();
        EXPECT_EQ(Int(s->GetDataMain(P::nLevel)), 1) << step;
        EXPECT_EQ(s.storage->Preferences().GetInt("VERSION_DATA_MAIN"), 11) << step;
    }
}

}  // namespace
}  // namespace sg::test
