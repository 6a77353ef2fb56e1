// Masks the screen outside the 720 x 1280 design area: bars above and below
// on screens narrower than 9:16, at the sides on wider ones, none at 9:16.
// Lives on the "Prefab_LetterBox" instance, whose "Root" holds "Top",
// "Bottom", "Left", "Right" and "Back".
#pragma once

#include "engine/Component.h"
#include "engine/DesignSize.h"
#include "engine/FieldArchive.h"
#include "engine/Object.h"

class Transform;
class UITexture;

class LetterBox : public Component {
    QD_COMPONENT(LetterBox)
  public:
    static constexpr int kDesignWidth = DesignSize::kWidth;
    static constexpr int kDesignHeight = DesignSize::kHeight;

    void Awake() override;
    void UpdateLetterBox();
    void Serialize(FieldArchive& ar) override;

    float _boxHeight = 1.0f;
    Handle<GameObject> _top, _bottom, _left, _right, _back;
    Handle<UITexture> _backTex;

  private:
    void FindParts();
    bool _found = false;
};
