/*
 * Plays the exit of a spare block in two phases: an optional wait and slide to the parent's
 * origin, then a rise with a fade. Update drives both, and the end of the slide starts the rise.
 * The raised depths and original alphas are remembered so that a recycled object can be restored
 * and deactivated; otherwise it is destroyed.
 */
#include "board/SpareBlockDestroy.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/TypeRegistry.h"
#include "toolkit/UISprite.h"

void SpareBlockDestroy::DestroyBlock(float delay, float duration) {
    _duration = duration;
    _alpha = 1.0f;
    // Without a delay the slide is skipped as well, and the rise starts from where the block
    // stands.
    if (delay <= 0.0f) {
        SpareMoveEnd();
        return;
    }
    _phase = Phase::Slide;
    _delay = delay;
    _elapsed = 0.0f;
    _from = gameObject()->transform().localPosition;
    _to = glm::vec3(0.0f);
}

void SpareBlockDestroy::SpareMoveEnd() {
    _depthOffset += 10;
    _found.clear();
    gameObject()->GetComponentsInChildren(_found, true);
    for (UISprite* sprite : _found) {
        sprite->SetDepth(sprite->depth() + 10);
        // _sprites and _spriteAlpha run in parallel by index, so they must grow and be cleared
        // together.
        _sprites.emplace_back(sprite);
        _spriteAlpha.push_back(sprite->color().a);
    }
    _phase = Phase::Rise;
    _delay = 0.0f;
    _elapsed = 0.0f;
    _from = gameObject()->transform().localPosition;
    _to = _from + glm::vec3(0.0f, 80.0f, 0.0f);
}

void SpareBlockDestroy::SpareDestroy(GameObject* obj) {
    if (!obj) return;
    // Recycling covers just this component's own object; another object passed in is destroyed
    // even when _recycle is set.
    if (_recycle && obj == gameObject()) {
        PutAway();
        return;
    }
    GameObject::Destroy(obj);
}

void SpareBlockDestroy::PutAway() {
    for (size_t i = 0; i < _sprites.size(); ++i)
        if (UISprite* sprite = _sprites[i].Get()) {
            sprite->SetDepth(sprite->depth() - _depthOffset);
            sprite->SetAlpha(_spriteAlpha[i]);
        }
    _sprites.clear();
    _spriteAlpha.clear();
    _depthOffset = 0;
    _alpha = 1.0f;
    _phase = Phase::Idle;
    gameObject()->SetActive(false);
}

void SpareBlockDestroy::Update() {
    if (_phase == Phase::Idle) return;
    const float dt = Time::deltaTime();
    if (_delay > 0.0f) {
        _delay -= dt;
        Time::KeepAwake(std::max(0.0f, _delay));
        if (_delay > 0.0f) return;
        // The start is taken again after the wait, since the block may have been moved meanwhile.
        _from = gameObject()->transform().localPosition;
    }
    const float duration = _duration;
    _elapsed += dt;
    // A duration of zero or less counts as finished at once and avoids the division.
    const float t = duration > 0.0f ? std::clamp(_elapsed / duration, 0.0f, 1.0f) : 1.0f;
    if (_phase == Phase::Slide) {
        const float e = 1.0f - (1.0f - t) * (1.0f - t);  // ease-out
        gameObject()->transform().localPosition = _from + (_to - _from) * e;
        if (t >= 1.0f) SpareMoveEnd();
        return;
    }
    const float e = t * t;  // ease-in
    // Halfway through, t = 0.5 gives e = 0.25, so the block has risen 20 of its 80 units.
    gameObject()->transform().localPosition = _from + (_to - _from) * e;
    const float half = duration * 0.5f;
    const float ft = duration > 0.0f ? std::clamp((_elapsed - half) / duration, 0.0f, 1.0f) : 1.0f;
    _alpha = 1.0f - ft * ft;
    for (size_t i = 0; i < _sprites.size(); ++i)
        if (UISprite* sprite = _sprites[i].Get()) sprite->SetAlpha(_spriteAlpha[i] * _alpha);
    if (t >= 1.0f) {
        _phase = Phase::Idle;
        SpareDestroy(gameObject());
    }
}

QD_REGISTER_COMPONENT(SpareBlockDestroy)
