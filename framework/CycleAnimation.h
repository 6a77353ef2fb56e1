// A carousel on a grid object: every five seconds the grid slides one slot to
// the left over one second, then its first child moves to the end and the
// grid snaps back, so the children take turns in front.
#pragma once

#include "engine/Component.h"
#include "engine/FieldArchive.h"
#include "toolkit/UIGrid.h"
#include "toolkit/UITweener.h"

class CycleAnimation : public Component {
    QD_COMPONENT(CycleAnimation)
  public:
    static constexpr float _delay = 5.0f;  // seconds between slides
    static constexpr float kSlideTime = 1.0f;
    static constexpr float kSlideX = -286.0f;  // local x at the end of a slide

    void StartAnim();
    void StopAnim();
    void Roll();
    void OnFinished();

    void Start() override;
    void Serialize(FieldArchive& ar) override;

    Handle<UIGrid> _grid;
    Handle<UITweener> _twenner;  // optional; enabled while the carousel runs
    bool _isLoop = false;
};
