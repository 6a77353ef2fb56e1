// A key-framed animation clip asset (".anim.xml") for the Animation and
// Animator components: curves on the transform of the animated object or of
// an object below it, on a widget's alpha, and on the active flag of objects
// in its subtree.
//
// File format:
//
//   <AnimationClip length="0.5" wrap="once">          length: seconds (default: the last key)
//     <Curve path="" property="scale" interpolation="smooth">   path "" = the animated object
//       <Key time="0" value="0.8,0.8,1"/>
//       <Key time="0.5" value="1,1,1"/>
//     </Curve>
//     <Curve path="Panel/Title" property="position.y">          path below it, names joined by "/"
//       <Key time="0" value="-40" interpolation="linear"/>
//       <Key time="0.3" value="0" in="0" out="0"/>
//     </Curve>
//     <Curve path="Panel" property="alpha">
//       <Key time="0" value="0"/><Key time="0.2" value="1"/>
//     </Curve>
//     <Curve path="Star" property="active">                     value 0 or 1, always a step
//       <Key time="0" value="0"/><Key time="0.25" value="1"/>
//     </Curve>
//   </AnimationClip>
//
// wrap: once (the clip stops at its end and keeps the last pose), loop,
// pingpong, clampforever (holds the last pose and keeps playing).
// property: position, rotation (Euler angles in degrees), scale, each whole
// (value "x,y,z") or by axis ("position.x", "rotation.z", ...); alpha (the
// first component on the target that implements AlphaTarget); active.
// interpolation (on a curve, or per key for the segment that starts there):
// linear (default), smooth (cubic Hermite; "in"/"out" are the key's tangents
// in value per second, default 0, which eases in and out), constant.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/assets/Asset.h"

class Component;
class GameObject;

enum class WrapMode { Default = 0, Once = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

enum class ClipProperty { Position, Rotation, Scale, Alpha, Active };

// The curves of one property of one object; vector properties have one curve per axis.
struct ClipBinding {
    std::string path;
    ClipProperty property = ClipProperty::Position;
    std::array<AnimationCurve, 3> curves;
    std::array<bool, 3> animated{false, false, false};
};

// The objects a clip drives below one animated object, found once.
struct ClipTargets {
    std::vector<Handle<GameObject>> objects;
    std::vector<Handle<Component>> alpha;
    bool bound = false;
    void Reset() { bound = false; }
};

class AnimationClip : public Asset {
  public:
    static constexpr AssetKind kKind = AssetKind::AnimationClip;
    AssetKind kind() const override { return kKind; }

    static std::shared_ptr<AnimationClip> Create(std::string name, float length = 0.0f,
                                                 WrapMode wrapMode = WrapMode::Once);
    // Reads the file format above; null with an error line when it is unreadable.
    static std::shared_ptr<AnimationClip> Parse(std::string_view xml, const std::string& name);

    float length() const { return _length; }
    void SetLength(float length) { _length = length; }
    WrapMode wrapMode() const { return _wrapMode; }
    void SetWrapMode(WrapMode mode) { _wrapMode = mode; }

    // property as in the file ("scale", "position.x", "alpha", ...); false for an unknown one.
    // A whole vector property takes the same curve on every axis. The length grows to the last key.
    bool SetCurve(const std::string& path, std::string_view property, AnimationCurve curve);
    const std::vector<ClipBinding>& bindings() const { return _bindings; }

    // Applies the curves at `time` (seconds into the clip, already wrapped) under `root`.
    void Sample(GameObject& root, float time, ClipTargets& targets) const;

    // Clip time for a play time under a wrap mode.
    static float WrapTime(float time, float length, WrapMode mode);
    static bool ParseWrapMode(std::string_view text, WrapMode& mode);

  private:
    ClipBinding& BindingFor(const std::string& path, ClipProperty property);
    void Bind(GameObject& root, ClipTargets& targets) const;

    float _length = 0.0f;
    WrapMode _wrapMode = WrapMode::Once;
    std::vector<ClipBinding> _bindings;
};
