// The gate for outside bytes: size, hash and kind, and the short forms of
// outside text that log lines and boxes use.
#include <gtest/gtest.h>

#include "data/Admission.h"
#include "engine/Settings.h"
#include "engine/assets/ContentHash.h"
#include "tests/support/TestApp.h"

namespace {

using Kind = Admission::Kind;

// Each row pairs some bytes with a rule of name, size cap, hash and kind, and names the part of
// the reason that must come back.
TEST(AdmissionTest, SizeHashAndKindAreChecked) {
    // Only the first four bytes are a zip's, the rest is filler, so the kind is told from the
    // start of the data. The 104 bytes fit the cap of 1000 but not the cap of 50.
    const std::string zip = std::string("PK\x03\x04", 4) + std::string(100, 'z');
    const std::string md5 = ContentHash::Md5Hex(zip);
    struct Case {
        const char* what;
        std::string bytes;
        Admission::Rule rule;
        const char* refusal;  // "" when admitted, else a part of the reason
    };
    const std::vector<Case> cases = {
        {"whole bundle", zip, {"bundle", 1000, md5, Kind::Zip}, ""},
        {"another hash", zip, {"bundle", 1000, std::string(md5.size(), 'f'), Kind::Zip}, "hash"},
        {"one byte flipped", std::string(zip).replace(50, 1, "y"), {"bundle", 1000, md5, Kind::Zip}, "hash"},
        {"over the cap", zip, {"bundle", 50, "", Kind::Zip}, "more than the 50 allowed"},
        {"html for a bundle", "<html>oops</html>", {"bundle", 1000, "", Kind::Zip}, "not a zip bundle"},
        {"xml document", "\xEF\xBB\xBF  <Root/>", {"doc", 1000, "", Kind::Xml}, ""},
        {"not xml", "Root", {"doc", 1000, "", Kind::Xml}, "not an XML document"},
        {"jpeg picture", "\xFF\xD8\xFF\xE0....", {"pic", 1000, "", Kind::Picture}, ""},
        {"text for a picture", "hello", {"pic", 1000, "", Kind::Picture}, "not a PNG, JPEG or GIF"},
        {"quoted answer", "\"abc\"", {"answer", 10, "", Kind::QuotedText}, ""},
        {"unquoted answer", "abc", {"answer", 10, "", Kind::QuotedText}, "not a quoted answer"},
    };
    for (const Case& c : cases) {
        // Check returns the reason for a refusal, and an empty string means the bytes are
        // admitted.
        const std::string refused = Admission::Check(std::string_view(c.bytes), c.rule);
        if (!*c.refusal)
            EXPECT_EQ(refused, "") << c.what;
        else
            EXPECT_NE(refused.find(c.refusal), std::string::npos) << c.what << ": " << refused;
    }
    // Upper-case hashes from a manifest compare equal.
    std::string upper = md5;
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF.
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(Admission::Check(std::string_view(zip), {"bundle", 1000, upper, Kind::Zip}), "");
}

TEST(AdmissionTest, OutsideTextIsCutAtACharacterWithItsSize) {
    EXPECT_EQ(Admission::Prefix("short"), "short");
    const std::string big = std::string(5000, 'a');
    // The limit counts bytes of the text itself: ten are kept, and the three-byte ellipsis and the
    // size come on top.
    EXPECT_EQ(Admission::Prefix(big, 10), "aaaaaaaaaa\xE2\x80\xA6 (5000 bytes)");
    // "é" is two bytes: a cut never splits it.
    EXPECT_EQ(Admission::CapText("ab\xC3\xA9z", 3), "ab\xE2\x80\xA6");
    // In this text the two-byte letter takes bytes 3 and 4. A cap of 3 would end inside it, so the
    // cut moves back to 2; a cap of 4 keeps it whole.
    EXPECT_EQ(Admission::CapText("ab\xC3\xA9z", 4), "ab\xC3\xA9\xE2\x80\xA6");
}

TEST(AdmissionTest, CapSettingsAreCheckedToTheirRange) {
    TestApp app;
    EXPECT_EQ(Admission::AnswerBytes(), 256 * 1024);
    // Zero, negative, huge and non-numeric values all give the default back; they are not moved to
    // the nearest allowed value.
    for (const char* bad : {"0", "-5", "1e30", "99999999999", "lots"}) {
        Settings::Set("server.maxAnswerBytes", bad);
        Settings::Set("content.maxBundles", bad);
        EXPECT_EQ(Admission::AnswerBytes(), 256 * 1024) << bad;
        EXPECT_EQ(Admission::MaxBundles(), 256) << bad;
    }
    Settings::Set("server.maxAnswerBytes", "4096");
    EXPECT_EQ(Admission::AnswerBytes(), 4096);
}

}  // namespace
