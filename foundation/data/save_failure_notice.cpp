/*
 * Compares the progress service's failure state and count with what was last shown and rewrites
 * the label only on a difference; shownFailures starts at -1, so the first comparison always leads
 * to a write.
 */
#include "foundation/data/save_failure_notice.h"

#include "engine/core/game_object.h"

namespace Foundation {

void SaveFailureNotice::Awake() {
    if (!label) label.Reset(gameObject()->GetComponent<sg::Text>());
    if (label) label->SetText("");
}

void SaveFailureNotice::Update() {
    auto* manager = dynamic_cast<DataMainManager*>(data.get());
    if (!manager || !label) return;
    const bool failing = !manager->LastSaveError().empty();
    if (failing == shownFailing && manager->FailedSaves() == shownFailures) return;
    shownFailing = failing;
    shownFailures = manager->FailedSaves();
    label->SetText(failing ? message : std::string());
}

}  // namespace Foundation
