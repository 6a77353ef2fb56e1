/*
 * Runs one block of the board from the moment the board fills it until it goes back to the pool.
 * InitBlock loads new data into a reused object, and SetupSprite turns that data into art,
 * collider size, hearts and ice; it runs again whenever the block changes size. Links take two
 * steps: SetLink records them in _blockData, and ApplyLink later shows them and marks the
 * neighbours. Falls, merge flashes and clears are started by a call and then advanced by timers in
 * Update, with a finished clear ending in SetSpare. _initPos is the block's own cell, while
 * _restPos is where it is drawn, which differs for blocks in a 2 x 2 square.
 */
#include "board/Block.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "board/BoardManager.h"
#include "board/TweenJump.h"
#include "engine/FieldArchive.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Time.h"
#include "engine/TypeRegistry.h"
#include "engine/anim/Animation.h"
#include "toolkit/BoxCollider.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIGrid.h"
#include "toolkit/UISprite.h"

namespace {
// Heart row of a small block: cell width of the grid, and its place under the base sprite.
constexpr float kHeartRowY = -25.0f;

// Accepts null, and leaves an object alone when it is already in the wanted state. Code that needs
// a fresh activation must therefore hide the object first, as ChangeBigBlock does with its flash.
void ShowObject(GameObject* o, bool shown) {
    if (o && o->activeSelf() != shown) o->SetActive(shown);
}
template <class T>
void ShowPart(const Handle<T>& part, bool shown) {
    if (T* p = part.Get()) ShowObject(p->gameObject(), shown);
}
// Overload resolution prefers this plain function to the template when the handle names the object
// itself and not a component on it.
void ShowPart(const Handle<GameObject>& part, bool shown) {
    ShowObject(part.Get(), shown);
}
}  // namespace

