// The wait indicator, above everything at depth 300000.
#pragma once

#include "framework/PopupBase.h"

class PopupWait : public PopupBase {
    QD_COMPONENT(PopupWait)
  public:
    static void Show();
    static void Close();
    void InitPopup() {}
};
