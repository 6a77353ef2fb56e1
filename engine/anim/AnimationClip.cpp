/*
 * Curves are read from XML, or set from code, into bindings, one for each pair of object path and
 * property, and their values are written to the objects below a given root. Sample expects a time
 * that WrapTime has already brought into the clip. The objects found for the bindings are kept in
 * the caller's ClipTargets, at the same indices as the bindings, so one clip can serve many
 * animated objects. Sample fills those targets on first use and again when the number of bindings
 * has changed.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <pugixml.hpp>

#include "engine/AlphaTarget.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/XmlAttribute.h"

namespace {

// Key times and clip lengths are seconds of one clip; values and tangents
// are positions, angles, scales and alphas, all far below these.
constexpr float kMaxSeconds = 3600.0f;
// Applies to both signs, for key values as well as tangents.
constexpr float kMaxValue = 1e7f;

// Splits a property at its first dot: "position.y" gives Position and axis 1, while "position"
// gives axis -1, meaning no axis was named. On false the outputs may already have been changed, so
// callers must not use them.
bool ParseProperty(std::string_view text, ClipProperty& property, int& axis) {
    axis = -1;
    std::string_view base = text;
    if (size_t dot = text.find('.'); dot != std::string_view::npos) {
        base = text.substr(0, dot);
        std::string_view a = text.substr(dot + 1);
        if (a == "x")
            axis = 0;
        else if (a == "y")
            axis = 1;
        else if (a == "z")
            axis = 2;
        else
            return false;
    }
    if (base == "position")
        property = ClipProperty::Position;
    else if (base == "rotation")
        property = ClipProperty::Rotation;
    else if (base == "scale")
        property = ClipProperty::Scale;
    else if (base == "alpha")
        property = ClipProperty::Alpha;
    else if (base == "active")
        property = ClipProperty::Active;
    else
        return false;
    const bool isVector = property == ClipProperty::Position || property == ClipProperty::Rotation ||
                          property == ClipProperty::Scale;
    // Alpha and active are single values, so "alpha.x" is refused here.
    return isVector || axis < 0;
}

// Leaves the output as it was when the text is unknown; Parse relies on this to keep its default.
bool ParseInterpolation(std::string_view text, Interpolation& out) {
    if (text == "linear")
        out = Interpolation::Linear;
    else if (text == "smooth")
        out = Interpolation::Smooth;
    else if (text == "constant")
        out = Interpolation::Constant;
    else
        return false;
    return true;
}

// "1" or "1,2,3"; false when a part is no number.
int ParseValues(const char* text, float out[3]) {
    int n = 0;
    const char* p = text;
    while (*p && n < 3) {
        char* end = nullptr;
        float v = std::strtof(p, &end);
        // strtof leaves end at p when it finds no number, and it accepts "inf" and "nan", which
        // the finite check turns away.
        if (end == p || !std::isfinite(v) || std::fabs(v) > kMaxValue) return -1;
        out[n++] = v;
        p = end;
        while (*p == ' ') ++p;
        if (*p == ',')
            ++p;
        else if (*p)
            return -1;
    }
    // Text left over after three numbers means a fourth part, so "1,2,3,4" fails.
    return *p ? -1 : n;
}

AssetPtr LoadClip(const std::vector<uint8_t>& bytes, const AssetLoadContext& ctx) {
    auto clip = AnimationClip::Parse(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), ctx.name);
    // Parse knows only the name and uses it as the path too. The real path is set here, and
    // Animation::Serialize takes the clip's folder from it.
    if (clip) clip->SetIdentity(ctx.path, ctx.name);
    return clip;
}

// The variable exists for its initializer, which registers the loader during static
// initialization.
[[maybe_unused]] const bool kRegistered = [] {
    AssetLoaders::Register(".anim.xml", AssetKind::AnimationClip, LoadClip);
    return true;
}();

}  // namespace

std::shared_ptr<AnimationClip> AnimationClip::Create(std::string name, float length, WrapMode wrapMode) {
    auto clip = std::make_shared<AnimationClip>();
    clip->SetIdentity(name, name);
    clip->_length = length;
    // Default is settled as Once here, because Animation::ModeOf takes the clip's own mode as its
    // last answer.
    clip->_wrapMode = wrapMode == WrapMode::Default ? WrapMode::Once : wrapMode;
    return clip;
}

bool AnimationClip::ParseWrapMode(std::string_view text, WrapMode& mode) {
    if (text == "once" || text == "default")
        mode = WrapMode::Once;
    else if (text == "loop")
        mode = WrapMode::Loop;
    else if (text == "pingpong")
        mode = WrapMode::PingPong;
    else if (text == "clampforever")
        mode = WrapMode::ClampForever;
    else
        return false;
    return true;
}

std::shared_ptr<AnimationClip> AnimationClip::Parse(std::string_view xml, const std::string& name) {
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
    if (!parsed) {
        Debug::LogError("AnimationClip " + name + ": " + parsed.description());
        return nullptr;
    }
    pugi::xml_node root = doc.child("AnimationClip");
    if (!root) {
        Debug::LogError("AnimationClip " + name + ": no <AnimationClip> element");
        return nullptr;
    }
    auto clip = Create(name);
    if (pugi::xml_attribute wrap = root.attribute("wrap")) {
        // On failure the mode stays at Once, as set by Create.
        if (!ParseWrapMode(wrap.value(), clip->_wrapMode))
            Debug::LogWarning("AnimationClip " + name + ": unknown wrap mode \"" + wrap.value() +
                              "\", using once");
    }
    float lastKey = 0.0f;
    for (pugi::xml_node curveNode : root.children("Curve")) {
        // A missing attribute reads as empty text, which means the animated object itself.
        const std::string path = curveNode.attribute("path").value();
        const char* propertyText = curveNode.attribute("property").value();
        ClipProperty property;
        int axis;
        if (!ParseProperty(propertyText, property, axis)) {
            Debug::LogWarning("AnimationClip " + name + ": unknown property \"" + propertyText +
                              "\" skipped");
            continue;
        }
        Interpolation curveInterp = Interpolation::Linear;
        if (pugi::xml_attribute a = curveNode.attribute("interpolation");
            a && !ParseInterpolation(a.value(), curveInterp))
            Debug::LogWarning("AnimationClip " + name + ": unknown interpolation \"" + a.value() + "\"");
        const bool whole =
            axis < 0 && (property == ClipProperty::Position || property == ClipProperty::Rotation ||
                         property == ClipProperty::Scale);
        const int axes = whole ? 3 : 1;
        std::array<std::vector<Keyframe>, 3> keys;
        bool bad = false;
        for (pugi::xml_node keyNode : curveNode.children("Key")) {
            float values[3];
            const int n = ParseValues(keyNode.attribute("value").value(), values);
            // A whole vector may be given as one number: "2" for scale means 2 on all three axes.
            // Two numbers are refused, and a single axis, alpha or active takes exactly one.
            if (n != axes && !(whole && n == 1)) {
                Debug::LogWarning("AnimationClip " + name + ": bad key value \"" +
                                  keyNode.attribute("value").value() + "\" on " + propertyText);
                bad = true;
                break;
            }
            Keyframe k;
            const std::string file = "AnimationClip " + name;
            k.time = XmlAttribute::Float(keyNode, "time", 0.0f, 0.0f, kMaxSeconds, file,
                                         std::string(propertyText) + " key time");
            k.inTangent = XmlAttribute::Float(keyNode, "in", 0.0f, -kMaxValue, kMaxValue, file,
                                              std::string(propertyText) + " key in");
            k.outTangent = XmlAttribute::Float(keyNode, "out", 0.0f, -kMaxValue, kMaxValue, file,
                                               std::string(propertyText) + " key out");
            // The key starts from the curve's interpolation, and its own attribute replaces that
            // only when it is a known word.
            k.interpolation = curveInterp;
            if (pugi::xml_attribute a = keyNode.attribute("interpolation"))
                ParseInterpolation(a.value(), k.interpolation);
            // Overrides whatever the file says, so the flag switches at the keys and not partway
            // between them.
            if (property == ClipProperty::Active) k.interpolation = Interpolation::Constant;
            for (int i = 0; i < axes; ++i) {
                k.value = values[n == 1 ? 0 : i];
                keys[i].push_back(k);
            }
            lastKey = std::max(lastKey, k.time);
        }
        // One bad key drops its whole curve. This comes before BindingFor, so a dropped curve
        // leaves no binding behind.
        if (bad) continue;
        // Separate curves for "position.x" and "position.y" on one path meet in the same binding,
        // each filling its own slot.
        ClipBinding& b = clip->BindingFor(path, property);
        for (int i = 0; i < axes; ++i) {
            // "position.y" goes to slot 1. Alpha and active have axis -1, which becomes slot 0,
            // where Sample reads them. A later curve for the same slot replaces the earlier one.
            const int slot = axes == 1 ? std::max(axis, 0) : i;
            b.curves[slot] = AnimationCurve(std::move(keys[i]));
            b.animated[slot] = true;
        }
    }
    // Without a length attribute the clip ends at its last key: keys at 0 and 0.3 give 0.3
    // seconds.
    clip->_length =
        XmlAttribute::Float(root, "length", lastKey, 0.0f, kMaxSeconds, "AnimationClip " + name, "length");
    return clip;
}

// Finds the binding or appends an empty one with no axis animated. The reference points into the
// vector, so it is good only until the next binding is appended.
ClipBinding& AnimationClip::BindingFor(const std::string& path, ClipProperty property) {
    for (ClipBinding& b : _bindings)
        if (b.path == path && b.property == property) return b;
    _bindings.push_back(ClipBinding{path, property, {}, {false, false, false}});
    return _bindings.back();
}

bool AnimationClip::SetCurve(const std::string& path, std::string_view property, AnimationCurve curve) {
    ClipProperty p;
    int axis;
    if (!ParseProperty(property, p, axis)) return false;
    if (p == ClipProperty::Active) {
        std::vector<Keyframe> keys = curve.keys();
        // Same rule as in Parse: an active curve is always a step, whatever interpolation the
        // caller gave its keys.
        for (Keyframe& k : keys) k.interpolation = Interpolation::Constant;
        curve = AnimationCurve(std::move(keys));
    }
    // Must run before the curve is moved away below. The length only grows: 0.5 with a last key at
    // 0.8 becomes 0.8, while a last key at 0.3 leaves it at 0.5.
    _length = std::max(_length, curve.lastTime());
    ClipBinding& b = BindingFor(path, p);
    const bool whole = axis < 0 && p != ClipProperty::Alpha && p != ClipProperty::Active;
    if (whole) {
        for (int i = 0; i < 3; ++i) {
            // Copied, since all three axes need the curve; the single slot below can take it by
            // move.
            b.curves[i] = curve;
            b.animated[i] = true;
        }
    } else {
        const int slot = std::max(axis, 0);
        b.curves[slot] = std::move(curve);
        b.animated[slot] = true;
    }
    return true;
}

float AnimationClip::WrapTime(float time, float length, WrapMode mode) {
    // Also keeps fmod from dividing by zero, which would give NaN.
    if (length <= 0.0f) return 0.0f;
    switch (mode) {
        case WrapMode::Loop: {
            float t = std::fmod(time, length);
            // fmod keeps the sign of the time, so with length 2 a time of -0.5 becomes 1.5, which
            // lets loops run backwards. A time equal to the length gives 0, the start of the next
            // round.
            return t < 0.0f ? t + length : t;
        }
        case WrapMode::PingPong: {
            float t = std::fmod(time, 2.0f * length);
            if (t < 0.0f) t += 2.0f * length;
            // One round is there and back, twice the length. With length 2, a time of 3 lies on
            // the way back and gives 1.
            return t > length ? 2.0f * length - t : t;
        }
        // Once and ClampForever both hold the nearest end here; stopping a finished Once clip is
        // left to Animation::Update.
        default:
            return std::clamp(time, 0.0f, length);
    }
}

void AnimationClip::Bind(GameObject& root, ClipTargets& targets) const {
    // Both lists get one null handle for each binding, so their indices match the bindings even
    // where nothing is found.
    targets.objects.assign(_bindings.size(), Handle<GameObject>());
    targets.alpha.assign(_bindings.size(), Handle<Component>());
    for (size_t i = 0; i < _bindings.size(); ++i) {
        const ClipBinding& b = _bindings[i];
        GameObject* target = b.path.empty() ? &root : root.Find(b.path);
        // The handle stays null and Sample passes over this binding. An object that appears under
        // this path later is not picked up until the targets are bound again.
        if (!target) continue;
        targets.objects[i] = Handle<GameObject>(target);
        if (b.property == ClipProperty::Alpha)
            for (auto& c : target->components())
                if (dynamic_cast<AlphaTarget*>(c.get()) && !c->IsDestroyed()) {
                    targets.alpha[i] = Handle<Component>(c.get());
                    break;
                }
    }
    targets.bound = true;
}

void AnimationClip::Sample(GameObject& root, float time, ClipTargets& targets) const {
    // Comparing the counts catches bindings added by SetCurve after the targets were filled.
    if (!targets.bound || targets.objects.size() != _bindings.size()) Bind(root, targets);
    for (size_t i = 0; i < _bindings.size(); ++i) {
        const ClipBinding& b = _bindings[i];
        GameObject* target = targets.objects[i].Get();
        if (!target) continue;
        Transform& tr = target->transform();
        switch (b.property) {
            case ClipProperty::Position:
            case ClipProperty::Scale: {
                glm::vec3& v = b.property == ClipProperty::Position ? tr.localPosition : tr.localScale;
                // Axes without a curve keep their present value, so a clip on "position.y" leaves
                // x and z to others.
                for (int a = 0; a < 3; ++a)
                    if (b.animated[a]) v[a] = b.curves[a].Evaluate(time);
                break;
            }
            case ClipProperty::Rotation: {
                // The current angles are needed only for axes without a curve. When all three have
                // one, each component is overwritten below and the starting value does not matter.
                glm::vec3 euler = (b.animated[0] && b.animated[1] && b.animated[2]) ? glm::vec3(0.0f)
                                                                                    : tr.localEulerAngles();
                for (int a = 0; a < 3; ++a)
                    if (b.animated[a]) euler[a] = b.curves[a].Evaluate(time);
                tr.SetLocalEulerAngles(euler);
                break;
            }
            case ClipProperty::Alpha:
                if (Component* c = targets.alpha[i].Get())
                    if (auto* alpha = dynamic_cast<AlphaTarget*>(c))
                        alpha->SetAlpha(b.curves[0].Evaluate(time));
                break;
            case ClipProperty::Active: {
                // A value of 0.5 or more means on, so the keys 0 and 1 fall clearly on either
                // side.
                const bool on = b.curves[0].Evaluate(time) >= 0.5f;
                // SetActive is called only on a change, not on every sample. It may switch off the
                // animated object itself, which is why Animation::Update checks its own state
                // after sampling.
                if (target->activeSelf() != on) target->SetActive(on);
                break;
            }
        }
    }
}
