// A headless app with plain scenes ("A", "B", "Title"; "Loading" is the built-in one), the reference
// game server in this process on an ephemeral port of 127.0.0.1, and a few
// request classes that the server echoes.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "GameServer.h"
#include "engine/GameObject.h"
#include "engine/SceneLoader.h"
#include "engine/Settings.h"
#include "framework/MsgBox.h"
#include "network/AckParam.h"
#include "network/JsonMember.h"
#include "network/WWWData.h"
#include "network/WWWRequest.h"
#include "network/WebConnector.h"
#include "network/pingChecker.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestApp.h"

// The server's echo of the request record.
class EchoAck : public AckParam {
    QD_RECORD(EchoAck)
  public:
    void FromJson(const nlohmann::json& j) override {
        AckParam::FromJson(j);
        if (auto it = j.find("_echo"); it != j.end() && it->is_object()) _echo = *it;
    }
    nlohmann::json _echo;
};

// Judges the answer with its own record and remembers what came back.
class WWWTestEcho : public WWWData {
    QD_REQUEST(WWWTestEcho)
  public:
    std::shared_ptr<AckParam> Ack() override {
        ++acks;
        auto ack = GetAck<EchoAck>();
        echo = ack->_echo;
        return ack;
    }
    int acks = 0;
    nlohmann::json echo;
};
class WWWTestOther : public WWWTestEcho {
    QD_REQUEST(WWWTestOther)
};
// Keeps the base Ack(): no record to judge.
class WWWTestBase : public WWWData {
    QD_REQUEST(WWWTestBase)
};

// What the requests reported, kept outside the requests (they go after the answer).
struct Outcomes {
    std::vector<std::string> order;  // class names in the order their callbacks ran
    std::vector<int> states;         // the judged record's state per callback
    std::vector<NetResult> results;  // the typed results, in the order they came
};

class NetworkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : {"A", "B", "Title"})
            app.engine().scenes().Register(name, [] {
                GameObject* uiRoot = GameObject::Create("UI Root");
                GameObject::Create("Root", uiRoot);
            });
        server.SetLogSink([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(serverLogMutex);
            serverLog.push_back(line);
        });
        GameServer::Options options;
        options.dataDir = app.dataDir().path();
        options.keepAlive = false;
        options.requireReplay = false;  // these clients submit bare scores
        ASSERT_TRUE(server.Start(options));
        Open("A");
    }
    void TearDown() override { server.Stop(); }

    void Open(const std::string& name) {
        SceneManager::LoadSceneAsync(name);
        app.Step(2);
    }
    // Points the connector at the server (probe "/ping") and starts it.
    void Connect(int port = -1) {
        if (port < 0) port = server.port();
        WebConnector::setConnectInfo(false, "127.0.0.1:{0}/", port);
        WebConnector::setConnectPingInfo("http://127.0.0.1:{0}/ping", port);
        WebConnector::Start();
    }
    // Steps frames with a short real pause between them until `done`
    // holds or `seconds` of real time passed.
    bool Until(const std::function<bool()>& done, double seconds = 5.0) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            if (done()) return true;
            app.Step();
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        return done();
    }
    bool Idle(double seconds = 5.0) {
        return Until([] { return WebConnector::GetClearState(); }, seconds);
    }
    template <class T>
    std::shared_ptr<T> Make(Outcomes* out = nullptr) {
        auto www = WebConnector::Instance()->Add<T>();
        if (out) {
            www->_callBack = [out](WWWData* w) {
                out->order.push_back(w->TypeName());
                out->states.push_back(w->_ackParam ? static_cast<int>(w->_ackParam->_result) : -1);
            };
            www->_onResult = [out](const NetResult& r) { out->results.push_back(r); };
        }
        return www;
    }
    // Hands `body` to the connector as the transport's answer to `www` (a
    // queued request unless it is asynchronous): the whole reading of an
    // answer and what the player sees of it, without a server. `reached`
    // false is a transport failure with `error`.
    NetResult Answer(const std::shared_ptr<WWWData>& www, const std::string& body, bool reached = true,
                     const std::string& error = "") {
        WebConnector* c = WebConnector::Instance();
        if (!c->isActive()) WebConnector::Start();
        www->_webFormat = WebConnector::getWebFormat(www->_path, nullptr, 3, !www->_async);
        www->_webFormat->_www = www;
        www->_webFormat->_owner = www;
        if (!www->_async) c->_currentFormat = www->_webFormat;
        NetResult got;
        auto told = www->_onResult;
        www->_onResult = [&got, told](const NetResult& r) {
            got = r;
            if (told) told(r);
        };
        c->callBack(www->_webFormat, reached, body, error);
        return got;
    }
    int ServerLines(const std::string& part) {
        std::lock_guard<std::mutex> lock(serverLogMutex);
        int n = 0;
        for (const auto& l : serverLog) n += l.find(part) != std::string::npos;
        return n;
    }
    int OpenBoxes() const {
        MsgBox* box = MsgBox::Find();
        return box ? box->CheckOpenPopupCount() : 0;
    }
    std::string TopBoxText() const;

    TestApp app;
    LogCapture log;
    GameServer server;
    std::mutex serverLogMutex;
    std::vector<std::string> serverLog;
};

#include "toolkit/UIButton.h"
#include "toolkit/UILabel.h"

inline std::string NetworkTest::TopBoxText() const {
    MsgBox* box = MsgBox::Find();
    if (!box || box->openBoxes().empty()) return "<none>";
    GameObject* top = box->openBoxes().back().Get();
    GameObject* msg = top ? top->Find("Msg") : nullptr;
    UILabel* label = msg ? msg->GetComponent<UILabel>() : nullptr;
    return label ? label->text() : "<no label>";
}
