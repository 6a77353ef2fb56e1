// Minimal local versions of pieces other folders provide (widget toolkit,
// assets and templates, animation, sound, analytics, notifications, tables),
// so the framework builds and its tests run before those land. Each block
// goes once the real one is merged.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/FieldArchive.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/TypeRegistry.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/assets/TemplateAsset.h"
#include "services/AnalyticsIntegration.h"

// --- assets -------------------------------------------------------------------

class Texture {
public:
    Texture(int w, int h) : _w(w), _h(h) {}
    int width() const { return _w; }
    int height() const { return _h; }

private:
    int _w, _h;
};

class Material {
public:
    explicit Material(std::string shader) : shader(std::move(shader)) {}
    std::string shader;
    std::map<std::string, float> floats;
};

class ResManager {
public:
    // Templates registered by folder and name (tests) come first, then the built-in tree.
    static std::shared_ptr<TemplateAsset> GetTemplate(const std::string& folder, const std::string& name);
    static GameObject* Instantiate(const std::shared_ptr<TemplateAsset>& prefab, GameObject* parent);
    static GameObject* Instantiate(const std::string& folder, const std::string& name, GameObject* parent);
    static std::shared_ptr<AnimationClip> GetAnimationClip(const std::string& folder, const std::string& name);
    static std::shared_ptr<Texture> GetTexture(const std::string& folder, const std::string& name);
    static int MemoryClass() { return memoryClass; }
    static void UnloadUnusedAssets() { ++unloadRequests; }
    static void CancelUnloadUnusedAssets() {}

    // Registered by tests and by the built-in template set.
    static bool RegisterTemplate(const std::string& folder, const std::string& name, const std::string& xml);
    static void RegisterClip(const std::string& folder, const std::string& name, float length);
    static void ClearRegistered();
    static inline int memoryClass = 3;
    static inline int unloadRequests = 0;
};

std::shared_ptr<Texture> MakeBackgroundTexture();
std::shared_ptr<Material> MakeBlurMaterial();
void DestroyParticles(GameObject* root);
void AddInputMark(GameObject* root);

// --- animation ----------------------------------------------------------------

class AnimationSequence : public Component {
    QD_COMPONENT(AnimationSequence)
public:
    void PlaySequence(const std::string& clipName, std::function<void()> callback);
    std::string playing;

private:
    Routine Run(float length, std::function<void()> callback);
};

// --- sound, analytics, notifications, tables ----------------------------------

class SoundManager {
public:
    static void StopSound() { ++stopCount; }
    static void UpdateButtonSound(GameObject*) {}
    static void ApplyEffectVolume(GameObject*) {}
    static void SetClickSoundVolume(GameObject*, float) {}
    static inline int stopCount = 0;
};

class PushHandler {
public:
    static void CancelAllLocalPush() {}
    static void ClearPush() {}
    static void LocalPush() {}
};

class TableManager {
public:
    static std::string String(int) { return ""; }
    static std::string CommonString(int) { return ""; }
};

// --- widget toolkit -----------------------------------------------------------

class UIWidget : public Component {
    QD_COMPONENT(UIWidget)
public:
    int depth() const { return _depth; }
    void SetDepth(int d) { _depth = d; }
    int width() const { return _width; }
    int height() const { return _height; }
    void SetDimensions(int w, int h) {
        _width = w;
        _height = h;
    }
    glm::vec4 color() const { return _color; }
    void SetColor(const glm::vec4& c) { _color = c; }
    float alpha() const { return _color.a; }
    void SetAlpha(float a) { _color.a = a; }
    void SetSliced(bool s) { _sliced = s; }
    void Serialize(FieldArchive& ar) override {
        ar.Field("_depth", _depth);
        ar.Field("_width", _width);
        ar.Field("_height", _height);
        ar.Field("_color", _color);
    }

private:
    int _depth = 0, _width = 100, _height = 100;
    glm::vec4 _color{1.0f};
    bool _sliced = false;
};

class UITexture : public UIWidget {
    QD_COMPONENT(UITexture)
public:
    std::shared_ptr<Texture> mainTexture() const { return _texture; }
    void SetMainTexture(std::shared_ptr<Texture> t) { _texture = std::move(t); }
    std::shared_ptr<Material> material() const { return _material; }
    void SetMaterial(std::shared_ptr<Material> m) { _material = std::move(m); }

private:
    std::shared_ptr<Texture> _texture;
    std::shared_ptr<Material> _material;
};

class UILabel : public UIWidget {
    QD_COMPONENT(UILabel)
public:
    const std::string& text() const { return _text; }
    void SetText(const std::string& t) { _text = t; }
    void Serialize(FieldArchive& ar) override {
        UIWidget::Serialize(ar);
        ar.Field("_text", _text);
    }

private:
    std::string _text;
};

class UIPanel : public Component {
    QD_COMPONENT(UIPanel)
public:
    int depth() const { return _depth; }
    void SetDepth(int d) { _depth = d; }
    void SetStartingRenderQueue(int q) { _queue = q; }
    int startingRenderQueue() const { return _queue; }
    void Serialize(FieldArchive& ar) override { ar.Field("_depth", _depth); }

private:
    int _depth = 0, _queue = 0;
};

class UIButton : public Component {
    QD_COMPONENT(UIButton)
public:
    std::vector<std::function<void()>> onClick;
};

class UISlider : public Component {
    QD_COMPONENT(UISlider)
public:
    float value() const { return _value; }
    void SetValue(float v) { _value = v; }

private:
    float _value = 0.0f;
};

class UIInput : public Component {
    QD_COMPONENT(UIInput)
public:
    enum class KeyboardType { Default };
    enum class OnReturnKey { Default, Submit, NewLine };
    enum class InputType { Standard, AutoCorrect, Password };
    enum class Validation { None };
    Handle<UILabel> label;
    KeyboardType keyboardType = KeyboardType::Default;
    OnReturnKey onReturnKey = OnReturnKey::Default;
    InputType inputType = InputType::Standard;
    Validation validation = Validation::None;
    int characterLimit = 0;
    std::vector<std::function<void()>> onSubmit;
    void SetValue(const std::string& v) { value = v; }
    void SetSelected(bool s) { selected = s; }
    std::string value;
    bool selected = false;
};

class UICamera : public Component {
    QD_COMPONENT(UICamera)
public:
    bool allowMultiTouch = true;
};

class BoxCollider : public Component {
    QD_COMPONENT(BoxCollider)
public:
    glm::vec3 size{0.0f};
    void Serialize(FieldArchive& ar) override { ar.Field("_size", size); }
};
