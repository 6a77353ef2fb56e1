// What the framework's two stacks of modal overlays, popups (PopupManager)
// and message boxes (MsgBox), share: the open and close clips
// "Common/Animation/Popup_<name>" under their names, the textures of the
// input-blocking holder behind an overlay, and an overlay's own panel.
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
