/*
 * Polls a key table and a demo timer on every update and sends both to Trigger, which counts the
 * run and calls the service behind that entry. One number ties the parts together: the row in
 * kMembers, the slot in `triggered` and the case label in Trigger, so reordering one means
 * reordering all three. The services are injected as optional, and an entry whose service is empty
 * is still counted but does nothing else. Start has to run before the first Do, because it records
 * the origin that the view zone's walk is measured from.
 */
#include "foundation/kit/kit_showcase.h"

#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/keys.h"
#include "engine/ui/pointer.h"

namespace Foundation {

namespace {

struct ShowcaseMember {
    sg::Key key;
    const char* label;
    const char* name;
};
// Row order is demo order. A row too many fails to compile, but a row too few leaves null strings
// at the end, which Start would then append to the legend text.
constexpr ShowcaseMember kMembers[KitShowcase::kMemberCount] = {
    {sg::Key::Digit1, "1", "coin burst to the counter"},
    {sg::Key::Digit2, "2", "effect DropWater"},
    {sg::Key::Digit3, "3", "effect Toxic"},
    {sg::Key::Digit4, "4", "floating text"},
    {sg::Key::Digit5, "5", "clock timer"},
    {sg::Key::Digit6, "6", "fire burst (haptic)"},
    {sg::Key::Digit7, "7", "projectile at the targets"},
    {sg::Key::Digit8, "8", "straight projectile"},
    {sg::Key::Digit9, "9", "cube from the launcher"},
    {sg::Key::Digit0, "0", "explosion among passers-by"},
    {sg::Key::Q, "Q", "hint: choice drag"},
    {sg::Key::W, "W", "hint: drag between points"},
    {sg::Key::E, "E", "hint: figure-eight"},
    {sg::Key::R, "R", "hint: move"},
    {sg::Key::T, "T", "hint: left/right taps"},
    {sg::Key::Y, "Y", "hint: row of taps"},
    {sg::Key::U, "U", "hint: tap target"},
    {sg::Key::I, "I", "hint: tap"},
};

// Works only for overlays whose show call takes no arguments; the choice and point-to-point drags
// need positions, so Trigger switches those itself.
template <class M>
void Toggle(M* overlay, bool isTap) {
    if (!overlay) return;
    // The test is made at compile time and the other branch is dropped, so an overlay needs just
    // one of the two pairs of methods.
    if constexpr (requires { overlay->ShowTap(); }) {
        (void)isTap;
        if (overlay->isShow)
            overlay->HideTap();
        else
            overlay->ShowTap();
    } else {
        if (overlay->isShow)
            overlay->HideMove();
        else
            overlay->ShowMove();
    }
}

}  // namespace

// The index is not checked here; callers keep it within 0 .. kMemberCount - 1.
const char* KitShowcase::MemberKey(int member) {
    return kMembers[member].label;
}
const char* KitShowcase::MemberName(int member) {
    return kMembers[member].name;
}

void KitShowcase::Fields(sg::FieldVisitor& v) {
    v.Field("demoStep", demoStep).Min(0);
    v.Field("playerView", playerView);
    v.Field("walkWidth", walkWidth).Min(0);
    v.Field("launcher", launcher);
    v.Field("aim", aim);
    v.Field("legend", legend);
}

// Only the scene state is required, since OnEnable dereferences it unchecked; a scene may carry
// any subset of the services.
void KitShowcase::Inject(sg::Injector& in) {
    in.Require(sceneState);
    in.Optional(winCoinManager);
    in.Optional(effectManager);
    in.Optional(textManager);
    in.Optional(clockTimerManager);
    in.Optional(fireBoomManager);
    in.Optional(bulletManager);
    in.Optional(bullet2Manager);
    in.Optional(cubeManager);
    in.Optional(passerManager);
    in.Optional(deadManager);
    in.Optional(choiceUI);
    in.Optional(moveTargetUI);
    in.Optional(move8UI);
    in.Optional(moveUI);
    in.Optional(oneTapUI);
    in.Optional(twoTapUI);
    in.Optional(tapTargetUI);
    in.Optional(tapUI);
}

void KitShowcase::OnEnable() {
    AbstractBehaviour::OnEnable();
    Observe<IOnUpdate>(sceneState->OnUpdate());
}

void KitShowcase::Start() {
    // Do places the view zone relative to this fixed origin instead of adding to its current
    // position, so rounding never makes it drift.
    if (playerView) walkStart = playerView->position();
    // The first demo entry waits one full step instead of running on the first update.
    untilNext = demoStep;
    if (legend) {
        std::string text = "Kit showcase: keys";
        for (const ShowcaseMember& m : kMembers) text += std::string("\n") + m.label + "  " + m.name;
        legend->SetText(text);
    }
}

void KitShowcase::Trigger(int member) {
    if (member < 0 || member >= kMemberCount) return;
    ++triggered[member];
    // Starts from true and is pulled down by any zero count. Once it stays true the block is
    // skipped for good, so the message is logged once.
    if (!allRan) {
        allRan = true;
        for (int n : triggered) allRan = allRan && n > 0;
        if (allRan) sg::Log::Info("Kit showcase: every member ran");
    }
    const sg::Vector3 from = launcher ? launcher->position() : sg::Vector3(0, 1, -6);
    const sg::Vector3 to = aim ? aim->position() : sg::Vector3(0, 1, 6);
    switch (member) {
        case 0:
            if (winCoinManager) winCoinManager->ShowWinCoin(to, 5, nullptr);
            break;
        case 1:
            if (effectManager) effectManager->Show(TypeEffect::DropWater, to + sg::Vector3(-2, 0, 0));
            break;
        case 2:
            if (effectManager) effectManager->Show(TypeEffect::Toxic, to + sg::Vector3(2, 0, 0));
            break;
        case 3:
            if (textManager) textManager->Creat(nullptr, to + sg::Vector3(0, 1, 0), "+1");
            break;
        case 4:
            // Only the latest clock is remembered, so the previous one must be hidden before its
            // reference is overwritten.
            if (clock) clock->Hide_ClockTimer();
            clock = clockTimerManager ? clockTimerManager->Show_ClockTimer(to, 0.0f, 1.5f, 0.0f, 1.0f, 1)
                                      : nullptr;
            break;
        case 5:
            if (fireBoomManager) fireBoomManager->FireBoom(to);
            break;
        case 6:
            if (bulletManager) bulletManager->Shot(from, to, nullptr);
            break;
        case 7:
            if (bullet2Manager) bullet2Manager->Shot(from, to);
            break;
        case 8:
            // Clears down to 5 cubes before adding one, so 6 are in play at most from here.
            // begin() is read afresh on each turn because Del changes the set, and the loop relies
            // on Del taking the cube out of ListCube.
            if (cubeManager) {
                // The oldest cubes leave play, so that the pool is not emptied by the demo.
                if (auto* cubes = dynamic_cast<CubeManager*>(cubeManager.get()))
                    while (cubes->ListCube.size() >= 6) cubeManager->Del(*cubes->ListCube.begin());
                AbstractCube* cube = cubeManager->Creat(cubeLevel);
                // Cycles 1, 2, 3, 1: from 3, 3 % 3 + 1 gives 1.
                cubeLevel = cubeLevel % 3 + 1;
                cube->transform()->SetPosition(from);
                // The cube must already stand at `from`, as LookAt turns it from its current
                // position.
                cube->transform()->LookAt(to);
                cube->GoForward();
            }
            break;
        case 9:
            // The bodies of the last explosion are cleared away first.
            if (auto* deads = dynamic_cast<DeadManager*>(deadManager.get()))
                while (!deads->ListDead.empty()) deadManager->Del(*deads->ListDead.begin());
            if (passerManager) passerManager->BigBoom(playerView ? playerView->position() : to);
            break;
        case 10:
            if (choiceUI) {
                if (choiceUI->isShow)
                    choiceUI->HideMove();
                else
                    choiceUI->ShowMove(from, to, "coin", "coin");
            }
            break;
        case 11:
            if (moveTargetUI) {
                if (moveTargetUI->isShow)
                    moveTargetUI->HideMove();
                else
                    moveTargetUI->ShowMove(from, to);
            }
            break;
        case 12:
            Toggle(move8UI.get(), false);
            break;
        case 13:
            Toggle(moveUI.get(), false);
            break;
        case 14:
            if (oneTapUI) {
                Toggle(oneTapUI.get(), true);
                oneTapUI->Tab_L();
                oneTapUI->Tab_R();
            }
            break;
        case 15:
            if (twoTapUI) {
                Toggle(twoTapUI.get(), true);
                for (int i = 0; i < twoTapUI->countGOBs; ++i) twoTapUI->Tab(i);
            }
            break;
        case 16:
            if (tapTargetUI) {
                Toggle(tapTargetUI.get(), true);
                // `to` is a Vector3, which selects the world-point overload and not the pixel one.
                tapTargetUI->TabOne(to);
            }
            break;
        case 17:
            Toggle(tapUI.get(), true);
            break;
    }
}

void KitShowcase::Do(float timeDelta) {
    const sg::Input& input = sg::Input::Of(engine());
    for (int i = 0; i < kMemberCount; ++i)
        if (input.KeyDown(kMembers[i].key)) Trigger(i);
    if (demoStep > 0.0f) {
        untilNext -= timeDelta;
        if (untilNext <= 0.0f) {
            // Adding the step keeps the overshoot: with a step of 0.5, reaching -0.03 leaves 0.47
            // to wait, so the pace holds. At most one entry runs per update; after a long frame
            // the timer stays at or below zero and the following updates catch up.
            untilNext += demoStep;
            Trigger(nextMember);
            // Key presses do not move this index, so the demo goes through every entry in order
            // whatever the user triggers.
            nextMember = (nextMember + 1) % kMemberCount;
        }
    }
    if (playerView) {
        walkTime += timeDelta;
        // The sine starts at 0, so the zone does not jump on the first update; a full swing takes
        // 2 pi / 0.5, about 12.6 seconds, and reaches walkWidth to either side.
        playerView->SetPosition(walkStart + sg::Vector3(walkWidth * std::sin(walkTime * 0.5f), 0, 0));
    }
}

}  // namespace Foundation
