/*
 * Feeds the asset loaders inline XML, a PNG encoded in memory and a font from the source tree,
 * then checks what comes out. An atlas asks for its picture through the fetch callback of the load
 * context, which lets a test answer with its own bytes and record the path. Rejected input is
 * judged twice, by the null result and by the error lines LogCapture holds. The last test fills
 * one generation of a font's glyph atlas until it is retired, then compares every recorded cell
 * with the final texture.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/Atlas.h"
#include "engine/assets/Font.h"
#include "engine/assets/Material.h"
#include "engine/assets/Texture.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/LogCapture.h"

namespace {
std::vector<uint8_t> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

// A 4 x 2 PNG: red left half, transparent right half.
std::vector<uint8_t> SmallPng() {
    // Pixels are written as 0xRRGGBBAA, so the fill of 0 is fully transparent and 0xFF0000FF is
    // opaque red.
    auto t = Texture::Create(4, 2, 0);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) t->SetPixel(x, y, 0xFF0000FFu);
    // A memory stream cannot grow its buffer, so it starts far larger than a PNG of eight pixels
    // needs and is cut to length afterwards.
    std::vector<uint8_t> out(4096);
    SDL_RWops* rw = SDL_RWFromMem(out.data(), int(out.size()));
    IMG_SavePNG_RW(t->surface(), rw, 0);
    // The stream position is the number of bytes written. It has to be read before SDL_RWclose
    // frees the stream, and the 0 passed to IMG_SavePNG_RW is what keeps the stream open until
    // here.
    out.resize(size_t(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    return out;
}
}  // namespace

TEST(RenderAssetsTest, LoadersAreRegisteredForTheirEndings) {
    for (const char* ending : {".png", ".atlas.xml", ".ttf", ".mat.xml"})
        EXPECT_NE(AssetLoaders::Find(ending), nullptr) << ending;
}

TEST(RenderAssetsTest, AtlasReadsItsSpritesAndFetchesItsTexture) {
    const std::string xml =
        "<Atlas texture=\"Sheet.png\" width=\"4\" height=\"2\">"
        "<Sprite name=\"Red\" x=\"0\" y=\"0\" width=\"2\" height=\"2\" left=\"0\" right=\"0\" top=\"0\" "
        "bottom=\"0\"/>"
        "<Sprite name=\"Frame\" x=\"0\" y=\"0\" width=\"4\" height=\"2\" left=\"1\" right=\"1\" top=\"0\" "
        "bottom=\"1\"/>"
        "</Atlas>";
    std::vector<std::string> asked;
    AssetLoadContext ctx;
    // The texture is looked up beside the atlas: the last part of this path is dropped and the
    // texture attribute appended, giving InGame/Block/Sheet.png.
    ctx.path = "InGame/Block/Prefab_Battle_Block";
    ctx.name = "Prefab_Battle_Block";
    ctx.ending = ".atlas.xml";
    // Every request gets the same PNG, so a wrong path shows up only in the list of asked paths.
    ctx.fetch = [&](const std::string& p, std::vector<uint8_t>& out) {
        asked.push_back(p);
        out = SmallPng();
        return true;
    };
    const AssetLoader* loader = AssetLoaders::Find(".atlas.xml");
    ASSERT_NE(loader, nullptr);
    auto atlas = AssetCast<Atlas>((*loader)(Bytes(xml), ctx));
    ASSERT_TRUE(atlas);
    EXPECT_EQ(asked, (std::vector<std::string>{"InGame/Block/Sheet.png"}));
    ASSERT_TRUE(atlas->texture());
    EXPECT_EQ(atlas->texture()->width(), 4);
    EXPECT_EQ(atlas->texture()->GetPixel(0, 0), 0xFF0000FFu);
    // A transparent pixel next to a red one takes its colour (filtering does not darken edges).
    EXPECT_EQ(atlas->texture()->GetPixel(2, 0), 0xFF000000u);
    const AtlasSprite* frame = atlas->GetSprite("Frame");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->borderLeft, 1);
    EXPECT_EQ(frame->borderBottom, 1);

    // Capture starts after the load, so the single line expected below can only come from the
    // failed lookup.
    LogCapture log;
    EXPECT_EQ(atlas->GetSprite("Nope"), nullptr);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].text.find("Nope"), std::string::npos);
}

TEST(RenderAssetsTest, BrokenInputsGiveNullWithALogLine) {
    LogCapture log;
    AssetLoadContext ctx;
    ctx.path = "X/Broken";
    EXPECT_EQ(Texture::Decode(Bytes("not a png"), "X/Broken"), nullptr);
    EXPECT_EQ(Atlas::Parse(Bytes("<nope"), ctx), nullptr);
    // This one is well-formed XML; it is the root element that makes it unacceptable.
    EXPECT_EQ(Material::Parse(Bytes("<Other/>"), ctx), nullptr);
    EXPECT_EQ(Font::FromTtf({}, "X/Empty"), nullptr);
    EXPECT_EQ(Font::FromTtf(Bytes("garbage bytes"), "X/Garbage"), nullptr);
    // Five inputs were refused above, each owing at least one error line; a loader may log more
    // than one.
    EXPECT_GE(log.Count(LogLevel::Error), 5);
    // An atlas whose picture is missing still answers its sprites, drawing nothing.
    auto atlas = Atlas::Parse(
        Bytes("<Atlas texture=\"Gone.png\"><Sprite name=\"A\" width=\"2\" height=\"2\"/></Atlas>"), ctx);
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->texture(), nullptr);
    EXPECT_NE(atlas->GetSprite("A"), nullptr);
}

TEST(RenderAssetsTest, MaterialShaderBlurRadiusAndCopies) {
    AssetLoadContext ctx;
    // No _Radius is given here, yet the radius reads 3; once the property is set, its value of 5
    // wins.
    auto m = Material::Parse(Bytes("<Material shader=\"Blur/Blur3\" renderQueue=\"3100\"/>"), ctx);
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->isBlur());
    EXPECT_EQ(m->renderQueue(), 3100);
    EXPECT_FLOAT_EQ(m->blurRadius(), 3.0f);
    m->SetFloat("_Radius", 5);
    EXPECT_FLOAT_EQ(m->blurRadius(), 5.0f);
    auto copy = m->Clone();
    copy->SetRenderQueue(2000);
    EXPECT_EQ(m->renderQueue(), 3100);
    EXPECT_FALSE(Material::Create("Unlit/Transparent Colored")->isBlur());
}

// The glyph cache grows as text of many sizes comes in: cells never overlap,
// stay inside the atlas and keep their pixels through every growth, and the
// atlas doubles one side at a time (a square doubling left a quarter unused),
// up to its cap, where it is retired.
TEST(RenderAssetsTest, GlyphCacheGrowsWithoutMovingOrOverlappingCells) {
    auto font = Font::LoadFile(std::string(SourceDir()) + "/assets/Font/Global_Dynamic.ttf");
    ASSERT_TRUE(font);
    // Keeps a copy of the glyph record and the pixel at its middle, read just after the glyph was
    // requested, to compare once the atlas has grown.
    struct Cell {
        FontGlyph glyph;
        uint32_t centre;
    };
    std::vector<Cell> cells;
    int lastArea = font->texture()->width() * font->texture()->height();
    int growths = 0;
    const uint32_t generation = font->atlasGeneration();
    // Holding a reference keeps this texture readable after the font has moved on to a new
    // generation.
    std::shared_ptr<Texture> atlas = font->texture();  // the last one of the first generation
    const std::string text = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    // Up to 38 sizes of 62 characters are requested. The growth count is tested only between
    // sizes, so a size that has begun is finished unless the atlas is retired.
    for (int size = 12; size <= 160 && growths < 3 && font->atlasGeneration() == generation; size += 4) {
        for (char c : text) {
            const FontGlyph* g = font->GetGlyph(uint32_t(c), size, Font::Normal);
            ASSERT_NE(g, nullptr);
            // Leaves before atlas is reassigned, so it still names the retired generation's
            // texture, and the glyph that went into the new one is not recorded.
            if (font->atlasGeneration() != generation) break;  // full at the cap: retired
            atlas = font->texture();
            // A glyph without width has no middle pixel to compare.
            if (g->width == 0) continue;
            cells.push_back({*g, atlas->GetPixel(g->x + g->width / 2, g->y + g->height / 2)});
            const int area = atlas->width() * atlas->height();
            // From 512 x 512, for example, one growth must give 524288 texels, not the 1048576 of
            // doubling both sides.
            if (area != lastArea) {
                EXPECT_EQ(area, lastArea * 2) << "one side doubles at a time";
                lastArea = area;
                ++growths;
            }
        }
    }
    ASSERT_GE(growths, 1) << "the text did not fill the first atlas";
    EXPECT_NE(font->atlasGeneration(), generation) << "the text never filled the atlas to its cap";
    EXPECT_EQ(lastArea, Font::kAtlasCapTexels);
    for (size_t i = 0; i < cells.size(); ++i) {
        const FontGlyph& a = cells[i].glyph;
        EXPECT_LE(a.x + a.width, atlas->width());
        EXPECT_LE(a.y + a.height, atlas->height());
        EXPECT_EQ(atlas->GetPixel(a.x + a.width / 2, a.y + a.height / 2), cells[i].centre) << "cell " << i;
        // The white block fills the top-left 4 x 4 texels, so a cell touches it only when both its
        // x and y are below 4.
        EXPECT_FALSE(a.x < 4 && a.y < 4) << "cell " << i << " over the white block";
        for (size_t j = i + 1; j < cells.size(); ++j) {
            const FontGlyph& b = cells[j].glyph;
            // Strict comparisons let cells share an edge: one at x 0 with width 10 and one at x 10
            // do not overlap.
            const bool overlap =
                a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
            ASSERT_FALSE(overlap) << "cells " << i << " and " << j;
        }
    }
}
