/*
 * Fills the offer's three labels from the board's play counts and, when the offer is granted,
 * passes the grant on to the game scene.
 */
#include "game/PopupSpecialChance.h"

#include <string>

#include "board/GameFactor.h"
#include "engine/Debug.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "game/GameScene.h"
#include "game/OfferAds.h"
#include "toolkit/UILabel.h"

QD_REGISTER_COMPONENT(PopupSpecialChance)

namespace {
void SetCount(GameObject* root, const char* path, int value) {
    // A path missing from the template costs a warning for that label only; the other labels are
    // still filled.
    GameObject* o = root->Find(path);
    UILabel* label = o ? o->GetComponent<UILabel>() : nullptr;
    if (label)
        label->SetText(Format("{0}", value));
    else
        Debug::LogWarning(std::string("PopupSpecialChance: the template has no label ") + path);
}
}  // namespace

void PopupSpecialChance::InitPopup(GameFactor* gameFactor) {
    // Without a GameFactor the labels show zeros. With 5 plays and 3 extra ones they read 5, 8 and
    // 3.
    const int plays = gameFactor ? gameFactor->_playCount : 0;
    const int extra = gameFactor ? gameFactor->_specialChancePlayCount : 0;
    SetCount(gameObject(), "PlayCount1/CountLabel", plays);
    SetCount(gameObject(), "PlayCount2/CountLabel", plays + extra);
    SetCount(gameObject(), "PlayCount2/HeartPlus/CountLabel", extra);
}

void PopupSpecialChance::Grant(GameScene& scene) {
    scene.SpecialChanceGame();
}
