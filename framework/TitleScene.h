// The "Title" scene: shows the title picture and moves on to "Game" after a
// short moment or at the first touch. With a content server set, it first
// runs the content update (ContentUpdate) and moves on once that is over.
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
    // A content update is running: no move to the game yet.
    bool Updating() const;

    float _stayTime = kStayTime;
    bool _leaving = false;
};
