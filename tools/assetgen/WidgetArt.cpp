/*
 * Draws the widget gallery's sprites from layered vector shapes and collects them in an atlas, and
 * paints one large landscape that is saved as a picture of its own. The small helpers each return
 * a finished canvas that FillAtlas registers under a sprite name, next to panels and ribbons taken
 * from UiArt. WriteAll calls Map and saves the result below the assets root. Later fills cover
 * earlier ones, so the order of the drawing calls is the order of the layers from back to front.
 */
#include "tools/assetgen/WidgetArt.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "tools/assetgen/BlockArt.h"
#include "tools/assetgen/Random.h"
#include "tools/assetgen/UiArt.h"

namespace assetgen {

namespace {
// Both states share the shadow, ring and face, so swapping the sprites moves nothing but the green
// dot. The face radius of 18.5 inside the 22 ring leaves a rim 3.5 wide.
Canvas Radio(bool on) {
    Canvas c(56, 56);
    const float cx = 28;
    c.FillSoft(Shape::Circle(cx, cx + 2, 22), Solid(Color::Black(0.25f)), 2.5f);
    c.Fill(Shape::Circle(cx, cx, 22), Color::Rgb(70, 60, 150));
    c.Fill(Shape::Circle(cx, cx, 18.5f),
           VerticalGradient(10, Color::Rgb(255, 255, 255), 46, Color::Rgb(226, 228, 244)));
    if (on) {
        c.Fill(Shape::Circle(cx, cx, 11),
               VerticalGradient(17, Color::Rgb(140, 230, 110), 39, Color::Rgb(40, 170, 60)));
        c.Fill(Shape::Circle(cx - 3, cx - 4, 4), Color::White(0.6f));
    }
    return c;
}

Canvas Row() {
    Canvas c(64, 48);
    // The body reaches from 3 to 61 across and from 3 to 45 down; drawing it again 2 smaller
    // leaves the first fill visible as the border, and the gradient runs over the remaining 5 to
    // 43.
    Shape body = Shape::RoundRect(32, 24, 29, 21, 10);
    c.Fill(body, Color::Rgb(196, 200, 232));
    c.Fill(body.Offset(-2), VerticalGradient(5, Color::Rgb(255, 255, 255), 43, Color::Rgb(236, 238, 252)));
    return c;
}

Canvas Arrow() {
    Canvas c(32, 32);
    c.Fill(Shape::Polygon({{6, 11}, {26, 11}, {16, 23}}), Color::Rgb(70, 60, 150));
    return c;
}

Canvas Spinner() {
    Canvas c(120, 120);
    c.FillSoft(Shape::Star(60, 64, 52, 24, 5), Solid(Color::Black(0.25f)), 3);
    c.Fill(Shape::Star(60, 60, 52, 24, 5), Color::Rgb(200, 120, 10));
    c.Fill(Shape::Star(60, 58, 46, 20, 5),
           VerticalGradient(10, Color::Rgb(255, 240, 120), 100, Color::Rgb(255, 170, 30)));
    // A notch on one arm so that the turn can be followed.
    c.Fill(Shape::Circle(60, 22, 6), Color::Rgb(240, 60, 80));
    return c;
}
}  // namespace

void WidgetArt::FillAtlas(AtlasBuilder& atlas) {
    atlas.Add("card",
              UiArt::Panel(96, 26, Color::Rgb(255, 255, 255), Color::Rgb(236, 236, 250),
                           Color::Rgb(120, 100, 220), true),
              SliceBorder::All(36));
    atlas.Add("caption", UiArt::Ribbon(160, 64, Color::Rgb(120, 90, 240)), SliceBorder{40, 40, 24, 24});
    // The slice has to clear the rounded corner: 3 of margin plus a radius of 10 is 13, so 14
    // keeps the curve out of the stretched middle.
    atlas.Add("row", Row(), SliceBorder{14, 14, 14, 14});
    atlas.Add("radio_on", Radio(true));
    atlas.Add("radio_off", Radio(false));
    atlas.Add("combo_arrow", Arrow());
    atlas.Add("spinner", Spinner());
}

Canvas WidgetArt::Map() {
    const int W = 1000, H = 560;
    Canvas c(W, H);
    c.Fill(Shape::RectXYWH(0, 0, W, H),
           VerticalGradient(0, Color::Rgb(120, 200, 255), H * 0.7f, Color::Rgb(220, 244, 255)));
    c.FillSoft(Shape::Circle(820, 110, 56), Solid(Color::Rgb(255, 236, 120, 0.5f)), 24);
    c.Fill(Shape::Circle(820, 110, 50), Color::Rgb(255, 226, 90));
    const Color hills[] = {Color::Rgb(120, 210, 120), Color::Rgb(80, 180, 90), Color::Rgb(50, 150, 70)};
    for (int layer = 0; layer < 3; ++layer) {
        for (int i = 0; i < 6; ++i) {
            // Centres lie 220 apart and each layer shifts by 90, so crests do not line up: the
            // back layer runs from -60 to 1040, the front one from 120 to 1220. Nearer layers also
            // sit lower, from 436.8 down to 526.4.
            const float cx = -60.0f + i * 220.0f + layer * 90.0f;
            const float cy = H * (0.78f + 0.08f * layer);
            c.Fill(Shape::Ellipse(cx, cy, 190, 120 - layer * 20.0f), hills[layer]);
        }
    }
    // Blocks of the three colours stand on the front hills, as on the board.
    const char* sprites[] = {"Block_1_S", "Block_2_S", "Block_3_S"};
    // This atlas is just a source of block sprites for the picture. It has to outlive the loop
    // below, which draws through pointers obtained from Find.
    AtlasBuilder blocks("InGame/Block/", "Prefab_Battle_Block");
    BlockArt::FillAtlas(blocks);
    for (int i = 0; i < 11; ++i) {
        const Canvas* b = blocks.Find(sprites[i % 3]);
        if (!b) continue;
        // The eleven blocks run from x 50 to 950 and wave up to 24 around y 470, tilting in
        // alternate directions. A sprite that is not found leaves a gap and does not shift the
        // others.
        const float x = 50.0f + i * 90.0f, y = H - 90.0f - 24.0f * std::sin(i * 0.9f);
        c.DrawTransformed(*b, x, y, 0.8f, (i % 2 ? 8.0f : -6.0f));
    }
    return c;
}

bool WidgetArt::WriteAll(const std::string& assetsRoot) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // The error_code form keeps a failure from throwing; the result of this method rests on
    // SavePng alone.
    fs::create_directories(fs::path(assetsRoot) / "Widgets", ec);
    const std::string path = (fs::path(assetsRoot) / "Widgets" / "Gallery_Map.png").string();
    Canvas map = Map();
    const bool ok = map.SavePng(path);
    if (ok) std::printf("texture Widgets/Gallery_Map: %dx%d\n", map.width(), map.height());
    return ok;
}

}  // namespace assetgen
