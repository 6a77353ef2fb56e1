// The terms agreement of the start gate: two terms texts with a check box
// each. Play starts once both are ticked: the accepted version is stored
// (option ServicesPolicy) and the gate goes on to the game or the basic
// tutorial page. "Close" reloads the game scene, which asks again. Both
// texts scroll (drag, wheel); "Terms1More"/"Terms2More" show while a text
// has lines hidden below its box.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string>

#include "engine/Object.h"
#include "framework/PopupBase.h"

class PopupAgreement : public PopupBase {
    QD_COMPONENT(PopupAgreement)
  public:
    void InitPopup(int16_t policyVersion);
    // The privacy policy's line on what the online leaderboard sends, and where.
    static std::string LeaderboardPrivacyLine(const std::string& address);
    // The check marks follow _agree1 and _agree2.
    void ButtonUpdate();
    void Close();
    // The red X: a box that asks to quit, or goes back to the terms as they were.
    void AskDecline();
    static constexpr const char* kDeclineQuestion =
        "Quadrop starts once you agree to both.\nQuit the game instead?";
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
