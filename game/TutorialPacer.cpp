/*
 * Holds back tutorial pages that are asked for too close together and opens them later from a
 * queue. Hold decides whether a page joins the queue, NoteClosed restarts the spacing clock, and
 * Update shows at most one queued page per call once the scene can take it.
 */
#include "game/TutorialPacer.h"

#include <algorithm>

#include "board/BoardManager.h"
#include "board/InGameData.h"
#include "engine/GameObject.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "engine/TypeRegistry.h"
#include "game/GameScene.h"
#include "game/HoverGroup.h"
#include "game/KeyboardPlay.h"

QD_REGISTER_COMPONENT(TutorialPacer)

TutorialPacer* TutorialPacer::Find() {
    GameScene* scene = GameScene::Current();
    return scene ? scene->gameObject()->GetComponent<TutorialPacer>() : nullptr;
}

void TutorialPacer::Awake() {
    _spacing = Settings::GetFloat("tutorial.spacingSeconds", static_cast<float>(kSpacing), 0.0f, 600.0f);
}

bool TutorialPacer::TooSoon() const {
    // The last closing time starts at -1e30, so the first page of a scene is never too soon.
    return Time::timeSinceLevelLoad() - _lastClosedAt < _spacing;
}

bool TutorialPacer::Hold(Tutorial::eTutorial page) {
    const bool waiting = std::find(_waiting.begin(), _waiting.end(), page) != _waiting.end();
    const Tutorial* open = Tutorial::Find();
    // A page already queued keeps waiting even after the spacing has passed: only Update opens it,
    // and asking again adds no second entry.
    if (!waiting && !TooSoon() && !(open && open->CurrentPage())) return false;
    if (!waiting) _waiting.push_back(page);
    return true;
}

void TutorialPacer::NoteClosed() {
    _lastClosedAt = Time::timeSinceLevelLoad();
}

void TutorialPacer::Update() {
    if (_waiting.empty() || TooSoon()) return;
    GameScene* scene = GameScene::Current();
    BoardManager* board = scene ? scene->boardManager() : nullptr;
    if (!board || !HoverGroup::BoardAtRest(*board) || KeyboardPlay::TopLayer()) return;
    if (InGameData* data = scene->_inGameData.Get(); !data || data->_playCount <= 0) return;
    Tutorial* tutorial = Tutorial::Instance();
    if (!tutorial || tutorial->CurrentPage()) return;
    const Tutorial::eTutorial page = _waiting.front();
    // Taken off before Show, so a page that Show refuses does not block the ones behind it.
    _waiting.erase(_waiting.begin());
    tutorial->Show(page);  // refused when cleared meanwhile
}
