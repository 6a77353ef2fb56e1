// The board's sounds, haptics and templates in the game: the group clear
// plays "BigBlock_1" ... "BigBlock_5" through the sound manager, a tap stops
// the device's running haptic pulse, and templates come through the resource
// manager (bundles first, with its sound and font updates on instances).
#pragma once

#include "board/BoardFeedback.h"

class GameBoardFeedback : public BoardFeedback {
  public:
    void PlayGroupClearSound(int variant) override;
    void CancelHaptics() override;
    std::shared_ptr<TemplateAsset> FindTemplate(const std::string& folder, const std::string& name) override;
    GameObject* InstantiateEffect(const std::shared_ptr<TemplateAsset>& tmpl, GameObject* parent) override;
};
