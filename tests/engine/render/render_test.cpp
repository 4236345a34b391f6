// The renderer draws the graphics and UI data: a fixed scene compared with a committed reference
// picture, and the behaviours a picture shows (sorting, outlines, sub-meshes, fills, canvas
// groups, uploads), on an OpenGL 3.3 core context and on an OpenGL ES 3.0 one alike: both must
// draw the one reference picture.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "engine/graphics/outline.h"
#include "engine/graphics/particle_system.h"
#include "engine/graphics/sky.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rich_label.h"
#include "tests/engine/render/render_fixture.h"

using namespace sg;
using namespace sg::test;

namespace {

class Render : public RenderFixture, public ::testing::WithParamInterface<OffscreenGl::Api> {
protected:
    // The fixture's SetUp asks for this before it fetches a context, so each test runs once for
    // each API in the suite's list.
    OffscreenGl::Api ContextApi() const override { return GetParam(); }

    // The fixed scene of the reference picture: lit, varied and unlit meshes under a key, fill
    // and rim light and a sky with a hazy far sheet, a shadow blob behind a ball, a transparent
    // strand over them, an outlined ball, a burst of particles, and a canvas with a sliced
    // panel, a radial fill, a text and a rich label with an inline sprite.
    void BuildReferenceScene() {
        MakeCamera();
        MakeLight()->color = {1.0f, 0.9f, 0.78f, 1};
        Light* fill = MakeLight({15, 140, 0});
        fill->role = Light::Role::Fill;
        fill->color = {0.35f, 0.45f, 0.7f, 1};
        Light* rim = MakeLight({0, 180, 0});
        rim->role = Light::Role::Rim;
        rim->color = {0.5f, 0.5f, 0.55f, 1};
        auto* sky = scene.CreateGameObject("Sky")->AddComponent<Sky>();
        sky->zenith = {0.35f, 0.6f, 0.88f, 1};
        sky->horizon = {0.85f, 0.9f, 0.86f, 1};
        MakeMesh("Hills", Primitives::Quad(), {0, -4, 40}, {0.35f, 0.55f, 0.4f, 1}, "Lit", {80, 20, 1});
        MakeMesh("Bark", Primitives::Cube(), {0, 3.8f, 1}, {0.48f, 0.31f, 0.18f, 1}, "Varied", {6, 0.5f, 0.5f});
        MakeMesh("Board", Primitives::Cube(), {-0.8f, -0.2f, 1.6f}, {0.62f, 0.45f, 0.3f, 1}, "Varied",
                 {2.6f, 2.4f, 1});
        MakeMesh("Blob", Primitives::Quad(), {-0.5f, -0.4f, 1.05f}, {0.05f, 0.04f, 0.03f, 0.6f}, "Shadow",
                 {2.4f, 1.8f, 1});
        MakeMesh("Ground", Primitives::Cube(), {0, -3.5f, 2}, {0.45f, 0.32f, 0.20f, 1}, "Lit", {8, 1, 1});
        MakeMesh("Ball", Primitives::Sphere(), {-1.2f, 0.5f, 0}, {0.30f, 0.70f, 0.30f, 1}, "Lit", {2, 2, 2});
        auto* box = MakeMesh("Box", Primitives::Cube(), {1.4f, 0.5f, 0}, {0.85f, 0.45f, 0.20f, 1}, "Lit",
                             {1.5f, 1.5f, 1.5f});
        box->transform()->SetEulerAngles({20, 35, 10});
        MakeMesh("Sign", Primitives::Quad(), {0, -1.6f, 0}, {0.95f, 0.30f, 0.30f, 1}, "Unlit", {3, 0.6f, 1});
        auto* strand = MakeMesh("Strand", Primitives::Cube(), {0, 0.4f, -1}, {1, 1, 1, 0.5f}, "Transparent",
                                {5, 0.12f, 0.12f});
        strand->transform()->SetEulerAngles({0, 0, 15});
        auto* outlined = MakeMesh("Caught", Primitives::Sphere(), {1.5f, 2.4f, 0}, {0.15f, 0.15f, 0.15f, 1});
        auto* outline = outlined->gameObject()->AddComponent<Outline>();
        outline->color = {1, 0.9f, 0.1f, 1};
        outline->width = 3;

        GameObject* burst = scene.CreateGameObject("Burst");
        burst->transform()->SetPosition({-1.2f, 2.2f, 0});
        burst->transform()->SetEulerAngles({-90, 0, 0});
        auto* ps = burst->AddComponent<ParticleSystem>();
        ps->looping = false;
        ps->rateOverTime = 0;
        ps->burstCount = 24;
        ps->startSpeed = 2;
        ps->startSize = 0.35f;
        ps->startLifetime = 5;
        ps->shapeAngle = 60;
        ps->startColor = {1, 0.6f, 0.9f, 1};
        ps->randomSeed = 7;

        Canvas* canvas = MakeCanvas();
        Transform* root = canvas->transform();
        auto* panel = MakeImage("Panel", root, {20, 268}, {140, 44}, {1, 1, 1, 0.9f});
        panel->sprite = "panel";
        panel->type = Image::Type::Sliced;
        auto* title = MakeElement("Title", panel->transform(), {0, 0}, {140, 44})->AddComponent<Text>();
        title->text = "Level 1";
        title->fontSize = 22;
        title->color = {0.2f, 0.15f, 0.1f, 1};
        auto* timer = MakeImage("Timer", root, {10, 10}, {50, 50}, {0.2f, 0.6f, 1, 1});
        timer->sprite = "circle";
        timer->type = Image::Type::Filled;
        timer->fillAmount = 0.6f;
        auto* coins = MakeElement("Coins", root, {70, 10}, {100, 50})->AddComponent<RichLabel>();
        coins->text = "12 <sprite=5>";
        coins->spriteSheet = "emoji";
        coins->fontSize = 28;
    }
};

TEST_P(Render, TheFixedSceneMatchesItsReferencePicture) {
    SG_REQUIRE_GL();
    BuildReferenceScene();
    // Makes sure that the context really runs its own shader dialect, so that the ES run does not
    // pass by drawing with the desktop shaders.
    EXPECT_EQ(renderer->dialect(),
              GetParam() == OffscreenGl::Api::Es30 ? GlslDialect::Es300 : GlslDialect::Core330)
        << gl->Description();
    // Twenty steps of 1/60 second give the burst a third of a second to spread. The count is part
    // of the picture, as another one would leave the particles elsewhere.
    const PixelImage frame = Frame(20);
    const std::string reference = (SourceDir() / "tests/engine/render/reference/scene.png").string();
    // Only the 3.3 core run writes the reference. The ES run ignores the variable and still
    // compares, so one picture serves both.
    if (std::getenv("SILKGROVE_UPDATE_REFERENCE") && GetParam() == OffscreenGl::Api::Core33) {
        WritePng(frame, reference);
        // Reported as skipped, not passed, because nothing was compared.
        GTEST_SKIP() << "reference picture written: " << reference;
    }
    const PixelImage expected = ReadPng(reference);
    const ImageDifference d = CompareImages(frame, expected, 24);
    ASSERT_TRUE(d.sameSize) << frame.width << "x" << frame.height;
    // Drivers round edges differently, so a few pixels may be off: 0.5% of 180 * 320 = 57600 is
    // 288 pixels.
    if (d.differingShare > 0.005) {
        // The API's name and the process id keep the two contexts, and test runs going on at the
        // same time, from overwriting each other's picture.
        const std::string actual = (std::filesystem::temp_directory_path() /
                                    ("silkgrove_render_scene_" + std::string(ApiName(GetParam())) + "_" +
                                     std::to_string(::getpid()) + ".png"))
                                       .string();
        WritePng(frame, actual);
        ADD_FAILURE() << d.differingPixels << " pixels (" << d.differingShare * 100
                      << "%) differ by more than 24 from " << reference << "; this frame: " << actual << " ("
                      << gl->Description() << ")";
    }
}

TEST_P(Render, TransparentMeshesBlendFromTheFarthestToTheNearest) {
    SG_REQUIRE_GL();
    // On black, whatever colour is read back comes from the two quads alone.
    MakeCamera({0, 0, 0, 1});
    // Enabled nearest first, so that the list order alone would blend them the wrong way round.
    MakeMesh("Near", Primitives::Quad(), {0, 0, -2}, {1, 0, 0, 0.5f}, "Transparent", {4, 4, 1});
    // The camera stands at z -10, so this quad is 12 units away and the near one 8. Both cover the
    // middle of the screen.
    MakeMesh("Far", Primitives::Quad(), {0, 0, 2}, {0, 0, 1, 0.5f}, "Transparent", {4, 4, 1});
    const Color c = PixelAt(Frame(), kWidth / 2, kHeight / 2);
    // Far first: blue * 0.5, then red over it: red 0.5, blue 0.25.
    EXPECT_NEAR(c.r, 0.5f, 0.03f);
    // The wrong order would swap the two results, giving red 0.25 and blue 0.5, so either check
    // would catch it.
    EXPECT_NEAR(c.b, 0.25f, 0.03f);
}

TEST_P(Render, AnEnabledOutlineDrawsABandAroundTheObjectAndItsChildren) {
    SG_REQUIRE_GL();
    MakeCamera({0, 0, 0, 1});
    MeshRenderer* parent = MakeMesh("Parent", Primitives::Cube(), {-1.5f, 0, 0}, {0, 0, 0, 1}, "Unlit");
    MeshRenderer* child = MakeMesh("Child", Primitives::Cube(), {1.5f, 0, 0}, {0, 0, 0, 1}, "Unlit");
    // The child was placed at x 1.5 in the world and the edge expected below still uses 1.5, so
    // SetParent has to keep the world position. The child has no Outline of its own; its band
    // comes from the parent's.
    child->transform()->SetParent(parent->transform());
    auto* outline = parent->gameObject()->AddComponent<Outline>();
    outline->color = {0, 1, 0, 1};
    outline->width = 4;
    // The band, 4 pixels wide, starts at each cube's right silhouette edge: for the left cube
    // the far edge of its right side (10.5 units away, 320 / 10.5 pixels a unit), for the right
    // cube the edge of its front face (9.5 units away).
    const float ppu = kHeight / 9.5f;
    // The 2 added is half the band's width, so the sample falls in its middle: 90 - 320 / 10.5 is
    // about 59.5, the band reaches to 63.5, and the pixel read is 61.
    const int parentEdgeX = int(kWidth / 2 + (-1.5f + 0.5f) * kHeight / 10.5f + 2);
    const int childEdgeX = int(kWidth / 2 + (1.5f + 0.5f) * ppu + 2);
    PixelImage f = Frame();
    EXPECT_GT(PixelAt(f, parentEdgeX, kHeight / 2).g, 0.9f);
    EXPECT_GT(PixelAt(f, childEdgeX, kHeight / 2).g, 0.9f);
    // The cube itself is black, so green here would mean that the outline was painted over the
    // object.
    EXPECT_LT(PixelAt(f, int(kWidth / 2 - 1.5f * ppu), kHeight / 2).g, 0.1f) << "inside stays the object's";
    // Switching the component off has to show in the very next frame, where the same pixel falls
    // back to the black background.
    outline->SetEnabled(false);
    f = Frame();
    EXPECT_LT(PixelAt(f, parentEdgeX, kHeight / 2).g, 0.1f);
}

TEST_P(Render, EverySubMeshDrawsTheVerticesItsBaseVertexPointsAtAndItsOutlineGoesAroundThem) {
    SG_REQUIRE_GL();
    MakeCamera({0, 0, 0, 1});
    // Two cubes in one vertex list, drawn from one shared index range: the left one as it is,
    // the right one under a base vertex; a sub-mesh of lines comes first and is not drawn.
    const std::shared_ptr<Mesh> cube = Primitives::Cube();
    const int n = cube->vertexCount();
    std::vector<Vector3> vertices, normals;
    for (float dx : {-1.5f, 1.5f})
        for (int i = 0; i < n; ++i) {
            vertices.push_back(cube->vertices()[std::size_t(i)] + Vector3{dx, 0, 0});
            normals.push_back(cube->normals()[std::size_t(i)]);
        }
    std::vector<int> indices = cube->triangles();
    const int cubeIndices = int(indices.size());
    indices.insert(indices.end(), {0, 1});
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(vertices);
    mesh->SetNormals(normals);
    mesh->SetIndexBuffer(indices);
    SubMeshDescriptor lines(cubeIndices, 2, MeshTopology::Lines);
    SubMeshDescriptor left(0, cubeIndices);
    SubMeshDescriptor right(0, cubeIndices);
    right.baseVertex = n;
    mesh->SetSubMeshes({lines, left, right});
    MeshRenderer* r = MakeMesh("Pair", mesh, {0, 0, 0}, Color::white(), "Unlit");
    auto material = [](Color c) {
        auto m = std::make_shared<Material>(c);
        m->SetShader("Unlit");
        return m;
    };
    r->SetSharedMaterials({material({1, 1, 1, 1}), material({1, 0, 0, 1}), material({0, 0, 1, 1})});
    auto* outline = r->gameObject()->AddComponent<Outline>();
    outline->color = {0, 1, 0, 1};
    outline->width = 4;
    const PixelImage f = Frame();
    const float ppu = kHeight / 9.5f;  // on the cubes' front faces
    const Color leftMiddle = PixelAt(f, int(kWidth / 2 - 1.5f * ppu), kHeight / 2);
    const Color rightMiddle = PixelAt(f, int(kWidth / 2 + 1.5f * ppu), kHeight / 2);
    EXPECT_GT(leftMiddle.r, 0.9f);
    EXPECT_LT(leftMiddle.b, 0.1f);
    EXPECT_GT(rightMiddle.b, 0.9f) << "the right cube is the vertices after the base vertex";
    EXPECT_LT(rightMiddle.r, 0.1f);
    EXPECT_GT(PixelAt(f, int(kWidth / 2 + 2.0f * ppu + 2), kHeight / 2).g, 0.9f)
        << "the band goes around the right cube too";
    EXPECT_GT(PixelAt(f, int(kWidth / 2 - 2.0f * ppu - 2), kHeight / 2).g, 0.9f);
    EXPECT_EQ(renderer->stats().drawCalls, 1 + 2 + 2) << "background, two cubes, the outline's two passes";
}

TEST_P(Render, AMeshIsUploadedWhenFirstDrawnAndAgainOnlyAfterAnEdit) {
    SG_REQUIRE_GL();
    MakeCamera();
    // A copy of the cube, so that the edit below changes this mesh and not one that other code may
    // hold.
    auto mesh = std::make_shared<Mesh>(*Primitives::Cube());
    MeshRenderer* a = MakeMesh("A", mesh, {-1, 0, 0}, Color::white());
    MakeMesh("B", mesh, {1, 0, 0}, Color::white());
    Frame();
    EXPECT_EQ(renderer->stats().meshUploads, 1) << "two renderers share one mesh";
    Frame();
    // The count covers one frame, not the whole run: it is back at 0 as soon as a frame uploads
    // nothing.
    EXPECT_EQ(renderer->stats().meshUploads, 0);
    std::vector<Vector3> v = mesh->vertices();
    for (auto& p : v) p = p * 2.0f;
    // The vertices are changed in a copy and handed back, as SetVertices is what marks the mesh as
    // edited. The two renderers still cause a single upload.
    mesh->SetVertices(v);
    Frame();
    EXPECT_EQ(renderer->stats().meshUploads, 1);
    // The frame shows the edited mesh: the doubled cube reaches further out.
    a->gameObject()->SetActive(false);
    const PixelImage f = Frame();
    // Hiding a renderer is no edit of the mesh, so nothing is sent again.
    EXPECT_EQ(renderer->stats().meshUploads, 0);
    const int ppu = kHeight / 10;
    EXPECT_GT(PixelAt(f, kWidth / 2 + ppu + int(0.8f * ppu), kHeight / 2).r, 0.3f);
}

// One fill setting with two sample points. The origin's meaning depends on the method: 0 and 1 are
// left and right for Horizontal, bottom and top for Vertical, while for Radial360 0 is the bottom
// and 2 the top.
struct FillCase {
    // Ends the test's name, so it has to be unique in the list and made of letters and digits.
    const char* name;
    Image::FillMethod method;
    int origin;
    float amount;
    bool clockwise;
    // Points as fractions of the image's rect, and whether each is filled.
    Vector2 inside, outside;
};

// Keeps the fixture's default context, so the fill cases run on OpenGL 3.3 core only.
class RenderFill : public RenderFixture, public ::testing::WithParamInterface<FillCase> {};

TEST_P(RenderFill, AFilledImageShowsItsFillAmountFromItsOrigin) {
    SG_REQUIRE_GL();
    const FillCase& c = GetParam();
    MakeCamera({0, 0, 0, 1});
    Canvas* canvas = MakeCanvas();
    Image* image = MakeImage("Fill", canvas->transform(), {40, 110}, {100, 100}, Color::white());
    image->type = Image::Type::Filled;
    image->fillMethod = c.method;
    image->fillOrigin = c.origin;
    image->fillAmount = c.amount;
    image->fillClockwise = c.clockwise;
    const PixelImage f = Frame();
    // Turns a fraction of the rect into a screen pixel: {0.2, 0.5} becomes (60, 160). A fill of
    // 0.3 from the left ends at x 70, so that point is white, while 0.4, at x 80, stays black.
    auto at = [&](Vector2 p) { return PixelAt(f, 40 + int(p.x * 100), 110 + int(p.y * 100)); };
    EXPECT_GT(at(c.inside).r, 0.9f) << c.name;
    EXPECT_LT(at(c.outside).r, 0.1f) << c.name;
}

// The two points of a case lie on different sides of the fill's edge. In the last one 0.8 of a
// turn is 288 degrees clockwise from the top: the inside point is at 225 degrees and the outside
// point at about 323.
INSTANTIATE_TEST_SUITE_P(
    Cases, RenderFill,
    ::testing::Values(
        FillCase{
            "HorizontalFromLeft", Image::FillMethod::Horizontal, 0, 0.3f, true, {0.2f, 0.5f}, {0.4f, 0.5f}},
        FillCase{
            "HorizontalFromRight", Image::FillMethod::Horizontal, 1, 0.3f, true, {0.8f, 0.5f}, {0.6f, 0.5f}},
        FillCase{
            "VerticalFromBottom", Image::FillMethod::Vertical, 0, 0.5f, true, {0.5f, 0.3f}, {0.5f, 0.7f}},
        FillCase{"VerticalFromTop", Image::FillMethod::Vertical, 1, 0.5f, true, {0.5f, 0.7f}, {0.5f, 0.3f}},
        // From the bottom, clockwise: a quarter covers the lower-left quadrant.
        FillCase{"RadialQuarterClockwise",
                 Image::FillMethod::Radial360,
                 0,
                 0.25f,
                 true,
                 {0.2f, 0.2f},
                 {0.8f, 0.2f}},
        FillCase{"RadialQuarterAnticlockwise",
                 Image::FillMethod::Radial360,
                 0,
                 0.25f,
                 false,
                 {0.8f, 0.2f},
                 {0.2f, 0.2f}},
        // From the top, clockwise, past three corners: only the upper-left corner stays empty.
        FillCase{"RadialFromTopMostOfTheWay",
                 Image::FillMethod::Radial360,
                 2,
                 0.8f,
                 true,
                 {0.1f, 0.1f},
                 {0.2f, 0.9f}}),
    [](const ::testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

TEST_P(Render, ACameraCanvasStandsAtItsPlaneDistanceBetweenNearerAndFartherMeshes) {
    SG_REQUIRE_GL();
    Camera* camera = MakeCamera({0, 0, 0, 1});
    // The canvas 10 units in front of the camera, at the world's origin plane; one cube in front
    // of it, one behind it.
    MakeMesh("Near", Primitives::Cube(), {-1.5f, 0, -2}, {1, 0, 0, 1}, "Unlit");
    MakeMesh("Far", Primitives::Cube(), {1.5f, 0, 2}, {0, 0, 1, 1}, "Unlit", {2, 2, 2});
    Canvas* canvas = MakeCanvas();
    canvas->renderMode = Canvas::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = camera;
    // Counted from the camera at z -10, this puts the canvas at z 0. The near cube ends at z -1.5
    // and the far one starts at z 1, so neither touches the plane.
    canvas->planeDistance = 10;
    // Covers the whole screen, so the canvas competes for the pixel at both cubes.
    MakeImage("Backdrop", canvas->transform(), {0, 0}, {float(kWidth), float(kHeight)}, {0, 1, 0, 1});
    const PixelImage f = Frame();
    // Both columns fall well inside a cube's front face: nearX is 33, where the near cube covers
    // about 5 to 47, and farX is 130, where the far one covers about 105 to 163.
    const float nearX = kWidth / 2 - 1.5f * kHeight / 8.5f, farX = kWidth / 2 + 1.5f * kHeight / 12.0f;
    const Color nearPixel = PixelAt(f, int(nearX), kHeight / 2),
                farPixel = PixelAt(f, int(farX), kHeight / 2);
    EXPECT_GT(nearPixel.r, 0.9f) << "the nearer cube is drawn over the canvas";
    EXPECT_GT(farPixel.g, 0.9f) << "the canvas hides the farther cube";
    EXPECT_LT(farPixel.b, 0.1f);
}

TEST_P(Render, CanvasGroupsAndButtonsTintWhatTheyHold) {
    SG_REQUIRE_GL();
    MakeCamera({0, 0, 0, 1});
    Canvas* canvas = MakeCanvas();
    GameObject* group = MakeElement("Group", canvas->transform(), {0, 0}, {180, 320});
    // Only the image under the group is faded. The button hangs directly on the canvas, so the
    // group's alpha must not reach it.
    group->AddComponent<CanvasGroup>()->alpha = 0.5f;
    MakeImage("Faded", group->transform(), {10, 10}, {60, 60}, Color::white());
    Image* target = MakeImage("Button", canvas->transform(), {100, 10}, {60, 60}, Color::white());
    auto* button = target->gameObject()->AddComponent<Button>();
    button->targetGraphic = target;
    PixelImage f = Frame();
    // The sample is the middle of the image, which spans 10 to 70: white at alpha 0.5 over black
    // gives 0.5.
    EXPECT_NEAR(PixelAt(f, 40, 40).r, 0.5f, 0.03f);
    EXPECT_GT(PixelAt(f, 130, 40).r, 0.97f) << "a button at rest keeps its colour";
    // Changed after the first frame, so that the second one shows whether the button's state
    // reaches its target graphic without anything else being touched.
    button->interactable = false;
    f = Frame();
    EXPECT_LT(PixelAt(f, 130, 40).r, 0.6f) << "a button that cannot be clicked is faded";
}

TEST_P(Render, ATextDrawsItsGlyphsInsideItsRectAndTheRichLabelItsSprite) {
    SG_REQUIRE_GL();
    MakeCamera({0, 0, 0, 1});
    Canvas* canvas = MakeCanvas();
    auto* label = MakeElement("Label", canvas->transform(), {0, 200}, {180, 60})->AddComponent<RichLabel>();
    label->text = "<sprite=0>";
    label->spriteSheet = "emoji";
    label->fontSize = 40;
    auto* text = MakeElement("Text", canvas->transform(), {0, 40}, {180, 60})->AddComponent<Text>();
    text->text = "HHHH";
    text->fontSize = 40;
    text->color = {0, 1, 0, 1};
    const PixelImage f = Frame();
    // Pixels are counted because the exact shapes depend on the font and the sheet. The limits are
    // low enough for soft edges to be left out.
    int yellow = 0, green = 0, outside = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const Color c = PixelAt(f, x, y);
            if (y >= 200 && y < 260 && c.r > 0.8f && c.g > 0.6f && c.b < 0.4f) ++yellow;
            if (y >= 40 && y < 100 && c.g > 0.8f && c.r < 0.3f) ++green;
            // Both rects span the full width of the screen, so only the rows below, between and
            // above them are outside. On black, a sum above 0.1 means that something was drawn
            // there.
            if ((y < 40 || (y >= 100 && y < 200) || y >= 260) && (c.r + c.g + c.b) > 0.1f) ++outside;
        }
    EXPECT_GT(yellow, 300) << "the smiling face of the emoji sheet";
    EXPECT_GT(green, 200) << "the H strokes";
    EXPECT_EQ(outside, 0);
}

TEST_P(Render, MeshesOfOneShapeAreOneInstancedDrawEachInItsOwnPlaceAndColour) {
    SG_REQUIRE_GL();
    MakeCamera({0, 0, 0, 1});
    // A grid of unlit quads, each its own colour, size and place, and two lit spheres.
    struct Placed {
        Vector3 position;
        float size;
        Color color;
    };
    std::vector<Placed> quads;
    for (int i = 0; i < 12; ++i) {
        const float x = -2.0f + float(i % 3) * 2.0f, y = -3.6f + float(i / 3) * 2.4f;
        quads.push_back({{x, y, 0}, 0.6f + 0.1f * float(i % 4),
                         Color{float(i % 3) / 2.0f, float(i / 3) / 3.0f, i % 2 ? 1.0f : 0.2f, 1}});
    }
    for (std::size_t i = 0; i < quads.size(); ++i)
        MakeMesh("Quad" + std::to_string(i), Primitives::Quad(), quads[i].position, quads[i].color, "Unlit",
                 {quads[i].size, quads[i].size, 1});
    MakeMesh("BallA", Primitives::Sphere(), {-1, -1.2f, 1}, {1, 1, 1, 1}, "Lit", {0.5f, 0.5f, 0.5f});
    MakeMesh("BallB", Primitives::Sphere(), {1, 1.2f, 1}, {1, 1, 1, 1}, "Lit", {0.5f, 0.5f, 0.5f});
    const PixelImage f = Frame(2);
    for (std::size_t i = 0; i < quads.size(); ++i) {
        SCOPED_TRACE(i);
        const Placed& q = quads[i];
        // 32 pixels a unit, the origin at the middle.
        const int cx = kWidth / 2 + int(std::lround(q.position.x * 32)), cy = kHeight / 2 + int(std::lround(q.position.y * 32));
        const Color c = PixelAt(f, cx, cy);
        EXPECT_NEAR(c.r, q.color.r, 0.02f);
        EXPECT_NEAR(c.g, q.color.g, 0.02f);
        EXPECT_NEAR(c.b, q.color.b, 0.02f);
        // Its own size: just inside its edge it is there, just outside it is not.
        const int half = int(q.size * 16);
        EXPECT_NEAR(PixelAt(f, cx + half - 2, cy).b, q.color.b, 0.02f);
        EXPECT_LT(PixelAt(f, cx + half + 3, cy).b + PixelAt(f, cx + half + 3, cy).g, 0.05f);
    }
    // The spheres, 11 units away (29.1 pixels a unit), each in its own place: pale grey where
    // they are, black beside them, whichever of the two draws comes first.
    for (Vector3 p : {Vector3{-1, -1.2f, 1}, Vector3{1, 1.2f, 1}}) {
        const int cx = kWidth / 2 + int(std::lround(p.x * 29.1f)), cy = kHeight / 2 + int(std::lround(p.y * 29.1f));
        const Color c = PixelAt(f, cx, cy);
        EXPECT_GT(c.r, 0.3f) << p.x;
        EXPECT_NEAR(c.r, c.b, 0.2f) << p.x;
        EXPECT_LT(PixelAt(f, cx, cy + 12).r, 0.05f) << p.x;
    }
    // The sky, the quads, the spheres.
    EXPECT_EQ(renderer->stats().drawCalls, 3);
}

TEST_P(Render, TheSkyRunsFromItsHorizonAtTheBottomToItsZenithAtTheTop) {
    SG_REQUIRE_GL();
    MakeCamera({0, 0, 0, 1});
    auto* sky = scene.CreateGameObject("Sky")->AddComponent<Sky>();
    sky->zenith = {0.1f, 0.2f, 0.6f, 1};
    sky->horizon = {0.9f, 0.6f, 0.4f, 1};
    sky->horizonHeight = 0.25f;
    const PixelImage f = Frame();
    const Color top = PixelAt(f, kWidth / 2, kHeight - 1), low = PixelAt(f, kWidth / 2, kHeight / 8),
                mid = PixelAt(f, kWidth / 2, kHeight * 5 / 8);
    EXPECT_NEAR(top.r, 0.1f, 0.03f);
    EXPECT_NEAR(top.b, 0.6f, 0.03f);
    // Below the horizon's height: the horizon's colour, a little brighter near the bottom.
    EXPECT_NEAR(low.r, 0.9f * 1.08f, 0.04f);
    EXPECT_NEAR(low.g, 0.6f * 1.08f, 0.04f);
    EXPECT_LT(mid.r, low.r - 0.1f);
    EXPECT_GT(mid.r, top.r + 0.1f);
}

TEST_P(Render, TheHazeFollowsEachPixelsDistanceAcrossAFaceWhoseCornersAreAllFar) {
    SG_REQUIRE_GL();
    MakeCamera();
    auto* sky = scene.CreateGameObject("Sky")->AddComponent<Sky>();
    sky->zenith = {0, 0, 1, 1};
    sky->horizon = {0, 0, 1, 1};
    // A floor 3 below the eye, 400 wide and 400 deep: every corner is about 200 away, but the
    // floor at the bottom of the view is less than 10 away, well inside the clear distance.
    auto* floor = MakeMesh("Floor", Primitives::Quad(), {0, -3, 190}, {1, 0, 0, 1}, "Unlit", {400, 400, 1});
    floor->transform()->SetEulerAngles({90, 0, 0});
    const PixelImage f = Frame();
    const Color nearFloor = PixelAt(f, kWidth / 2, 4);
    EXPECT_GT(nearFloor.r, 0.95f);
    EXPECT_LT(nearFloor.b, 0.05f);
    // Toward the horizon the floor takes on the horizon's colour.
    const Color farFloor = PixelAt(f, kWidth / 2, kHeight / 2 - 3);
    EXPECT_GT(farFloor.b, 0.5f);
    EXPECT_LT(farFloor.r, 0.5f);
}

TEST_P(Render, AFillLightLightsWhatTheKeyLightLeavesInShade) {
    SG_REQUIRE_GL();
    MakeCamera({0, 0, 0, 1});
    // The key shines from behind the cube, toward the camera: its front gets none of it.
    MakeLight({0, 180, 0})->color = {1, 1, 1, 1};
    Light* fill = MakeLight({0, 0, 0});  // from the camera's side
    fill->role = Light::Role::Fill;
    fill->color = {0.8f, 0, 0, 1};
    Light* rim = MakeLight({0, 0, 0});
    rim->role = Light::Role::Rim;
    rim->color = {0, 0, 0, 1};
    MakeMesh("Box", Primitives::Cube(), {0, 0, 0}, {1, 1, 1, 1}, "Lit", {3, 3, 3});
    const Color c = PixelAt(Frame(), kWidth / 2, kHeight / 2);
    // Ambient (0.5, 0.5, 0.56) on a face turned sideways to the sky, and the red fill on it.
    EXPECT_GT(c.r, 0.9f);
    EXPECT_NEAR(c.g, 0.5f * (0.6f + 0.4f * 0.5f), 0.05f);
    fill->SetEnabled(false);
    const Color unfilled = PixelAt(Frame(), kWidth / 2, kHeight / 2);
    EXPECT_LT(unfilled.r, 0.7f) << "without a fill of its own, only the soft default fill";
}

TEST_P(Render, TheWorldIsMultisampledSoThatSlantedEdgesBlend) {
    SG_REQUIRE_GL();
    MakeCamera({0, 0, 0, 1});
    auto* quad = MakeMesh("Slant", Primitives::Quad(), {0, 0, 0}, {1, 1, 1, 1}, "Unlit", {3, 3, 1});
    quad->transform()->SetEulerAngles({0, 0, 20});
    const PixelImage f = Frame();
    EXPECT_EQ(renderer->stats().samples, 4);
    int between = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const float v = PixelAt(f, x, y).r;
            if (v > 0.1f && v < 0.9f) ++between;
        }
    // The quad's four edges are about 4 x 96 pixels long: most of their pixels are partly covered.
    EXPECT_GT(between, 150);
}

// Each test above runs on both contexts in turn. Where one cannot be made, SG_REQUIRE_GL skips its
// tests and names the reason, and the other's still run.
INSTANTIATE_TEST_SUITE_P(Contexts, Render,
                         ::testing::Values(OffscreenGl::Api::Core33, OffscreenGl::Api::Es30),
                         [](const ::testing::TestParamInfo<OffscreenGl::Api>& info) {
                             return std::string(ApiName(info.param));
                         });

}  // namespace
