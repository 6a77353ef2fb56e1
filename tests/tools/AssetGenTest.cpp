// The atlas packer and description format of the asset generator, and the
// generated resource tree itself: every atlas parses, lies inside its
// texture and holds the sprite names the game looks up; the sounds and
// fonts the managers load are present in the expected format.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/BuildPaths.h"
#include "tools/assetgen/AtlasPacker.h"
#include "tools/assetgen/AtlasXml.h"

namespace {

using assetgen::AtlasDescription;
using assetgen::AtlasLayout;
using assetgen::AtlasPacker;
using assetgen::AtlasXml;
using assetgen::PackInput;

// Root of the tree the GeneratedAssets tests read; they join relative names onto it and write
// nothing there.
const std::filesystem::path kAssets = std::filesystem::path(SourceDir()) / "assets";

// Content rectangles grown by their extrusion must stay inside the texture and
// keep at least the padding between each other.
void ExpectValidLayout(const std::vector<PackInput>& inputs, const AtlasLayout& layout) {
    // The loop indexes layout.rects by position in inputs, so a size mismatch has to stop here.
    // ASSERT leaves just this helper: the calling test goes on with its next case.
    ASSERT_EQ(layout.rects.size(), inputs.size());
    const int e = AtlasPacker::kExtrude, p = AtlasPacker::kPadding;
    for (size_t i = 0; i < inputs.size(); ++i) {
        const auto& r = layout.rects[i];
        // Comparing by index demands that Pack returns rectangles in input order, whatever order
        // it places them in, and with width and height neither swapped nor scaled.
        EXPECT_EQ(r.name, inputs[i].name);
        EXPECT_EQ(r.width, inputs[i].width);
        EXPECT_EQ(r.height, inputs[i].height);
        // A rect holds the sprite's content alone, so its extrusion has to fit outside it: the
        // smallest allowed x or y is e, not 0.
        EXPECT_GE(r.x - e, 0) << r.name;
        EXPECT_GE(r.y - e, 0) << r.name;
        EXPECT_LE(r.x + r.width + e, layout.width) << r.name;
        EXPECT_LE(r.y + r.height + e, layout.height) << r.name;
        for (size_t j = i + 1; j < inputs.size(); ++j) {
            const auto& q = layout.rects[j];
            // Two rectangles are apart once a gap separates them on one axis, on either side. Both
            // are grown by e and p is added between them: with e = 1 and p = 2, a sprite at x = 1
            // and 80 wide needs its right neighbour at x >= 85, as 1 + 80 + 1 + 2 = 84 <= 85 - 1.
            bool apart = r.x + r.width + e + p <= q.x - e || q.x + q.width + e + p <= r.x - e ||
                         r.y + r.height + e + p <= q.y - e || q.y + q.height + e + p <= r.y - e;
            EXPECT_TRUE(apart) << r.name << " and " << q.name << " overlap or touch";
        }
    }
}

struct PackCase {
    const char* label;
    std::vector<PackInput> inputs;
};

// Numbered sprite name, built without operator+ on a literal (g++ 12 warns
// falsely about that pattern under -O2).
std::string Numbered(const char* prefix, int i) {
    std::string name(prefix);
    name += std::to_string(i);
    return name;
}

std::vector<PackCase> PackCases() {
    std::vector<PackCase> cases;
    PackCase same{"equal squares", {}};
    for (int i = 0; i < 40; ++i) same.inputs.push_back({Numbered("sq", i), 80, 80});
    cases.push_back(same);
    PackCase mixed{"mixed sizes", {}};
    // The fixed start value and the wrap of unsigned 32-bit arithmetic give the same sixty sizes
    // on each run and platform, so a failing layout can be repeated.
    uint32_t s = 12345;
    for (int i = 0; i < 60; ++i) {
        s = s * 1664525u + 1013904223u;
        // The shift drops the low bits, which repeat quickly in a generator of this kind. The
        // first step gives s = 87628868, s >> 8 = 342300, remainder 100 and so a width of 101.
        // Widths span 1 to 200, heights 1 to 120.
        int w = 1 + int((s >> 8) % 200);
        s = s * 1664525u + 1013904223u;
        int h = 1 + int((s >> 8) % 120);
        mixed.inputs.push_back({Numbered("m", i), w, h});
    }
    cases.push_back(mixed);
    cases.push_back({"one wide strip among small ones",
                     {{"strip", 900, 10}, {"a", 8, 8}, {"b", 8, 30}, {"c", 300, 300}, {"d", 1, 1}}});
    cases.push_back({"single sprite", {{"only", 160, 160}}});
    return cases;
}

TEST(AtlasPacker, PackedSpritesNeverOverlapAndStayInside) {
    for (const PackCase& c : PackCases()) {
        SCOPED_TRACE(c.label);
        auto layout = AtlasPacker::Pack(c.inputs);
        // The optional is dereferenced on the next line, so a refused pack has to end the test
        // first.
        ASSERT_TRUE(layout.has_value());
        ExpectValidLayout(c.inputs, *layout);
    }
}

TEST(AtlasPacker, SpriteLargerThanTheLimitIsRefused) {
    // The second argument limits both sides. Here the width breaks it while the height is tiny,
    // and in the next call the other way round, so a check of one side would not pass. Refusal is
    // an empty optional.
    EXPECT_FALSE(AtlasPacker::Pack({{"huge", 5000, 10}}, 4096).has_value());
    EXPECT_FALSE(AtlasPacker::Pack({{"tall", 10, 300}}, 256).has_value());
}

TEST(AtlasXml, DescriptionRoundTrips) {
    AtlasDescription in;
    in.texture = "Prefab_Test.png";
    in.width = 300;
    in.height = 200;
    // The panel's last four numbers all differ, so a value read into the wrong field shows up. The
    // third name holds characters that XML must escape inside an attribute.
    in.sprites = {{"Block_1_S", 1, 1, 80, 80, 0, 0, 0, 0},
                  {"popup_panel", 85, 1, 160, 160, 64, 62, 60, 58},
                  {"name with \"quotes\" & <marks>", 1, 170, 4, 4, 1, 1, 1, 1}};
    AtlasDescription out;
    std::string error;
    ASSERT_TRUE(AtlasXml::Read(AtlasXml::Write(in), out, &error)) << error;
    EXPECT_EQ(out.texture, in.texture);
    EXPECT_EQ(out.width, in.width);
    EXPECT_EQ(out.height, in.height);
    ASSERT_EQ(out.sprites.size(), in.sprites.size());
    for (size_t i = 0; i < in.sprites.size(); ++i) {
        const auto& a = in.sprites[i];
        const auto& b = out.sprites[i];
        // The tuples tie references to nine fields and compare them at once. A field added to the
        // sprite description has to be added to both ties, or its loss goes unnoticed.
        EXPECT_EQ(std::tie(a.name, a.x, a.y, a.width, a.height, a.left, a.right, a.top, a.bottom),
                  std::tie(b.name, b.x, b.y, b.width, b.height, b.left, b.right, b.top, b.bottom));
    }
}

TEST(AtlasXml, MalformedTextIsRejected) {
    AtlasDescription out;
    // This text stops before the tag is closed; the next is well-formed XML with the wrong root
    // element. Both calls leave out the error pointer, which is optional.
    EXPECT_FALSE(AtlasXml::Read("<Atlas texture=\"a.png\"", out));
    EXPECT_FALSE(AtlasXml::Read("<Sheet/>", out));
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string and no error.
std::string ReadText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::filesystem::path> AtlasFiles() {
    std::vector<std::filesystem::path> files;
    // The directory iterator throws on a missing root. Returning an empty list lets the caller's
    // ASSERT report it instead.
    if (!std::filesystem::exists(kAssets)) return files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kAssets)) {
        std::string name = entry.path().filename().string();
        // The suffix is 10 characters long. Asking for more than 10 keeps size() - 10 from
        // wrapping below zero and skips a file with no stem.
        if (name.size() > 10 && name.substr(name.size() - 10) == ".atlas.xml") files.push_back(entry.path());
    }
    // Directory iteration has no defined order; sorting keeps the order of failures the same
    // between machines.
    std::sort(files.begin(), files.end());
    return files;
}

