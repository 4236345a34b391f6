#pragma once
// The flow service of a level scene (one per level scene): the level's status, play started by
// the first touch, the end of the level as a win or a loss, the stored level number and speed
// factor moved accordingly, the analytics events of the level's start and end, and the begin,
// win and lost broadcasts that the result screens, the spider, the spawner and the tutorials
// observe.
#include <cstdint>

#include "engine/core/action.h"
#include "engine/core/object.h"
#include "foundation/core/abstract_service.h"
#include "foundation/core/observer_list.h"
#include "foundation/core/scene_state.h"
#include "foundation/core/scene_state_manager.h"
#include "foundation/data/data_main_manager_interface.h"
#include "foundation/hand/hand_manager_interface.h"
#include "foundation/input/touch_manager_interface.h"
#include "game/flow/game_events.h"

namespace sg {
class IAnalytics;
}

namespace silkgrove {

class GameManager : public Foundation::AbstractService<GameManager>, public Foundation::IOnTouchBegin {
public:
    static constexpr std::string_view kTypeName = "GameManager";
    enum class StatusGame : std::int32_t {
        beginScena = 0,  // the scene has started; waiting for the first touch
        tutorial = 1,    // a level tutorial has taken control after play began
        Game = 5,        // the level is being played
        Win = 10,        // the level was won
        Lost = 20,       // the level was lost
    };

    // Authored: the scene state that stands on the stack from the level's first frame until play
    // begins (the screen shown before play).
    sg::Ref<Foundation::SceneState> StateBegin;

    // The current status, and true exactly while it is Game (every change sets both).
    StatusGame statusGame = StatusGame::beginScena;
    bool isStatusGame_Game = false;

    // Raised once, 0.1 s of unscaled time after the first frame, once the opening hints are up;
    // other components add their handlers directly.
    sg::Action<> OnShowInfinity;

    Foundation::ObserverList<IOnGameBegin>& OnGameBegin() { return onGameBegin; }
    Foundation::ObserverList<IOnGameWin>& OnGameWin() { return onGameWin; }
    Foundation::ObserverList<IOnGameLost>& OnGameLost() { return onGameLost; }

    void Fields(sg::FieldVisitor& v) override;
    void Inject(sg::Injector& in) override;
    void Awake() override;
    void OnEnable() override;
    void Start() override;

    // A touch begin starts play; both arguments are ignored.
    void Do(sg::Vector2 screenPoint, bool isUI) override;

    // Starts play, only from beginScena.
    void GameBegin();
    // Ends the level as won, only from tutorial or Game.
    void Win();
    // Ends the level as lost, only from Game.
    void Lost();
    // Sets the status (and isStatusGame_Game); nothing else.
    void Change_Status(StatusGame newStatusGame);

    // The speed factor's bounds and steps.
    static constexpr float kSpeedMin = 0.7f;
    static constexpr float kSpeedMax = 1.5f;
    static constexpr float kSpeedWinStep = 0.05f;
    static constexpr float kSpeedLostStep = 0.07f;
    // The score every finished level reports.
    static constexpr float kScore = 10.0f;
    // Seconds of unscaled time from the first frame to the opening hints.
    static constexpr float kHintDelay = 0.1f;

private:
    void ShowOpeningHints();
    // The joystick hint shown at the opening goes when the level ends: over a result screen a
    // ring under the finger that presses a button means nothing.
    void HideEndedHints();
    void ChangeSpeed(float delta);
    void ReportFinished(bool completed, int level);

    sg::Ref<Foundation::ITouchManager> touchManager;
    sg::Ref<Foundation::IDataMainManager> dataMainManager;
    sg::Ref<Foundation::ISceneStateManager> sceneStateManager;
    sg::Ref<Foundation::IHandManager> handManager;
    // The publisher's analytics, bound in the project container (none in most tests).
    sg::Ref<sg::IAnalytics> analytics;

    Foundation::ObserverList<IOnGameBegin> onGameBegin;
    Foundation::ObserverList<IOnGameWin> onGameWin;
    Foundation::ObserverList<IOnGameLost> onGameLost;
};

const char* StatusGameName(GameManager::StatusGame status);

}  // namespace silkgrove
