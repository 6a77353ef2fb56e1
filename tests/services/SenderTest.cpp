/*
 * Checks URL escaping, the mailto link of a problem report and the text that shares a score. The
 * fixture gives the settings, the device and the localization fixed values, so whole strings can
 * be compared. The results are read back from the fakes, which record opened URLs and shared
 * texts.
 */
#include <gtest/gtest.h>

#include "services/Sender.h"
#include "tests/services/ServiceFixture.h"

namespace {

class SenderTest : public ServiceFixture {
  protected:
    SenderTest() {
        Settings::Set("support.mail", "help@example.org");
        Settings::Set("store.androidUrl", "https://play.example.org/quadrop");
        Settings::Set("store.iosUrl", "https://apps.example.org/quadrop");
        fakes.device->model = "Pixel 7";
        fakes.device->os = "Android OS 14 / API-34";
        // The plus sign is deliberate input for the mail test: it has to reach the subject as %2B.
        fakes.localization->names["en"] = "Quadrop+";
    }
};

TEST_F(SenderTest, EscapesSpacesAsPercentTwentyAndPlusSignsAsTheirCode) {
    // Non-ASCII text is escaped byte by byte, so the two UTF-8 bytes of one letter give %C3%A9.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"a b", "a%20b"},
        {"1+1 = 2", "1%2B1%20%3D%202"},
        {"line\nbreak", "line%0Abreak"},
        {"[x]&y?z#", "%5Bx%5D%26y%3Fz%23"},
        {"keep-_.~AZaz09", "keep-_.~AZaz09"},
        {"\xC3\xA9", "%C3%A9"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Sender::EscapeURL(c.in), c.out) << c.in;
}

TEST_F(SenderTest, MailCarriesSubjectAndBodyWithTheDevice) {
    EXPECT_TRUE(Sender::MailTo());
    ASSERT_EQ(fakes.urls->opened.size(), 1u);
    const std::string url = fakes.urls->opened[0];
    EXPECT_EQ(url,
              "mailto:help@example.org?subject=%5BQuadrop%2B%5D%20Report%20a%20problem&body=" +
                  Sender::EscapeURL("Please write here.\n\n________\n\nDevice Model : Pixel 7\n\nDevice OS : "
                                    "Android OS 14 / API-34\n\n________"));
    // In a mailto link a + stands for itself, not for a space, so spaces must travel as %20.
    EXPECT_EQ(url.find('+'), std::string::npos);
    EXPECT_EQ(url.find(' '), std::string::npos);
}

TEST_F(SenderTest, ShareTextGroupsThousandsAndCarriesBothStoreLinks) {
    const struct {
        int score;
        const char* shown;
    } cases[] = {{0, "0"}, {999, "999"}, {12345, "12,345"}, {1234567, "1,234,567"}};
    for (const auto& c : cases) {
        // Emptied for each score, so the count of 1 below belongs to this case alone.
        fakes.share->texts.clear();
        EXPECT_EQ(Sender::ShareTo(c.score), ShareSheet::Outcome::Shared);
        EXPECT_EQ(Sender::score, c.score);
        ASSERT_EQ(fakes.share->texts.size(), 1u);
        EXPECT_EQ(fakes.share->texts[0],
                  std::string("I scored ") + c.shown +
                      " points with Quadrop+.\nCan you beat this? Join this game and score "
                      "high!\n\n________\n\nAndroid Link : https://play.example.org/quadrop"
                      "\n\nApple Link : https://apps.example.org/quadrop\n\n________");
    }
}

}  // namespace
