/*
 * Passes the board's feedback calls on to the sound manager, the platform's haptics and the
 * resource manager, and keeps no state of its own.
 */
#include "game/GameBoardFeedback.h"

#include "data/ResManager.h"
#include "engine/assets/TemplateAsset.h"
#include "framework/SoundManager.h"
#include "platform/Haptics.h"
#include "platform/Platform.h"

void GameBoardFeedback::PlayGroupClearSound(int variant) {
    // Variants count from 1: variant 3 is the sound two places after BigBlock_1. Outside the range
    // the cast below would name an unrelated sound, so nothing plays.
    if (variant < 1 || variant > kGroupClearSounds) return;
    // "BigBlock_1" ... "BigBlock_5" follow each other in the sound list.
    const int sound = static_cast<int>(SoundManager::Sound::BigBlock_1) + variant - 1;
    if (SoundManager* sm = SoundManager::Instance()) sm->PlaySE(static_cast<SoundManager::Sound>(sound));
}

void GameBoardFeedback::CancelHaptics() {
    Platform::Haptic().Cancel();
}

std::shared_ptr<TemplateAsset> GameBoardFeedback::FindTemplate(const std::string& folder,
                                                               const std::string& name) {
    return ResManager::GetObject(folder, name);
}

GameObject* GameBoardFeedback::InstantiateEffect(const std::shared_ptr<TemplateAsset>& tmpl,
                                                 GameObject* parent) {
    return ResManager::Instantiate(tmpl, parent);
}
