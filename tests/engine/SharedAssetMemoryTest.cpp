// What the resource tree holds once per file: resource paths holding the same
// font file share one open font and atlas, and long sounds are read from their
// file when played instead of being held; both come back after a release.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Font.h"
#include "engine/audio/AudioClip.h"
#include "tests/support/AssetTreeApp.h"

namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kOtherFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

std::string FileText(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class SharedAssetMemoryTest : public ::testing::Test {
  protected:
    AssetTreeApp app;
    AssetDatabase& db() { return AssetDatabase::Current(); }
};

TEST_F(SharedAssetMemoryTest, PathsOfOneFontFileShareItsAtlasAndGlyphs) {
    const std::string font = FileText(kFont), other = FileText(kOtherFont);
    if (font.empty() || other.empty()) GTEST_SKIP() << "DejaVu fonts are not installed";
    app.Write("Font/Global_Dynamic.ttf", font);
    app.Write("Font/Japan_Dynamic.ttf", font);
    app.Write("Font/Bold_Dynamic.ttf", other);
    auto global = AssetCast<Font>(db().Load("Font/Global_Dynamic", AssetKind::Font));
    auto japan = AssetCast<Font>(db().Load("Font/Japan_Dynamic", AssetKind::Font));
    auto bold = AssetCast<Font>(db().Load("Font/Bold_Dynamic", AssetKind::Font));
    ASSERT_TRUE(global && japan && bold);
    EXPECT_NE(global, japan) << "each path is its own asset";
    EXPECT_EQ(japan->path(), "Font/Japan_Dynamic");
    EXPECT_EQ(global->path(), "Font/Global_Dynamic");
    EXPECT_EQ(global->texture(), japan->texture()) << "one atlas for one file";
    EXPECT_NE(global->texture(), bold->texture()) << "another file has its own";
    // A glyph rasterised through one is in the other's cache.
    const FontGlyph* a = global->GetGlyph('Q', 24, Font::Normal);
    ASSERT_NE(a, nullptr);
    const FontGlyph* b = japan->GetGlyph('Q', 24, Font::Normal);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->x, b->x);
    EXPECT_EQ(a->y, b->y);
    EXPECT_EQ(global->glyphCount(), japan->glyphCount());

    // Released and wanted again: the one left keeps the font, a new load shares it.
    global.reset();
    db().DropUnused();
    auto again = AssetCast<Font>(db().Load("Font/Global_Dynamic", AssetKind::Font));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->texture(), japan->texture());
    // With both gone the file is opened afresh, and draws.
    again.reset();
    japan.reset();
    db().DropUnused();
    auto fresh = AssetCast<Font>(db().Load("Font/Japan_Dynamic", AssetKind::Font));
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->glyphCount(), 0u);
    const FontGlyph* c = fresh->GetGlyph('Q', 24, Font::Normal);
    ASSERT_NE(c, nullptr);
    EXPECT_GT(c->width, 0);
}

TEST_F(SharedAssetMemoryTest, LongSoundIsReadFromItsFileAndShortOneIsHeld) {
    auto longClip = AudioClip::CreateSilent("Long", 20.0f, 8000);  // 320 KB
    auto shortClip = AudioClip::CreateSilent("Short", 0.5f, 8000);
    ASSERT_GE(longClip->bytes().size(), AssetDatabase::kClipFromFileBytes);
    app.Write("Sound/Music.wav", std::string(longClip->bytes().begin(), longClip->bytes().end()));
    app.Write("Sound/SE/Tap.wav", std::string(shortClip->bytes().begin(), shortClip->bytes().end()));
    auto music = AssetCast<AudioClip>(db().Load("Sound/Music", AssetKind::AudioClip));
    auto tap = AssetCast<AudioClip>(db().Load("Sound/SE/Tap", AssetKind::AudioClip));
    ASSERT_TRUE(music && tap);
    EXPECT_TRUE(music->bytes().empty());
    EXPECT_EQ(music->file(), app.assetsDir() + "/Sound/Music.wav");
    EXPECT_NEAR(music->length(), 20.0f, 0.01f) << "the format is read before the bytes go";
    EXPECT_EQ(music->frequency(), 8000);
    EXPECT_EQ(tap->bytes().size(), shortClip->bytes().size());
    EXPECT_TRUE(tap->file().empty());
}

}  // namespace
