// An automatic tapper for one block, for automated play: tints the block and
// taps it 0.3 s later if it is still tappable.
#pragma once

#include <chrono>

#include "engine/Component.h"
#include "engine/Object.h"

class Block;
class BoardManager;

class AutoTouch : public Component {
    QD_COMPONENT(AutoTouch)
  public:
    static constexpr float kTouchDelay = 0.3f;

    // Adds the tapper when the block can be tapped and has none yet.
    static AutoTouch* AddComponent(Block* block, BoardManager* bm);

    void Start() override;
    void Update() override;
    void OnTouch();

    Handle<BoardManager> _bm;
    bool IsCheckDate = false;
    std::chrono::system_clock::time_point _createTime{};
    bool _tinted = false;  // the block's sprites show the tint

  private:
    bool _started = false;
};
