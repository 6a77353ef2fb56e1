#include "board/Block.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "board/BoardManager.h"
#include "board/TweenJump.h"
#include "engine/FieldArchive.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "game/Global.h"
#include "engine/TypeRegistry.h"

void Block::Awake() {
    if (GameObject* parent = gameObject()->parent()) _boardManager = parent->GetComponent<BoardManager>();
    _blockData._linkBlockList.reserve(64);
    BuildBlockInteraction();
}

float Block::BlockSize() const {
    BoardManager* bm = _boardManager.Get();
    return bm ? bm->_blockSize : 80.0f;
}

float Block::BlockSizeHalf() const {
    BoardManager* bm = _boardManager.Get();
    return bm ? bm->_blockSizeHalf : 40.0f;
}

int Block::BlockRow() const {
    BoardManager* bm = _boardManager.Get();
    return bm && bm->_blockRow > 0 ? bm->_blockRow : 8;
}

void Block::InitBlock(int index, const BlockData& data) {
    _blockData.ResetBlock();
    _destroyTime = 0.0f;
    _spare = false;
    _isHighDrop = false;
    _clearPending = false;
    _blockData.CopyTo(data);
    SetIndex(index);
    gameObject()->transform().localScale = glm::vec3(1.0f);
    // The idle clip "BlockIdle" plays once the block template carries its animation.
    SetEnable(true);
    SetActive(true);
    InitLink();
    SetupSprite();
}

void Block::SetIndex(int index) {
    _blockData._index = index;
    if (index < 0) return;
    const int rows = BlockRow();
    gameObject()->SetName("Block_" + std::to_string(index % rows) + "_" + std::to_string(index / rows));
}

void Block::SetSpare() {
    _spare = true;
    gameObject()->SetName("Spare");
    SetPosition(glm::vec3(3000.0f, 3000.0f, 0.0f));
    _blockData._index = -1;
    _isJump = false;
    _clearPending = false;
    TweenJump::Remove(gameObject());
}

void Block::SetPosition(const glm::vec3& pos) {
    _initPos = pos;
    _blockData._dropPos = pos;
    gameObject()->transform().localPosition = CalcPosition(pos);
}

glm::vec3 Block::CalcPosition(const glm::vec3& pos) const {
    if (!_blockData._isBig && _blockData._bigLink == BlockData::BigLink::None) return pos;
    const float h = BlockSizeHalf();
    switch (_blockData._bigLink) {
        case BlockData::BigLink::LeftBottom: return {pos.x + h, pos.y + h, 0.0f};
        case BlockData::BigLink::LeftTop: return {pos.x + h, pos.y - h, 0.0f};
        case BlockData::BigLink::RightTop: return {pos.x - h, pos.y - h, 0.0f};
        case BlockData::BigLink::RightBottom: return {pos.x - h, pos.y + h, 0.0f};
        default: return pos;
    }
}

void Block::SetEnable(bool enable) { _buttonEnabled = enable; }

void Block::SetActive(bool active) {
    _blockData._active = active;
    _spriteShown = active;
    if (active) {
        const float size = BlockSize() * (_blockData._isBig ? 2.0f : 1.0f);
        ResizeBoxCollider(size, size);
    } else {
        ResizeBoxCollider(0.0f, 0.0f);
        TweenJump::Remove(gameObject());
    }
}

std::string Block::GetBlockSpriteName() const {
    std::string name;
    switch (_blockData._type) {
        case BlockData::Type::Normal: name = "Block_" + std::to_string(static_cast<int>(_blockData._color)); break;
        case BlockData::Type::Star: name = "Block_1"; break;
        default: break;
    }
    return name + (_blockData._isBig ? "_L" : "_S");
}

void Block::SetupSprite() {
    ChangeLinkColor();
    UpdateIceBlock();
    UpdateHeartBlock();
    const float size = BlockSize() * (_blockData._isBig ? 2.0f : 1.0f);
    ResizeBoxCollider(size, size);
    BuildBlockInteraction();
    BuildBlockAttribute();
}

void Block::InitLink() { ResetLink(); }

void Block::ResetLink() { _linkShown.fill(false); }

void Block::ChangeLinkColor() {}

