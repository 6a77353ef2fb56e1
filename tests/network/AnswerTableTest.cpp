// Every kind of answer the game server (or the way to it) can give, through
// the whole client without a server: the typed result the network layer
// returns to the request's caller, and what the player then sees through
// the framework's presenter (the fatal error box and its way back to the
// title, a server's box or message, a scene change).
#include <gtest/gtest.h>

#include <optional>

#include "data/TableManager.h"
#include "engine/Format.h"
#include "framework/InstanceMsg.h"
#include "framework/NetResultPresenter.h"
#include "framework/SceneDirector.h"
#include "network/DateTimeText.h"
#include "network/WWWErrorCode.h"
#include "tests/network/NetworkFixture.h"

namespace {

using Kind = NetResult::Kind;

enum class Sees { Nothing, ErrorBox, Box, Message, Scene };

struct AnswerCase {
    const char* name;
    std::string body;  // the decrypted answer; ignored when the transport failed
    bool reached;      // the transport delivered it; else it failed with `error`
    std::string error;
    bool ownAck;  // WWWTestEcho (its own record) or WWWTestBase (the base Ack)
    Kind kind;
    int acks;  // calls of the request's Ack()
    Sees sees;
    std::string shown;  // the box's text, the message's text or the scene's name
};

void PrintTo(const AnswerCase& c, std::ostream* os) {
    *os << c.name;
}

std::string Body(int state, const std::string& value = "", int blockType = -1) {
    nlohmann::json j{{"_result", state}, {"_resultValue", value}};
    if (blockType >= 0)
        j["_blockInfo"] = {
            {"_type", blockType}, {"_reason", "cheating"}, {"_dueDate", "2027-01-02T03:04:05"}};
    return j.dump();
}

AnswerCase Ok(const char* name, std::string body, int acks, Sees sees = Sees::Nothing,
              std::string shown = "") {
    return {name, std::move(body), true, "", true, Kind::Success, acks, sees, std::move(shown)};
}
AnswerCase Refused(const char* name, std::string body, Kind kind, int acks, std::string shown) {
    return {name, std::move(body), true, "", true, kind, acks, Sees::ErrorBox, std::move(shown)};
}
AnswerCase Failed(const char* name, std::string error, Kind kind) {
    return {name, "", false, std::move(error), true, kind, 0, Sees::ErrorBox, "\n ErrorCode : N0203"};
}

std::string Due() {
    return DateTimeText::Format(DateTimeText::Parse("2027-01-02T03:04:05").value_or(0));
}

class AnswerTableTest : public NetworkTest, public ::testing::WithParamInterface<AnswerCase> {
  protected:
    std::shared_ptr<WWWData> Request(const AnswerCase& c) {
        WWWErrorCode::Register({{"WWWTestEcho", {2, 3}}, {"WWWTestBase", {2, 3}}});
        if (c.ownAck) return Make<WWWTestEcho>();
        return Make<WWWTestBase>();
    }
    // The result and what the player sees of it, as the case says.
    void Check(const AnswerCase& c, const WWWData& www, const NetResult& r);
    // The texts of the instant messages now shown, each with its place.
    std::vector<std::pair<std::string, std::string>> Messages() {
        std::vector<std::pair<std::string, std::string>> shown;
        InstanceMsg* msg = InstanceMsg::Find();
        if (!msg) return shown;
        std::vector<InstanceMsgData*> data;
        msg->gameObject()->GetComponentsInChildren(data, true);
        for (InstanceMsgData* d : data) {
            GameObject* label = d->gameObject()->Find("Msg");
            UILabel* l = label ? label->GetComponent<UILabel>() : nullptr;
            shown.emplace_back(d->gameObject()->parent()->name(), l ? l->text() : "<no label>");
        }
        return shown;
    }
};

void AnswerTableTest::Check(const AnswerCase& c, const WWWData& www, const NetResult& r) {
    EXPECT_EQ(NetResult::KindName(r.kind), std::string(NetResult::KindName(c.kind))) << r.error;
    EXPECT_EQ(r.className, www.TypeName());
    EXPECT_EQ(r.fatal, c.sees == Sees::ErrorBox);
    EXPECT_EQ(WebConnector::Find()->isActive(), !r.fatal) << "a fatal result stops the connector";
    EXPECT_TRUE(www.disposed());
    EXPECT_TRUE(WebConnector::GetClearState());
    if (auto* echo = dynamic_cast<const WWWTestEcho*>(&www)) {
        EXPECT_EQ(echo->acks, c.acks);
    }
    if (r.ok() && c.acks > 0) {
        EXPECT_NE(std::dynamic_pointer_cast<EchoAck>(r.ack), nullptr) << "the class's own record";
    }

    app.Step(2);
    const std::string scene = SceneManager::GetActiveSceneName();
    switch (c.sees) {
        case Sees::Nothing:
        case Sees::Message:
        case Sees::Scene:
            EXPECT_EQ(OpenBoxes(), 0);
            break;
        case Sees::ErrorBox:
        case Sees::Box:
            ASSERT_EQ(OpenBoxes(), 1);
            EXPECT_EQ(TopBoxText(), c.shown);
            break;
    }
    const auto messages = Messages();
    if (c.sees == Sees::Message) {
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].second, c.shown);
    } else {
        EXPECT_TRUE(messages.empty());
    }
    if (c.sees == Sees::Scene)
        EXPECT_TRUE(Until([&] { return SceneManager::GetActiveSceneName() == c.shown; }, 10.0));
    else
        EXPECT_EQ(scene, "A");

    if (c.sees == Sees::ErrorBox) {
        // The box ignores the back key; its button goes back to the title.
        app.RunSeconds(0.5f);
        EXPECT_NE(MsgBox::Find()->openBoxes().back()->GetComponent<MsgBoxIgnoreBackButton>(), nullptr);
        MsgBox::Find()->openBoxes().back()->Find("Background/Yes")->GetComponent<UIButton>()->OnClick();
        EXPECT_TRUE(Until([] { return SceneManager::GetActiveSceneName() == "Title"; }, 10.0));
    }
}

