#pragma once
// The sand ground: a 2000 x 2000 surface, flat at -3 outside a window of 10 x 10 cells of 20 with
// random heights in [-3, 3] that follows the tracked object.
#include "engine/core/object.h"
#include "foundation/core/abstract_service.h"
#include "foundation/waves/wave_field.h"

namespace Foundation {

class ISandManager {
public:
    virtual ~ISandManager() = default;
    virtual void NewCenter(float x, float z) = 0;
    virtual sg::Vector3 Get_PosWave(sg::Vector3 pos) = 0;
    virtual sg::Vector3 Get_Normal(sg::Vector3 pos) = 0;
    virtual bool IS_CenterSand(sg::Vector3 pos) = 0;
};

class SandManager : public AbstractService<ISandManager>, public ISandManager, public WaveField {
public:
    static constexpr std::string_view kTypeName = "SandManager";
    sg::Ref<sg::GameObject> GOB_sandBG;
    sg::Ref<sg::GameObject> GOB_sandMain;
    float Kolebanie_Y = 3;

    SandManager() : WaveField(1000, 20, 10) {}
    void Fields(sg::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;

    void NewCenter(float x, float z) override { WaveField::NewCenter(x, z); }
    sg::Vector3 Get_PosWave(sg::Vector3 pos) override { return WaveField::Get_PosWave(pos); }
    sg::Vector3 Get_Normal(sg::Vector3 pos) override { return WaveField::Get_Normal(pos); }
    // Strictly inside the window.
    bool IS_CenterSand(sg::Vector3 pos) override;

protected:
    float NewHeight(bool windowPoint) override;
    void OnMoved() override { WriteMesh(); }
};

}  // namespace Foundation
