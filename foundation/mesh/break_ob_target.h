/*
 * Splits the settings from the code that reads them: readers go through an abstract set of
 * getters, while a behaviour holds the values in public fields with defaults. A getter returns its
 * field as it stands at the call, so a changed field shows at the next read and nothing is cached.
 */
#pragma once
// The settings of a breakable object.
#include "foundation/core/abstract_behaviour.h"
#include "foundation/mesh/break_ob_mesh.h"

namespace Foundation {

class IBreakObTarget {
public:
    virtual ~IBreakObTarget() = default;
    virtual bool IS_NEED_DEL_OB() const = 0;
    virtual TypeBackWall TYPE_BACK_WALL_OSKOL() const = 0;
    virtual TypeBackWall TYPE_BACK_WALL_STAND() const = 0;
    virtual float WIDTH_WALL() const = 0;
    virtual TypeBreakOb TYPE_BREAK_OB() const = 0;
    virtual int COUNT_POWER_BOX() const = 0;
    virtual float LENGTH_POWER_BOX() const = 0;
};

class BreakObTarget : public AbstractBehaviour, public IBreakObTarget {
public:
    static constexpr std::string_view kTypeName = "BreakObTarget";
    bool isNeedDelOb = true;
    TypeBackWall typeBackWallOskol = TypeBackWall::fat;
    TypeBackWall typeBackWallStand = TypeBackWall::thin;
    // In CreatMesh a wall width has an effect with the fat back wall alone, where it is the shift
    // along x, y and z in local units.
    float widthWall = 0.2f;
    TypeBreakOb typeBreakOb = TypeBreakOb::part;
    int countPowerBox = 5;
    float lengthPowerBox = 1.5f;

    void Fields(sg::FieldVisitor& v) override;
    bool IS_NEED_DEL_OB() const override { return isNeedDelOb; }
    TypeBackWall TYPE_BACK_WALL_OSKOL() const override { return typeBackWallOskol; }
    TypeBackWall TYPE_BACK_WALL_STAND() const override { return typeBackWallStand; }
    float WIDTH_WALL() const override { return widthWall; }
    TypeBreakOb TYPE_BREAK_OB() const override { return typeBreakOb; }
    int COUNT_POWER_BOX() const override { return countPowerBox; }
    float LENGTH_POWER_BOX() const override { return lengthPowerBox; }
};

}  // namespace Foundation
