// Sits on the content under a scroll view (usually a grid): after a drag it
// springs the view so that the child nearest the view's centre is centred.
#pragma once

#include <functional>

#include "engine/Component.h"

class UIScrollView;

class UICenterOnChild : public Component {
    QD_COMPONENT(UICenterOnChild)
  public:
    float springStrength = 8.0f;
    std::function<void(GameObject*)> onCenter;  // the child being centred
    std::function<void()> onFinished;

    GameObject* centeredObject() const { return _centered.Get(); }
    // Centres the child nearest to the view's centre.
    void Recenter();
    // Centres `target` (a child of this object).
    void CenterOn(GameObject* target);

    void Start() override;
    void Serialize(FieldArchive& ar) override;

  private:
    UIScrollView* FindScrollView();
    Handle<UIScrollView> _scrollView;
    Handle<GameObject> _centered;
};
