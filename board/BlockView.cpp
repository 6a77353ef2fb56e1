/*
 * Finds the parts of a block object by their child paths and keeps handles to them, so that
 * drawing needs no further lookups. Bind first collects the parts beside the base sprite, then
 * those below it. BigLinkChild turns a side and a role into a position in the name table, which is
 * also the position in _bigLink.
 */
#include "board/BlockView.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "engine/anim/Animation.h"
#include "toolkit/BoxCollider.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIGrid.h"
#include "toolkit/UISprite.h"

// The order is tied to the numbers BigLinkChild returns, so both must be changed together.
const char* const BlockView::kBigLinkNames[kBigLinkCount] = {"Left_Top",     "Left_Bottom", "Right_Top",
                                                             "Right_Bottom", "Top_Left",    "Top_Right",
                                                             "Bottom_Left",  "Bottom_Right"};
const char* const BlockView::kLinkNames[4] = {"Left", "Top", "Right", "Bottom"};

// A cell of a big block borders the outside on two sides only. Side 0 with role 4 gives 0,
// "Left_Top"; side 0 with role 3 gives -1, because that cell lies in the right half.
int BlockView::BigLinkChild(int side, int bigLink) {
    // side: Left 0, Top 1, Right 2, Bottom 3; bigLink: LeftBottom 1, RightBottom 2, RightTop 3, LeftTop 4.
    switch (side) {
        case 0:
            return bigLink == 4 ? 0 : bigLink == 1 ? 1 : -1;
        case 2:
            return bigLink == 3 ? 2 : bigLink == 2 ? 3 : -1;
        case 1:
            return bigLink == 4 ? 4 : bigLink == 3 ? 5 : -1;
        case 3:
            return bigLink == 1 ? 6 : bigLink == 2 ? 7 : -1;
        default:
            return -1;
    }
}

// Registers only when the name is not known yet, so repeated calls do no harm.
void BlockView::EnsureTypes() {
    if (!TypeRegistry::Find(Animation::kTypeName)) qd_detail::RegisterComponentType<Animation>();
}

namespace {
// Null when the child is missing or lacks the component; `root` itself must not be null.
template <class T>
T* PartOf(GameObject* root, const char* path) {
    GameObject* o = root->Find(path);
    return o ? o->GetComponent<T>() : nullptr;
}
}  // namespace

// On failure for want of a base sprite, the handles found so far stay set and only bound() tells
// that the binding is incomplete.
bool BlockView::Bind(GameObject* root) {
    _bound = false;
    if (!root) return false;
    UIButton* button = root->GetComponent<UIButton>();
    _blockBtn = button;
    // The button's target is preferred as the base sprite; the child named "Sprite" is used only
    // when that gives none.
    UISprite* base = button ? button->target()->GetComponent<UISprite>() : nullptr;
    if (!base) base = PartOf<UISprite>(root, "Sprite");
    _blockSprite = base;
    _collider = root->GetComponent<BoxCollider>();
    _animation = root->GetComponent<Animation>();
    _blockStar = root->Find("Star");
    _blockLink = root->Find("Link");
    _blockBigLink = root->Find("BigLink");
    _starBig = PartOf<UISprite>(root, "Star/Big");
    _starMini = PartOf<UISprite>(root, "Star/Mini");
    for (int i = 0; i < 4; ++i) {
        GameObject* o = _blockLink ? _blockLink->Find(kLinkNames[i]) : nullptr;
        _link[i] = o ? o->GetComponent<UISprite>() : nullptr;
    }
    for (int i = 0; i < kBigLinkCount; ++i) {
        GameObject* o = _blockBigLink ? _blockBigLink->Find(kBigLinkNames[i]) : nullptr;
        _bigLink[i] = o ? o->GetComponent<UISprite>() : nullptr;
    }
    // The remaining parts are children of the base sprite and cannot be looked up without it.
    if (!base) return false;
    GameObject* s = base->gameObject();
    _keepEffect = PartOf<UISprite>(s, "KeepEffect");
    _ice = s->Find("Ice");
    _iceSprite = PartOf<UISprite>(s, "Ice");
    _iceEffect = s->Find("IceEffect");
    _heartGrid = PartOf<UIGrid>(s, "HeartGrid");
    _heart = s->Find("Heart");
    _heartOff = s->Find("HeartOff");
    _makeBigNormal = s->Find("MakeBigBlock/Normal");
    _makeBigGood = s->Find("MakeBigBlock/Good");
    _bound = true;
    return true;
}
