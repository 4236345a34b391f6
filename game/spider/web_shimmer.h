#pragma once
// The look of a web being laid, on the web element: each time the web is handed out its strands
// shimmer — they flare wider and brighter, flicker, and settle to their authored width and colour
// as the strand finishes growing. Only the strands' own scale across and their own material's
// colour change; the strand's length is the web's.
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "foundation/core/abstract_behaviour.h"

namespace sg {
class Material;
class Transform;
}  // namespace sg

namespace silkgrove {

class WebShimmer : public Foundation::AbstractBehaviour {
public:
    static constexpr std::string_view kTypeName = "WebShimmer";

    // Seconds of the shimmer (game time).
    float duration = 0.8f;
    // How much wider a strand flares at first (2: twice its width).
    float flare = 2.5f;
    // The colour a strand flashes to.
    sg::Color flash{1.0f, 0.97f, 0.8f, 1.0f};

    bool Shimmering() const { return shimmering; }

    void Fields(sg::FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Strand {
        sg::Ref<sg::Transform> transform;
        sg::Vector3 scale;                       // as authored
        std::shared_ptr<sg::Material> material;  // the strand's own copy, or none
        sg::Color color;                         // as authored
    };
    // `k` 1 at the flare's height, 0 at rest.
    void Apply(float k);

    std::vector<Strand> strands;  // filled once
    float elapsed = 0;
    bool shimmering = false;
};

}  // namespace silkgrove
