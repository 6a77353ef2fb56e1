// The component on a tutorial page template. When the page first runs, every
// button under it (inactive ones included) reports its clicks to Message;
// "Close" counts, and the page asks the layer to close it on the
// `touchCount`-th press; "Skip" closes it at once.
//
// A page may show its content in steps: objects named "Step1", "Step2", ...
// anywhere under the page are active only while that many presses are due
// (Step1 before the first press), and sprites named "Dot1", "Dot2", ... show
// "tutorial_dot_on" for the current step and "tutorial_dot_off" for the others.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "game/Tutorial.h"

class UISprite;

class CompTutorial : public Component {
    QD_COMPONENT(CompTutorial)
  public:
    static constexpr const char* kCloseName = "Close";
    static constexpr const char* kSkipName = "Skip";  // closes the page at once
    static constexpr const char* kDotOn = "tutorial_dot_on";
    static constexpr const char* kDotOff = "tutorial_dot_off";

    void SetTutorial(Tutorial::eTutorial t) { tutorial = t; }
    Tutorial::eTutorial GetTutorial() const { return tutorial; }
    void Message(GameObject* btn);
    // Shows the step objects and dots for the presses counted so far.
    void UpdateStep();
    // The step shown now, from 1.
    int CurrentStep() const { return accumTouchCount + 1; }

    int touchCount = 2;
    Tutorial::eTutorial tutorial = Tutorial::eTutorial::Prefab_Tutorial_Basic;
    int accumTouchCount = 0;
    bool isClose = false;

    void Awake() override;
    void Start() override;
    void Serialize(FieldArchive& ar) override;

  private:
    void CollectSteps(GameObject* object);

    std::vector<Handle<GameObject>> _steps;
    std::vector<int> _stepNumbers;
    std::vector<Handle<UISprite>> _dots;
    std::vector<int> _dotNumbers;
};
