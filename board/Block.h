// The component on every block object: the board's 256 pooled objects and the
// small copies in the display of upcoming blocks. It owns the block's record,
// falls with acceleration, hops on landing, forwards taps to the board and
// returns to the pool after its clear.
//
// The drawing binds to the parts of the block template "Prefab_BlockItem"
// (see BlockView.h): base sprite and button, star overlay, link sprites,
// hearts, ice, the idle, clear and merge animations. A block object made
// without the template keeps only the state that decides the drawing (shown
// links, lit hearts, ice shown, collider size), which the tests read too.
#pragma once

#include <functional>
#include <glm/glm.hpp>

#include "board/BlockData.h"
#include "board/BlockView.h"
#include "engine/Component.h"
#include "engine/Object.h"

class BoardManager;
class GameObject;

class Block : public Component {
    QD_COMPONENT(Block)
  public:
    static constexpr float DROP_SPEED = 1500.0f;
    static constexpr float kDropAcceleration = 6000.0f;
    static constexpr float kDropStagger = 0.018f;
    static constexpr float kJumpTime = 0.2f;
    static constexpr float kJumpHeight = 15.0f;
    // Length of the clear animation "BlockDestroyForClear".
    static constexpr float kClearAnimTime = 0.3f;
    // Length of the merge flash "BlockMakeBig_Normal" / "BlockMakeBig_Good".
    static constexpr float kMakeBigAnimTime = 0.45f;

    void Awake() override;
    void Update() override;
    void Serialize(FieldArchive& ar) override;

    void InitBlock(int index, const BlockData& data);
    void SetIndex(int index);
    void SetSpare();
    void SetPosition(const glm::vec3& pos);
    glm::vec3 CalcPosition(const glm::vec3& pos) const;
    void SetEnable(bool enable);
    void SetActive(bool active);
    void SetupSprite();
    std::string GetBlockSpriteName() const;

    void InitLink();
    void ResetLink();
    void ChangeLinkColor();
    void SetLink(BlockData::LinkType linkType, int linkBlockIndex);
    void SetLinked();
    void ApplyLink();

    void UpdateHeartBlock();
    void UpdateIceBlock();
    bool IceBlockSmash();

    void ChangeBigBlock(bool makeNormal);
    void EndMakeBigBlock(GameObject* obj);
    void ChangeSmallBlock();

    // Falls to dropPos; del runs when the fall ends. With isDropDelay the fall
    // waits block index * 0.018 s.
    void SetDrop(const glm::vec3& dropPos, std::function<void()> del, bool isDropDelay);
    void EndDrop();
    void EndJumpDelegate(GameObject* obj, int userData1, int userData2);

    void SetDestroy(bool isClear);
    void SetDestroy(bool isClear, float delayTime);
    void DestroyEnd();

    // Sprite colours of a star's base, practically invisible under its overlay.
    static constexpr float kStarBaseAlpha = 1.0f / 255.0f;

    void OnTouch();
    void BuildBlockInteraction();
    void BuildBlockAttribute();
    bool CheckPossibilityMoveBlock() const { return true; }
    void ResizeBoxCollider(float width, float height);
    void OnIce(GameObject* obj);
    glm::vec3 GetEffectPos() const;

    // Board geometry, from the board when there is one.
    float BlockSize() const;
    float BlockSizeHalf() const;
    int BlockRow() const;

    bool _spare = false;
    float _destroyTime = 0.0f;
    Handle<BoardManager> _boardManager;
    BlockData _blockData;
    glm::vec3 _initPos{0.0f};
    float _dropSpeed = 0.0f;
    float _dropDelayTime = 0.0f;
    std::function<void()> _dropEndDelegate;
    bool _isJump = false;
    float _keepEffectTime = 0.0f;
    bool _isRefill = false;
    bool _isHighDrop = false;

    // View state, kept until the template's widgets are bound.
    bool _buttonEnabled = true;
    bool _spriteShown = true;
    bool _iceShown = false;
    int _shownHearts = 0;
    bool _heartsLit = false;
    std::array<bool, BlockData::kLinkCount> _linkShown{};
    glm::vec2 _colliderSize{0.0f};
    int _clickHandlerCount = 0;
    // Parts of the block template; all empty for a block object made without it.
    BlockView _view;

    // Tints every sprite under the block except "chain_glow" (alpha kept).
    void SetSpriteTint(const glm::vec3& tint);

  private:
    void ShowLinkSprites();
    // Keeps the "Link" children on the block's own cell wherever the block rests.
    void PlaceLinkRoot();
    // Shows the first hearts of the kind wanted in the grid, making copies only when
    // it holds too few; gives the template shown (none: no heart of that kind).
    GameObject* ShowHeartCopies(GameObject* gridObject);
    void PlayClear();
    float _makeBigTime = 0.0f;  // merge flash still showing
    Handle<GameObject> _makeBigShown;
    // Where SetPosition last put the block: a covered cell rests on its own cell
    // or at its square's centre, depending on how it became covered.
    glm::vec3 _restPos{0.0f};
    bool _clearPending = false;  // clear animation waiting for its delay or running
    float _clearDelayTime = 0.0f;
    float _clearAnimTime = 0.0f;
};
