/*
 * Checks how requests and answers are turned into text and back, without contacting a server.
 * Records go through JSON, with date-times in their own text form, and class names become request
 * paths. The last two tests cover the encrypted layer around that JSON: unwrapping an answer body
 * and building the form that carries a request. Those two create a TestApp first, since the cipher
 * reads its key from the settings.
 */
#include <gtest/gtest.h>

#include "framework/base/Crypto.h"
#include "network/AckParam.h"
#include "network/DateTimeText.h"
#include "network/ReqParam.h"
#include "network/WWWData.h"
#include "network/WWWRequest.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestApp.h"

namespace {

TEST(RecordsTest, RequestRecordHasItsMembersUnderTheirOwnNames) {
    ReqParam req;
    // A fraction of .25 is 250 milliseconds and is written back without its trailing zero.
    req._time = *DateTimeText::Parse("2026-12-25T06:17:08.25");
    req._nLangType = 1;
    nlohmann::json j = req.ToJson();
    EXPECT_EQ(j["_time"], "2026-12-25T06:17:08.25");
    EXPECT_EQ(j["_nLangType"], 1);
    EXPECT_EQ(j["_version"], (nlohmann::json{{"CLIENT_FORCED_VERSION", 1},
                                             {"XML_VERSION", 0},
                                             {"CLIENT_MAJOR_VERSION", 1},
                                             {"CLIENT_MIDDLE_VERSION", 0},
                                             {"CLIENT_MINOR_VERSION", 0}}));
    AckParam ack;
    ack._blockInfo._type = BlockInfo::eType::USER_BLOCK;
    nlohmann::json a = ack.ToJson();
    for (const char* member : {"_time", "_result", "_resultValue", "_blockInfo", "_server"})
        EXPECT_TRUE(a.contains(member)) << member;
    // Enumerators travel as their numbers, so renumbering BlockInfo::eType would change what is
    // sent.
    EXPECT_EQ(a["_blockInfo"]["_type"], 7);
    EXPECT_EQ(a["_server"]["GameDB_ShardNumber"], 0);
}

TEST(RecordsTest, DateTimesAreIso8601OnTheLocalClock) {
    struct Case {
        const char* text;
        const char* written;  // nullptr: not a date-time
    };
    // Fractions are cut to milliseconds, so .1234567 becomes .123, and whole seconds get no
    // fraction. A trailing Z shifts 12:17:08 by nine hours to 21:17:08. Dates before 1970 are
    // valid, while 30 February is refused rather than rolled over into March.
    const Case cases[] = {
        {"2026-12-24T21:17:08", "2026-12-24T21:17:08"},
        {"2026-12-24T21:17:08.1234567", "2026-12-24T21:17:08.123"},
        {"2026-12-24T12:17:08Z", "2026-12-24T21:17:08"},       // UTC to UTC + 9
        {"2026-12-24T21:17:08+09:00", "2026-12-24T21:17:08"},  // already local
        {"1969-12-31T23:59:59", "1969-12-31T23:59:59"},
        {"2026-02-30T00:00:00", nullptr},
        {"2026-12-24 21:17", nullptr},
        {"yesterday", nullptr},
    };
    for (const Case& c : cases) {
        auto t = DateTimeText::Parse(c.text);
        if (!c.written) {
            EXPECT_FALSE(t) << c.text;
            continue;
        }
        ASSERT_TRUE(t) << c.text;
        EXPECT_EQ(DateTimeText::Format(*t), c.written) << c.text;
    }
}

TEST(RecordsTest, MembersOfTheWrongTypeKeepTheirDefaults) {
    LogCapture log;
    AckParam ack;
    // The string "1" is not converted to a number, and 300000000000 does not fit in 32 bits, so
    // both members keep their defaults. A bad member does not stop the reading: _resultValue still
    // arrives.
    ack.FromJson(nlohmann::json::parse(
        R"({"_result":"1","_resultValue":"ok","_blockInfo":{"_type":300000000000,"_dueDate":"never"},"_server":[1]})"));
    EXPECT_EQ(ack._result, WWWState::STATE_ERROR);
    EXPECT_EQ(ack._resultValue, "ok");
    EXPECT_EQ(ack._blockInfo._type, BlockInfo::eType::NONE);
    EXPECT_EQ(ack._blockInfo._dueDate, 0);
    EXPECT_TRUE(log.Contains("JSON member _result has the wrong type"));
    EXPECT_TRUE(log.Contains("JSON member _dueDate is not an ISO 8601 date-time"));
    EXPECT_TRUE(log.Contains("JSON member _server has the wrong type"));
}

TEST(RecordsTest, PathDropsEveryWWWOfTheClassName) {
    EXPECT_EQ(WWWData::PathOf("WWWShopBuy"), "api/ShopBuy/");
    EXPECT_EQ(WWWData::PathOf("WWWLogin"), "api/Login/");
    EXPECT_EQ(WWWData::PathOf("MyWWWThingWWW"), "api/MyThing/");
}

TEST(RecordsTest, AnswerUnwrappingTakesEscapedSlashesAndRefusesBrokenBodies) {
    TestApp app;  // the cipher key setting
    const std::string json = R"({"_result":1,"_resultValue":"a/b?c>d"})";
    std::string base64 = Crypto::AES::Encrypt(json);
    // Pick a text whose Base64 holds slashes, so the escapes matter.
    for (int i = 0; base64.find('/') == std::string::npos && i < 200; ++i)
        base64 = Crypto::AES::Encrypt(json + std::string(i, ' '));
    ASSERT_NE(base64.find('/'), std::string::npos);
    std::string escaped;
    for (char c : base64) {
        // JSON allows a slash inside a string to be written with a backslash before it, so both
        // spellings must unwrap to the same text.
        if (c == '/') escaped += '\\';
        escaped += c;
    }
    auto plain = WWWRequest::UnwrapAnswer("\"" + base64 + "\"");
    auto unescaped = WWWRequest::UnwrapAnswer("\"" + escaped + "\"");
    ASSERT_TRUE(plain);
    ASSERT_TRUE(unescaped);
    EXPECT_EQ(*plain, *unescaped);
    EXPECT_EQ(nlohmann::json::parse(*plain)["_resultValue"], "a/b?c>d");

    // In order: an empty body, a lone quote, an empty string, Base64 cut to ten characters,
    // characters outside Base64, and valid Base64 of sixteen bytes that were never encrypted. The
    // last has the length of a whole AES block, so a length check alone would let it pass.
    for (std::string broken :
         {std::string(), std::string("\""), std::string("\"\""), "\"" + base64.substr(0, 10) + "\"",
          std::string("\"not*base64!\""), "\"" + Crypto::Base64Encode("sixteen bytes!!!") + "\""})
        EXPECT_FALSE(WWWRequest::UnwrapAnswer(broken)) << broken;
}

TEST(RecordsTest, TheFormHasNoRequestKeyFieldWithoutAKey) {
    TestApp app;
    WebFormat format;
    format._reqParam = "cipher";
    HttpFields form = WWWRequest::BuildForm(format, "", true);
    ASSERT_EQ(form.size(), 1u);
    EXPECT_EQ(form[0].first, "inputParam");
    EXPECT_EQ(form[0].second, "cipher");

    form = WWWRequest::BuildForm(format, "key", true);
    ASSERT_EQ(form.size(), 2u);
    EXPECT_EQ(form[1].first, "requestKey");
    // A failed decryption yields an empty string and so a plain mismatch, instead of reading an
    // empty optional.
    EXPECT_EQ(Crypto::AES::Decrypt(form[1].second).value_or(""), "key");
    // The last argument decides whether the key is encrypted; with false it goes into the form as
    // it is.
    EXPECT_EQ(WWWRequest::BuildForm(format, "key", false)[1].second, "key");
}

}  // namespace
