/*
 * Shows what the HeartPlus item would do to the number of plays, and passes a confirmed use on to
 * the game scene. The preview only reads the game data.
 */
#include "game/PopupItemHeartPlus.h"

#include "board/InGameData.h"
#include "engine/Format.h"
#include "engine/TypeRegistry.h"
#include "framework/base/Log.h"
#include "game/GameScene.h"
#include "toolkit/UILabel.h"

QD_REGISTER_COMPONENT(PopupItemHeartPlus)

namespace {
// A missing label is logged and skipped, so the other numbers still appear.
void SetLabel(GameObject* root, const char* path, const std::string& text) {
    GameObject* o = root->Find(path);
    UILabel* label = o ? o->GetComponent<UILabel>() : nullptr;
    if (label)
        label->SetText(text);
    else
        Log::Warning(std::string("PopupItemHeartPlus: no label ") + path);
}
}  // namespace

void PopupItemHeartPlus::InitPopup(InGameData* inGameData) {
    // Without game data the labels keep the template's own texts.
    if (!inGameData) return;
    const int plays = inGameData->_playCount;
    const int plus = inGameData->_itemHeartPlusPlayCount;
    SetLabel(gameObject(), "PlayCount1/CountLabel", Format("{0}", plays));
    // The sum is worked out here for display only: 2 plays left and 3 added show "2", "5" and
    // "+3".
    SetLabel(gameObject(), "PlayCount2/CountLabel", Format("{0}", plays + plus));
    SetLabel(gameObject(), "PlayCount2/HeartPlus/CountLabel", Format("+{0}", plus));
}

void PopupItemHeartPlus::UseItem(GameScene& scene) {
    scene.ItemHeartPlusGame();
}
