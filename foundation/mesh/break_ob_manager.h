#pragma once
// Breaks mesh objects into pooled physical pieces: the whole object into a grid of cells, or the
// region of boxes around a hit point, leaving the rest standing as the object's new mesh. A
// deferred break prepares its pieces hidden over several frames and shows them on demand.
#include <array>
#include <memory>
#include <vector>

#include "engine/core/routine.h"
#include "foundation/core/abstract_service.h"
#include "foundation/mesh/break_ob.h"
#include "foundation/mesh/break_ob_target.h"

namespace Foundation {

struct HandleLazyBreakOb {
    bool isLazyActiv = false;
    bool isAllMeshRedy = false;
    IBreakObTarget* breakObTarget = nullptr;
    std::vector<sg::Ref<AbstractBreakOb>> ListBreakOb;
    ParamMeshBreakOb paramMeshBreakOb_stand;
    bool isMeshStand = false;
    sg::Ref<sg::GameObject> GOB;

    void Init(IBreakObTarget* target, sg::GameObject* gob) {
        isLazyActiv = true;
        isAllMeshRedy = false;
        ListBreakOb.clear();
        breakObTarget = target;
        GOB = gob;
        isMeshStand = false;
    }
};

class IBreakObManager {
public:
    virtual ~IBreakObManager() = default;
    virtual void BreakObject(sg::GameObject& GOB, sg::Vector3 posMirBoom) = 0;
    // nullptr when the object has no IBreakObTarget, or one whose break type is neither part nor
    // all (refused in the log).
    virtual std::shared_ptr<HandleLazyBreakOb> BreakObject_LazyStart(sg::GameObject& GOB,
                                                                     sg::Vector3 posMirBoom) = 0;
    virtual void BreakObject_LazyFinish(const std::shared_ptr<HandleLazyBreakOb>& handle) = 0;
};

class BreakObManager : public AbstractService<IBreakObManager>, public IBreakObManager {
public:
    static constexpr std::string_view kTypeName = "BreakObManager";
    sg::Ref<AbstractBreakOb::Factory> breakObFactory;
    std::vector<sg::Ref<AbstractBreakOb>> ListActivBreakOb;
    std::vector<std::shared_ptr<HandleLazyBreakOb>> handlesLazy;

    BreakObManager() { handlesLazy.reserve(10); }
    void Inject(sg::Injector& in) override { in.Require(breakObFactory); }

    void BreakObject(sg::GameObject& GOB, sg::Vector3 posMirBoom) override;
    std::shared_ptr<HandleLazyBreakOb> BreakObject_LazyStart(sg::GameObject& GOB,
                                                             sg::Vector3 posMirBoom) override;
    void BreakObject_LazyFinish(const std::shared_ptr<HandleLazyBreakOb>& handle) override;

protected:
    // Rows of the region around a hit point: boxes of a y column at x offset i, of a z row at y offset j.
    virtual int ColumnCount(int count, int i) const { return count - i; }
    virtual int RowCount(int count, int i, int j) const { return count - i - j; }
    // The (i, j, k) box offsets of a point break with COUNT_POWER_BOX = count, in visiting order.
    std::vector<std::array<int, 3>> RegionOrder(int count) const;
    // After an immediate point break rebuilt the remainder.
    virtual void AfterStandRebuilt(sg::GameObject&) {}

private:
    struct Break;
    sg::Routine Prepare(std::shared_ptr<HandleLazyBreakOb> handle, sg::Vector3 posMirBoom, bool deferred);
    void BreakObjectPoint_Lazy_END(const std::shared_ptr<HandleLazyBreakOb>& handle);
    // Ends a deferred break that cannot go on: its prepared pieces are disposed, its handle closed.
    void Abandon(const std::shared_ptr<HandleLazyBreakOb>& handle);
};

// The region of a point break is a slab: 20 boxes up and down and to either side.
class BreakObManager_ZY : public BreakObManager {
public:
    static constexpr std::string_view kTypeName = "BreakObManager_ZY";

protected:
    int ColumnCount(int, int) const override { return 20; }
    int RowCount(int, int, int) const override { return 20; }
    void AfterStandRebuilt(sg::GameObject& GOB) override;
};

}  // namespace Foundation
