// The rotation holder between the board's clipping frame and the board.
#pragma once

#include "board/BoardManager.h"
#include "board/RotateBoard.h"
#include "engine/Component.h"
#include "engine/Object.h"

class BoardRotation : public Component {
    QD_COMPONENT(BoardRotation)
  public:
    void Awake() override;
    void RotationBoard(BoardManager::RotationDir dir, RotateBoard::Delegate del);

    Handle<RotateBoard> _rotateBoard;
};
