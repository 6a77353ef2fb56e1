// Base of every popup component. The manager adds the component to the
// popup's instance and routes each button click to Message with the button;
// popups tell buttons apart by their object's name ("Close", "Back", ...).
#pragma once

#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "framework/PopupManager.h"

class PopupBase : public Component {
    QD_COMPONENT(PopupBase)
  public:
    static constexpr float kOffscreenY = 5000.0f;

    // Base: closes this popup with the Close clip.
    virtual void Message(GameObject* btn);
    // After the open animation (at once when there is none).
    virtual void PopupOpenCall() {}
    // Just before the popup object is destroyed.
    virtual void PopupCloseCall() {}
    virtual void UpdateItem() {}
    virtual void UpdateCharacter() {}
    virtual void UpdateEventBuff() {}

    // Moves the popup out of sight and plays the clip at the end of the frame.
    void OpenAnimation(PopupManager::PopupAnimation openAnimation);
    void OpenAnimationAnd(GameObject* popup);

    // Taps reach the buttons once the open animation has finished, and never
    // in the frame the popup was shown (the tap that opened it).
    bool AcceptsTaps() const;

    // "PopupLock" when the popup sits in its own input-blocking holder.
    std::string _tag = "Untagged";
    uint64_t _shownFrame = 0;
    bool _opened = false;

  protected:
    Routine Open(PopupManager::PopupAnimation openAnimation);
};

// Marker: a popup template that carries it opens and closes without animation.
class IsEffectPopup : public Component {
    QD_COMPONENT(IsEffectPopup)
};
