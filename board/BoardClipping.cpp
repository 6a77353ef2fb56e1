#include "board/BoardClipping.h"

#include "board/Shaking.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"

void BoardClipping::Awake() { gameObject()->SetName("BoardClipping"); }

void BoardClipping::SetClipping(const glm::vec4& clipping) {
    _clipRegion = clipping;
    _shaking = Shaking::Add(gameObject());
}

Shaking* BoardClipping::shaking() const { return _shaking.Get(); }

QD_REGISTER_COMPONENT(BoardClipping)
