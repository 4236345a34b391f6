#include "game/flow/salut_win.h"

#include "engine/core/game_object.h"

namespace silkgrove {

void SalutWin::Awake() {
    std::vector<sg::ParticleSystem*> found;
    gameObject()->GetComponentsInChildren<sg::ParticleSystem>(found, false);
    particleSystemS.clear();
    for (sg::ParticleSystem* p : found) particleSystemS.emplace_back(p);
    for (auto& p : particleSystemS) {
        if (p->gameObject() != gameObject()) {
            p->gameObject()->SetActive(false);
        } else {
            // A system on this object cannot be switched off with its object: it is kept still.
            p->playOnAwake = false;
            p->Stop(false, true);
        }
    }
}

void SalutWin::OnEnable() {
    AbstractBehaviour::OnEnable();
    Observe<IOnGameWin>(gameManager->OnGameWin());
}

void SalutWin::Do(int) {
    for (auto& p : particleSystemS) {
        if (!p) continue;
        p->gameObject()->SetActive(true);
        p->Play();
    }
}

}  // namespace silkgrove