// The view has to be bound before the click handler is built, because the handler goes on the
// button found by the binding. Without a BoardManager on the parent, the block works with the
// default sizes below.
void Block::Awake() {
    if (GameObject* parent = gameObject()->parent()) _boardManager = parent->GetComponent<BoardManager>();
    _blockData._linkBlockList.reserve(64);
    _view.Bind(gameObject());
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

// A board whose row count is still 0 also gets the default, which keeps the divisions in SetIndex
// valid.
int Block::BlockRow() const {
    BoardManager* bm = _boardManager.Get();
    return bm && bm->_blockRow > 0 ? bm->_blockRow : 8;
}

// The order matters: old state is wiped before the new data is copied in, and the index is set
// after the copy so that the argument decides it. SetupSprite comes last because it disables the
// button of an iced block, which an SetEnable(true) after it would undo. The block is not placed
// here, so a pooled one stays at its parking position until SetPosition is called.
void Block::InitBlock(int index, const BlockData& data) {
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    _blockData.ResetBlock();
    _destroyTime = 0.0f;
    _spare = false;
    _isHighDrop = false;
    _clearPending = false;
    _blockData.CopyTo(data);
    SetIndex(index);
    // SetDestroy can shrink a block to nothing, so a reused object needs its full scale back to be
    // seen.
    gameObject()->transform().localScale = glm::vec3(1.0f);
    _makeBigTime = 0.0f;
    ShowPart(_view._makeBigNormal, false);
    ShowPart(_view._makeBigGood, false);
    if (Animation* anim = _view._animation.Get()) {
        anim->Stop();
        if (anim->Play("BlockIdle")) anim->Sample();  // the first pose at once, over a clear's last pose
    }
    SetEnable(true);
    SetActive(true);
    InitLink();
    SetupSprite();
}

// Example with 8 rows: index 19 gives the name "Block_3_2", from 19 % 8 and 19 / 8. A negative
// index is stored but keeps the old name.
void Block::SetIndex(int index) {
    _blockData._index = index;
    if (index < 0) return;
    const int rows = BlockRow();
    gameObject()->SetName("Block_" + std::to_string(index % rows) + "_" + std::to_string(index / rows));
}

// Parks the block far from the board with index -1 and ends its hop and any pending clear. _spare
// is set first, and EndDrop reads it to notice that its own end handler sent the block here.
void Block::SetSpare() {
    _spare = true;
    gameObject()->SetName("Spare");
    SetPosition(glm::vec3(3000.0f, 3000.0f, 0.0f));
    _blockData._index = -1;
    _isJump = false;
    _clearPending = false;
    TweenJump::Remove(gameObject());
    // A pooled object is not drawn, touched or updated until the board takes it again.
    if (_boardManager && gameObject()->activeSelf()) gameObject()->SetActive(false);
}

// Takes the position of the block's own cell, not of the drawn sprite, and makes it the fall
// target too. The link root is placed last because its offset is computed from the new _restPos.
void Block::SetPosition(const glm::vec3& pos) {
    _initPos = pos;
    _blockData._dropPos = pos;
    _restPos = CalcPosition(pos);
    gameObject()->transform().localPosition = _restPos;
    PlaceLinkRoot();
}

// Example with a half size of 40: a left-bottom cell at (0, 0) rests at (40, 40), so the link root
// moves by (-40, -40) and the links stand on the cell again.
void Block::PlaceLinkRoot() {
    // Measured from where the block rests, not from where CalcPosition would put
    // it: a cell covered in place keeps its own position, and links drawn from
    // the square's centre would stand half a cell out (past the board's edge on
    // the outer rows and columns).
    if (GameObject* link = _view._blockLink.Get()) link->transform().localPosition = _initPos - _restPos;
}

// Moves a cell to the centre of its 2 x 2 square according to the corner it holds. With a half
// size of 40, the left-bottom cell (160, 80) and the right-top cell (240, 160) both give (200,
// 120). A covered cell that is not big itself still moves, because its corner role alone is
// enough.
glm::vec3 Block::CalcPosition(const glm::vec3& pos) const {
    if (!_blockData._isBig && _blockData._bigLink == BlockData::BigLink::None) return pos;
    const float h = BlockSizeHalf();
    switch (_blockData._bigLink) {
        case BlockData::BigLink::LeftBottom:
            return {pos.x + h, pos.y + h, 0.0f};
        case BlockData::BigLink::LeftTop:
            return {pos.x + h, pos.y - h, 0.0f};
        case BlockData::BigLink::RightTop:
            return {pos.x - h, pos.y - h, 0.0f};
        case BlockData::BigLink::RightBottom:
            return {pos.x - h, pos.y + h, 0.0f};
        default:
            return pos;
    }
}

void Block::SetEnable(bool enable) {
    _buttonEnabled = enable;
    if (UIButton* btn = _view._blockBtn.Get()) btn->SetIsEnabled(enable);
}

// Switches the block's sprite and touch area, not its game object, so Update keeps running.
// Turning it off gives the collider zero size and ends any hop. Turning it on does not bring the
// star parts back; SetupSprite does that.
void Block::SetActive(bool active) {
    _blockData._active = active;
    _spriteShown = active;
    ShowPart(_view._blockSprite, active);
    if (!active && _blockData._type == BlockData::Type::Star) ShowPart(_view._starMini, false);
    if (active) {
        // Reads _isBig, so a change of size has to be stored before this call to get the right
        // collider: 80 for a small block on the default board, 160 for a big one.
        const float size = BlockSize() * (_blockData._isBig ? 2.0f : 1.0f);
        ResizeBoxCollider(size, size);
    } else {
        ResizeBoxCollider(0.0f, 0.0f);
        TweenJump::Remove(gameObject());
    }
}

// Joins the colour number and the size: colour value 2 gives "Block_2_S" when small and
// "Block_2_L" when big. A star always uses the art of number 1, and its star parts are shown
// separately over it.
std::string Block::GetBlockSpriteName() const {
    std::string name;
    switch (_blockData._type) {
        case BlockData::Type::Normal:
            name = "Block_" + std::to_string(static_cast<int>(_blockData._color));
            break;
        case BlockData::Type::Star:
            name = "Block_1";
            break;
        default:
            break;
    }
    return name + (_blockData._isBig ? "_L" : "_S");
}

void Block::SetupSprite() {
    const bool big = _blockData._isBig;
    const bool star = _blockData._type == BlockData::Type::Star;
    if (UISprite* sprite = _view._blockSprite.Get()) {
        const std::string name = GetBlockSpriteName();
        sprite->SetSpriteName(name);
        sprite->MakePixelPerfect();
        if (UIButton* btn = _view._blockBtn.Get()) {
            // The button holds a sprite name of its own, so it must change together with the
            // sprite.
            btn->normalSprite = name;
            // One colour for every button state, so hovering or pressing doesn't alter the block,
            // and a star's base keeps its lower alpha throughout.
            const glm::vec4 c(1.0f, 1.0f, 1.0f, star ? kStarBaseAlpha : 1.0f);
            btn->hoverColor = c;
            btn->pressedColor = c;
            btn->disabledColor = c;  // a disabled block (ice, queue copies) is not dimmed
            btn->SetDefaultColor(c);
            btn->SetState(btn->state());
        }
    }
    ShowPart(_view._starBig, star && big);
    ShowPart(_view._starMini, star && !big);
    ChangeLinkColor();
    if (UISprite* keep = _view._keepEffect.Get()) {
        keep->SetSpriteName(big ? "effect_blockmix_L" : "effect_block_eraser");
        keep->MakePixelPerfect();
        ShowObject(keep->gameObject(), false);
    }
    // Ice and hearts depend on the block's size as well as on their counts, so both are refreshed
    // with the art.
    UpdateIceBlock();
    UpdateHeartBlock();
    const float size = BlockSize() * (_blockData._isBig ? 2.0f : 1.0f);
    ResizeBoxCollider(size, size);
    BuildBlockInteraction();
    BuildBlockAttribute();
}

void Block::InitLink() {
    ResetLink();
}

// Hides the drawn links only. The recorded ones stay in _blockData until ClearLinkType, which is
// why ApplyLink can hide everything and then show the current set again.
void Block::ResetLink() {
    _linkShown.fill(false);
    for (auto& l : _view._link) ShowPart(l, false);
    for (auto& l : _view._bigLink) ShowPart(l, false);
}

// A colour other than these three leaves the link sprites with the tint they had.
void Block::ChangeLinkColor() {
    glm::vec4 color;
    switch (_blockData._color) {
        case BlockData::Color::Blue:
            color = BlockData::_blueColor;
            break;
        case BlockData::Color::Green:
            color = BlockData::_greenColor;
            break;
        case BlockData::Color::Red:
            color = BlockData::_redColor;
            break;
        default:
            return;
    }
    for (auto& l : _view._link)
        if (UISprite* s = l.Get()) s->SetColor(color);
    for (auto& l : _view._bigLink)
        if (UISprite* s = l.Get()) s->SetColor(color);
}

// Only shows sprites and hides none, so ResetLink must run first when the set of links has
// changed.
void Block::ShowLinkSprites() {
    const int bigLink = static_cast<int>(_blockData._bigLink);
    if (_blockData._isBig) {
        for (int side = 0; side < BlockData::kLinkCount; ++side) {
            if (!_blockData._linkType[side]) continue;
            // Which child fits depends on both the side and the block's corner role; a negative
            // result means there is none to show for that pair.
            const int child = BlockView::BigLinkChild(side, bigLink);
            if (child >= 0) ShowPart(_view._bigLink[child], true);
        }
        return;
    }
    // A covered cell may sit at its square's centre; its links belong on its own cell.
    PlaceLinkRoot();
    for (int side = 0; side < BlockData::kLinkCount; ++side)
        if (_blockData._linkType[side]) ShowPart(_view._link[side], true);
}

// Only records the link, and an index of -1 removes it. Falling blocks ignore the call, since
// EndDrop clears their links on landing anyway.
void Block::SetLink(BlockData::LinkType linkType, int linkBlockIndex) {
    if (_blockData._isDrop) return;
    const int side = static_cast<int>(linkType);
    if (side < 0 || side >= BlockData::kLinkCount) return;
    _blockData._linkType[side] = linkBlockIndex != -1;
    _blockData._linkIndex[side] = linkBlockIndex;
}

void Block::SetLinked() {
    _blockData._isLinked = true;
}

// With no side linked it returns at once and leaves the shown sprites as they are, so hiding old
// links is ResetLink's job. Without a board the links are drawn but no neighbour is marked.
void Block::ApplyLink() {
    bool any = false;
    for (bool f : _blockData._linkType) any = any || f;
    if (!any) return;
    ResetLink();
    // A big block shows the "BigLink" child chosen by side and role, a small one the
    // "Link" child of the side; both are one flag per side here.
    for (int side = 0; side < BlockData::kLinkCount; ++side) _linkShown[side] = _blockData._linkType[side];
    ShowLinkSprites();
    BoardManager* bm = _boardManager.Get();
    if (!bm) return;
    for (int side = 0; side < BlockData::kLinkCount; ++side) {
        const int index = _blockData._linkIndex[side];
        if (index < 0) continue;
        if (Block* n = bm->FindBlock(index)) {
            // The neighbour may have no link recorded on its own side, so it is flagged as linked
            // before its hearts are refreshed; the flag alone lights them.
            n->SetLinked();
            n->UpdateHeartBlock();
        }
    }
}

// Hearts are lit on a big block, or on a small one that is linked in either direction. The count
// and lit flag are updated even when there is no grid to draw them in.
void Block::UpdateHeartBlock() {
    _shownHearts = std::max(0, _blockData._heartCount);
    if (_blockData._isBig) {
        _heartsLit = true;
    } else {
        bool linked = _blockData._isLinked;
        for (bool f : _blockData._linkType) linked = linked || f;
        _heartsLit = linked;
    }
    UIGrid* grid = _view._heartGrid.Get();
    if (!grid) return;
    GameObject* gridObject = grid->gameObject();
    const bool big = _blockData._isBig;
    // Nothing that affects the row has changed, so the copies and the layout are kept.
    if (_view._gridHearts == _shownHearts && _view._gridLit == _heartsLit && _view._gridBig == big) return;
    GameObject* heart = ShowHeartCopies(gridObject);
    const float scale = big ? 2.0f : 1.0f;
    gridObject->transform().localScale = glm::vec3(scale, scale, 1.0f);
    // Centres the row: three hearts in cells 20 wide start at -0.5 * 20 * 2 = -20. On a big block
    // the grid is scaled by 2, which also doubles the spacing, so the start doubles to -40. The
    // max keeps an empty row at 0.
    const float x0 = -0.5f * grid->cellWidth * static_cast<float>(std::max(0, _shownHearts - 1));
    gridObject->transform().localPosition = glm::vec3(x0 * scale, kHeartRowY * scale, 0.0f);
    grid->Reposition();
    // Without a heart to copy, 0 is stored, so a later call with hearts to show tries again and
    // isn't stopped by the check above.
    _view._gridHearts = heart ? _shownHearts : 0;
    _view._gridLit = _heartsLit;
    _view._gridBig = big;
}

// Keeps separate copies of the unlit heart (kind 0) and the lit one (kind 1), and hides spare ones
// for reuse. Going from three lit hearts to one leaves three copies with one shown. Returns the
// heart it copied from, or null if there is none.
GameObject* Block::ShowHeartCopies(GameObject* gridObject) {
    // Anything else in the grid (copies a cloned block brought along) goes.
    for (size_t i = 0; i < gridObject->childCount(); ++i) {
        GameObject* c = gridObject->GetChild(i);
        bool ours = false;
        for (const auto& copies : _view._heartCopies)
            for (const Handle<GameObject>& h : copies) ours = ours || h.Get() == c;
        if (!ours) GameObject::Destroy(c);
    }
    const int lit = _heartsLit ? 1 : 0;
    GameObject* heart = (lit ? _view._heart : _view._heartOff).Get();
    for (int kind = 0; kind < 2; ++kind) {
        std::vector<Handle<GameObject>>& copies = _view._heartCopies[kind];
        // Destroyed copies are dropped first, so the size compared with the wanted count is the
        // number of live ones.
        std::erase_if(copies, [](const Handle<GameObject>& h) { return !h.Get(); });
        // The kind not in use wants none, so all its copies are hidden below.
        const int wanted = kind == lit && heart ? _shownHearts : 0;
        while (static_cast<int>(copies.size()) < wanted) {
            GameObject* copy = Instantiate(heart, gridObject);
            // A failed copy adds nothing to the list, so without this exit the loop would never
            // end.
            if (!copy) break;
            copies.emplace_back(copy);
        }
        for (size_t i = 0; i < copies.size(); ++i) ShowObject(copies[i].Get(), static_cast<int>(i) < wanted);
    }
    return heart;
}

void Block::UpdateIceBlock() {
    _iceShown = _blockData._iceBlockCount > 0;
    if (UISprite* ice = _view._iceSprite.Get(); ice && _iceShown) {
        ice->SetSpriteName(_blockData._isBig ? "ice_L" : "ice_S");
        ice->MakePixelPerfect();
    }
    ShowPart(_view._ice, _iceShown);
    ShowPart(_view._iceEffect, _iceShown);
}

// Removes one layer of ice and the block's links, and returns false only if there was no ice.
// Going from 2 layers to 1 leaves the button disabled; going from 1 to 0 enables it.
bool Block::IceBlockSmash() {
    if (_blockData._iceBlockCount <= 0) return false;
    _blockData.ClearLinkType();
    ResetLink();
    _blockData._iceBlockCount -= 1;
    UpdateIceBlock();
    if (_blockData._iceBlockCount <= 0) SetEnable(true);
    return true;
}

// Turns this block into the left-bottom anchor of a 2 x 2 square; one that is already big is left
// alone. Size and role are stored before SetupSprite and SetPosition because both read them.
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
        // With a cell size of 80, row 2 and column 3 give the cell (240, 160), which SetPosition
        // then centres at (280, 200).
        SetPosition(glm::vec3(bm->_blockSize * col, bm->_blockSize * row, 0.0f));
    } else {
        SetPosition(_initPos);
    }
    SetActive(true);
    ResetLink();
    UpdateHeartBlock();
    if (_blockData._type != BlockData::Type::Normal) return;
    // The merge flash: its object's animation starts when it is shown.
    GameObject* flash = (makeNormal ? _view._makeBigNormal : _view._makeBigGood).Get();
    if (!flash) return;
    // A flash still showing from an earlier merge must go off first, or activating it would change
    // nothing and its animation would not restart.
    ShowObject(flash, false);
    flash->SetActive(true);
    _makeBigShown = flash;
    _makeBigTime = kMakeBigAnimTime;
}

