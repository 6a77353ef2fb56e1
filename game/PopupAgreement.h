// The terms agreement of the start gate: two terms texts with a check box
// each. Play starts once both are ticked: the accepted version is stored
// (option ServicesPolicy) and the gate goes on to the game or the basic
// tutorial page. "Close" reloads the game scene, which asks again. Both
// texts scroll (drag, wheel); "Terms1More"/"Terms2More" show while a text
// has lines hidden below its box.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>

#include "engine/Object.h"
#include "framework/PopupBase.h"

class PopupAgreement : public PopupBase {
    QD_COMPONENT(PopupAgreement)
  public:
    void InitPopup(int16_t policyVersion);
    // The check marks follow _agree1 and _agree2.
    void ButtonUpdate();
    void Close();
    void Message(GameObject* btn) override;
    void LateUpdate() override;

    bool _agree1 = false;
    bool _agree2 = false;
    int16_t _policyVersion = 1;

  private:
    void UpdateMoreSigns();
    Handle<GameObject> _views[2], _moreSigns[2];
    glm::vec3 _shownAt[2]{glm::vec3(-1e9f), glm::vec3(-1e9f)};
};
