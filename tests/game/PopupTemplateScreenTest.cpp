// The popup templates as they draw, without the popup manager: each at the
// first popup depth over a dimmed game background.
#include "engine/Instantiate.h"
#include "engine/assets/TemplateAsset.h"
#include "game/PopupPause.h"
#include "tests/game/PopupScreenFixture.h"
#include "toolkit/UILabel.h"

namespace {

class PopupTemplateScreenTest : public game_test::PopupScreenFixture {
  protected:
    GameObject* Open(const std::string& name) {
        GameObject* holder = GameObject::Create("Holder", root);
        holder->AddComponent<UIPanel>()->SetDepth(4999);
        auto* dim = GameObject::Create("BackgroundAlpha", holder)->AddComponent<UITexture>();
        dim->SetMainTexture(Texture::Create(1, 1));
        dim->SetDimensions(724, 1284);
        dim->SetColor({0, 0, 0, 0.85f});
        auto tmpl = AssetCast<TemplateAsset>(
            AssetDatabase::Current().Load("Popup/Prefab_Popup_" + name, AssetKind::Template));
        GameObject* popup = Instantiate(tmpl, holder);
        if (popup) {
            UIPanel* p = popup->GetComponent<UIPanel>();
            if (!p) p = popup->AddComponent<UIPanel>();
            p->SetDepth(5000);
            // As the popup manager does: panels inside the popup are raised by its depth.
            std::vector<UIPanel*> panels;
            popup->GetComponentsInChildren(panels, true);
            for (UIPanel* inner : panels)
                if (inner != p) inner->SetDepth(inner->depth() + 5000);
        }
        return popup;
    }
};

TEST_F(PopupTemplateScreenTest, Pause) {
    ASSERT_NE(Open("Pause"), nullptr);
    ExpectScreen("PopupPauseTemplate");
}
TEST_F(PopupTemplateScreenTest, Result) {
    ASSERT_NE(Open("Result"), nullptr);
    ExpectScreen("PopupResultTemplate");
}
TEST_F(PopupTemplateScreenTest, Agreement) {
    ASSERT_NE(Open("Agreement"), nullptr);
    ExpectScreen("PopupAgreementTemplate");
}

}  // namespace
