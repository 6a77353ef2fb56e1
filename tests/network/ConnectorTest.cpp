#include <gtest/gtest.h>

#include "data/Config.h"
#include "framework/SceneDirector.h"
#include "network/CheckNet.h"
#include "network/WWWErrorCode.h"
#include "services/WWWLeaderboardSubmit.h"
#include "tests/network/NetworkFixture.h"

namespace {

using Body = ServerBehaviour::Body;

TEST_F(NetworkTest, QueuedRequestsGoOneAfterAnotherAndEchoTheirRecord) {
    Connect();
    ServerBehaviour slow;
    slow.delayMilliseconds = 150;
    server.SetBehaviour("TestEcho", slow);
    Outcomes out;
    Make<WWWTestEcho>(&out)->Req();
    Make<WWWTestOther>(&out)->Req();
    EXPECT_FALSE(WebConnector::GetClearState());
    // While the first is delayed the second has not reached the server.
    ASSERT_TRUE(Until([&] { return ServerLines("/ping") > 0; }));
    app.Step(20);
    EXPECT_EQ(ServerLines("/api/TestOther/"), 0);
    ASSERT_TRUE(Idle());
    EXPECT_EQ((std::vector<std::string>{"WWWTestEcho", "WWWTestOther"}), out.order);
    EXPECT_EQ((std::vector<int>{1, 1}), out.states);
    EXPECT_EQ(OpenBoxes(), 0);
    // The request record reached the server under its members' own names.
    EXPECT_TRUE(log.Contains("http://127.0.0.1:" + std::to_string(server.port()) +
                             "/api/TestEcho/ Input: {\"_nLangType\""));
    EXPECT_TRUE(log.Contains("ReqTime : "));
}

TEST_F(NetworkTest, AnAsynchronousRequestPassesOneThatWaitsForItsCheck) {
    // The reachability probe itself is slow: the queued request waits on it.
    ServerBehaviour slow;
    slow.delayMilliseconds = 400;
    server.SetBehaviour("SlowPing", slow);
    WebConnector::setConnectInfo(false, "127.0.0.1:{0}/", server.port());
    WebConnector::setConnectPingInfo("http://127.0.0.1:{0}/api/SlowPing/", server.port());
    WebConnector::Start();
    Outcomes out;
    Make<WWWTestEcho>(&out)->Req();
    app.Step();
    WWWTestOther* async = Make<WWWTestOther>(&out);
    async->_async = true;
    async->Req();
    ASSERT_TRUE(Idle());
    EXPECT_EQ((std::vector<std::string>{"WWWTestOther", "WWWTestEcho"}), out.order);
}

TEST_F(NetworkTest, ClearStateIsFalseWhileATransportComponentExists) {
    Connect();
    ServerBehaviour slow;
    slow.delayMilliseconds = 200;
    server.SetBehaviour("TestEcho", slow);
    WWWTestEcho* www = Make<WWWTestEcho>();
    www->_async = true;  // no queue, nothing current: only the transport component
    www->Req();
    WebConnector* c = WebConnector::Find();
    EXPECT_TRUE(c->_requestQueue.empty());
    EXPECT_EQ(c->_currentFormat, nullptr);
    EXPECT_NE(c->gameObject()->GetComponent<WWWRequest>(), nullptr);
    EXPECT_FALSE(WebConnector::GetClearState());
    ASSERT_TRUE(Idle());
    EXPECT_EQ(c->gameObject()->GetComponent<WWWRequest>(), nullptr);
}

// A record class of its own, which the connection settings may name.
class RoutedReq : public ReqParam {
    QD_RECORD(RoutedReq)
};
class WWWTestRouted : public WWWTestEcho {
    QD_COMPONENT(WWWTestRouted)
  public:
    void Req() override {
        GetReq<RoutedReq>();
        WWWData::Req();
    }
};

TEST_F(NetworkTest, AClassSpecificAddressIsUsedOnlyWhenBothSettingsExist) {
    // A second server for the class named by the settings.
    GameServer other;
    other.SetLogSink([](const std::string&) {});
    GameServer::Options options;
    options.keepAlive = false;
    ASSERT_TRUE(other.Start(options));
    Connect();
    Config::InitConnectConfig(
        "<Root><Item Name=\"RoutedReq_IP\" Value=\"127.0.0.1:{0}/\"/><Item Name=\"RoutedReq_PORT\" Value=\"" +
        std::to_string(other.port()) + "\"/><Item Name=\"ReqParam_IP\" Value=\"10.0.0.1:{0}/\"/></Root>");
    Outcomes out;
    Make<WWWTestRouted>(&out)->Req();
    Make<WWWTestEcho>(&out)->Req();  // ReqParam has an address but no port: the default server
    ASSERT_TRUE(Idle());
    Config::InitConnectConfig("<Root/>");
    EXPECT_EQ(out.states, (std::vector<int>{1, 1}));
    EXPECT_EQ(other.requestCount(), 1);
    EXPECT_EQ(ServerLines("/api/TestEcho/"), 1);
    EXPECT_EQ(ServerLines("/api/TestRouted/"), 0);

    WebConnector::Instance()->_HTTPS = true;
    EXPECT_EQ(WebConnector::getConnectURL(nullptr, "api/X/"),
              "https://127.0.0.1:" + std::to_string(server.port()) + "/api/X/");
}

TEST_F(NetworkTest, AnUnansweredRequestStopsAtTheErrorBoxWithItsCode) {
    // A closed port: the server's, stopped.
    const int port = server.port();
    server.Stop();
    WWWErrorCode::Register({{"WWWTestEcho", {2, 3}}});
    Connect(port);
    // Reachability passes (good ping level) so the request itself fails.
    WebConnector* c = WebConnector::Find();
    c->AttachPingChecker();
    c->_pingChecker->init(false, "", 5, 0, 0, 1, 1);
    c->_pingChecker->_isActive = true;
    c->_pingChecker->ResultPing(true);
    Make<WWWTestEcho>()->Req();
    ASSERT_TRUE(Until([&] { return OpenBoxes() > 0; }));
    EXPECT_EQ(TopBoxText(), "\n ErrorCode : N0203");
    EXPECT_FALSE(c->isActive());
    EXPECT_TRUE(log.Contains("www Request Error - "));
    EXPECT_EQ(WWWErrorCode::GetErrorCode("WWWTestOther"), "0000");

    // The box's button, tapped once the box has opened, returns to the title scene.
    app.RunSeconds(0.5f);
    GameObject* top = MsgBox::Find()->openBoxes().back().Get();
    top->Find("Background/Yes")->GetComponent<UIButton>()->OnClick();
    ASSERT_TRUE(Until([] { return SceneManager::GetActiveSceneName() == "Title"; }, 10.0));
}

TEST_F(NetworkTest, StopDisposesEveryQueuedRequest) {
    Connect();
    WebConnector::setConnectPingInfo("", 0);  // the checks cannot even start
    WebConnector::Find()->_checkNet->_pingAddress.clear();
    std::vector<Handle<WWWTestEcho>> queued;
    for (int i = 0; i < 3; ++i) {
        WWWTestEcho* www = Make<WWWTestEcho>();
        www->_webFormat = WebConnector::getWebFormat(www->_path, nullptr, 3, true);
        www->_webFormat->_www = Handle<WWWData>(www);
        WebConnector::Find()->_requestQueue.push_back(www->_webFormat);
        queued.emplace_back(www);
    }
    WebConnector::Stop();
    for (auto& h : queued) EXPECT_FALSE(h);
    EXPECT_TRUE(WebConnector::GetClearState());
}

TEST_F(NetworkTest, RemoveQueueCancelsAQueuedRequestAndTheQueueMovesOn) {
    Connect();
    Outcomes out;
    WWWTestEcho* first = Make<WWWTestEcho>(&out);
    first->Req();
    WWWTestOther* second = Make<WWWTestOther>(&out);
    second->Req();
    // The first is already current; the second is still queued.
    EXPECT_TRUE(WebConnector::Find()->RemoveQueue<WWWTestOther>());
    ASSERT_TRUE(Idle());
    EXPECT_EQ((std::vector<std::string>{"WWWTestEcho"}), out.order);
    EXPECT_EQ(ServerLines("/api/TestOther/"), 0);
}

TEST_F(NetworkTest, RequestsWhileInactiveAreDropped) {
    WebConnector::setConnectInfo(false, "127.0.0.1:{0}/", server.port());
    Make<WWWTestEcho>()->Req();
    EXPECT_TRUE(WebConnector::GetClearState());
    app.Step(5);
    EXPECT_EQ(server.requestCount(), 0);
}

// Each result state with the request's own Ack() and with the base one,
// on an answer as the transport hands it over.
struct StateCase {
    int state;
    bool ownAck;    // WWWTestEcho (its own record) or WWWTestBase (the base Ack)
    bool result;    // what Result() returns
    int acks;       // calls of Ack()
    bool errorBox;  // the fatal box opened
};

void PrintTo(const StateCase& c, std::ostream* os) {
    *os << "state " << c.state << (c.ownAck ? " own Ack" : " base Ack");
}

class ResultStateTest : public NetworkTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(ResultStateTest, StateIsHandledAsTheTableSays) {
    const StateCase c = GetParam();
    WebConnector::Start();
    WWWData* www = c.ownAck ? static_cast<WWWData*>(Make<WWWTestEcho>()) : Make<WWWTestBase>();
    www->_webFormat = std::make_shared<WebFormat>();
    int callbacks = 0;
    www->_callBack = [&](WWWData*) { ++callbacks; };
    AckParam answer;
    answer._result = static_cast<WWWState>(c.state);
    EXPECT_EQ(www->Result(true, answer.Dump()), c.result) << "state " << c.state;
    EXPECT_EQ(callbacks, 1);
    if (auto* echo = dynamic_cast<WWWTestEcho*>(www)) {
        EXPECT_EQ(echo->acks, c.acks) << "state " << c.state;
    }
    app.Step(2);
    EXPECT_EQ(OpenBoxes() > 0, c.errorBox) << "state " << c.state;
    EXPECT_EQ(WebConnector::Find()->isActive(), !c.errorBox);
}

INSTANTIATE_TEST_SUITE_P(
    States, ResultStateTest,
    ::testing::Values(StateCase{1, true, true, 1, false}, StateCase{3, true, true, 1, false},
                      StateCase{4, true, true, 1, false}, StateCase{6, true, false, 0, false},
                      StateCase{0, true, false, 0, false}, StateCase{24, true, true, 0, false},
                      StateCase{24, false, true, 0, false}, StateCase{7, true, true, 1, true},
                      StateCase{1, false, false, 0, false}, StateCase{99, true, false, 0, false}));

TEST_F(NetworkTest, UnreadableOrMistypedAnswersNeverThrow) {
    WebConnector::Start();
    WWWTestEcho* www = Make<WWWTestEcho>();
    www->_webFormat = std::make_shared<WebFormat>();
    EXPECT_FALSE(www->Result(true, "not json"));
    EXPECT_FALSE(www->Result(true, "[1,2]"));
    EXPECT_FALSE(www->Result(false, ""));
    // A member of the wrong type reads as its default, with a line.
    EXPECT_TRUE(www->Result(true, R"({"_result":1,"_resultValue":7,"_blockInfo":"x","_time":5})"));
    EXPECT_EQ(www->_ackParam->_resultValue, "");
    EXPECT_TRUE(log.Contains("JSON member _resultValue has the wrong type"));
    EXPECT_TRUE(log.Contains("JSON member _blockInfo has the wrong type"));
}

// A scene the game does not have falls back to "Title" with a line, rather
// than a "Loading" screen for ever.
TEST_F(NetworkTest, ChangeSceneStateGoesToTheNamedSceneOrTitle) {
    Connect();
    for (const char* value : {"B", "", "NoSuchScene"}) {
        ServerBehaviour b;
        b.state = 2;
        b.resultValue = value;
        server.SetBehaviour("TestEcho", b);
        Outcomes out;
        Make<WWWTestEcho>(&out)->Req();
        ASSERT_TRUE(Idle());
        ASSERT_EQ(out.states, std::vector<int>{1});
        const std::string expected = std::string(value) == "B" ? value : "Title";
        EXPECT_TRUE(Until([&] { return SceneManager::GetActiveSceneName() == expected; }, 10.0)) << expected;
        ASSERT_TRUE(Until([] { return !SceneDirector::Instance()->IsChangeScene(); }, 10.0));
        WebConnector::Instance()->_spanTimes.clear();
    }
    EXPECT_TRUE(
        log.Contains("The server asked for the scene \"NoSuchScene\", which this game does not have"));
}

// A server's text in a box or an instant message is shown as it stands (no
// markup) and capped in length.
TEST_F(NetworkTest, ServerTextsShowPlainAndCapped) {
    WebConnector::Start();
    const std::string text = "[FF0000]red[-] [url=x]link[/url] " + std::string(2000, 'w');
    struct Case {
        int state;
        const char* root;  // where the shown text lives
    };
    for (const Case& c : {Case{5, "MsgBoxRoot"}, Case{4, "InstanceMsg"}}) {
        SCOPED_TRACE(c.state);
        WWWTestEcho* www = Make<WWWTestEcho>();
        www->_webFormat = std::make_shared<WebFormat>();
        AckParam answer;
        answer._result = static_cast<WWWState>(c.state);
        answer._resultValue = text;
        EXPECT_TRUE(www->Result(true, answer.Dump()));
        app.Step(2);
        GameObject* root = GameObject::FindRoot("UI Root");
        ASSERT_NE(root, nullptr);
        std::vector<UILabel*> labels;
        root->GetComponentsInChildren(labels, true);
        const UILabel* shown = nullptr;
        for (const UILabel* l : labels)
            if (l->text().rfind("[FF0000]red", 0) == 0) shown = l;
        ASSERT_NE(shown, nullptr);
        EXPECT_FALSE(shown->supportEncoding());
        EXPECT_LE(shown->text().size(), WWWData::kMaxServerTextBytes + 3);
        EXPECT_EQ(shown->text().substr(shown->text().size() - 3), "\xE2\x80\xA6");
    }
    // The leaderboard's own submission, answered under the result popup, opens no box.
    MsgBox::Instance()->Close(MsgBox::Instance()->openBoxes().back().Get(), true,
                              MsgBox::PopupAnimation::None);
    app.Step(2);
    ASSERT_EQ(OpenBoxes(), 0);
    WWWLeaderboardSubmit* submit = Make<WWWLeaderboardSubmit>();
    submit->_webFormat = std::make_shared<WebFormat>();
    AckParam answer;
    answer._result = WWWState::STATE_IGNORE_ACK_MSG_BOX;
    answer._resultValue = "Server says hi";
    submit->Result(true, answer.Dump());
    app.Step(2);
    EXPECT_EQ(OpenBoxes(), 0);
    std::vector<UILabel*> labels;
    GameObject::FindRoot("UI Root")->GetComponentsInChildren(labels, true);
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](const UILabel* l) {
        return l->text() == "Server says hi" && !l->supportEncoding();
    }));
}

TEST_F(NetworkTest, ABlockAnswerStopsTheConnectorWithoutAnErrorCode) {
    Connect();
    ServerBehaviour b;
    b.state = 7;
    b.blockInfo = nlohmann::json{{"_type", 1}, {"_reason", ""}, {"_dueDate", "2027-01-02T03:04:05"}};
    server.SetBehaviour("TestEcho", b);
    Make<WWWTestEcho>()->Req();
    ASSERT_TRUE(Until([&] { return OpenBoxes() > 0; }));
    EXPECT_FALSE(WebConnector::Find()->isActive());
    EXPECT_EQ(TopBoxText().find("ErrorCode"), std::string::npos);
}

}  // namespace
