// What ScaleOnCenter (a grid) and ScaleOnCenterWrapContent (a recycled list)
// share: the items under this object that grow and lift near the centre of
// the scroll view above it, found the same way, and the fields both read
// from template files.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

class UIScrollView;

class CenterScaling : public Component {
  public:
    glm::vec3 _scaleIncreaseBy{0.0f};
    int _childsInvolved = 1;
    float _fixedSize = 0.0f;
    std::string _focusObject;
    bool _isUpdate = false;
    float _maxOffset = 0.0f;
    std::vector<Handle<GameObject>> _items;
    float _offsetSize = 1.0f;
    float _offsetPos = 0.0f;
    Handle<UIScrollView> _scrollView;
    bool _scrollViewIsHorizontal = false;
    bool _isCenterChild = false;

    void Awake() override;
    void Serialize(FieldArchive& ar) override;

  protected:
    // The scroll view above the parent, looked up once; null without one.
    UIScrollView* FindScrollView();
    // The live children become the items, each with a panel of its own (and
    // a centre-on-click when `withClick`).
    void CollectItems(bool withClick);
};
