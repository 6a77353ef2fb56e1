// The transport and the reachability checks against the reference server,
// with the faults a network gives.
#include <gtest/gtest.h>

#include "engine/Time.h"
#include "framework/SceneDirector.h"
#include "framework/base/Util.h"
#include "network/CheckNet.h"
#include "network/CheckRequestSpanTime.h"
#include "tests/network/NetworkFixture.h"

namespace {

using Body = ServerBehaviour::Body;
using Kind = NetResult::Kind;

class TransportTest : public NetworkTest {
  protected:
    // An asynchronous request: no queue, no check, and a failure is silent.
    std::shared_ptr<WWWTestEcho> SendAsync(Outcomes* out) {
        auto www = Make<WWWTestEcho>(out);
        www->_async = true;
        www->Req();
        return www;
    }
};

TEST_F(TransportTest, AGetRequestSendsNoFormAndStillDecrypts) {
    Connect();
    Outcomes out;
    auto www = Make<WWWTestEcho>(&out);
    www->_isPost = false;
    www->Req();
    ASSERT_TRUE(Idle());
    EXPECT_EQ(out.states, std::vector<int>{1});
    EXPECT_EQ(ServerLines("GET /api/TestEcho/ -> 200"), 1);
    EXPECT_FALSE(log.Contains(" Input: "));
}

TEST_F(TransportTest, TheRequestKeyTravelsButNeverReachesTheLog) {
    Connect();
    WebConnector::Instance()->_requestKey = "sekret-request-key";
    Outcomes out;
    SendAsync(&out);
    ASSERT_TRUE(Idle());
    // Shows that the request with the key was really answered. Otherwise a log without the key
    // would prove little.
    EXPECT_EQ(out.states, std::vector<int>{1});
    for (const auto& line : log.lines) EXPECT_EQ(line.text.find("sekret-request-key"), std::string::npos);
}

// Every way an answer can go wrong ends as a failed answer of its kind: the
// queued request's error box, with N for a transport failure and C for an
// answer that was refused.
struct FaultCase {
    const char* name;
    ServerBehaviour behaviour;
    const char* code;
    NetResult::Kind kind;
};

void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

class FaultTest : public TransportTest, public ::testing::WithParamInterface<FaultCase> {};

// These three helpers change one field and leave the others at their defaults, so a fault case
// differs from a normal answer in one respect.
ServerBehaviour With(Body body) {
    ServerBehaviour b;
    b.body = body;
    return b;
}
ServerBehaviour WithStatus(int status) {
    ServerBehaviour b;
    b.httpStatus = status;
    return b;
}
ServerBehaviour WithState(int state) {
    ServerBehaviour b;
    b.state = state;
    return b;
}

TEST_P(FaultTest, EndsAtTheErrorBox) {
    const FaultCase& c = GetParam();
    Connect();
    server.SetBehaviour("TestEcho", c.behaviour);
    Outcomes out;
    Make<WWWTestEcho>(&out)->Req();
    ASSERT_TRUE(Until([&] { return OpenBoxes() > 0; }));
    EXPECT_EQ(TopBoxText(), std::string("\n ErrorCode : ") + c.code);
    ASSERT_EQ(out.results.size(), 1u);
    EXPECT_EQ(NetResult::KindName(out.results[0].kind), std::string(NetResult::KindName(c.kind)))
        << out.results[0].error;
    EXPECT_TRUE(out.results[0].fatal);
    EXPECT_EQ(out.results[0].errorCode, c.code);
    EXPECT_FALSE(WebConnector::Find()->isActive());
    EXPECT_TRUE(Idle(1.0));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FaultTest,
    ::testing::Values(FaultCase{"ServerError", WithStatus(500), "N0000", Kind::TransportFailure},
                      FaultCase{"NotFound", WithStatus(404), "N0000", Kind::TransportFailure},
                      FaultCase{"Truncated", With(Body::Truncated), "N0000", Kind::TransportFailure},
                      FaultCase{"NotBase64", With(Body::NotBase64), "N0000", Kind::BadResponse},
                      FaultCase{"WrongKey", With(Body::WrongKey), "N0000", Kind::BadResponse},
                      FaultCase{"Refused", WithState(6), "C0000", Kind::ServerError}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransportTest, AServerErrorStatusReportsAFailureLine) {
    Connect();
    server.SetBehaviour("TestEcho", WithStatus(500));
    Outcomes out;
    std::weak_ptr<WWWTestEcho> www = SendAsync(&out);
    ASSERT_TRUE(Idle());
    EXPECT_TRUE(out.order.empty());  // a transport failure reaches no record callback
    EXPECT_TRUE(www.expired());      // the connector let it go
    ASSERT_EQ(out.results.size(), 1u);
    EXPECT_EQ(out.results[0].kind, NetResult::Kind::TransportFailure);
    EXPECT_FALSE(out.results[0].fatal);
    EXPECT_TRUE(log.Contains("www Request Error - "));
    EXPECT_EQ(OpenBoxes(), 0);  // asynchronous: dropped silently
}

TEST_F(TransportTest, AServerThatNeverAnswersTimesOutAndTheQueueMovesOn) {
    Settings::Set("http.requestTimeout", "0.5");
    Connect();
    ServerBehaviour hold;
    hold.noAnswer = true;
    server.SetBehaviour("TestEcho", hold);
    Outcomes out;
    auto held = Make<WWWTestEcho>(&out);
    held->_async = true;
    held->Req();
    Make<WWWTestOther>(&out)->Req();
    // The frame never waits for the held request.
    auto before = std::chrono::steady_clock::now();
    app.Step(30);
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(400));
    ASSERT_TRUE(Idle(5.0));
    ASSERT_TRUE(Until([&] { return log.Contains("www Request Error - "); }, 5.0));
    ASSERT_TRUE(Until([&] { return out.results.size() == 2; }, 5.0));
    Settings::Set("http.requestTimeout", "600");
    EXPECT_EQ(out.order, (std::vector<std::string>{"WWWTestOther"}));
    EXPECT_EQ(out.results[1].kind, NetResult::Kind::TimeOut) << out.results[1].error;
}

// Answers are capped ("server.maxAnswerBytes", 256 KiB): a larger one fails
// the request as soon as the cap is passed, and the log keeps only a short
// prefix of what a server sends.
TEST_F(TransportTest, AnAnswerOverTheCapFailsAndTheLogNeverHoldsItWhole) {
    Connect();
    ServerBehaviour big;
    big.padBytes = 4 * 1024 * 1024;
    server.SetBehaviour("TestEcho", big);
    Outcomes out;
    SendAsync(&out);
    ASSERT_TRUE(Until([&] { return log.Contains("www Request Error - "); }, 20.0));
    EXPECT_TRUE(out.states.empty());
    EXPECT_TRUE(log.Contains("larger than 262144 bytes")) << "the cap of the setting's default";

    // Under a larger cap the same answer is read, and logged as a prefix with its size.
    Settings::Set("server.maxAnswerBytes", std::to_string(8 * 1024 * 1024));
    big.padBytes = 2 * 1024 * 1024;
    server.SetBehaviour("TestEcho", big);
    WebConnector::Instance()->_spanTimes.clear();
    SendAsync(&out);
    ASSERT_TRUE(Until([&] { return !out.states.empty(); }, 20.0));
    EXPECT_EQ(out.states, std::vector<int>{1});
    EXPECT_TRUE(log.Contains(" bytes)"));
    for (const LogCapture::Line& line : log.lines)
        EXPECT_LT(line.text.size(), 4096u) << line.text.substr(0, 120);
    Settings::Set("server.maxAnswerBytes", "");
}

// A fire-and-forget request (asynchronous, of no loader) to a silent server
// never holds a scene change: the change goes at once, the request goes on.
TEST_F(TransportTest, AFireAndForgetRequestNeverHoldsASceneChange) {
    Connect();
    ServerBehaviour hold;
    hold.noAnswer = true;
    server.SetBehaviour("TestEcho", hold);
    SendAsync(nullptr);
    ASSERT_TRUE(Until([&] { return ServerLines("/api/TestEcho/") > 0 || server.requestCount() > 0; }));
    EXPECT_FALSE(WebConnector::Find()->_transports.empty());
    EXPECT_FALSE(WebConnector::GetClearState());
    EXPECT_TRUE(WebConnector::IsClearForSceneChange());
    SceneDirector::ChangeScene("B", SceneDirector::LoadingType::Fade);
    ASSERT_TRUE(Until([] { return SceneManager::GetActiveSceneName() == "B"; }, 3.0));
    EXPECT_FALSE(WebConnector::Find()->_transports.empty()) << "the request is still on its way";
    // A queued request still holds the change until its answer.
    Outcomes out;
    Make<WWWTestOther>(&out)->Req();
    EXPECT_FALSE(WebConnector::IsClearForSceneChange());
}

TEST_F(TransportTest, AStoppedServerFailsTheCheckAndDropsTheRequest) {
    const int port = server.port();
    server.Stop();
    Connect(port);
    Outcomes out;
    Make<WWWTestEcho>(&out)->Req();
    // The reachability check asks the player to retry.
    ASSERT_TRUE(Until([&] { return OpenBoxes() > 0; }));
    EXPECT_TRUE(log.Contains("www Request Error - "));
    // The box of a failed check is not the fatal one: the request still waits behind it, so the
    // connector is not clear and no callback has run.
    EXPECT_FALSE(WebConnector::GetClearState());
    EXPECT_TRUE(out.order.empty());
}

TEST_F(TransportTest, TheRepeatFilterRefusesTheSameClassWithin400Milliseconds) {
    int64_t clock = 1'800'000'000'000LL;
    Util::SetClockSource([&] { return clock; });
    Connect();
    auto sent = [&] { return WebConnector::Find()->_requestQueue.size(); };
    Make<WWWTestEcho>()->Req();
    clock += 300;
    auto refused = Make<WWWTestEcho>();
    refused->Req();
    EXPECT_EQ(sent(), 1u);
    EXPECT_FALSE(refused->disposed());  // not sent, still its caller's
    Make<WWWTestOther>()->Req();        // another class is not held back
    EXPECT_EQ(sent(), 2u);
    clock += 200;  // 500 ms after the first
    Make<WWWTestEcho>()->Req();
    EXPECT_EQ(sent(), 3u);
    // A request with buttons is never filtered.
    GameObject* buttonObject = GameObject::Create("Button");
    UIButton* button = buttonObject->AddComponent<UIButton>();
    auto locked = Make<WWWTestEcho>();
    locked->BtnLock(button);
    locked->Req();
    EXPECT_EQ(sent(), 4u);
    EXPECT_FALSE(button->isEnabled());
    WebConnector::Stop();  // disposing the request gives the button back
    EXPECT_TRUE(button->isEnabled());
    Util::SetClockSource({});
}

TEST_F(TransportTest, NoIndicatorInTheLoadingScene) {
    Connect();
    auto www = Make<WWWTestEcho>();
    EXPECT_TRUE(www->isIndicator());
    www->createIndicator();
    GameObject* indicator = WebConnector::Find()->_objWaiting.Get();
    ASSERT_NE(indicator, nullptr);
    EXPECT_EQ(indicator->name(), "Prefab_Indicator");
    www->removeIndicator();
    app.Step();
    EXPECT_FALSE(WebConnector::Find()->_objWaiting);

    SceneManager::LoadSceneAsync("Loading");
    app.Step(2);
    ASSERT_EQ(SceneManager::GetActiveSceneName(), "Loading");
    EXPECT_FALSE(www->isIndicator());
    www->createIndicator();
    WWWData::createStaticIndicator();
    EXPECT_FALSE(WebConnector::Find()->_objWaiting);
}

// --- reachability ---------------------------------------------------------------

TEST(PingCheckerTest, LevelFollowsTheWindowOfRecentResults) {
    TestApp app;
    pingChecker* checker = GameObject::Create("P")->AddComponent<pingChecker>();
    // The last four numbers are 10 seconds between probes at a good level, 2 at a bad one, a
    // window of five results, and two failures that make it bad.
    checker->init(true, "http://127.0.0.1:1/", 3, 10, 2, 5, 2);
    for (int i = 0; i < 4; ++i) checker->ResultPing(true);
    // No result has failed, but a window that is not yet full counts as bad.
    EXPECT_EQ(checker->GetLevel(), pingChecker::eLevel::bad);  // four of five
    EXPECT_EQ(checker->GetElapseSeconds(), 2);
    checker->ResultPing(false);
    EXPECT_EQ(checker->GetLevel(), pingChecker::eLevel::good);  // one failure of five
    EXPECT_EQ(checker->GetElapseSeconds(), 10);
    // The sixth result pushes out the oldest success, leaving three successes and two failures.
    checker->ResultPing(false);
    EXPECT_EQ(checker->GetLevel(), pingChecker::eLevel::bad);  // two failures
    for (int i = 0; i < 5; ++i) checker->ResultPing(true);
    // Five successes have pushed out both failures, and the window has not grown past its limit.
    EXPECT_EQ(checker->_resultQueue.size(), 5u);
    EXPECT_EQ(checker->GetLevel(), pingChecker::eLevel::good);
    checker->_isActive = false;
    EXPECT_EQ(checker->GetLevel(), pingChecker::eLevel::bad);

    pingChecker* configured = GameObject::Create("Q")->AddComponent<pingChecker>();
    // The first five fields are skipped, and the empty one among them still counts as a position.
    // The sixth, 1, turns the checker on, and the address and five numbers follow.
    configured->Configure("a,b,,c,d,1,http://h/ping,3,60,5,5,2");
    EXPECT_TRUE(configured->_isActive);
    EXPECT_EQ(configured->_addr, "http://h/ping");
    EXPECT_EQ(configured->_activeSeconds, 3);
    EXPECT_EQ(configured->_gElapseSeconds, 60);
    EXPECT_EQ(configured->_bElapseSeconds, 5);
    EXPECT_EQ(configured->_queueCount, 5);
    EXPECT_EQ(configured->_badCount, 2);
}

TEST_F(TransportTest, AGoodLevelAnswersTheCheckWithoutAProbe) {
    Connect();
    WebConnector* c = WebConnector::Find();
    c->AttachPingChecker();
    // A window of two is filled by the two successes below, which makes the level good without a
    // probe.
    c->_pingChecker->init(true, "", 5, 0, 0, 2, 1);
    c->_pingChecker->ResultPing(true);
    c->_pingChecker->ResultPing(true);
    int result = -1;
    c->Check([&](bool ok) { result = ok; }, false, true, 255);
    // Checked before any frame is stepped: the callback has already run inside Check(). The
    // initial -1 would mean that it had not.
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(log.Contains("ping : "));
    app.Step(3);
    EXPECT_EQ(ServerLines("/ping"), 0);
}

TEST_F(TransportTest, TheBackgroundProbeFillsTheWindow) {
    Connect();
    WebConnector* c = WebConnector::Find();
    c->AttachPingChecker();
    // One success fills the window, and the next probe at a good level is due after 60 seconds,
    // far beyond the wait below, so exactly one reaches the server.
    c->_pingChecker->init(true, server.BaseUrl() + "ping", 5, 60, 1, 1, 1);
    ASSERT_TRUE(Until([&] { return c->_pingChecker->GetLevel() == pingChecker::eLevel::good; }));
    EXPECT_EQ(ServerLines("/ping"), 1);
}

TEST_F(TransportTest, ACheckOfOneAttemptEndsAtOnceWithoutABox) {
    const int port = server.port();
    server.Stop();
    Connect(port);
    int result = -1;
    // The last argument limits the attempts. With one, a failed probe goes straight to the
    // callback instead of a retry box.
    WebConnector::Find()->Check([&](bool ok) { result = ok; }, false, true, 1);
    ASSERT_TRUE(Until([&] { return result != -1; }));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(OpenBoxes(), 0);
}

TEST_F(TransportTest, SilentRetriesFollowOneSecondApartUntilOneSucceeds) {
    // The probe address fails twice (a server error), then answers.
    ServerBehaviour failing = WithStatus(503);
    server.SetBehaviour("Probe", failing);
    Connect();
    WebConnector::setConnectPingInfo("http://127.0.0.1:{0}/api/Probe/", server.port());
    int result = -1;
    std::vector<double> attempts;  // game time at each attempt's start
    CheckNet* net = WebConnector::Find()->_checkNet.Get();
    net->StartPing(false, false, 5, [&](bool ok) { result = ok; });
    ASSERT_EQ(net->_objList.size(), 1u);
    std::weak_ptr<CheckNetObj> check = net->_objList[0];
    // Frames at the pace of real time, so that the probes' own latency is
    // below a frame: an attempt's count rises when the previous one failed.
    size_t seen = 0;
    for (int frame = 0; frame < 300 && result == -1; ++frame) {
        if (auto obj = check.lock(); obj && obj->_count > seen) {
            seen = obj->_count;
            attempts.push_back(Time::unscaledTime());
        }
        if (ServerLines("/api/Probe/") >= 2) server.ClearBehaviours();
        app.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    EXPECT_EQ(result, 1);
    ASSERT_EQ(attempts.size(), 3u);
    EXPECT_LT(attempts[1] - attempts[0], 0.2);  // the first attempt goes at once
    EXPECT_GE(attempts[2] - attempts[1], 1.0);  // the next one a second after the failure
    EXPECT_LT(attempts[2] - attempts[1], 1.2);
    EXPECT_EQ(OpenBoxes(), 0);
}

}  // namespace
