// What the framework's two stacks of modal overlays, popups (PopupManager)
// and message boxes (MsgBox), share: the open and close clips
// "Common/Animation/Popup_<name>" under their names, the textures of the
// input-blocking holder behind an overlay, and an overlay's own panel.
//
// The stacks themselves stay two, because they order and close differently:
// - Popups are kept by name, one open per name (showing a name again closes
//   the open one at once); their top is the highest panel depth, and names
//   of a fixed depth (the input lock and the wait indicator at 300000) are
//   left out when the next depth (5000, then +50) is found.
// - Message boxes are kept in the order shown, several of one kind at once;
//   their top is the newest whatever its depth (ChangeDepth may lower it),
//   the next depth is 100000, then +10 over the deepest box.
// - The back key asks the boxes before any popup, although the lock popup
//   is drawn above them; it presses a box's "Yes" or "Close" (never one that
//   carries MsgBoxIgnoreBackButton) and a popup's first active "Back", else
//   its first "Close".
// - A popup's buttons go to its own Message, with open and close calls; a
//   box's to the callback its caller gave, or close it when there is none.
// - A popup shown with the input lock loses its dark background as its close
//   clip starts and its holder when the clip ends (others have no holder of
//   their own); a box keeps its background until its holder goes with the
//   end of the clip.
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>

class AnimationClip;
class GameObject;
class Material;
class Texture;
class UIPanel;

class OverlayLook {
  public:
    enum class PopupAnimation : int { None = 0, Open = 1, Close = 2, Max = 3 };
    static const char* AnimationName(PopupAnimation animation);

    // Loads the clips and makes the holder's textures.
    void Load();
    // The shared clip of `animation` (empty when missing).
    std::shared_ptr<AnimationClip> GetClip(PopupAnimation animation) const;
    // Gives `overlay` an Animation holding the shared clips under their names.
    void AddClips(GameObject* overlay) const;
    // A holder `name` under `parent` (PopupBackground::MakeHolder) with these textures.
    GameObject* MakeHolder(GameObject* parent, const std::string& name, int depth,
                           const glm::vec3& colliderSize) const;
    // The overlay's panel, added when it has none.
    static UIPanel* PanelOf(GameObject* overlay);

    std::shared_ptr<Texture> _backgroundTexture;
    std::shared_ptr<Material> _backgroundMaterial;

  private:
    std::shared_ptr<AnimationClip> _animationList[static_cast<int>(PopupAnimation::Max)];
};