TEST_P(AnswerTableTest, GivesItsTypedResultAndShowsWhatThePlayerSees) {
    const AnswerCase& c = GetParam();
    Connect();
    std::shared_ptr<WWWData> www = Request(c);
    bool activeWhenTold = false;
    www->_onResult = [&](const NetResult&) { activeWhenTold = WebConnector::Find()->isActive(); };
    const NetResult r = Answer(www, c.body, c.reached, c.error);
    EXPECT_EQ(activeWhenTold, !r.fatal) << "stopped before the caller hears, so that it sends nothing more";
    Check(c, *www, r);
}

// The same answers from the reference server, over HTTP: the ones it can be
// told to give (any state, block or text; an error status; no answer; a
// body that is not Base64).
TEST_P(AnswerTableTest, FromTheServerGivesTheSameResult) {
    const AnswerCase& c = GetParam();
    ServerBehaviour b;
    nlohmann::json body = nlohmann::json::parse(c.body, nullptr, false);
    if (c.reached && body.is_object()) {
        b.state = body["_result"].get<int>();
        b.resultValue = body["_resultValue"].get<std::string>();
        if (body.contains("_blockInfo")) b.blockInfo = body["_blockInfo"];
    } else if (c.kind == Kind::TransportFailure) {
        b.httpStatus = 500;
    } else if (c.kind == Kind::BadResponse && !c.reached) {
        b.body = ServerBehaviour::Body::NotBase64;
    } else if (std::string(c.name) == "TimeOut") {
        b.noAnswer = true;
        Settings::Set("http.requestTimeout", "0.3");
    } else {
        GTEST_SKIP() << "the server sends only JSON objects, and times out one way";
    }
    Connect();
    std::shared_ptr<WWWData> www = Request(c);
    server.SetBehaviour(std::string(www->TypeName()).substr(3), b);  // the class name without "WWW"
    std::optional<NetResult> r;
    www->_onResult = [&](const NetResult& got) { r = got; };
    www->Req();
    ASSERT_TRUE(Until([&] { return r.has_value(); }, 10.0));
    Settings::Set("http.requestTimeout", "");
    Check(c, *www, *r);
}

const std::string kFailed = "\n ErrorCode : C0203";

