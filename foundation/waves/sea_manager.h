#pragma once
// The sea: a 1000 x 1000 surface at height 0 with a window of 10 x 10 unit cells that follows the
// tracked object; every vertex rides a slow vertical shake of its own, and the mesh is written
// on every update of the scene state.
#include <vector>

#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "foundation/core/abstract_service.h"
#include "foundation/core/scene_state.h"
#include "foundation/waves/wave_field.h"

namespace Foundation {

class ISeaManager {
public:
    virtual ~ISeaManager() = default;
    virtual void NewCenter(float x, float z) = 0;
    virtual sg::Vector3 Get_PosWave(sg::Vector3 pos) = 0;
    virtual sg::Vector3 Get_Normal(sg::Vector3 pos) = 0;
};

class SeaManager : public AbstractService<ISeaManager>,
                   public ISeaManager,
                   public WaveField,
                   public IOnUpdate {
public:
    static constexpr std::string_view kTypeName = "SeaManager";
    sg::Ref<sg::GameObject> GOB_seaBG;
    sg::Ref<sg::GameObject> GOB_seaMain;
    sg::Ref<ISceneState> sceneState;
    // One shake per vertex, at the vertex's index.
    std::vector<sg::Tween> shakes;

    SeaManager() : WaveField(500, 1, 10) { unitCells = true; }
    void Fields(sg::FieldVisitor& v) override;
    void Inject(sg::Injector& in) override { in.Require(sceneState); }
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Do(float timeDelta) override;

    void NewCenter(float x, float z) override { WaveField::NewCenter(x, z); }
    sg::Vector3 Get_PosWave(sg::Vector3 pos) override { return WaveField::Get_PosWave(pos); }
    sg::Vector3 Get_Normal(sg::Vector3 pos) override { return WaveField::Get_Normal(pos); }

protected:
    float NewHeight(bool) override { return 0; }
    void SlotReused(int slot) override;
};

}  // namespace Foundation