TEST(GeneratedAssets, EveryAtlasParsesAndLiesInsideItsTexture) {
    auto files = AtlasFiles();
    ASSERT_FALSE(files.empty()) << "no atlas under " << kAssets;
    for (const auto& file : files) {
        SCOPED_TRACE(file.string());
        AtlasDescription atlas;
        std::string error;
        ASSERT_TRUE(AtlasXml::Read(ReadText(file), atlas, &error)) << error;
        // The description names its texture relative to its own folder.
        auto png = file.parent_path() / atlas.texture;
        SDL_Surface* surface = IMG_Load(png.string().c_str());
        ASSERT_NE(surface, nullptr) << IMG_GetError();
        EXPECT_EQ(surface->w, atlas.width);
        EXPECT_EQ(surface->h, atlas.height);
        // The size checks are done, so the surface goes before the sprite loop, which needs just
        // the numbers of the description.
        SDL_FreeSurface(surface);
        std::set<std::string> names;
        for (const auto& s : atlas.sprites) {
            // insert() reports false in second when the name is already in the set, which catches
            // duplicates within one atlas; the set starts anew for each file.
            EXPECT_TRUE(names.insert(s.name).second) << "duplicate " << s.name;
            EXPECT_GT(s.width, 0) << s.name;
            EXPECT_GT(s.height, 0) << s.name;
            EXPECT_GE(s.x, 0) << s.name;
            EXPECT_GE(s.y, 0) << s.name;
            EXPECT_LE(s.x + s.width, atlas.width) << s.name;
            EXPECT_LE(s.y + s.height, atlas.height) << s.name;
            // Opposite borders may use up the whole sprite but not cross. Borders of 64 and 62
            // take 126 of a width of 160 and pass.
            EXPECT_LE(s.left + s.right, s.width) << s.name;
            EXPECT_LE(s.top + s.bottom, s.height) << s.name;
        }
    }
}

