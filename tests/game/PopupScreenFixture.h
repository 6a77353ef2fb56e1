// Headless screens of the game's popups: a game-like background under a
// "UI Root" with a camera, and screenshots compared against tests/reference/.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/GameObject.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Texture.h"
#include "tests/support/ReferenceImage.h"
#include "tests/toolkit/ToolkitFixture.h"
#include "toolkit/UIPanel.h"
#include "toolkit/UISprite.h"
#include "toolkit/UITexture.h"

namespace game_test {

// A game-like screen from atlas sprites under `parent`: a dark backdrop, two
// score panels, the board well and a board of blocks.
inline void AddGameLikeBackground(GameObject* parent) {
    GameObject* back = GameObject::Create("Background", parent);
    back->AddComponent<UIPanel>()->SetDepth(0);
    auto common =
        AssetCast<Atlas>(AssetDatabase::Current().Load("Common/Prefab_Common_UI", AssetKind::Atlas));
    auto blocks =
        AssetCast<Atlas>(AssetDatabase::Current().Load("InGame/Block/Prefab_Battle_Block", AssetKind::Atlas));
    auto add = [&](const std::shared_ptr<Atlas>& a, const char* sprite, glm::vec2 pos, glm::ivec2 size,
                   glm::vec4 color, int depth, bool sliced) {
        auto* s = GameObject::Create(sprite, back)->AddComponent<UISprite>();
        s->SetAtlas(a);
        s->SetSpriteName(sprite);
        s->SetType(sliced ? UISprite::Type::Sliced : UISprite::Type::Simple);
        s->SetDimensions(size.x, size.y);
        s->SetColor(color);
        s->SetDepth(depth);
        s->transform().localPosition = {pos, 0};
    };
    add(common, "white", {0, 0}, {720, 1280}, {0.16f, 0.22f, 0.42f, 1}, 0, true);
    add(common, "hud_panel", {-200, 520}, {300, 110}, {1, 1, 1, 1}, 1, true);
    add(common, "hud_panel", {200, 520}, {300, 110}, {1, 1, 1, 1}, 1, true);
    add(blocks, "board_bg", {0, -80}, {680, 680}, {1, 1, 1, 1}, 1, true);
    const char* kinds[] = {"Block_1_S", "Block_2_S", "Block_3_S"};
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col)
            add(blocks, kinds[(row * 5 + col * 3 + row * col) % 3], {-280 + col * 80.0f, -360 + row * 80.0f},
                {76, 76}, {1, 1, 1, 1}, 2, false);
}

class PopupScreenFixture : public toolkit_test::ToolkitFixture {
  protected:
    void SetUp() override {
        ToolkitFixture::SetUp();
        AddGameLikeBackground(root);
    }

    // Saves the current frame as "<name>.png" in the temporary folder and
    // compares it with tests/reference/<name>.png (QD_UPDATE_REFERENCE=1 writes it).
    void ExpectScreen(const std::string& name) {
        app.Step(2);
        const std::string out = ScreenshotPath(name);
        ASSERT_TRUE(headless->SaveScreenshot(out));
        ExpectMatchesReference(out, name, 2.0);
    }
};

}  // namespace game_test
