// The terms agreement of the start gate: two terms texts with a check box
// each. Play starts once both are ticked: the accepted version is stored
// (option ServicesPolicy) and the gate goes on to the game or the basic
// tutorial page. "Close" reloads the game scene, which asks again.
#pragma once

#include <cstdint>
#include <string>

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
    void Message(GameObject* btn) override;

    bool _agree1 = false;
    bool _agree2 = false;
    int16_t _policyVersion = 1;
};