void Block::EndMakeBigBlock(GameObject* obj) {
    if (obj) obj->SetActive(false);
}

// SetActive runs while the block still counts as big, so its collider size is provisional;
// SetupSprite sets the small one afterwards. The role is cleared before SetPosition, which then
// returns the block from the square's centre to its own cell.
void Block::ChangeSmallBlock() {
    SetActive(true);
    _blockData._isBig = false;
    _blockData._bigLink = BlockData::BigLink::None;
    _blockData._bigLinkIndex = -1;
    ResetLink();
    SetupSprite();
    SetPosition(_initPos);
}

// Starts a fall from the current position to dropPos, and del runs on landing. A block that is
// switched off is placed there at once, and del is not called.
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
    // The wait grows with the index, so blocks let go together start falling one after another.
    _dropDelayTime = isDropDelay ? static_cast<float>(_blockData._index) * kDropStagger : 0.0f;
    // True when the fall is longer than one cell, with 5 units of tolerance. With cells of 80, a
    // fall from 320 to 160 gives 155 and counts; one from 240 to 160 gives 75 and doesn't.
    // _initPos is still the old cell here, as it changes only on landing.
    _isHighDrop = std::fabs(std::fabs(_initPos.y) - std::fabs(dropPos.y)) - 5.0f > BlockSize();
}

