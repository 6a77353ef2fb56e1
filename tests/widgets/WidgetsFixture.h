// The toolkit fixture (engine, toolkit, camera, touch driver, test atlas)
// with the system font and small builders for the widget tests.
#pragma once

#include <string>

#include "engine/Instantiate.h"
#include "tests/support/LogCapture.h"
#include "tests/toolkit/ToolkitFixture.h"
#include "toolkit/UIButton.h"
#include "toolkit/UILabel.h"
#include "toolkit/UITexture.h"

namespace widgets_test {

using namespace toolkit_test;

class WidgetsFixture : public ToolkitFixture {
  protected:
    void SetUp() override {
        ToolkitFixture::SetUp();
        font = Font::LoadFile(kFontPath);
        ASSERT_TRUE(font) << "needs fonts-dejavu-core";
    }

    UILabel* Label(GameObject* parent, const char* name, const std::string& text, int w = 300, int h = 40) {
        GameObject* go = GameObject::Create(name, parent);
        auto* l = go->AddComponent<UILabel>();
        l->SetFont(font);
        l->SetFontSize(24);
        l->SetDimensions(w, h);
        l->SetText(text);
        return l;
    }
    // A button: a sprite with a box collider of its size and a label child.
    UIButton* Button(GameObject* parent, const char* name, glm::vec2 size, const std::string& text = "") {
        UISprite* s = Sprite(parent, name, "White", int(size.x), int(size.y), glm::vec4(0.3f, 0.5f, 0.9f, 1));
        auto* box = s->gameObject()->AddComponent<BoxCollider>();
        box->size = glm::vec3(size, 0);
        auto* b = s->gameObject()->AddComponent<UIButton>();
        Label(s->gameObject(), "Label", text, int(size.x), int(size.y))->SetDepth(1);
        return b;
    }

    std::shared_ptr<Font> font;
};

}  // namespace widgets_test
