#pragma once
// The coin flight on the UI canvas. ShowWinCoin bursts coins out of the screen point of a world
// position, scatters them, flies them to the coin counter and then runs the caller's callback
// (which credits the coins; the service never changes the stored count there). Target4_to_posCan
// flies coins from the counter to a point, spending one stored coin each. CreditWinCoins is the
// callers' credit: the won coins go into the store, and the event line of the count is written.
#include "engine/core/object.h"
#include "engine/graphics/camera.h"
#include "engine/tween/tween_callback.h"
#include "engine/ui/canvas.h"
#include "foundation/core/abstract_service.h"
#include "foundation/core/observer_list.h"
#include "foundation/data/data_main_manager_interface.h"
#include "foundation/kit/win_coin.h"

namespace Foundation {

// Won coins were credited: `countCoin` more, `total` in the store now.
class IOnCoinsCounted {
public:
    virtual ~IOnCoinsCounted() = default;
    virtual void Do(int countCoin, int total) = 0;
};

class IWinCoinManager {
public:
    virtual ~IWinCoinManager() = default;
    // Seconds a new coin stays hidden at its start point.
    virtual float TimeWait_1() const = 0;
    // Seconds of the scatter move.
    virtual float TimeGo_2() const = 0;
    // Scatter radius, canvas units.
    virtual float HieghtRect_2() const = 0;
    // Seconds a coin pauses after scattering.
    virtual float TimeWait_3() const = 0;
    // Seconds of the flight to the counter.
    virtual float TimeGo_4() const = 0;
    // The counter, canvas units.
    virtual sg::Vector2 PosCanTarget_4() const = 0;
    // `countCoin` coins from the screen point of `posMir` to the counter; `callback` runs once,
    // the whole flight time after the call, whatever `countCoin` is.
    virtual void ShowWinCoin(sg::Vector3 posMir, int countCoin, sg::TweenCallback callback) = 0;
    // `countCoin` coins from the counter to `posCan` (canvas units), 0.1 s apart, each taking one
    // stored coin (unsaved); one save after the last.
    virtual void Target4_to_posCan(sg::Vector3 posCan, int countCoin, float TimeGo) = 0;
    // Credits `countCoin` won coins (CreditWinCoins below) and raises OnCoinsCounted.
    virtual void CreditWinCoins(int countCoin) = 0;
    virtual ObserverList<IOnCoinsCounted>& OnCoinsCounted() = 0;
};

// Adds `countCoin` won coins to the stored count (saved at once) and writes the level event
// "Coins counted: N (M in all)" at info level, the moment the coins are credited.
void CreditWinCoins(IDataMainManager& data, int countCoin);

class WinCoinManager : public AbstractService<IWinCoinManager>, public IWinCoinManager {
public:
    static constexpr std::string_view kTypeName = "WinCoinManager";

    sg::Ref<WinCoin::Factory> WinCoinFactory;
    sg::Ref<IDataMainManager> dataMainManager;
    // Authored: the canvas the coins fly on.
    sg::Ref<sg::Canvas> canvas;
    // The main camera, found at the first frame.
    sg::Ref<sg::Camera> cameraMain;
    // The flight's four steps, in seconds of game time: the wait before a coin shows, its
    // scatter, the pause after it and the flight to the counter.
    float timeWait_1 = 0.0f;
    float timeGo_2 = 0.5f;
    // Scatter radius as a fraction of the screen height.
    float hieghtProcent_2 = 0.1f;
    // The scatter radius in canvas units, worked out at the first frame.
    float hieghtRect_2 = 0.0f;
    float timeWait_3 = 0.2f;
    float timeGo_4 = 1.0f;
    // Authored: the coin counter on the canvas.
    sg::Ref<sg::Transform> target_4;
    // The counter's position on the canvas, canvas units, worked out at the first frame.
    sg::Vector2 posCanTarget_4;

    float TimeWait_1() const override { return timeWait_1; }
    float TimeGo_2() const override { return timeGo_2; }
    float HieghtRect_2() const override { return hieghtRect_2; }
    float TimeWait_3() const override { return timeWait_3; }
    float TimeGo_4() const override { return timeGo_4; }
    sg::Vector2 PosCanTarget_4() const override { return posCanTarget_4; }
    void ShowWinCoin(sg::Vector3 posMir, int countCoin, sg::TweenCallback callback) override;
    void Target4_to_posCan(sg::Vector3 posCan, int countCoin, float TimeGo) override;
    void CreditWinCoins(int countCoin) override;
    ObserverList<IOnCoinsCounted>& OnCoinsCounted() override { return onCoinsCounted; }

    void Fields(sg::FieldVisitor& v) override;
    void Inject(sg::Injector& in) override;
    void Start() override;

private:
    void SpendOne(sg::Vector2 to, float TimeGo);
    void SaveData();

    ObserverList<IOnCoinsCounted> onCoinsCounted;
};

}  // namespace Foundation
