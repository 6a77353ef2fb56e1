// Numbers read from resource files are checked where they are read: not a
// number, not finite or out of range gives the field's default with a
// warning naming the file and field; deep nesting and oversized headers are
// refused before anything is built.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Atlas.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/assets/Texture.h"
#include "engine/audio/AudioClip.h"
#include "tests/support/AssetTreeApp.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestApp.h"

namespace {

// Copies by length instead of stopping at a terminator, so the zero bytes inside the image and
// sound headers below survive.
std::vector<uint8_t> Bytes(const std::string& s) {
    return std::vector<uint8_t>(s.begin(), s.end());
}

// One bad key time must cost neither the clip nor its evaluation. Besides NaN, infinity and text,
// the list holds two finite values that are out of range, -1 and 1e30, so a check for finiteness
// alone would not be enough.
TEST(NumbersFromFilesTest, ClipKeysThatAreNotFiniteTakeTheDefault) {
    for (const char* time : {"nan", "inf", "-1", "1e30", "x"}) {
        SCOPED_TRACE(time);
        // The bad key stands between good ones at 0 and 0.5, so whatever time it falls back to
        // must still leave a curve that Evaluate can use.
        const std::string xml = std::string("<AnimationClip><Curve path=\"\" property=\"alpha\">") +
                                "<Key time=\"0\" value=\"0\"/><Key time=\"" + time +
                                "\" value=\"1\"/><Key time=\"0.5\" value=\"2\"/></Curve></AnimationClip>";
        // The capture belongs to one round; shared by the loop, it could satisfy a round with the
        // warning of the round before.
        LogCapture log;
        auto clip = AnimationClip::Parse(xml, "Bad");
        ASSERT_TRUE(clip);
        EXPECT_TRUE(log.Contains("AnimationClip Bad: alpha key time")) << "the warning names file and field";
        EXPECT_TRUE(std::isfinite(clip->length()));
        const AnimationCurve& curve = clip->bindings().at(0).curves[0];
        for (float t : {0.0f, 0.25f, 0.5f, NAN, INFINITY, -INFINITY})
            EXPECT_TRUE(std::isfinite(curve.Evaluate(t)));
    }
    LogCapture log;
    EXPECT_TRUE(AnimationClip::Parse("<AnimationClip length=\"nan\"/>", "Len"));
    EXPECT_TRUE(log.Contains("AnimationClip Len: length"));
}

TEST(NumbersFromFilesTest, CurveWithANanKeyOrTimeStaysInsideItsKeys) {
    // The NaN key has no effect: at 0.5 the curve is halfway from 1 to 3 and gives 2, with no
    // trace of the 5. A NaN query gives the first key's value.
    AnimationCurve curve({{0.0f, 1.0f}, {NAN, 5.0f}, {1.0f, 3.0f}});
    EXPECT_FLOAT_EQ(curve.Evaluate(NAN), 1.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 2.0f);
    // AddKey has to keep the constructor's rule. If this key counted as the last one, the query
    // past the end would give 9 instead of 3.
    curve.AddKey({NAN, 9.0f});
    EXPECT_FLOAT_EQ(curve.Evaluate(2.0f), 3.0f);
}

TEST(NumbersFromFilesTest, AtlasRectanglesOutOfRangeTakeTheDefault) {
    AssetTreeApp app;
    LogCapture log;
    AssetLoadContext ctx{"Common/Sheet", "Sheet", ".atlas.xml", nullptr};
    // Each field falls back on its own: x, y, height and the right border become 0, while width 4
    // and left border 1 are kept and the sprite stays in the atlas.
    auto atlas = Atlas::Parse(Bytes("<Atlas><Sprite name=\"a\" x=\"2147483647\" y=\"-5\" width=\"4\" "
                                    "height=\"99999999999\" left=\"1\" right=\"x\"/></Atlas>"),
                              ctx);
    ASSERT_TRUE(atlas);
    const AtlasSprite* s = atlas->GetSprite("a");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->x, 0);
    EXPECT_EQ(s->y, 0);
    EXPECT_EQ(s->width, 4);
    EXPECT_EQ(s->height, 0);
    EXPECT_EQ(s->borderLeft, 1);
    EXPECT_EQ(s->borderRight, 0);
    EXPECT_TRUE(log.Contains("Atlas Common/Sheet: Sprite \"a\" x = \"2147483647\""));
}

TEST(NumbersFromFilesTest, DeeplyNestedObjectsAreRefused) {
    TestApp app;
    auto nested = [](int depth) {
        std::string xml;
        for (int i = 0; i < depth; ++i) xml += "<Object name=\"o\">";
        for (int i = 0; i < depth; ++i) xml += "</Object>";
        return xml;
    };
    LogCapture log;
    EXPECT_EQ(TemplateAsset::Parse(Bytes(nested(5000)), "Deep.prefab.xml"), nullptr);
    EXPECT_TRUE(log.Contains("Deep.prefab.xml nests deeper than 256 levels"));
    // A scene wraps the same nesting in its own root element and goes through the asset loader,
    // which must refuse it too.
    EXPECT_EQ(AssetDatabase::LoadBytes(Bytes("<Scene>" + nested(5000) + "</Scene>"), "Scenes/Deep",
                                       ".scene.xml", nullptr),
              nullptr);
    EXPECT_NE(TemplateAsset::Parse(Bytes(nested(200)), "Fine.prefab.xml"), nullptr);
}

// Found by fuzzing: a texture named .png that holds another format, or a PNG
// header claiming a huge size; a WAV whose data chunk claims 4 GB.
TEST(NumbersFromFilesTest, DecodersRefuseWhatTheHeadersCannotBack) {
    TestApp app;
    LogCapture log;
    // The explicit length keeps the embedded zero bytes; built from the bare literal, the string
    // would end at the first of them.
    const std::string xcf = std::string("gimp xcf \x89P\0\0\0\x08\x08\x06\0\0\0", 21) + std::string(40, '\0');
    EXPECT_EQ(Texture::Decode(Bytes(xcf), "Fake.png"), nullptr);
    EXPECT_TRUE(log.Contains("Fake.png is not a PNG file"));
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\x00\x10\x00\x00\x00\x00\x00\x10\x08\x06\0\0\0", 29);
    // No image data follows the header, so the refusal has to rest on the size it claims.
    EXPECT_EQ(Texture::Decode(Bytes(png), "Huge.png"), nullptr);
    EXPECT_TRUE(log.Contains("header size 1048576 x 16 is outside 1 to 8192"));

    std::string wav(
        "RIFF\xb4\x01\0\0WAVEfmt "
        "\x10\0\0\0\x01\0\x01\0\x40\x1f\0\0\x80\x3e\0\0\x02\0\x10\0data\x90\x01\x1f\xef",
        44);
    // The whole file is 44 + 400 = 444 bytes, far short of the size the data chunk claims.
    wav += std::string(400, '\x11');
    EXPECT_EQ(AudioClip::FromBytes(Bytes(wav), ".wav", "Long"), nullptr);
    EXPECT_TRUE(log.Contains("claims 4011786640 bytes"));
}

}  // namespace
