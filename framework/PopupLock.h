// The input lock: an invisible popup at depth 300000 whose holder's collider
// swallows every touch, optionally closing itself after a time.
#pragma once

#include "framework/PopupBase.h"

class PopupLock : public PopupBase {
    QD_COMPONENT(PopupLock)
  public:
    // Opens the lock unless one is open already (the running lock keeps its time).
    static void Show(float autoCloseTime);
    static void Close();

    void InitPopup(float autoCloseTime);
    void ClosePopup();
    void Update() override;

    float _autoCloseTime = 0.0f;
};
