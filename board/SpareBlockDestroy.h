// Takes a consumed item out of the display of upcoming blocks: it slides to the
// grid's origin (after a delay), then rises 80 units while fading out, and is
// destroyed. Its sprites are drawn 10 depth steps higher while it rises. A
// display that keeps its items for reuse sets `_recycle`: the item is then put
// away inactive, its sprites' depth and alpha as they were, instead.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

class GameObject;
class UISprite;

class SpareBlockDestroy : public Component {
    QD_COMPONENT(SpareBlockDestroy)
  public:
    // Starts the slide after `delay`; the slide and the rise each take `duration`.
    void DestroyBlock(float delay, float duration);
    void SpareMoveEnd();
    void SpareDestroy(GameObject* obj);
    void Update() override;
    // True from DestroyBlock until the item is gone or put away.
    bool IsRunning() const { return _phase != Phase::Idle; }

    // Put the item away (inactive, restored) instead of destroying it.
    bool _recycle = false;

    // Alpha of the item's widgets (1 until the fade).
    float _alpha = 1.0f;
    int _depthOffset = 0;

  private:
    enum class Phase { Idle, Slide, Rise };
    Phase _phase = Phase::Idle;
    float _delay = 0.0f;
    float _duration = 0.08f;
    float _elapsed = 0.0f;
    glm::vec3 _from{0.0f};
    glm::vec3 _to{0.0f};
    std::vector<Handle<UISprite>> _sprites;
    std::vector<float> _spriteAlpha;  // each sprite's alpha before the fade
    std::vector<UISprite*> _found;    // scratch of SpareMoveEnd, kept for its capacity

    void PutAway();
};
