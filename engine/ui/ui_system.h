#pragma once
// The UI side of the frame: knows the enabled canvases and event systems, fits the root canvases
// to the screen at the start of every frame, and gives the hit test its drawing order.
#include <cstdint>
#include <vector>

#include "engine/core/engine.h"

namespace sg {

class Canvas;
class EventSystem;

class UiSystem : public EngineSystem {
public:
    static UiSystem& Of(Engine& engine) { return engine.System<UiSystem>(); }

    const std::vector<Canvas*>& Canvases() const { return canvases; }
    EventSystem* CurrentEventSystem() const { return eventSystems.empty() ? nullptr : eventSystems.front(); }
    // The enabled root canvases in drawing order (first drawn first). The list is reused: it
    // stays valid until the next call.
    const std::vector<Canvas*>& RootCanvasesInDrawOrder();

    void PollInput(Engine& engine) override;

private:
    friend class Canvas;
    friend class EventSystem;
    void Add(Canvas* c);
    void Remove(Canvas* c);
    void Add(EventSystem* e);
    void Remove(EventSystem* e);

    std::vector<Canvas*> canvases;
    std::vector<EventSystem*> eventSystems;
    std::vector<Canvas*> drawOrder;  // grows with the canvases, then reused
    std::uint64_t enableSequence = 0;
};
// Every engine has one from its construction on (the order: SystemOrder in engine/core/engine.h).
inline const bool uiSystemDeclared = DeclareSystem<UiSystem>(SystemOrder::Ui);

}  // namespace sg