// Advances each timer independently of the others. A running timer passes its remaining time to
// KeepAwake, so the frame that ends it will come.
void Block::Update() {
    const float dt = Time::deltaTime();
    // The idle wave's time draws nothing, so it counts down on the frames that
    // run anyway and keeps no frame coming of its own.
    if (_keepEffectTime > 0.0f) _keepEffectTime = std::max(0.0f, _keepEffectTime - dt);
    if (_blockData._isDrop) {
        if (_dropDelayTime > 0.0f) {
            _dropDelayTime = std::max(0.0f, _dropDelayTime - dt);
            Time::KeepAwake(_dropDelayTime);
        } else if (!_isJump) {
            Time::KeepAwake();
            Transform& t = gameObject()->transform();
            t.localPosition.y -= _dropSpeed * dt;
            _dropSpeed += dt * kDropAcceleration;
            // Compared with the resting place and not the cell, since a covered cell rests half a
            // cell away. The step may overshoot, and EndDrop sets the exact position.
            if (t.localPosition.y < CalcPosition(_blockData._dropPos).y) EndDrop();
        }
    }
    if (_makeBigTime > 0.0f) {
        _makeBigTime -= dt;
        Time::KeepAwake(std::max(0.0f, _makeBigTime));
        if (_makeBigTime <= 0.0f) {
            _makeBigTime = 0.0f;
            EndMakeBigBlock(_makeBigShown.Get());
        }
    }
    if (_clearPending) {
        // A clear has two stages, the delay and then the animation, whose time starts to count on
        // the frame after it was started.
        if (_clearDelayTime > 0.0f) {
            _clearDelayTime -= dt;
            Time::KeepAwake(std::max(0.0f, _clearDelayTime));
            if (_clearDelayTime <= 0.0f) PlayClear();
        } else {
            _clearAnimTime -= dt;
            Time::KeepAwake(std::max(0.0f, _clearAnimTime));
            if (_clearAnimTime <= 0.0f) DestroyEnd();
        }
    }
    if (_destroyTime > 0.0f) {
        _destroyTime -= dt;
        Time::KeepAwake(std::max(0.0f, _destroyTime));
        if (_destroyTime < 0.0f) {
            _destroyTime = 0.0f;
            SetSpare();
        }
    }
}