std::set<std::string> SpriteNames(const std::string& folder, const std::string& atlas) {
    AtlasDescription desc;
    // A folder that ends in a slash is fine: the path operator adds a separator only where one is
    // needed.
    AtlasXml::Read(ReadText(kAssets / folder / (atlas + ".atlas.xml")), desc);
    std::set<std::string> names;
    for (const auto& s : desc.sprites) names.insert(s.name);
    return names;
}

TEST(GeneratedAssets, AtlasesHoldTheSpriteNamesTheGameLooksUp) {
    struct Need {
        const char* folder;
        const char* atlas;
        std::vector<std::string> names;
    };
    const Need needs[] = {
        {"InGame/Block/",
         "Prefab_Battle_Block",
         {"Block_1_S", "Block_2_S", "Block_3_S", "Block_1_L", "Block_2_L", "Block_3_L", "effect_block_eraser",
          "effect_blockmix_L", "chain_glow", "ItemBreakLock_effect_blue", "ItemBreakLock_effect_green",
          "ItemBreakLock_effect_red"}},
        {"Common/",
         "Prefab_Common_UI",
         {"ItemRefresh_on", "ItemRefresh_off", "ItemMakeBigBlock_on", "ItemMakeBigBlock_off",
          "ItemBreakLock_on", "ItemBreakLock_off", "ItemHeartPlus_on", "ItemHeartPlus_off", "sound_on",
          "sound_off", "wave_on", "wave_off", "noti_on", "noti_off", "ads", "ads_off"}},
    };
    for (const Need& need : needs) {
        std::set<std::string> have = SpriteNames(need.folder, need.atlas);
        // The check runs one way: a needed name that is absent fails, while extra sprites in the
        // atlas do not.
        for (const std::string& n : need.names) EXPECT_TRUE(have.count(n)) << need.atlas << " lacks " << n;
    }
}

TEST(GeneratedAssets, SoundsAreMono16BitAt44kAndFontsExist) {
    const char* sounds[] = {"Sound/BackgroundSound", "Sound/Result",     "Sound/BigBlock_1",
                            "Sound/BigBlock_2",      "Sound/BigBlock_3", "Sound/BigBlock_4",
                            "Sound/BigBlock_5",      "Common/UI_Button"};
    for (const char* name : sounds) {
        auto path = kAssets / (std::string(name) + ".wav");
        SDL_AudioSpec spec;
        Uint8* data = nullptr;
        Uint32 length = 0;
        // SDL fills spec from the file's header without converting the samples, so the checks
        // below see the stored format. It also allocates data, which SDL_FreeWAV releases at the
        // end of each pass.
        ASSERT_NE(SDL_LoadWAV(path.string().c_str(), &spec, &data, &length), nullptr)
            << name << ": " << SDL_GetError();
        EXPECT_EQ(spec.freq, 44100) << name;
        EXPECT_EQ(spec.channels, 1) << name;
        EXPECT_EQ(spec.format, AUDIO_S16LSB) << name;
        EXPECT_GT(length, 0u) << name;
        SDL_FreeWAV(data);
    }
    for (const char* font : {"SeoulNamsanCEB_Dynamic", "Japan_Dynamic", "Global_Dynamic"})
        EXPECT_TRUE(std::filesystem::exists(kAssets / "Font" / (std::string(font) + ".ttf"))) << font;
}

}  // namespace
