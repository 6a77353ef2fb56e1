/*
 * Adjusts its object a single time, on waking, from the stored first screen size or, failing that,
 * the current one, then schedules its own removal.
 */
#include "widgets/AspectRatio43Converter.h"

#include "engine/DesignSize.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "framework/base/Option.h"

QD_REGISTER_COMPONENT(AspectRatio43Converter)

unsigned AspectRatio43Converter::GCD(unsigned a, unsigned b) {
    // When a is smaller than b the first pass just swaps them. 1920 and 1080 leave 840, 240, 120,
    // 0, so the result is 120.
    while (b != 0) {
        const unsigned t = a % b;
        a = b;
        b = t;
    }
    return a;
}

void AspectRatio43Converter::Awake() {
    const int w = Option::GetOption(Option::OptionType::Original_Screen_Width, Screen::width());
    const int h = Option::GetOption(Option::OptionType::Original_Screen_Height, Screen::height());
    // A zero height gives r = 0 instead of a division by zero.
    const float r = h != 0 ? float(w) / float(h) : 0.0f;
    if (r < 2.0f) {
        const float f = 2.0f - r;
        Transform& t = transform();
        t.localScale.y *= f;
        const float m = (f * DesignSize::kHeightF - DesignSize::kHeightF) * 0.5f;
        if (t.localPosition.y < 0.0f)
            t.localPosition.y += m;
        else if (t.localPosition.y > 0.0f)
            t.localPosition.y -= m;
    }
    Invoke(&AspectRatio43Converter::DestroySelf, 2.0f);
}

void AspectRatio43Converter::DestroySelf() {
    GameObject::Destroy(this);
}
