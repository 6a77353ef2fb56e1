/*
 * Compares the screen's aspect ratio with the 9:16 design and shows bars above and below, at the
 * sides, or not at all, scaled to cover what lies outside. Awake looks up the parts and lays them
 * out; UpdateLetterBox reads the size afresh on each call, so it can run again. Parts are held by
 * handles, and a missing one is skipped.
 */
#include "framework/LetterBox.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "framework/base/Option.h"
#include "toolkit/UIInput.h"
#include "toolkit/UILabel.h"
#include "toolkit/UITexture.h"

namespace {
void Show(const Handle<GameObject>& part, bool show) {
    if (GameObject* o = part.Get()) o->SetActive(show);
}
void Scale(const Handle<GameObject>& part, float s) {
    if (GameObject* o = part.Get()) o->transform().localScale = glm::vec3(s, s, 1.0f);
}
}  // namespace

void LetterBox::Awake() {
    FindParts();
    UpdateLetterBox();
}

void LetterBox::FindParts() {
    if (_found) return;
    // The lookup runs once, so parts added to the root later are not picked up.
    _found = true;
    GameObject* root = gameObject()->Find("Root");
    if (!root) root = gameObject();
    auto part = [root](const char* name) { return Handle<GameObject>(root->Find(name)); };
    _top = part("Top");
    _bottom = part("Bottom");
    _left = part("Left");
    _right = part("Right");
    _back = part("Back");
    _backTex = Handle<UITexture>(_back ? _back->GetComponent<UITexture>() : nullptr);
    if (GameObject* top = _top.Get())
        if (UITexture* tex = top->GetComponent<UITexture>(); tex && tex->mainTexture())
            _boxHeight = static_cast<float>(tex->mainTexture()->height());
    // UpdateLetterBox divides by this height, so it must stay above zero.
    if (_boxHeight <= 0.0f) _boxHeight = 1.0f;
}

void LetterBox::UpdateLetterBox() {
    FindParts();
    const int width = Option::GetOption(Option::OptionType::Original_Screen_Width, Screen::width());
    const int height = Option::GetOption(Option::OptionType::Original_Screen_Height, Screen::height());
    if (height <= 0) return;
    const float aspect = static_cast<float>(width) / static_cast<float>(height);

    // Cutting to hundredths gives some tolerance: 720 / 1280 = 0.5625 becomes 56, as does about
    // 0.56 up to just below 0.57.
    if (static_cast<int>(aspect * 100.0f) == 56) {
        Show(_top, false);
        Show(_bottom, false);
        Show(_left, false);
        Show(_right, false);
        return;
    }
    Show(_back, true);
    if (aspect < 0.5625f) {
        // For 1080 x 2400 the aspect is 0.45, so h is 1600 and each bar covers (1600 - 1280) / 2 =
        // 160 units.
        const int h = static_cast<int>(std::lround(kDesignWidth / aspect));
        const float s = static_cast<float>((h - kDesignHeight) / 2) / _boxHeight;
        Show(_top, true);
        Show(_bottom, true);
        Scale(_top, s);
        Scale(_bottom, s);
        Show(_left, false);
        Show(_right, false);
        if (UITexture* back = _backTex.Get()) back->SetDimensions(kDesignWidth, h);
    } else {
        // For 1536 x 2048 the aspect is 0.75, so w is 960 and each side bar covers 120 units.
        const int w = static_cast<int>(std::lround(aspect * kDesignHeight));
        const float s = static_cast<float>((w - kDesignWidth) / 2) / _boxHeight;
        Show(_left, true);
        Show(_right, true);
        Scale(_left, s);
        Scale(_right, s);
        Show(_top, false);
        Show(_bottom, false);
        if (UITexture* back = _backTex.Get()) back->SetDimensions(w, kDesignHeight);
    }
}

void LetterBox::Serialize(FieldArchive& ar) {
    ar.Field("_boxHeight", _boxHeight);
}

QD_REGISTER_COMPONENT(LetterBox)
