/*
 * Creates the RotateBoard component on its own object when it wakes and passes rotation requests
 * on; without that component, a request does nothing.
 */
#include "board/BoardRotation.h"

#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"

void BoardRotation::Awake() {
    gameObject()->SetName("BoardRotation");
    _rotateBoard = gameObject()->AddComponent<RotateBoard>();
}

void BoardRotation::RotationBoard(BoardManager::RotationDir dir, RotateBoard::Delegate del) {
    if (RotateBoard* r = _rotateBoard.Get()) r->SetRotate(dir, std::move(del));
}

QD_REGISTER_COMPONENT(BoardRotation)
