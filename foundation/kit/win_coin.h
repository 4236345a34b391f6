#pragma once
// One pooled coin icon of the coin flight, on the UI canvas, placed by its anchored position in
// canvas units (the template is anchored at the canvas's lower-left corner).
#include "engine/core/object.h"
#include "engine/di/pool.h"
#include "engine/ui/rect_transform.h"
#include "foundation/core/abstract_behaviour.h"
#include "foundation/kit/kit_pooled.h"
#include "foundation/kit/pool_installer.h"

namespace Foundation {

class IWinCoinManager;

class IWinCoin {
public:
    virtual ~IWinCoin() = default;
    // The burst: hidden at `posStartCanvas` for TimeWait_1, scatter, pause, fly to the counter,
    // back to the pool.
    virtual void ShowGo(sg::Vector2 posStartCanvas) = 0;
    // The spending flight: from the counter to `posFinishCanvas` in `TimeGo` seconds, then back.
    virtual void Target4_to_posCan(sg::Vector2 posFinishCanvas, float TimeGo) = 0;
};

class WinCoin : public KitPooled, public IWinCoin {
public:
    static constexpr std::string_view kTypeName = "WinCoin";
    // The coins' pool, bound by WinCoinFactory.
    class Factory : public sg::MemoryPool<WinCoin> {};

    // Injected.
    sg::Ref<IWinCoinManager> winCoinManager;
    // Its own rect transform, found at creation.
    sg::Ref<sg::RectTransform> _rectTransform;
    void ShowGo(sg::Vector2 posStartCanvas) override;
    void Target4_to_posCan(sg::Vector2 posFinishCanvas, float TimeGo) override;
    // Gives the coin back to its pool (nothing while pooled).
    void Dispose() override { KitPooled::Dispose(); }

    void Inject(sg::Injector& in) override;
    void Awake() override;

private:
    void SwitchOn();
};

// Installs the coins' pool (WinCoin::Factory): `poolSize` copies of `sablon` under this object.
class WinCoinFactory : public PoolInstaller<WinCoin::Factory, 30> {
public:
    static constexpr std::string_view kTypeName = "WinCoinFactory";
};

}  // namespace Foundation