INSTANTIATE_TEST_SUITE_P(
    Answers, AnswerTableTest,
    ::testing::Values(
        Ok("Success", Body(1), 1), Ok("IgnoreAck", Body(3), 1),
        Ok("InstantMessage", Body(4, "[FF0000]hello"), 1, Sees::Message, "[FF0000]hello"),
        Ok("ServerBox", Body(5, "Server says hi"), 1, Sees::Box, "Server says hi"),
        Ok("ChangeScene", Body(2, "B"), 1, Sees::Scene, "B"),
        Ok("ChangeSceneEmpty", Body(2), 1, Sees::Scene, "Title"),
        Ok("ChangeSceneUnknown", Body(2, "NoSuchScene"), 1, Sees::Scene, "Title"),
        // The event state shows its table text at the top and is judged on the base record.
        Ok("EventBuffNotSync", Body(24), 0, Sees::Message,
           TableManager::String(WebConnector::EVENT_BUFF_LANG_ID)),
        AnswerCase{"SuccessWithoutARecord", Body(1), true, "", false, Kind::ServerError, 0, Sees::ErrorBox,
                   kFailed},
        Refused("ServerError", Body(0), Kind::ServerError, 0, kFailed),
        Refused("NotSync", Body(6), Kind::ServerError, 0, kFailed),
        Refused("UnknownState", Body(99), Kind::ServerError, 0, kFailed),
        Refused("NotJson", "not json", Kind::BadResponse, 0, kFailed),
        Refused("NotAnObject", "[1,2]", Kind::BadResponse, 0, kFailed),
        Refused("Maintenance", Body(7, "", 1), Kind::Maintenance, 1,
                Format(TableManager::String(WebConnector::MAINTERNANCE_LANG_ID), Due())),
        Refused("ForcedVersion", Body(7, "", 2), Kind::ForcedVersion, 1,
                TableManager::String(WebConnector::CHECK_VERSION_LANG_ID)),
        Refused("MinorVersion", Body(7, "", 6), Kind::ForcedVersion, 1,
                TableManager::String(WebConnector::CHECK_VERSION_LANG_ID)),
        Refused("UserBlocked", Body(7, "", 7), Kind::UserBlocked, 1,
                Format(TableManager::String(WebConnector::BLOCKED_USER_LANG_ID), "cheating", Due())),
        Refused("UserKicked", Body(7, "", 8), Kind::UserKicked, 1,
                TableManager::String(WebConnector::FAILED_NET_LANG_ID)),
        Refused("BlockedOfNoType", Body(7, "", 0), Kind::Blocked, 1, ""),
        Failed("TransportFailure", "HTTP 500 (http://x/)", Kind::TransportFailure),
        Failed("TimeOut", "timed out: no data for 30 s (http://x/)", Kind::TimeOut),
        Failed("CurlTimeOut", "Operation timed out after 500 milliseconds with 0 bytes received",
               Kind::TimeOut),
        Failed("Unreadable", NetResult::kUnreadableAnswer, Kind::BadResponse)),
    [](const auto& info) { return std::string(info.param.name); });

// An asynchronous request of no loader fails without a box: its caller alone hears of it.
TEST_F(NetworkTest, AnAsynchronousFailureReachesOnlyItsCaller) {
    Connect();
    for (const std::string& body : {Body(0), std::string("not json")}) {
        Outcomes out;
        auto www = Make<WWWTestEcho>(&out);
        www->_async = true;
        const NetResult r = Answer(www, body);
        EXPECT_FALSE(r.ok());
        EXPECT_FALSE(r.fatal);
        EXPECT_EQ(out.results.size(), 1u);
        app.Step(2);
        EXPECT_EQ(OpenBoxes(), 0);
        EXPECT_TRUE(WebConnector::Find()->isActive());
    }
}

// A block's text names the end of the maintenance and the reason of a block.
TEST(NetResultPresenterTest, TheFatalTextOfEachKind) {
    TestApp app;
    NetResult r;
    r.fatal = true;
    r.errorCode = "N0102";
    EXPECT_EQ(
        NetResultPresenter::FatalText(r),
        Format("{0}\n ErrorCode : {1}", TableManager::String(WebConnector::FAILED_NET_LANG_ID), "N0102"));
    r.errorCode.clear();
    EXPECT_EQ(NetResultPresenter::FatalText(r), TableManager::String(WebConnector::FAILED_NET_LANG_ID));
    r.kind = Kind::Blocked;
    r.errorCode = "C0102";  // a blocked client's box never shows a code
    EXPECT_EQ(NetResultPresenter::FatalText(r), "");
}

}  // namespace
