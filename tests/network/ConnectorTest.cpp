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
    // The delay keeps the first request in flight while frames are stepped, so a second request
    // sent too early would show in the server's log.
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
    auto async = Make<WWWTestOther>(&out);
    async->_async = true;
    async->Req();
    ASSERT_TRUE(Idle());
    EXPECT_EQ((std::vector<std::string>{"WWWTestOther", "WWWTestEcho"}), out.order);
}

TEST_F(NetworkTest, ClearStateIsFalseWhileATransportRuns) {
    Connect();
    ServerBehaviour slow;
    slow.delayMilliseconds = 200;
    server.SetBehaviour("TestEcho", slow);
    auto www = Make<WWWTestEcho>();
    www->_async = true;  // no queue, nothing current: only the transport
    www->Req();
    WebConnector* c = WebConnector::Find();
    EXPECT_TRUE(c->_requestQueue.empty());
    EXPECT_EQ(c->_currentFormat, nullptr);
    EXPECT_EQ(c->_transports.size(), 1u);
    // The request and its transport are plain objects: nothing is added to the connector's object.
    EXPECT_EQ(c->gameObject()->components().size(), 2u);  // the connector and its CheckNet
    EXPECT_FALSE(WebConnector::GetClearState());
    ASSERT_TRUE(Idle());
    EXPECT_TRUE(c->_transports.empty());
    EXPECT_TRUE(www->disposed());
}

// A record class of its own, which the connection settings may name.
class RoutedReq : public ReqParam {
    QD_RECORD(RoutedReq)
};
class WWWTestRouted : public WWWTestEcho {
    QD_REQUEST(WWWTestRouted)
  public:
    // Creates the RoutedReq record before the base Req() sends. The settings are looked up by the
    // record's class name, here RoutedReq_IP and RoutedReq_PORT, not by the request's class.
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
    // The addresses are set through a static call, so they are emptied here to keep them from
    // reaching later tests.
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
    // The two numbers are written with two digits each behind the letter: {2, 3} gives 0203 and
    // the box shows N0203. A class without an entry gives 0000.
    WWWErrorCode::Register({{"WWWTestEcho", {2, 3}}});
    Connect(port);
    // Reachability passes (good ping level) so the request itself fails.
    WebConnector* c = WebConnector::Find();
    c->AttachPingChecker();
    // The window holds one result and one failure makes it bad, so the single success reported
    // below is enough for a good level. The checker must also be active, because an inactive one
    // reports bad whatever its window holds.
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
    std::vector<std::weak_ptr<WWWTestEcho>> queued;
    Outcomes out;
    for (int i = 0; i < 3; ++i) {
        auto www = Make<WWWTestEcho>(&out);
        www->_webFormat = WebConnector::getWebFormat(www->_path, nullptr, 3, true);
        www->_webFormat->_www = www;
        WebConnector::Find()->Request(www->_webFormat);
        queued.emplace_back(www);
    }
    EXPECT_EQ(WebConnector::Find()->_requestQueue.size(), 3u);
    WebConnector::Stop();
    for (auto& h : queued) EXPECT_TRUE(h.expired());
    EXPECT_TRUE(WebConnector::GetClearState());
    // Each caller hears that its request went unanswered.
    ASSERT_EQ(out.results.size(), 3u);
    for (const NetResult& r : out.results) {
        EXPECT_EQ(r.kind, NetResult::Kind::Dropped);
        EXPECT_FALSE(r.fatal);
    }
}

TEST_F(NetworkTest, RemoveQueueCancelsAQueuedRequestAndTheQueueMovesOn) {
    Connect();
    Outcomes out;
    auto first = Make<WWWTestEcho>(&out);
    first->Req();
    auto second = Make<WWWTestOther>(&out);
    second->Req();
    // The first is already current; the second is still queued.
    EXPECT_TRUE(WebConnector::Find()->RemoveQueue<WWWTestOther>());
    ASSERT_TRUE(Idle());
    EXPECT_EQ((std::vector<std::string>{"WWWTestEcho"}), out.order);
    EXPECT_EQ(ServerLines("/api/TestOther/"), 0);
}

TEST_F(NetworkTest, RequestsWhileInactiveAreDropped) {
    // The address is valid but Start() is not called, so inactivity is the one reason for the
    // request to be dropped.
    WebConnector::setConnectInfo(false, "127.0.0.1:{0}/", server.port());
    Make<WWWTestEcho>()->Req();
    EXPECT_TRUE(WebConnector::GetClearState());
    app.Step(5);
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(NetworkTest, MistypedMembersReadAsTheirDefaults) {
    WebConnector::Start();
    auto www = Make<WWWTestEcho>();
    www->_webFormat = std::make_shared<WebFormat>();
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
        AckParam answer;
        answer._result = static_cast<WWWState>(c.state);
        answer._resultValue = text;
        EXPECT_TRUE(Answer(Make<WWWTestEcho>(), answer.Dump()).ok());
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
    auto submit = Make<WWWLeaderboardSubmit>();
    submit->_async = true;
    AckParam answer;
    answer._result = WWWState::STATE_IGNORE_ACK_MSG_BOX;
    answer._resultValue = "Server says hi";
    Answer(submit, answer.Dump());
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
    // State 7 opens its box while the answer is being judged, so the text carries neither an N nor
    // a C code.
    EXPECT_EQ(TopBoxText().find("ErrorCode"), std::string::npos);
}

}  // namespace
