/*
 * Sprites gather in _sprites through Add, and that list feeds everything else. Write sends their
 * sizes to AtlasPacker, copies the pixels into one texture at the returned positions, then saves
 * the PNG followed by its XML description. WriteContactSheet works from the same list but needs no
 * packing, so it does not depend on Write having run or succeeded.
 */
#include "tools/assetgen/AtlasBuilder.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tools/assetgen/AtlasPacker.h"
#include "tools/assetgen/TextPainter.h"

namespace assetgen {

void AtlasBuilder::Add(const std::string& spriteName, Canvas canvas, SliceBorder border) {
    // Names are unique within an atlas: the first drawing wins and a later one is dropped with a
    // message, not treated as a failure.
    for (const Entry& e : _sprites) {
        if (e.name == spriteName) {
            std::fprintf(stderr, "assetgen: atlas %s already has a sprite %s; skipped\n", _name.c_str(),
                         spriteName.c_str());
            return;
        }
    }
    // Done before the canvas is stored, so Write, Find and the contact sheet all see the same
    // processed pixels.
    canvas.BleedTransparent(2);
    _sprites.push_back({spriteName, std::move(canvas), border});
}

// The pointer refers into _sprites, so a later Add may reallocate the vector and leave it
// dangling.
const Canvas* AtlasBuilder::Find(const std::string& spriteName) const {
    for (const Entry& e : _sprites)
        if (e.name == spriteName) return &e.canvas;
    return nullptr;
}

bool AtlasBuilder::Write(const std::string& assetsRoot) {
    std::vector<PackInput> inputs;
    for (const Entry& e : _sprites) inputs.push_back({e.name, e.canvas.width(), e.canvas.height()});
    std::optional<AtlasLayout> layout = AtlasPacker::Pack(inputs);
    if (!layout) {
        std::fprintf(stderr, "assetgen: atlas %s does not fit\n", _name.c_str());
        return false;
    }
    Canvas texture(layout->width, layout->height);
    AtlasDescription desc;
    desc.texture = _name + ".png";
    desc.width = layout->width;
    desc.height = layout->height;
    // Pack returns its rects in input order, not placement order, so index i means the same sprite
    // in both lists.
    for (size_t i = 0; i < _sprites.size(); ++i) {
        const Entry& e = _sprites[i];
        const PackedRect& r = layout->rects[i];
        const int ex = AtlasPacker::kExtrude;
        // Copy with the outermost pixels repeated ex pixels outwards.
        for (int y = -ex; y < r.height + ex; ++y) {
            for (int x = -ex; x < r.width + ex; ++x) {
                // Clamping the source makes the ring: for an 80 px wide sprite x runs from -1 to
                // 80, where -1 reads column 0 and 80 reads column 79. Corners repeat the corner
                // pixel.
                int sx = std::clamp(x, 0, r.width - 1), sy = std::clamp(y, 0, r.height - 1);
                int tx = r.x + x, ty = r.y + y;
                if (tx < 0 || ty < 0 || tx >= texture.width() || ty >= texture.height()) continue;
                texture.At(tx, ty) = e.canvas.At(sx, sy);
            }
        }
        desc.sprites.push_back({e.name, r.x, r.y, r.width, r.height, e.border.left, e.border.right,
                                e.border.top, e.border.bottom});
    }
    std::filesystem::path dir = std::filesystem::path(assetsRoot) / _folder;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (!texture.SavePng((dir / (_name + ".png")).string())) return false;
    std::ofstream xml(dir / (_name + ".atlas.xml"), std::ios::binary);
    xml << AtlasXml::Write(desc);
    // Also catches a file that could not be opened, since writing to such a stream sets its fail
    // state. The PNG is already on disk by then.
    if (!xml) {
        std::fprintf(stderr, "assetgen: cannot write %s.atlas.xml\n", _name.c_str());
        return false;
    }
    std::printf("atlas %s%s: %dx%d, %zu sprites\n", _folder.c_str(), _name.c_str(), desc.width, desc.height,
                desc.sprites.size());
    return true;
}

bool AtlasBuilder::WriteContactSheet(const std::string& path) const {
    const int cols = 6, labelH = 18, pad = 10;
    int cell = 0;
    // Sprites count for at most 220 px here, so one huge drawing cannot blow up the whole grid.
    for (const Entry& e : _sprites)
        cell = std::max({cell, std::min(e.canvas.width(), 220), std::min(e.canvas.height(), 220)});
    cell += 2 * pad;
    // Rounds up: 30 sprites in 6 columns give 35 / 6 = 5 rows. The extra 40 px of sheet height
    // hold the title.
    int rows = int((_sprites.size() + cols - 1) / cols);
    Canvas sheet(cols * cell, rows * (cell + labelH) + 40);
    sheet.Fill(Shape::RectXYWH(0, 0, float(sheet.width()), float(sheet.height())), Color::Rgb(52, 56, 72));
    TextPainter& text = TextPainter::Instance();
    text.DrawCentered(sheet, _folder + _name, sheet.width() / 2.0f, 20, 18, Color::White());
    for (size_t i = 0; i < _sprites.size(); ++i) {
        const Entry& e = _sprites[i];
        int cx = int(i % cols) * cell, cy = 40 + int(i / cols) * (cell + labelH);
        // Checkerboard behind so transparency shows.
        for (int y = 0; y < cell; y += 10)
            for (int x = 0; x < cell; x += 10)
                sheet.Fill(Shape::RectXYWH(float(cx + x), float(cy + y), 10, 10),
                           ((x + y) / 10) % 2 ? Color::Rgb(90, 94, 110) : Color::Rgb(70, 74, 90));
        // Shrinks large sprites to the padded cell but never enlarges small ones: a 300 px side in
        // a 240 px cell gets 220 / 300, about 0.73.
        float scale = std::min(1.0f, float(cell - 2 * pad) / std::max(e.canvas.width(), e.canvas.height()));
        sheet.DrawTransformed(e.canvas, cx + cell / 2.0f, cy + cell / 2.0f, scale, 0);
        text.DrawCentered(sheet, e.name, cx + cell / 2.0f, cy + cell + labelH / 2.0f, 10, Color::White());
    }
    return sheet.SavePng(path);
}

}  // namespace assetgen