void Block::SetLink(BlockData::LinkType linkType, int linkBlockIndex) {
    if (_blockData._isDrop) return;
    const int side = static_cast<int>(linkType);
    if (side < 0 || side >= BlockData::kLinkCount) return;
    _blockData._linkType[side] = linkBlockIndex != -1;
    _blockData._linkIndex[side] = linkBlockIndex;
}

void Block::SetLinked() { _blockData._isLinked = true; }

void Block::ApplyLink() {
    bool any = false;
    for (bool f : _blockData._linkType) any = any || f;
    if (!any) return;
    ResetLink();
    // A big block shows the "BigLink" child chosen by side and role, a small one the
    // "Link" child of the side; both are one flag per side here.
    for (int side = 0; side < BlockData::kLinkCount; ++side) _linkShown[side] = _blockData._linkType[side];
    BoardManager* bm = _boardManager.Get();
    if (!bm) return;
    for (int side = 0; side < BlockData::kLinkCount; ++side) {
        const int index = _blockData._linkIndex[side];
        if (index < 0) continue;
        if (Block* n = bm->FindBlock(index)) {
            n->SetLinked();
            n->UpdateHeartBlock();
        }
    }
}

void Block::UpdateHeartBlock() {
    _shownHearts = std::max(0, _blockData._heartCount);
    if (_blockData._isBig) {
        _heartsLit = true;
        return;
    }
    bool linked = _blockData._isLinked;
    for (bool f : _blockData._linkType) linked = linked || f;
    _heartsLit = linked;
}

void Block::UpdateIceBlock() { _iceShown = _blockData._iceBlockCount > 0; }

bool Block::IceBlockSmash() {
    if (_blockData._iceBlockCount <= 0) return false;
    _blockData.ClearLinkType();
    ResetLink();
    _blockData._iceBlockCount -= 1;
    UpdateIceBlock();
    if (_blockData._iceBlockCount <= 0) SetEnable(true);
    return true;
}

void Block::ChangeBigBlock(bool makeNormal) {
    if (_blockData._isBig) return;
    _blockData._isBig = true;
    _blockData._bigLink = BlockData::BigLink::LeftBottom;
    _blockData._bigLinkIndex = _blockData._index;
    SetupSprite();
    // Centre of its square, measured from its own cell (a falling anchor lands at once).
    BoardManager* bm = _boardManager.Get();
    if (bm && _blockData._index >= 0) {
        int row = 0, col = 0;
        bm->GetBlockPosFromIndex(_blockData._index, row, col);
        SetPosition(glm::vec3(bm->_blockSize * col, bm->_blockSize * row, 0.0f));
    } else {
        SetPosition(_initPos);
    }
    SetActive(true);
    ResetLink();
    UpdateHeartBlock();
    // The merge animation ("Normal"/"BlockMakeBig_Normal" or "Good"/"BlockMakeBig_Good")
    // plays once the template's animation sequences are bound.
    (void)makeNormal;
}

void Block::EndMakeBigBlock(GameObject* obj) {
    if (obj) obj->SetActive(false);
}

void Block::ChangeSmallBlock() {
    SetActive(true);
    _blockData._isBig = false;
    _blockData._bigLink = BlockData::BigLink::None;
    _blockData._bigLinkIndex = -1;
    ResetLink();
    SetupSprite();
    SetPosition(_initPos);
}

void Block::SetDrop(const glm::vec3& dropPos, std::function<void()> del, bool isDropDelay) {
    if (!_blockData._active) {
        SetPosition(dropPos);
        return;
    }
    _isJump = false;
    TweenJump::Remove(gameObject());
    _dropSpeed = DROP_SPEED;
    _blockData._isDrop = true;
    _blockData._dropPos = dropPos;
    _dropEndDelegate = std::move(del);
    _dropDelayTime = isDropDelay ? static_cast<float>(_blockData._index) * kDropStagger : 0.0f;
    _isHighDrop = std::fabs(std::fabs(_initPos.y) - std::fabs(dropPos.y)) - 5.0f > BlockSize();
}

