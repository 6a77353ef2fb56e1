/*
 * Paints one still mock of the game screen from finished atlas sprites and saves it as a PNG.
 * Everything lands on a single canvas from back to front: background, top bar, upcoming row,
 * board, links, hearts, effects, items. The order of the calls is therefore the layer order, and
 * moving one changes what it covers. Panels are stretched with a nine-slice copy, while other
 * sprites are placed by their centre. Sprite lookups are dereferenced directly, so a name used
 * here must exist in the atlas it is asked from.
 */
#include "tools/assetgen/PreviewArt.h"

#include <cstdio>

#include "tools/assetgen/TextPainter.h"
#include "tools/assetgen/TextureArt.h"

namespace assetgen {
namespace {

// Nine-slice draw of a sprite into a w x h rectangle at (x, y).
void DrawSliced(Canvas& c, const Canvas& s, SliceBorder b, int x, int y, int w, int h,
                const Color& tint = Color::White()) {
    // Maps target rows back to sprite rows: the borders copy one to one and only the middle
    // stretches. With borders of 36 and h = 110, rows 0-35 take the sprite's first 36 rows, rows
    // 74-109 its last 36, and the 38 rows between are spread over the sprite's middle. Columns
    // work the same way.
    for (int ty = 0; ty < h; ++ty) {
        int sy = ty < b.top ? ty
                            : (ty >= h - b.bottom ? s.height() - (h - ty)
                                                  : b.top + (ty - b.top) * (s.height() - b.top - b.bottom) /
                                                                std::max(1, h - b.top - b.bottom));
        for (int tx = 0; tx < w; ++tx) {
            int sx = tx < b.left
                         ? tx
                         : (tx >= w - b.right ? s.width() - (w - tx)
                                              : b.left + (tx - b.left) * (s.width() - b.left - b.right) /
                                                             std::max(1, w - b.left - b.right));
            // The clamp matters when a border is larger than the sprite, since the border formulas
            // would then step outside it.
            Color col = s.At(std::clamp(sx, 0, s.width() - 1), std::clamp(sy, 0, s.height() - 1));
            col.r *= tint.r;
            col.g *= tint.g;
            col.b *= tint.b;
            // The tint's alpha is passed on its own as the strength of the blend, so it fades the
            // whole panel without touching the sprite's alpha.
            c.Blend(x + tx, y + ty, col, tint.a);
        }
    }
}

void DrawTinted(Canvas& c, const Canvas& s, float cx, float cy, const Color& tint) {
    // Multiply changes the canvas it is called on, so the tint goes onto a copy and the atlas
    // sprite can be drawn again in another colour.
    Canvas t = s;
    t.Multiply(tint);
    c.DrawTransformed(t, cx, cy, 1.0f, 0);
}

}  // namespace

bool PreviewArt::WriteGameScreen(const AtlasBuilder& blocks, const AtlasBuilder& ui, const AtlasBuilder& fx,
                                 const std::string& path) {
    // A lambda without a stated return type drops references, so these two return copies of the
    // sprite. The copy lives until the end of the draw call it is passed to.
    auto B = [&](const char* n) { return *blocks.Find(n); };
    auto U = [&](const char* n) { return *ui.Find(n); };
    Canvas c = TextureArt::GameBackground();
    TextPainter& tp = TextPainter::Instance();

    // Top bar: score, high score, plays, level, pause.
    DrawSliced(c, U("hud_panel"), SliceBorder::All(36), 20, 24, 420, 110);
    tp.DrawCentered(c, "SCORE", 120, 56, 20, Color::Rgb(200, 190, 255));
    tp.DrawCentered(c, "12,480", 120, 96, 34, Color::White(), 2, Color::Rgb(40, 20, 90));
    c.DrawTransformed(U("icon_trophy"), 270, 62, 0.6f, 0);
    tp.DrawCentered(c, "35,200", 350, 62, 22, Color::Rgb(255, 230, 140));
    // Starts 16 px right of the first panel, which ends at 20 + 420 = 440.
    DrawSliced(c, U("hud_panel"), SliceBorder::All(36), 456, 24, 150, 110);
    c.DrawTransformed(U("icon_heart"), 500, 78, 1.0f, 0);
    tp.DrawCentered(c, "27", 560, 80, 36, Color::White(), 2, Color::Rgb(120, 20, 60));
    c.DrawTransformed(U("btn_pause"), 660, 78, 1.0f, 0);
    c.DrawTransformed(U("level_badge"), 80, 190, 0.8f, 0);
    tp.DrawCentered(c, "3", 80, 190, 30, Color::White(), 2, Color::Rgb(160, 80, 0));

    // Upcoming blocks.
    DrawSliced(c, U("spare_bg"), SliceBorder::All(36), 140, 150, 560, 80);
    const char* spare[] = {"Block_2_S",    "Block_1_S", "Block_3_S", "Block_3_S",
                           "Block_Star_S", "Block_1_S", "Block_2_S", "Block_1_S"};
    // Centres run from 180 to 180 + 7 * 68 = 656, inside the panel's 140 to 700.
    for (int i = 0; i < 8; ++i) c.DrawTransformed(B(spare[i]), 180.0f + i * 68, 190, 0.7f, 0);

    // Board: 8 x 8 cells of 80 px in a 680 px frame.
    int bx = 20, by = 260;
    DrawSliced(c, B("board_bg"), SliceBorder::All(26), bx, by, 680, 680);
    // The frame is 16 px larger than the board on each side: 680 + 2 * 16 = 712.
    DrawSliced(c, B("board_frame"), SliceBorder::All(40), bx - 16, by - 16, 712, 712);
    // Nine chars per row leave room for the string terminator. The '*' has no sprite and leaves
    // its cell empty.
    const char grid[8][9] = {"BBRGGRBG", "BBRGGRBG", "GRRBS*GR", "GRBBRRGB",
                             "RGGBRRBB", "RGBGGBIB", "BBRGRBGG", "SBRRGGBR"};
    // Centre of cell (0, 0), here (80, 320): a 20 px margin plus half a cell. Row r and column q
    // then sit at oy + r * 80 and ox + q * 80.
    float ox = bx + 20 + 40, oy = by + 20 + 40;
    for (int r = 0; r < 8; ++r)
        for (int q = 0; q < 8; ++q) c.DrawTransformed(B("board_cell"), ox + q * 80, oy + r * 80, 1.0f, 0);
    auto cellName = [](char ch) -> const char* {
        switch (ch) {
            case 'B':
                return "Block_1_S";
            case 'G':
                return "Block_2_S";
            case 'R':
                return "Block_3_S";
            case 'S':
                return "Block_Star_S";
            case 'I':
                // An ice cell uses the same block as 'B'; the loop below lays the ice sprite over
                // it.
                return "Block_1_S";
            default:
                return nullptr;
        }
    };
    for (int r = 0; r < 8; ++r)
        for (int q = 0; q < 8; ++q) {
            const char* n = cellName(grid[r][q]);
            if (!n) continue;
            // These three 2 x 2 areas belong to the big blocks drawn after the loop. Conditions
            // and big block positions must change together, or small blocks show up under or
            // beside the big ones.
            bool bigCell =
                (r < 2 && q < 2) || (r < 2 && q >= 3 && q < 5) || (r >= 3 && r < 5 && q >= 4 && q < 6);
            if (bigCell) continue;
            c.DrawTransformed(B(n), ox + q * 80, oy + r * 80, 1.0f, 0);
            if (grid[r][q] == 'I') c.DrawTransformed(B("ice_S"), ox + q * 80, oy + r * 80, 1.0f, 0);
        }
    // The extra 40 px move the centre from a cell to the corner shared by four cells, here rows
    // 0-1 and columns 0-1.
    c.DrawTransformed(B("Block_1_L"), ox + 40, oy + 40, 1.0f, 0);
    c.DrawTransformed(B("Block_2_L"), ox + 3 * 80 + 40, oy + 40, 1.0f, 0);
    c.DrawTransformed(B("Block_3_L"), ox + 4 * 80 + 40, oy + 3 * 80 + 40, 1.0f, 0);
    // Links between same-coloured neighbours of a group.
    Color blueLink = Color::Rgb(0, 121, 233), redLink = Color::Rgb(255, 55, 55),
          greenLink = Color::Rgb(24, 234, 24);
    // Half a cell of offset puts a link on the edge between two cells: this one lies in column 2
    // between rows 1 and 2.
    DrawTinted(c, B("link_v"), ox + 2 * 80, oy + 80 + 40, redLink);
    DrawTinted(c, B("link_h"), ox + 1 * 80 + 40, oy + 2 * 80, redLink);
    DrawTinted(c, B("link_v"), ox + 2 * 80, oy + 2 * 80 + 40, redLink);
    DrawTinted(c, B("biglink_h"), ox + 5 * 80 + 40 + 40, oy + 40 - 40 + 40, greenLink);
    DrawTinted(c, B("link_h"), ox + 3 * 80 + 40, oy + 3 * 80, blueLink);
    // Hearts on a linked and an unlinked block.
    c.DrawTransformed(B("heart_on"), ox + 2 * 80 - 12, oy + 3 * 80 + 22, 1.0f, 0);
    // Shares the cell at row 3, column 2 with the heart above, 12 px either side of the centre.
    c.DrawTransformed(B("heart_on"), ox + 2 * 80 + 12, oy + 3 * 80 + 22, 1.0f, 0);
    c.DrawTransformed(B("heart_off"), ox + 7 * 80, oy + 6 * 80 + 22, 1.0f, 0);

    // Effects over the board.
    c.DrawTransformed(*fx.Find("fx_combo_back"), 540, 360, 0.8f, -6);
    c.DrawTransformed(*fx.Find("fx_text_combo"), 520, 350, 0.7f, -6);
    tp.DrawCentered(c, "3", 610, 345, 40, Color::White(), 3, Color::Rgb(200, 60, 20));
    c.DrawTransformed(*fx.Find("fx_text_great"), 250, 600, 0.8f, 0);

    // Items.
    const char* items[] = {"ItemRefresh_on", "ItemMakeBigBlock_on", "ItemBreakLock_off", "ItemHeartPlus_on"};
    for (int i = 0; i < 4; ++i) {
        float x = 120.0f + i * 160, y = 1080;
        c.DrawTransformed(U(items[i]), x, y, 1.0f, 0);
        c.DrawTransformed(U("item_count_badge"), x + 46, y - 46, 1.0f, 0);
        tp.DrawCentered(c, i == 2 ? "0" : "2", x + 46, y - 47, 20, Color::White());
    }
    // Lies over the fourth item, whose centre is 120 + 3 * 160 = 600, so it has to come after the
    // item loop.
    c.DrawTransformed(U("item_condition_bg"), 600, 1080, 1.0f, 0);
    c.DrawTransformed(U("item_lock"), 600, 1060, 1.0f, 0);
    tp.DrawCentered(c, "5,000", 600, 1105, 18, Color::White());
    c.DrawTransformed(U("touch_ring"), 430, 800, 1.0f, 0);
    // The result reports the PNG save alone.
    return c.SavePng(path);
}

}  // namespace assetgen
