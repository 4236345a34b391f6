#pragma once
// Clock timers: round UI gauges that fill up green over a time and then signal with a red symbol
// (a shake, or for symbol 0 a spin). The owner gives a timer back with Hide_ClockTimer.
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/di/pool.h"
#include "engine/graphics/camera.h"
#include "engine/tween/sequence.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "foundation/core/abstract_behaviour.h"
#include "foundation/core/abstract_service.h"
#include "foundation/kit/kit_pooled.h"
#include "foundation/kit/pool_installer.h"

namespace Foundation {

class IClockTimer {
public:
    virtual ~IClockTimer() = default;
    // At `posCanvas` (canvas units): the green phase fills from `procent1` to 1 in
    // (1 - procent1) * dur1 s (dur1 when procent1 is 0; skipped when procent1 >= 1), then the red
    // phase shows symbol `nSprit` for (1 - procent2) * dur2 s (skipped when procent2 >= 1), then
    // everything is switched off.
    virtual void Show_ClockTimer(sg::Vector2 posCanvas, float procent1, float dur1, float procent2,
                                 float dur2, int nSprit) = 0;
    // Stops the animation and gives the timer back to its pool.
    virtual void Hide_ClockTimer() = 0;
};

class ClockTimer : public KitPooled, public IClockTimer {
public:
    static constexpr std::string_view kTypeName = "ClockTimer";
    class Factory : public sg::MemoryPool<ClockTimer> {};

    sg::Ref<sg::RectTransform> _rectTransform;
    sg::Ref<sg::GameObject> krugGreen;
    sg::Ref<sg::GameObject> krugGreenPolosa;
    std::vector<sg::Ref<sg::GameObject>> krugRedS;
    sg::Ref<sg::Image> krugGreenPolosa_Image;
    sg::Sequence mySequence;

    void Show_ClockTimer(sg::Vector2 posCanvas, float procent1, float dur1, float procent2, float dur2,
                         int nSprit) override;
    void Hide_ClockTimer() override;

    void Fields(sg::FieldVisitor& v) override;
    void Awake() override;

private:
    void SetGreen(bool on);
    void RedOn(int nSprit);
    void AllOff(int nSprit);
    sg::GameObject* Red(int nSprit) const;
};

class ClockTimerFactory : public PoolInstaller<ClockTimer::Factory, 10> {
public:
    static constexpr std::string_view kTypeName = "ClockTimerFactory";
};

class IClockTimerManager {
public:
    virtual ~IClockTimerManager() = default;
    // A timer at the screen point of `posMir`; the other arguments as IClockTimer's.
    virtual IClockTimer* Show_ClockTimer(sg::Vector3 posMir, float procent1, float dur1, float procent2,
                                         float dur2, int nSprit) = 0;
};

class ClockTimerManager : public AbstractService<IClockTimerManager>, public IClockTimerManager {
public:
    static constexpr std::string_view kTypeName = "ClockTimerManager";
    sg::Ref<ClockTimer::Factory> clockTimerFactory;
    // Found at the first frame.
    sg::Ref<sg::Canvas> myCanvas;
    sg::Ref<sg::Camera> cameraMain;

    IClockTimer* Show_ClockTimer(sg::Vector3 posMir, float procent1, float dur1, float procent2, float dur2,
                                 int nSprit) override;
    void Inject(sg::Injector& in) override { in.Require(clockTimerFactory); }
    void Start() override;
};

}  // namespace Foundation
