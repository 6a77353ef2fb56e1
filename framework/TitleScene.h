// The "Title" scene: shows the title picture and moves on to "Game" after a
// short moment or at the first touch. With a content server set, it starts
// the content update (ContentUpdate), which goes on in the background: a
// touch moves on at once; without one the title waits for the update up to
// kUpdateWaitSeconds.
#pragma once

#include "framework/SceneBase.h"

class TitleScene : public SceneBase {
    QD_COMPONENT(TitleScene)
  public:
    static constexpr float kStayTime = 1.5f;
    static constexpr float kUpdateWaitSeconds = 6.0f;

    void InitScene() override;
    void EnterScene() override;
    void Update() override;
    void Serialize(FieldArchive& ar) override;

    void GoToGame();
    // A content update is running (in the background).
    bool Updating() const;

    float _stayTime = kStayTime;
    bool _leaving = false;
};
