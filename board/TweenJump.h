// A short arc tween: a straight path from start to end with a parabolic lift
// of peak `height` in each of `jumps` arcs. Used for the landing hop of blocks
// and for the flying hearts of the game scene.
#pragma once

#include <functional>
#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Object.h"

class GameObject;

class TweenJump : public Component {
    QD_COMPONENT(TweenJump)
  public:
    using EndDelegate = std::function<void(GameObject* obj, int userData1, int userData2)>;
    using BounceDelegate = std::function<void(GameObject* obj, int bounce, int userData1, int userData2)>;

    // Replaces any jump on target with a new one, on the tween the target
    // already has (its handlers dropped) or a new one.
    static TweenJump* Begin(GameObject* target, float duration, const glm::vec3& startPos,
                            const glm::vec3& endPos, float height, int jumps, float delay, int bounce,
                            bool isWorldPos);
    // Stops the target's jump where it is; the tween stays for the next one.
    static void Remove(GameObject* target);
    // Stops the jump and drops its handlers.
    void Stop();

    void SetJump(GameObject* target, float duration, const glm::vec3& startPos, const glm::vec3& endPos,
                 float height, int jumps, float delay, int bounce, bool isWorldPos);
    bool IsDone() const { return !_isJump; }
    void SetBounceDelegate(BounceDelegate del) { _bounceDelegate = std::move(del); }
    void SetEndDelegate(EndDelegate del) { _endDelegate = std::move(del); }

    void Update() override;
    void Serialize(FieldArchive& ar) override;

    BounceDelegate _bounceDelegate;
    EndDelegate _endDelegate;
    Handle<GameObject> _target;
    float _delay = 0.0f;
    float _duration = 0.0f;
    float _height = 0.0f;
    int _jumps = 1;
    int _bounce = 0;
    glm::vec3 _previousPos{0.0f};
    glm::vec3 _startPosition{0.0f};
    glm::vec3 _endPos{0.0f};  // end - start
    bool _isWorldPos = false;
    bool _isJump = false;
    float _elapsed = 0.0f;
    int _userData1 = 0;
    int _userData2 = 0;

  private:
    glm::vec3 ReadPos(GameObject* target) const;
    void WritePos(GameObject* target, const glm::vec3& pos) const;
};
