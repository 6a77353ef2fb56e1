// The concrete tweens: position, alpha, scale, rotation and colour.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "toolkit/UITweener.h"

class TweenPosition : public UITweener {
    QD_COMPONENT(TweenPosition)
  public:
    glm::vec3 from{0.0f}, to{0.0f};
    bool worldSpace = false;
    glm::vec3 value() const;
    void SetValue(const glm::vec3& v);
    static TweenPosition* Begin(GameObject* object, float duration, const glm::vec3& pos,
                                bool worldSpace = false);
    void Serialize(FieldArchive& ar) override;

  protected:
    void OnUpdate(float v, bool finished) override;
};

// Drives the first AlphaTarget (widget or panel) on its object.
class TweenAlpha : public UITweener {
    QD_COMPONENT(TweenAlpha)
  public:
    float from = 1.0f, to = 1.0f;
    float value() const;
    void SetValue(float a);
    static TweenAlpha* Begin(GameObject* object, float duration, float alpha);
    void Serialize(FieldArchive& ar) override;

  protected:
    void OnUpdate(float v, bool finished) override;
};

class TweenScale : public UITweener {
    QD_COMPONENT(TweenScale)
  public:
    glm::vec3 from{1.0f}, to{1.0f};
    static TweenScale* Begin(GameObject* object, float duration, const glm::vec3& scale);
    void Serialize(FieldArchive& ar) override;

  protected:
    void OnUpdate(float v, bool finished) override;
};

// From and to are Euler angles in degrees; the rotation turns the short way between them.
class TweenRotation : public UITweener {
    QD_COMPONENT(TweenRotation)
  public:
    glm::vec3 from{0.0f}, to{0.0f};
    static TweenRotation* Begin(GameObject* object, float duration, const glm::quat& rotation);
    void Serialize(FieldArchive& ar) override;

  protected:
    void OnUpdate(float v, bool finished) override;
};

// Drives the colour of the widget on its object.
class TweenColor : public UITweener {
    QD_COMPONENT(TweenColor)
  public:
    glm::vec4 from{1.0f}, to{1.0f};
    static TweenColor* Begin(GameObject* object, float duration, const glm::vec4& color);
    void Serialize(FieldArchive& ar) override;

  protected:
    void OnUpdate(float v, bool finished) override;
};
