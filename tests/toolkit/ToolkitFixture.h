// Shared set-up of the toolkit tests: an engine with the toolkit attached, a
// camera, generated art (an atlas of solid shapes), the system font, and a
// touch driver that feeds the engine's input at the start of the next frame.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/GameObject.h"
#include "engine/assets/Atlas.h"
#include "engine/assets/Font.h"
#include "engine/backend/headless/HeadlessApp.h"
#include "tests/support/TestApp.h"
#include "toolkit/BoxCollider.h"
#include "toolkit/UICamera.h"
#include "toolkit/UIPanel.h"
#include "toolkit/UIRoot.h"
#include "toolkit/UISprite.h"
#include "toolkit/UIToolkit.h"

namespace toolkit_test {

// Where Debian and Ubuntu install fonts-dejavu-core. Tests using it assert that loading worked, so
// they fail on a machine without the package.
constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Red sits in the top byte and alpha in the lowest: Rgba(20, 40, 90) gives 0x14285AFF. Channels
// must stay within 0 to 255, or their bits spill into the neighbouring ones.
inline uint32_t Rgba(int r, int g, int b, int a = 255) {
    return (uint32_t(r) << 24) | (uint32_t(g) << 16) | (uint32_t(b) << 8) | uint32_t(a);
}

// Sprites: "White" 16x16; "Frame" 48x48 with a 12 px dark border around a light
// centre (borders 12); "Disc" 64x64 circle; "Arrow" 64x64 pointing right (for rotation and flips).
inline std::shared_ptr<Atlas> MakeTestAtlas() {
    auto tex = Texture::Create(256, 128, 0);
    // colorAt receives coordinates relative to the rectangle's corner, so each shape is described
    // without regard to its place in the sheet.
    auto fill = [&](int x0, int y0, int w, int h, auto&& colorAt) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) tex->SetPixel(x0 + x, y0 + y, colorAt(x, y));
    };
    fill(0, 0, 16, 16, [](int, int) { return Rgba(255, 255, 255); });
    fill(16, 0, 48, 48, [](int x, int y) {
        // The far border starts at 48 - 12 = 36. The outer 3 px lie within the border too, which
        // is why edge is tested first below.
        const bool border = x < 12 || y < 12 || x >= 36 || y >= 36;
        const bool edge = x < 3 || y < 3 || x >= 45 || y >= 45;
        return edge ? Rgba(20, 40, 90) : border ? Rgba(60, 110, 200) : Rgba(235, 240, 250);
    });
    fill(64, 0, 64, 64, [](int x, int y) {
        // The centre lies between pixels 31 and 32, which keeps the disc symmetric in an
        // even-sized square.
        const float dx = x - 31.5f, dy = y - 31.5f;
        return dx * dx + dy * dy <= 31.0f * 31.0f ? Rgba(255, 255, 255) : 0u;
    });
    fill(128, 0, 64, 64, [](int x, int y) {
        const bool shaft = y >= 24 && y < 40 && x < 40;
        // The head narrows by one row on each side per column: at x 40 it covers rows 9 to 55, at
        // x 63 only row 32.
        const bool head = x >= 40 && std::abs(y - 32) <= (63 - x);
        return shaft || head ? Rgba(255, 255, 255) : 0u;
    });
    // These rectangles must match the fill calls above; the last four numbers are the slice
    // borders.
    std::vector<AtlasSprite> sprites = {
        {"White", 0, 0, 16, 16, 0, 0, 0, 0},
        {"Frame", 16, 0, 48, 48, 12, 12, 12, 12},
        {"Disc", 64, 0, 64, 64, 0, 0, 0, 0},
        {"Arrow", 128, 0, 64, 64, 0, 0, 0, 0},
    };
    // Must follow all the fills, as it gives transparent pixels the colour of their neighbours.
    tex->BleedEdges();
    auto atlas = Atlas::Create(tex, sprites);
    atlas->SetIdentity("Test/TestAtlas", "TestAtlas");
    return atlas;
}

class ToolkitFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        // Created before HeadlessApp, which receives a plain pointer to it; TearDown releases the
        // two in the opposite order.
        toolkit = std::make_unique<UIToolkit>(app.engine());
        headless = std::make_unique<HeadlessApp>(app.engine(), toolkit.get());
        app.engine().pollInput = [this](InputState& in) {
            // The queue is moved out before it runs, so each action is applied once, and one that
            // queues another leaves it for the next poll.
            auto pending = std::move(_pending);
            _pending.clear();
            for (auto& f : pending) f(in);
        };
        root = GameObject::Create("UI Root");
        root->AddComponent<UIRoot>();
        camera = root->AddComponent<UICamera>();
        atlas = MakeTestAtlas();
    }
    void TearDown() override {
        // The hook captures this fixture, so it is cleared before the fixture's parts go away.
        app.engine().pollInput = nullptr;
        headless.reset();
        toolkit.reset();
    }

    // Input for the next frame; positions are design pixels from the bottom-left.
    void Queue(std::function<void(InputState&)> f) { _pending.push_back(std::move(f)); }
    // Queues the touch and steps one frame, so its effect can be checked on return. Move and Up
    // work the same way.
    void Down(glm::vec2 p, int id = 0) {
        Queue([=](InputState& in) { in.TouchDown(id, p); });
        app.Step();
    }
    void Move(glm::vec2 p, int id = 0) {
        Queue([=](InputState& in) { in.TouchMove(id, p); });
        app.Step();
    }
    void Up(glm::vec2 p, int id = 0) {
        Queue([=](InputState& in) { in.TouchUp(id, p); });
        app.Step();
    }
    // Takes two frames, so press and release never arrive in the same poll.
    void Tap(glm::vec2 p) {
        Down(p);
        Up(p);
    }
    // World point (origin centre, y up) to touch position.
    static glm::vec2 At(float worldX, float worldY) { return {worldX + 360.0f, worldY + 640.0f}; }

    GameObject* Panel(const char* name, int depth, GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent ? parent : root);
        go->AddComponent<UIPanel>()->SetDepth(depth);
        return go;
    }
    UISprite* Sprite(GameObject* parent, const char* name, const char* sprite, int w, int h, glm::vec4 color,
                     int depth = 0) {
        GameObject* go = GameObject::Create(name, parent);
        auto* s = go->AddComponent<UISprite>();
        s->SetAtlas(atlas);
        s->SetSpriteName(sprite);
        s->SetDimensions(w, h);
        s->SetColor(color);
        s->SetDepth(depth);
        return s;
    }
    // Draws anew on each call, so changes made since the last read show without stepping a frame.
    // World y points up and canvas rows run down: (0, 0) reads pixel (360, 640), and (200, 100)
    // reads (560, 540). Points must lie within the 720 x 1280 canvas.
    uint32_t PixelAtWorld(float x, float y) {
        headless->DrawNow();
        return headless->canvas().Pixel(int(x + 360.0f), int(640.0f - y));
    }

    // Declared first and so destroyed last, after the toolkit and headless app that were built on
    // its engine.
    TestApp app;
    std::unique_ptr<UIToolkit> toolkit;
    std::unique_ptr<HeadlessApp> headless;
    GameObject* root = nullptr;
    UICamera* camera = nullptr;
    std::shared_ptr<Atlas> atlas;

  private:
    std::vector<std::function<void(InputState&)>> _pending;
};

}  // namespace toolkit_test
