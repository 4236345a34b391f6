// Values the runtime's own components cannot work with are refused in files, at the value's
// pointer and with the allowed range, before anything is built.
#include <gtest/gtest.h>

#include <string>

#include "content_fixture.h"
#include "engine/content/scene_file.h"
#include "engine/content/template_store.h"
#include "engine/graphics/register_components.h"
#include "engine/paths/register_components.h"
#include "engine/physics/register_components.h"
#include "engine/ui/register_components.h"

using namespace sg;
using namespace sg::test;

namespace {

// Each row is one load that has to give exactly one problem, so a row should break a single rule.
// A second bad value in the same row would fail the size check before the pointer is compared.
struct LimitCase {
    const char* components;  // the components of object "A"
    const char* pointer;     // expected, below /objects/0/components
    const char* expected;    // a fragment of the message
};

// Pointers go as deep as the flaw can be placed. The box size [1, -1, 1] is refused at its
// element, /0/fields/size/1, while the flat localScale is reported at /1, the BoxCollider itself,
// because a zero scale only matters once a box collider stands beside it. The far plane of 2 is
// wrong only against the near plane of 5, so its message quotes both numbers.
const LimitCase kCases[] = {
    {R"([{"type": "SphereCollider", "fields": {"radius": -0.5}}])", "/0/fields/radius",
     "field \"radius\" of SphereCollider: expected a value 0 or more, not -0.5"},
    {R"([{"type": "BoxCollider", "fields": {"size": [1, -1, 1]}}])", "/0/fields/size/1", "0 or more, not -1"},
    {R"([{"type": "CapsuleCollider", "fields": {"direction": 3}}])", "/0/fields/direction",
     "from 0 to 2, not 3"},
    {R"([{"type": "CapsuleCollider", "fields": {"height": -2}}])", "/0/fields/height", "0 or more"},
    {R"([{"type": "Rigidbody", "fields": {"mass": 0}}])", "/0/fields/mass", "more than 0, not 0"},
    {R"([{"type": "BoxCollider", "fields": {"material.bounciness": 1.5}}])", "/0/fields/material.bounciness",
     "from 0 to 1"},
    {R"([{"type": "Transform", "fields": {"localScale": [1, 0, 1]}}, {"type": "BoxCollider"}])", "/1",
     "BoxCollider: expected an object scaled along every axis"},
    {R"([{"type": "Camera", "fields": {"fieldOfView": 0}}])", "/0/fields/fieldOfView",
     "from 1 to 179, not 0"},
    {R"([{"type": "Camera", "fields": {"fieldOfView": 180}}])", "/0/fields/fieldOfView", "from 1 to 179"},
    {R"([{"type": "Camera", "fields": {"nearClipPlane": 0}}])", "/0/fields/nearClipPlane", "more than 0"},
    {R"([{"type": "Camera", "fields": {"nearClipPlane": 5, "farClipPlane": 2}}])", "/0/fields/farClipPlane",
     "beyond the near one (5), not 2"},
    {R"([{"type": "Camera", "fields": {"backgroundColor": [0, 0, 1.5]}}])", "/0/fields/backgroundColor/2",
     "from 0 to 1, not 1.5"},
    {R"([{"type": "Light", "fields": {"color": [1, 1, 1, -0.5]}}])", "/0/fields/color/3", "from 0 to 1"},
    {R"([{"type": "ParticleSystem", "fields": {"startColor": [3, 0, 0]}}])", "/0/fields/startColor/0",
     "from 0 to 1"},
    {R"([{"type": "ParticleSystem", "fields": {"startSize": -1}}])", "/0/fields/startSize", "0 or more"},
    {R"([{"type": "CanvasGroup", "fields": {"alpha": 1.01}}])", "/0/fields/alpha",
     "field \"alpha\" of CanvasGroup: expected a value from 0 to 1, not 1.01"},
    {R"([{"type": "Canvas", "fields": {"referenceResolution": [0, 1920]}}])",
     "/0/fields/referenceResolution/0", "from 1 to 1000000, not 0"},
    {R"([{"type": "Image", "fields": {"color": [1, 1, 1, 2]}}])", "/0/fields/color/3", "from 0 to 1, not 2"},
    {R"([{"type": "Image", "fields": {"fillAmount": -0.1}}])", "/0/fields/fillAmount", "from 0 to 1"},
    {R"([{"type": "SplinePath", "fields": {"samplesPerSegment": 0}}])", "/0/fields/samplesPerSegment",
     "from 1 to 1000, not 0"},
};

class EngineLimitsTest : public ::testing::Test {
protected:
    // Limits are declared by the component types, so every module whose types appear in the table
    // is registered before a scene is parsed. A type left out here would be an unknown type
    // instead of a refused value.
    void SetUp() override {
        RegisterTestComponents();
        RegisterGraphicsComponents();
        RegisterPhysicsComponents();
        RegisterUiComponents();
        RegisterPathComponents();
    }
    // The problems of a scene with one object "A" holding `components`.
    std::vector<ContentProblem> Problems(const nlohmann::json& components) {
        // The innermost braces hold only key and value pairs and become an object; the braces
        // around it make a one-element array. That is what puts /objects/0 at the front of the
        // expected pointers.
        nlohmann::json doc = {{"objects", {{{"name", "A"}, {"components", components}}}}};
        ContentProblems problems;
        // Parse adds what it finds to `problems` instead of throwing, and the document it returns
        // is dropped, since only the problems are looked at.
        SceneDocument::Parse(store, doc, "scenes/Test.json", problems);
        return problems.All();
    }
    // The order of these members matters: the store is built from the directory and the engine, so
    // both are declared before it and destroyed after it.
    ContentDir dir;
    Engine engine;
    TemplateStore store{engine, dir.root, dir.Project()};
};

TEST_F(EngineLimitsTest, ValuesTheComponentsCannotWorkWithAreRefusedAtTheirPointer) {
    for (const auto& c : kCases) {
        auto problems = Problems(nlohmann::json::parse(c.components));
        // Fatal on purpose: the lines below index problems[0], which an empty list does not have.
        ASSERT_EQ(problems.size(), 1u) << c.components;
        EXPECT_EQ(problems[0].pointer, std::string("/objects/0/components") + c.pointer) << c.components;
        // Only a fragment is looked for, so most rows pin the range and the refused number and
        // leave the rest of the wording free.
        EXPECT_NE(problems[0].message.find(c.expected), std::string::npos)
            << c.components << ": " << problems[0].message;
    }
}

TEST_F(EngineLimitsTest, ASplineWhoseTableWouldOutgrowItsBudgetIsRefused) {
    // 10 001 points in a file of a few hundred kilobytes asked for ten million samples
    nlohmann::json points = nlohmann::json::array();
    // The loop includes 10000, which gives 10001 points and so 10000 segments between neighbours.
    for (int i = 0; i <= 10000; ++i) points.push_back({i, 0, 0});
    nlohmann::json spline = {{"type", "SplinePath"},
                             {"fields", {{"points", points}, {"samplesPerSegment", 1000}}}};
    auto problems = Problems(nlohmann::json::array({spline}));
    ASSERT_EQ(problems.size(), 1u);
    // The 1000 samples per segment are within their own range of 1 to 1000. What is refused is the
    // product, 10000 x 1000 = 10000000, and it is reported at the points.
    EXPECT_EQ(problems[0].pointer, "/objects/0/components/0/fields/points");
    EXPECT_NE(problems[0].message.find("10000 segments x 1000"), std::string::npos) << problems[0].message;

    spline["fields"]["samplesPerSegment"] = 100;  // one million: within the budget
    EXPECT_TRUE(Problems(nlohmann::json::array({spline})).empty());
}

TEST_F(EngineLimitsTest, ValuesAtTheEdgesOfTheirRangesAreTaken) {
    // Each value sits on an inclusive bound or just inside an exclusive one: a radius of 0, a
    // direction of 2, an alpha of 0 and a field of view of 179 are bounds themselves, while a mass
    // of 0.0001 and a near plane of 0.001 are barely more than 0. The far plane only has to lie
    // beyond the near one. A negative scale such as -1 is taken too.
    const char* components = R"([
      {"type": "Transform", "fields": {"localScale": [1, -1, 0.001]}},
      {"type": "SphereCollider", "fields": {"radius": 0}},
      {"type": "CapsuleCollider", "fields": {"direction": 2, "height": 0}},
      {"type": "Rigidbody", "fields": {"mass": 0.0001, "drag": 0}},
      {"type": "Camera", "fields": {"fieldOfView": 179, "nearClipPlane": 0.001, "farClipPlane": 0.002,
                                    "backgroundColor": [0, 0, 0, 1]}},
      {"type": "CanvasGroup", "fields": {"alpha": 0}}])";
    auto problems = Problems(nlohmann::json::parse(components));
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(problems.empty()) << problems.front().pointer << ": " << problems.front().message;
}

}  // namespace
