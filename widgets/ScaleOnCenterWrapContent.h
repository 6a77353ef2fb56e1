// ScaleOnCenter for a recycled list (UIWrapContentReBase on the same
// object): the reused rows grow and lift near the centre of the view, and
// the centred one is drawn above the others.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

class UIScrollView;

class ScaleOnCenterWrapContent : public Component {
    QD_COMPONENT(ScaleOnCenterWrapContent)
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

    static void UpdateScaleOnCenter(GameObject* target);
    void UpdateList();

    void Awake() override;
    void Update() override;
    void Serialize(FieldArchive& ar) override;
};
