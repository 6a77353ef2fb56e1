// The "Title" scene: shows the title picture and moves on to "Game" after a
// short moment or at the first touch.
#pragma once

#include "framework/SceneBase.h"

class TitleScene : public SceneBase {
    QD_COMPONENT(TitleScene)
  public:
    static constexpr float kStayTime = 1.5f;

    void InitScene() override;
    void EnterScene() override;
    void Update() override;
    void Serialize(FieldArchive& ar) override;

    void GoToGame();

    float _stayTime = kStayTime;
    bool _leaving = false;
};