// Lands the block: the fall ends, the old links go, and the position is set exactly before the
// handler runs, so the handler sees a block at rest. A short hop in place follows.
void Block::EndDrop() {
    _isJump = true;
    _blockData.ClearLinkType();
    ResetLink();
    _blockData._isDrop = false;
    SetPosition(_blockData._dropPos);
    if (_dropEndDelegate) {
        // Called through a copy because a new SetDrop inside the handler replaces
        // _dropEndDelegate, which would destroy the function while it runs.
        std::function<void()> del = _dropEndDelegate;  // the handler may restart the fall
        del();
    }
    if (_blockData._isDrop || _spare) return;  // a new fall or the pool took the block
    GameObject* self = gameObject();
    const glm::vec3 pos = self->transform().localPosition;
    // Start and end are the same point, so only the jump height moves the block.
    if (TweenJump* jump = TweenJump::Begin(self, kJumpTime, pos, pos, kJumpHeight, 1, 0.0f, 0, false))
        jump->SetEndDelegate([this](GameObject* obj, int u1, int u2) { EndJumpDelegate(obj, u1, u2); });
}

void Block::EndJumpDelegate(GameObject*, int, int) {
    _isRefill = false;
    // Puts the block back exactly on its resting place, whatever the last step of the hop left.
    SetPosition(_initPos);
}

