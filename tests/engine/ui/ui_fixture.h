/*
 * Gives a UI test a ready engine, scene, canvas and event system on a 1080 x 1920 screen. Tests
 * add elements through the helpers, script the pointer, advance the engine by frames and then read
 * positions, hits or clicks. The helpers nest: an image or a button starts as an element and gets
 * its components on top.
 */
#pragma once
// A screen-space canvas with an event system and a scripted pointer, and helpers that add
// elements to it.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer.h"
#include "engine/ui/rect_transform.h"

namespace sg::test {

class UiFixture : public ::testing::Test {
protected:
    UiFixture() : scene(engine.CreateScene("ui")) {
        engine.screenWidth = 1080;
        engine.screenHeight = 1920;
        // The input reads from the address of the member, so steps a test scripts later still
        // reach the engine.
        Input::Of(engine).SetSource(&pointer);
        canvas = MakeCanvas("Canvas", 0);
        eventSystem = scene.CreateGameObject("EventSystem")->AddComponent<EventSystem>();
    }

    Canvas* MakeCanvas(const std::string& name, int sortingOrder) {
        GameObject* g = scene.CreateGameObject(name);
        g->AddComponent<RectTransform>();
        auto* c = g->AddComponent<Canvas>();
        c->sortingOrder = sortingOrder;
        return c;
    }
    // An element anchored and pivoted at its parent's lower-left corner, at `position` (canvas
    // units) with `size`.
    GameObject* MakeElement(const std::string& name, Transform* parent, Vector2 position, Vector2 size) {
        // With both anchors on one point the size delta is the size itself; with stretched anchors
        // it would be added to the parent's span.
        GameObject* g = scene.CreateGameObject(name, parent);
        auto* rt = g->AddComponent<RectTransform>();
        rt->SetAnchors({0, 0});
        rt->SetPivot({0, 0});
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(position);
        return g;
    }
    Image* MakeImage(const std::string& name, Transform* parent, Vector2 position, Vector2 size) {
        return MakeElement(name, parent, position, size)->AddComponent<Image>();
    }
    Button* MakeButton(const std::string& name, Transform* parent, Vector2 position, Vector2 size) {
        GameObject* g = MakeElement(name, parent, position, size);
        g->AddComponent<Image>();
        return g->AddComponent<Button>();
    }
    std::string HitName(Vector2 pixel) const {
        // Takes screen pixels, not canvas units; the empty string stands for no hit.
        GameObject* g = eventSystem->RaycastTop(pixel);
        return g ? g->name : "";
    }

    // The scene is a reference obtained from the engine, and members are initialised in the order
    // declared here, so the engine must stay above it.
    Engine engine;
    Scene& scene;
    ScriptedPointer pointer;
    Canvas* canvas;
    EventSystem* eventSystem;
};

}  // namespace sg::test
