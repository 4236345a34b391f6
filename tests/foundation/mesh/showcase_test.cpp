// The mesh showcase as `silkgrove --scene mesh` plays it, driven by scripted keys and pointer:
// every operation runs once and leaves its mark.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/content/scene_file.h"
#include "engine/content/scene_loader.h"
#include "engine/content/transform_types.h"
#include "engine/core/engine.h"
#include "engine/core/register_components.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/mesh_filter.h"
#include "engine/graphics/register_components.h"
#include "engine/physics/register_components.h"
#include "engine/ui/pointer.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/register_components.h"
#include "foundation/core/register_components.h"
#include "foundation/core/small_components.h"
#include "foundation/mesh/mesh_showcase.h"
#include "foundation/mesh/register_components.h"
#include "foundation/waves/register_components.h"
#include "foundation/waves/sand_manager.h"
#include "foundation/waves/sea_manager.h"

namespace {

using namespace Foundation;
using sg::Vector3;

// Takes the source root from SILKGROVE_SOURCE_DIR. Without that variable the path is relative to
// the working directory, so the test must then start in the directory that holds content.
std::filesystem::path ContentDir() {
    const char* source = std::getenv("SILKGROVE_SOURCE_DIR");
    return std::filesystem::path(source ? source : ".") / "content";
}

// Registers the component types, connects the scripted input and sets the screen size before it
// loads the scene, so the loader meets known types. The engine gets the address of the pointer
// member, so an instance must stay where it was built. The driver stays null if the scene has no
// MeshShowcase, which the test checks first.
struct Showcase {
    sg::Engine engine;
    sg::ScriptedPointer pointer;
    MeshShowcase* driver = nullptr;
    Showcase() {
        sg::RegisterCoreComponents();
        sg::RegisterPhysicsComponents();
        sg::RegisterGraphicsComponents();
        sg::RegisterUiComponents();
        sg::RegisterContentTransform<sg::RectTransform>();
        RegisterFoundationCoreComponents();
        RegisterFoundationMeshComponents();
        RegisterFoundationWavesComponents();
        sg::Input::Of(engine).SetSource(&pointer);
        engine.screenWidth = 1080;
        engine.screenHeight = 1920;
        sg::SceneLoader& loader = sg::SceneLoader::Install(engine, ContentDir());
        std::ifstream file(ContentDir() / "showcases" / "mesh.json");
        const nlohmann::json doc = nlohmann::json::parse(file);
        sg::LoadSceneJson(loader.templates(), doc, "showcases/mesh.json", "mesh", -1, true);
        driver = engine.FindObjectOfType<MeshShowcase>();
    }
    // Time passes only through these ticks of 1/60 s: 3 frames are 0.05 s and 900 are 15 s.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) engine.Tick(1.0f / 60);
    }
    sg::Mesh& MeshOf(sg::GameObject* go) { return *go->GetComponent<sg::MeshFilter>()->mesh(); }
    // Projects through the main camera and drops the depth, so a press can be aimed at a world
    // point wherever the camera stands.
    sg::Vector2 ScreenOf(Vector3 world) {
        const Vector3 p = sg::Camera::main(engine)->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
};

TEST(MeshShowcaseTest, ScriptedKeysAndPointerRunEveryOperation) {
    Showcase s;
    ASSERT_NE(s.driver, nullptr);
    s.Run(2);
    sg::GameObject* left = s.driver->gameObject()->scene()->Find("LeftBlock");
    ASSERT_NE(left, nullptr);
    auto* sand = s.engine.FindObjectOfType<SandManager>();
    auto* sea = s.engine.FindObjectOfType<SeaManager>();
    ASSERT_TRUE(sand && sea);

    // M has to come before N: it cuts the left block at 0.2 and N cuts the rest at 0. In the other
    // order the plane at 0.2 would lie above what is left.
    for (const char* key : {"M", "N", "C", "V", "E"}) {
        s.pointer.TapKey(key);
        s.Run(3);
    }
    // the trim from its button, at the canvas's lower right (canvas units are pixels here)
    s.pointer.Press({930, 430});
    s.pointer.Release({930, 430});
    s.Run(3);
    EXPECT_EQ(s.driver->splits, 3);
    EXPECT_EQ(s.driver->bumps, 1);
    // An empty mesh would leave this at -1e9 and fail the check below, so a block trimmed away
    // entirely does not pass.
    float blockTop = -1e9f;
    for (const Vector3& v : s.MeshOf(s.driver->block.get()).vertices()) blockTop = std::max(blockTop, v.y);
    EXPECT_NEAR(blockTop, 0.3f, 1e-5f) << "the button trimmed the block at 0.3";
    float top = -1e9f;
    for (const Vector3& v : s.MeshOf(left).vertices()) top = std::max(top, v.y);
    EXPECT_NEAR(top, 0, 1e-5f) << "the left block was cut at 0.2, then at 0";
    EXPECT_EQ(s.MeshOf(left).subMeshCount(), 3) << "a cap per cut";
    float raised = 0;
    for (const Vector3& v : s.MeshOf(s.driver->ground.get()).vertices()) raised = std::max(raised, v.y);
    EXPECT_GT(raised, 0.1f) << "the ground is bumped";

    // a press on the wall breaks it at once; with D, a press prepares and the release reveals
    const sg::Vector2 wall = s.ScreenOf(s.driver->wall->transform()->position() + Vector3(-1, 0.5f, -0.1f));
    // The vertex count shows whether the wall's mesh was replaced, so it is read before the press.
    const int before = s.MeshOf(s.driver->wall.get()).vertexCount();
    s.pointer.Press(wall);
    s.pointer.Release(wall);
    s.Run(4);
    EXPECT_EQ(s.driver->breaks, 1);
    EXPECT_NE(s.MeshOf(s.driver->wall.get()).vertexCount(), before);
    s.pointer.TapKey("D");
    s.Run(2);
    // This point is 2 units across and 1 down from the first, away from the hole already made.
    const sg::Vector2 other = s.ScreenOf(s.driver->wall->transform()->position() + Vector3(1, -0.5f, -0.1f));
    const int remainder = s.MeshOf(s.driver->wall.get()).vertexCount();
    s.pointer.Hold(other, 20);
    s.Run(20);
    // The break is counted while the pointer is still down, although the visible mesh changes only
    // after the release.
    EXPECT_EQ(s.driver->breaks, 2);
    EXPECT_EQ(s.MeshOf(s.driver->wall.get()).vertexCount(), remainder) << "held back until the release";
    s.pointer.Release(other);
    s.Run(3);
    EXPECT_NE(s.MeshOf(s.driver->wall.get()).vertexCount(), remainder);

    // dragging elsewhere moves the ball, and both windows follow it
    const sg::Vector2 from{100, 200};
    s.pointer.Press(from);
    s.pointer.Drag(from, {1000, 1200}, 30);
    s.pointer.Release({1000, 1200});
    // 40 frames leave room for the 30 steps of the drag and the release after it.
    s.Run(40);
    EXPECT_NE(sand->CenterWAVE_X, 0);
    EXPECT_NE(sea->CenterWAVE_Z, 0);
    s.Run(900);  // and keeps running: pieces fall, the sea shakes
}

}  // namespace