void Block::SetDestroy(bool isClear) {
    SetDestroy(isClear, 0.0f);
}

// A visible block being cleared waits for delayTime and then plays its animation; with no delay it
// plays at once. In the other cases the block is shrunk to nothing immediately and no animation is
// played.
void Block::SetDestroy(bool isClear, float delayTime) {
    if (isClear && _blockData._active) {
        // "BlockDestroyForClear" after the delay; the block returns to the pool at its end.
        _clearPending = true;
        _clearDelayTime = delayTime;
        _clearAnimTime = kClearAnimTime;
        if (delayTime <= 0.0f) PlayClear();
        return;
    }
    gameObject()->transform().localScale = glm::vec3(0.0f);
    _destroyTime = 0.1f;
}

// A block without an Animation still finishes its clear, because the end comes from _clearAnimTime
// and not from the animation.
void Block::PlayClear() {
    if (Animation* anim = _view._animation.Get()) anim->Play("BlockDestroyForClear");
}

void Block::DestroyEnd() {
    _clearPending = false;
    SetSpare();
}

// Passes the tap to the board only for a block that is at rest, switched on and free of ice, on a
// board that isn't paused. Everything is tested here, so a direct call obeys the same rules as a
// button press.
void Block::OnTouch() {
    if (_blockData._isDrop) return;
    BoardManager* bm = _boardManager.Get();
    if (bm && bm->IsPaused()) return;
    if (!_blockData._active) return;
    if (_blockData._iceBlockCount > 0) return;
    if (bm) bm->OnTouchBlock(_blockData._index);
}

