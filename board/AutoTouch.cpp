/*
 * Taps a block through its own OnTouch after a tinted pause. AddComponent turns away blocks that
 * cannot be tapped or already carry a tapper, and Start tints the block and schedules OnTouch.
 * OnTouch tests the block again, since it may have started to fall or gone inactive meanwhile, and
 * removes the component whether or not it tapped.
 */
#include "board/AutoTouch.h"

#include "board/Block.h"
#include "board/BoardManager.h"
#include "engine/Clock.h"
#include "engine/Debug.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"

namespace {
bool Tappable(const Block* block) {
    const BlockData& d = block->_blockData;
    return !d._isDrop && d._active && d._iceBlockCount <= 0;
}
}  // namespace

AutoTouch* AutoTouch::AddComponent(Block* block, BoardManager* bm) {
    if (!block || block->_clickHandlerCount < 1 || !Tappable(block)) return nullptr;
    if (block->gameObject()->GetComponent<AutoTouch>()) return nullptr;
    AutoTouch* touch = block->gameObject()->AddComponent<AutoTouch>();
    touch->_bm = bm;
    return touch;
}

void AutoTouch::Start() {
    if (_started) return;
    _started = true;
    _tinted = true;
    if (Block* block = GetComponent<Block>())
        block->SetSpriteTint(glm::vec3(1.0f, 0.92156863f, 0.015686275f));
    _createTime = Clock::Now();
    Invoke(&AutoTouch::OnTouch, kTouchDelay);
}

void AutoTouch::OnTouch() {
    Block* block = GetComponent<Block>();
    if (block) {
        // An inactive block has a 0 by 0 collider, which passes as square here and is then turned
        // away by Tappable.
        const glm::vec2 size = block->_colliderSize;
        if (size.x != size.y) {
            Debug::LogError(
                Format("{0} : col.size.x({1}) != col.size.y({2})", block->_blockData._index, size.x, size.y));
        } else if (Tappable(block)) {
            block->OnTouch();
            GameObject::Destroy(this);
            return;
        }
    }
    _tinted = false;  // back to white, alpha kept
    if (block) block->SetSpriteTint(glm::vec3(1.0f));
    GameObject::Destroy(this);
}

void AutoTouch::Update() {
    // Reports a tapper that is still present after two seconds; IsCheckDate then ends the check,
    // so it logs at most once.
    if (!_started || IsCheckDate) return;
    const double seconds = std::chrono::duration<double>(Clock::Now() - _createTime).count();
    if (seconds <= 2.0) return;
    Block* block = GetComponent<Block>();
    if (block && block->_blockData._index > 0)
        Debug::LogWarning(Format("{0} : ts.TotalSeconds({1}) > 0.5d", block->_blockData._index, seconds));
    IsCheckDate = true;
}

QD_REGISTER_COMPONENT(AutoTouch)