void Block::Update() {
    const float dt = Time::deltaTime();
    if (_keepEffectTime > 0.0f) _keepEffectTime = std::max(0.0f, _keepEffectTime - dt);
    if (_blockData._isDrop) {
        if (_dropDelayTime > 0.0f) {
            _dropDelayTime = std::max(0.0f, _dropDelayTime - dt);
        } else if (!_isJump) {
            Transform& t = gameObject()->transform();
            t.localPosition.y -= _dropSpeed * dt;
            _dropSpeed += dt * kDropAcceleration;
            if (t.localPosition.y < CalcPosition(_blockData._dropPos).y) EndDrop();
        }
    }
    if (_clearPending) {
        if (_clearDelayTime > 0.0f) {
            _clearDelayTime -= dt;
        } else {
            _clearAnimTime -= dt;
            if (_clearAnimTime <= 0.0f) DestroyEnd();
        }
    }
    if (_destroyTime > 0.0f) {
        _destroyTime -= dt;
        if (_destroyTime < 0.0f) {
            _destroyTime = 0.0f;
            SetSpare();
        }
    }
}

void Block::EndDrop() {
    _isJump = true;
    _blockData.ClearLinkType();
    ResetLink();
    _blockData._isDrop = false;
    SetPosition(_blockData._dropPos);
    if (_dropEndDelegate) {
        std::function<void()> del = _dropEndDelegate;  // the handler may restart the fall
        del();
    }
    if (_blockData._isDrop || _spare) return;  // a new fall or the pool took the block
    GameObject* self = gameObject();
    const glm::vec3 pos = self->transform().localPosition;
    if (TweenJump* jump = TweenJump::Begin(self, kJumpTime, pos, pos, kJumpHeight, 1, 0.0f, 0, false))
        jump->SetEndDelegate([this](GameObject* obj, int u1, int u2) { EndJumpDelegate(obj, u1, u2); });
}

void Block::EndJumpDelegate(GameObject*, int, int) {
    _isRefill = false;
    SetPosition(_initPos);
}

void Block::SetDestroy(bool isClear) { SetDestroy(isClear, 0.0f); }

void Block::SetDestroy(bool isClear, float delayTime) {
    if (isClear && _blockData._active) {
        // "BlockDestroyForClear" after the delay; the block returns to the pool at its end.
        _clearPending = true;
        _clearDelayTime = delayTime;
        _clearAnimTime = kClearAnimTime;
        return;
    }
    gameObject()->transform().localScale = glm::vec3(0.0f);
    _destroyTime = 0.1f;
}

void Block::DestroyEnd() {
    _clearPending = false;
    SetSpare();
}

void Block::OnTouch() {
    if (_blockData._isDrop) return;
    if (Global::Instance()._gamePause) return;
    if (!_blockData._active) return;
    if (_blockData._iceBlockCount > 0) return;
    if (BoardManager* bm = _boardManager.Get()) bm->OnTouchBlock(_blockData._index);
}

void Block::BuildBlockInteraction() { _clickHandlerCount = 1; }

void Block::BuildBlockAttribute() {
    if (_blockData._iceBlockCount > 0) SetEnable(false);
}

void Block::ResizeBoxCollider(float width, float height) { _colliderSize = glm::vec2(width, height); }

void Block::OnIce(GameObject*) {}

glm::vec3 Block::GetEffectPos() const {
    const GameObject* self = gameObject();
    glm::vec3 pos = self->transform().localPosition;
    const GameObject* board = self->parent();
    if (board) {
        pos += board->transform().localPosition;
        const GameObject* rotation = board->parent();
        const GameObject* clipping = rotation ? rotation->parent() : nullptr;
        if (clipping) pos += clipping->transform().localPosition;
    }
    return pos + glm::vec3(-360.0f, 640.0f, 0.0f);
}

void Block::Serialize(FieldArchive& ar) {
    ar.Field("_spare", _spare);
    ar.Field("_destroyTime", _destroyTime);
    ar.Field("_boardManager", _boardManager);
    ar.Field("_initPos", _initPos);
    ar.Field("_dropSpeed", _dropSpeed);
    ar.Field("_dropDelayTime", _dropDelayTime);
    ar.Field("_isJump", _isJump);
    ar.Field("_keepEffectTime", _keepEffectTime);
    ar.Field("_isRefill", _isRefill);
    ar.Field("_isHighDrop", _isHighDrop);
}

QD_REGISTER_COMPONENT(Block)