void Block::BuildBlockInteraction() {
    _clickHandlerCount = 1;
    UIButton* btn = _view._blockBtn.Get();
    // One handler means the button is already wired. SetupSprite calls this again and again, and
    // added handlers would make a single tap count several times.
    if (!btn || btn->onClick.size() == 1) return;
    btn->onClick.clear();
    // The handler holds a handle instead of a bare pointer, so a click after the block is gone
    // does nothing.
    Handle<Block> self(this);
    btn->AddOnClick([self] {
        if (Block* b = self.Get()) b->OnTouch();
    });
}

// Only ever disables. The button is enabled again by IceBlockSmash when the last layer goes, or by
// InitBlock.
void Block::BuildBlockAttribute() {
    if (_blockData._iceBlockCount > 0) SetEnable(false);
}

void Block::ResizeBoxCollider(float width, float height) {
    _colliderSize = glm::vec2(width, height);
    if (BoxCollider* box = _view._collider.Get()) box->size = glm::vec3(width, height, 1.0f);
}

void Block::OnIce(GameObject*) {
    ShowPart(_view._iceEffect, false);
}

// Replaces the colour of the sprites but keeps each one's alpha, so a star's fainter base stays
// faint. The sprite named "chain_glow" keeps its own colour.
void Block::SetSpriteTint(const glm::vec3& tint) {
    std::vector<UISprite*> sprites;
    gameObject()->GetComponentsInChildren(sprites, true);
    for (UISprite* s : sprites) {
        if (s->gameObject()->name() == "chain_glow") continue;
        const glm::vec4 c = s->color();
        s->SetColor(glm::vec4(tint, c.a));
    }
}

// Adds up plain offsets and applies no rotation or scale; the board's direct parent is left out
// and the object above that counts. A block at (80, 160) on a board at (10, 20) under an object at
// (0, -30) gives (90, 150), and the final shift makes it (-270, 790).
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

// Covers the movement and pool state but not _blockData or the view, whose parts Awake binds from
// the object itself.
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
