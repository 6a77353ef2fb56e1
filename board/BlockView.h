// The parts of a block object made from the template "Prefab_BlockItem",
// found once when the block wakes:
//
//   Prefab_BlockItem        UIButton (tween target "Sprite"), BoxCollider, Animation ("BlockIdle", ...)
//     Sprite                the base sprite
//       KeepEffect, Ice, IceEffect, HeartGrid (UIGrid), Heart, HeartOff (inactive templates),
//       MakeBigBlock/Normal, MakeBigBlock/Good
//     Star/Big, Star/Mini
//     Link/Left, Top, Right, Bottom
//     BigLink/Left_Top, Left_Bottom, Right_Top, Right_Bottom, Top_Left, Top_Right, Bottom_Left, Bottom_Right
//
// Every part is optional; a missing one is simply not drawn.
#pragma once

#include <array>
#include <vector>

#include "engine/Object.h"

class Animation;
class BoxCollider;
class GameObject;
class UIButton;
class UIGrid;
class UISprite;

struct BlockView {
    // BigLink children by side (Left, Top, Right, Bottom) and big-block role
    // (LeftBottom, RightBottom, RightTop, LeftTop); -1 where the pair shows nothing.
    static constexpr int kBigLinkCount = 8;
    static const char* const kBigLinkNames[kBigLinkCount];
    static const char* const kLinkNames[4];
    static int BigLinkChild(int side, int bigLink);

    // Makes sure the component types the template names can be made by name
    // (the animation component registers itself in newer engine builds).
    static void EnsureTypes();

    // Finds the parts under `root`; false when the object has no base sprite.
    bool Bind(GameObject* root);
    bool bound() const { return _bound; }

    Handle<UIButton> _blockBtn;
    Handle<UISprite> _blockSprite;
    Handle<GameObject> _blockStar;
    Handle<GameObject> _blockLink;
    Handle<GameObject> _blockBigLink;
    Handle<UISprite> _starBig;
    Handle<UISprite> _starMini;
    Handle<UISprite> _keepEffect;
    Handle<GameObject> _ice;
    Handle<GameObject> _iceEffect;
    Handle<UISprite> _iceSprite;
    Handle<UIGrid> _heartGrid;
    Handle<GameObject> _heart;
    Handle<GameObject> _heartOff;
    Handle<GameObject> _makeBigNormal;
    Handle<GameObject> _makeBigGood;
    std::array<Handle<UISprite>, 4> _link;
    std::array<Handle<UISprite>, kBigLinkCount> _bigLink;
    Handle<BoxCollider> _collider;
    Handle<Animation> _animation;

    // What the heart grid holds now, so an unchanged display is not rebuilt.
    int _gridHearts = 0;
    bool _gridLit = false;
    bool _gridBig = false;
    // The grid's heart copies, made once and shown or hidden since: [0] of
    // "HeartOff", [1] of "Heart".
    std::array<std::vector<Handle<GameObject>>, 2> _heartCopies;

  private:
    bool _bound = false;
};
