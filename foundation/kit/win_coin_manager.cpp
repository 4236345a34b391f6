/*
 * Launches coin flights on the canvas and changes the stored coin count that goes with them. Start
 * turns the authored screen fraction and the counter's position into canvas units, and the spawned
 * coins read them back through the interface. Crediting raises the count in one step and tells the
 * observers, while spending lowers it coin by coin as the flights leave.
 */
#include "foundation/kit/win_coin_manager.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/engine_error.h"
#include "engine/core/log.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_units.h"

namespace Foundation {

void CreditWinCoins(IDataMainManager& data, int countCoin) {
    data.PlusDataMain(DataMainPeremen::countCoin, DataValue(std::int32_t{countCoin}), true);
    sg::Log::Info("Coins counted: " + std::to_string(countCoin) + " (" +
                  std::to_string(data.GetDataMainInt(DataMainPeremen::countCoin)) + " in all)");
}

void WinCoinManager::CreditWinCoins(int countCoin) {
    Foundation::CreditWinCoins(*dataMainManager, countCoin);
    // Read back after the credit, so the total given to observers already includes these coins.
    const int total = dataMainManager->GetDataMainInt(DataMainPeremen::countCoin);
    for (IOnCoinsCounted* o : onCoinsCounted.Enumerate()) o->Do(countCoin, total);
}

void WinCoinManager::Fields(sg::FieldVisitor& v) {
    v.Field("canvas", canvas);
    v.Field("timeWait_1", timeWait_1).Min(0);
    v.Field("timeGo_2", timeGo_2).Min(0);
    v.Field("hieghtProcent_2", hieghtProcent_2).Min(0);
    v.Field("timeWait_3", timeWait_3).Min(0);
    v.Field("timeGo_4", timeGo_4).Min(0);
    v.Field("target_4", target_4);
}

void WinCoinManager::Inject(sg::Injector& in) {
    in.Require(WinCoinFactory);
    in.Require(dataMainManager);
}

void WinCoinManager::Start() {
    AbstractService<IWinCoinManager>::Start();
    if (!canvas) throw sg::EngineError("WinCoinManager on " + Path() + ": canvas is empty");
    if (!target_4) throw sg::EngineError("WinCoinManager on " + Path() + ": target_4 is empty");
    cameraMain.Reset(sg::Camera::main(engine()));
    const float scale = canvas->scaleFactor();
    // Pixels divided by the canvas scale are canvas units: a fraction of 0.1 on a screen 1920
    // pixels high at scale 2 gives 96.
    hieghtRect_2 = hieghtProcent_2 * static_cast<float>(engine().screenHeight) / scale;
    const sg::Vector3 counter = target_4->position();
    posCanTarget_4 = sg::Vector2(counter.x, counter.y) / scale;
}

void WinCoinManager::ShowWinCoin(sg::Vector3 posMir, int countCoin, sg::TweenCallback callback) {
    if (countCoin > 0) {
        // The scene may have had no camera at Start, or that one may be gone, so it is looked up
        // again before giving up.
        if (!cameraMain) cameraMain.Reset(sg::Camera::main(engine()));
        if (!cameraMain)
            throw sg::EngineError("WinCoinManager on " + Path() + ": the scene has no main camera");
        const sg::Vector2 start = sg::CanvasPointFromWorld(*canvas, *cameraMain, posMir);
        for (int i = 0; i < countCoin; ++i) WinCoinFactory->Spawn()->ShowGo(start);
    }
    // Timed from the four steps, not from the coins themselves. The default values give 0 + 0.5 +
    // 0.2 + 1 = 1.7 s.
    sg::Sequence s = sg::Tweens::CreateSequence(this);
    s.AppendInterval(timeWait_1 + timeGo_2 + timeWait_3 + timeGo_4).AppendCallback(callback);
}

void WinCoinManager::SpendOne(sg::Vector2 to, float TimeGo) {
    WinCoinFactory->Spawn()->Target4_to_posCan(to, TimeGo);
    dataMainManager->PlusDataMain(DataMainPeremen::countCoin, DataValue(std::int32_t{-1}), false);
}

void WinCoinManager::SaveData() {
    dataMainManager->Save();
}

void WinCoinManager::Target4_to_posCan(sg::Vector3 posCan, int countCoin, float TimeGo) {
    const sg::Vector2 to(posCan.x, posCan.y);
    sg::Sequence s = sg::Tweens::CreateSequence(this);
    // The interval also follows the last coin: three coins leave at 0, 0.1 and 0.2 s, and the save
    // runs at 0.3 s.
    for (int i = 0; i < countCoin; ++i)
        s.AppendCallback([this, to, TimeGo] { SpendOne(to, TimeGo); }).AppendInterval(0.1f);
    s.AppendCallback<&WinCoinManager::SaveData>(this);
}

}  // namespace Foundation
