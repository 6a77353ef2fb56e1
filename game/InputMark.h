// Draws a short mark wherever the screen is touched: the template
// "Prefab_InputTouch" of "Common/InputTouch/", placed at the touch under the
// component's object and played with the clip "FxDestroy" (its own, or the
// shared one of "Common/Animation/"), after which the mark goes. Every scene base adds one to the scene's
// "Root".
#pragma once

#include <glm/glm.hpp>
#include <memory>

#include "engine/Component.h"

class TemplateAsset;

class InputMark : public Component {
    QD_COMPONENT(InputMark)
  public:
    static constexpr const char* kFolder = "Common/InputTouch/";
    static constexpr const char* kPrefab = "Prefab_InputTouch";
    static constexpr const char* kClip = "FxDestroy";
    // Where the clip comes from when the template has none.
    static constexpr const char* kClipFolder = "Common/Animation/";

    // One mark at a touch position (screen pixels, origin bottom-left); null
    // when the template is missing.
    GameObject* ShowMark(glm::vec2 screenPosition);

    void Awake() override;
    void Update() override;

    std::shared_ptr<TemplateAsset> _prefabMark;
    // Marks every touch that begins (phones) instead of the left mouse button.
    bool _useTouches = false;
};
