// The HTTP facility against servers on 127.0.0.1: well-formed answers from
// cpp-httplib, scripted broken ones from a raw socket server.
#ifdef QD_HAVE_HTTPLIB

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/GameObject.h"
#include "engine/Settings.h"
#include "engine/http/HttpRequest.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RawHttpServer.h"
#include "tests/support/TestApp.h"

namespace {

// Owns the routine below and receives its result, so a test can see from outside when the routine
// has finished.
class Fetcher : public Component {
    QD_COMPONENT(Fetcher)
  public:
    std::vector<std::string> log;
};

// A coroutine that suspends until the request is done and then adds one entry, on failure as well
// as success, so a waiting test does not hang on an error. The url is taken by value because the
// caller passes a temporary, and the coroutine frame needs its own copy. The component must
// outlive the routine, as it is written to after the wait.
Routine FetchText(Fetcher* self, std::string url) {
    HttpRequestPtr request = HttpRequest::Get(url);
    request->Send();
    WaitFor wait(request);
    co_await wait;
    self->log.push_back(request->failed() ? "failed" : request->text());
}

class HttpClientTest : public ::testing::Test {
  protected:
    // Steps frames (the network runs in wall-clock time) until the request is
    // done; the number of frames it took, or -1 after `seconds`.
    int Await(const HttpRequestPtr& request, float seconds = 5.0f) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<float>(seconds);
        for (int frames = 0; std::chrono::steady_clock::now() < until; ++frames) {
            // Checked before stepping, so a request that is already done returns 0. A result of at
            // least 1 therefore proves that it was still open right after Send.
            if (request->isDone()) return frames;
            app.Step();
            // Gives the transfer some real time between frames; without it the loop would spin
            // through frames far faster than the network can answer.
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return -1;
    }

    TestApp app;
};

TEST_F(HttpClientTest, GetHeadAndPostFormCarryHeadersFieldsAndBodies) {
    LocalHttpServer http;
    http.server().Get("/doc", [](const httplib::Request& req, httplib::Response& res) {
        // Echoes the header as the server received it, so the test checks what was really sent and
        // not what the client stored.
        res.set_header("X-Seen-Cache", req.get_header_value("Cache-Control"));
        res.set_content("<Root/>", "text/xml");
    });
    http.server().Post("/form", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(req.get_param_value("inputParam") + "|" + req.get_param_value("requestKey") + "|" +
                            req.get_header_value("Content-Type"),
                        "text/plain");
    });

    HttpRequestPtr get = HttpRequest::Get(http.url("/doc"));
    get->SetHeader("Cache-Control", "no-cache");
    get->SetHeader("cache-control", "no-store");  // replaces, case-insensitively
    get->Send();
    ASSERT_GE(Await(get), 1) << "a request completes on a later frame";
    EXPECT_FALSE(get->failed()) << get->error();
    EXPECT_EQ(get->responseCode(), 200);
    EXPECT_EQ(get->text(), "<Root/>");
    // Set as "X-Seen-Cache" and read in lower case, so the lookup ignores case. The value is
    // "no-store" alone: the first header was replaced, not sent along with the second.
    EXPECT_EQ(get->GetResponseHeader("x-seen-cache"), "no-store");
    EXPECT_EQ(get->GetResponseHeader("content-type"), "text/xml");
    EXPECT_EQ(get->contentLength(), 7);
    EXPECT_FLOAT_EQ(get->progress(), 1.0f);

    // A HEAD answer declares the length the GET would have, 7 bytes for "<Root/>", but carries no
    // body; the client must neither wait for one nor report the length as 0.
    HttpRequestPtr head = HttpRequest::Head(http.url("/doc"));
    head->Send();
    ASSERT_GE(Await(head), 0);
    EXPECT_FALSE(head->failed()) << head->error();
    EXPECT_EQ(head->contentLength(), 7);
    EXPECT_TRUE(head->body().empty());

    // Base64 text has "+", "/" and "=", which the form encoding must carry intact.
    HttpRequestPtr post =
        HttpRequest::PostForm(http.url("/form"), {{"inputParam", "a+b/c= d&e"}, {"requestKey", "k1"}});
    post->Send();
    ASSERT_GE(Await(post), 0);
    EXPECT_FALSE(post->failed()) << post->error();
    // This is the text after the server decoded it. A "+" sent unescaped would come back as a
    // space, and a bare "&" would cut the field short.
    EXPECT_EQ(post->text(), "a+b/c= d&e|k1|application/x-www-form-urlencoded");
}

TEST_F(HttpClientTest, RoutineWaitsForTheRequestWithoutHoldingTheFrame) {
    LocalHttpServer http;
    http.server().Get("/slow", [](const httplib::Request&, httplib::Response& res) {
        // Sends 4000 bytes in four parts with 30 ms before each, so the body takes at least 120
        // ms. The letter follows from the offset: at 2000 it is 'a' + 2, which is 'c'.
        res.set_content_provider(4000, "application/octet-stream",
                                 [](size_t offset, size_t, httplib::DataSink& sink) {
                                     std::this_thread::sleep_for(std::chrono::milliseconds(30));
                                     std::string part(1000, char('a' + offset / 1000));
                                     sink.write(part.data(), part.size());
                                     return true;
                                 });
    });
    Fetcher* fetcher = GameObject::Create("Fetcher")->AddComponent<Fetcher>();
    fetcher->StartRoutine(FetchText(fetcher, http.url("/slow")));

    // The routine keeps its request to itself, so a second one to the same address is sent to
    // watch progress from outside.
    HttpRequestPtr watched = HttpRequest::Get(http.url("/slow"));
    watched->Send();
    bool sawPart = false;
    int frames = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (fetcher->log.empty() && std::chrono::steady_clock::now() < until) {
        app.Step();
        ++frames;
        // Latches: one frame that sees a partial value is enough, and later frames at 1.0 do not
        // clear it.
        sawPart |= watched->progress() > 0.0f && watched->progress() < 1.0f;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(fetcher->log.size(), 1u);
    // The letters in order show that the parts were joined in sequence with none lost or repeated.
    EXPECT_EQ(fetcher->log[0], std::string(1000, 'a') + std::string(1000, 'b') + std::string(1000, 'c') +
                                   std::string(1000, 'd'));
    // With about 1 ms of sleep a frame, 120 ms leaves room for far more than 20 frames; a step
    // that blocked on the transfer would leave just a few.
    EXPECT_GT(frames, 20) << "frames go on while the body trickles in";
    ASSERT_GE(Await(watched), 0);
    EXPECT_TRUE(sawPart) << "progress is reported between 0 and 1";
}

// One scripted server reply together with the outcome the client must report for it.
struct Fault {
    const char* name;
    // Sent to the client byte for byte, status line and headers included, so it can break the
    // protocol in ways a proper server library would not.
    std::string reply;
    // Keeps the connection open after the reply, which turns missing bytes into a time-out; when
    // false the connection closes and the client sees the end of the stream.
    bool hold;
    bool head;
    bool fails;
    const char* errorPart;  // in error(), when it fails
    std::string body;       // the body kept, when it succeeds
    // Independent of `fails`: a 200 whose body breaks off is a failure that still reports 200. It
    // is 0 when no status line arrived.
    long code;
};

class HttpFaultTest : public HttpClientTest, public ::testing::WithParamInterface<Fault> {};

TEST_P(HttpFaultTest, EndsAsExpected) {
    const Fault& f = GetParam();
    RawHttpServer raw([&](const std::string&) { return RawHttpServer::Reply{{{f.reply, 0}}, f.hold}; });
    HttpRequestPtr request = f.head ? HttpRequest::Head(raw.url("/x")) : HttpRequest::Get(raw.url("/x"));
    // Limits belong between creating the request and Send, because the transfer takes them over
    // when it starts.
    request->limits.transferTimeout = 0.5f;  // a stall ends after half a second
    // Lies between the bodies used below: a declared 40 bytes passes the limit, 100 does not.
    request->limits.maxBodyBytes = 64;
    request->Send();
    // Ten seconds is far beyond the half-second stall limit, so -1 here means the client hung and
    // not that it was slow.
    ASSERT_GE(Await(request, 10.0f), 0) << "the client ends every fault by itself";
    EXPECT_EQ(request->failed(), f.fails) << request->error();
    if (f.fails) {
        EXPECT_NE(request->error().find(f.errorPart), std::string::npos) << request->error();
    } else {
        EXPECT_EQ(request->text(), f.body);
    }
    EXPECT_EQ(request->responseCode(), f.code);
}

// Ends after the status line without the blank line that closes the headers, so each case can
// append its own headers.
const std::string kOk = "HTTP/1.1 200 OK\r\n";

// The lengths decide the outcomes. "only twenty bytes..." is 20 of 40 declared bytes, so the close
// comes too early. The chunk size 10 is hexadecimal, 16 bytes, of which 4 arrive. With a length of
// 5, "hello" is kept, the rest is ignored and the request succeeds. A declared 100 is refused from
// the header although no body follows, while the undeclared 100 has to be counted as it arrives.
// The refused redirect keeps its own 302. Case names become test names, so they may hold letters
// and digits but no spaces.
INSTANTIATE_TEST_SUITE_P(
    Faults, HttpFaultTest,
    ::testing::Values(Fault{"NotFound", "HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n\r\ngone", false,
                            false, true, "HTTP 404", "", 404},
                      Fault{"ServerError", "HTTP/1.1 500 Oops\r\nContent-Length: 0\r\n\r\n", false, false,
                            true, "HTTP 500", "", 500},
                      Fault{"BodyShorterThanLength", kOk + "Content-Length: 40\r\n\r\nonly twenty bytes...",
                            false, false, true, "transfer closed", "", 200},
                      Fault{"CutInAChunk", kOk + "Transfer-Encoding: chunked\r\n\r\n10\r\nhalf", false, false,
                            true, "", "", 200},
                      Fault{"BodyLongerThanLength", kOk + "Content-Length: 5\r\n\r\nhello and more", false,
                            false, false, "", "hello", 200},
                      Fault{"NeverAnswers", "", true, false, true, "timed out", "", 0},
                      Fault{"StallsMidBody", kOk + "Content-Length: 40\r\n\r\nstart", true, false, true,
                            "timed out", "", 200},
                      Fault{"DeclaredBodyOverLimit", kOk + "Content-Length: 100\r\n\r\n", false, false, true,
                            "larger than 64", "", 200},
                      Fault{"UndeclaredBodyOverLimit",
                            kOk + "Connection: close\r\n\r\n" + std::string(100, 'x'), false, false, true,
                            "larger than 64", "", 200},
                      Fault{"RedirectToFile",
                            "HTTP/1.1 302 Found\r\nLocation: file:///etc/passwd\r\nContent-Length: 0\r\n\r\n",
                            false, false, true, "", "", 302}),
    [](const ::testing::TestParamInfo<Fault>& info) { return std::string(info.param.name); });

TEST_F(HttpClientTest, HeadWithoutContentLengthReportsUnknownLength) {
    RawHttpServer raw([](const std::string&) {
        return RawHttpServer::Reply{{{kOk + "Connection: close\r\n\r\n", 0}}};
    });
    HttpRequestPtr head = HttpRequest::Head(raw.url("/x"));
    head->Send();
    ASSERT_GE(Await(head), 0);
    EXPECT_FALSE(head->failed()) << head->error();
    // -1 stands for "not told" and stays distinct from 0, which a server may declare for an empty
    // body.
    EXPECT_EQ(head->contentLength(), -1);
}

TEST_F(HttpClientTest, RedirectsAreFollowedOverHttpOnly) {
    LocalHttpServer http;
    http.server().Get("/old",
                      [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/new"); });
    http.server().Get("/new", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("moved", "text/plain");
    });
    HttpRequestPtr request = HttpRequest::Get(http.url("/old"));
    request->Send();
    ASSERT_GE(Await(request), 0);
    EXPECT_FALSE(request->failed()) << request->error();
    EXPECT_EQ(request->text(), "moved");
    // The code belongs to the last answer in the chain, not to the redirect that led there.
    EXPECT_EQ(request->responseCode(), 200);

    HttpRequestPtr notHttp = HttpRequest::Get("file:///etc/hostname");
    notHttp->Send();
    // No frame is stepped after Send, so the scheme is refused on the spot, without a transfer.
    EXPECT_TRUE(notHttp->isDone());
    EXPECT_TRUE(notHttp->failed());
}

TEST_F(HttpClientTest, SelfSignedCertificateIsRefused) {
    std::unique_ptr<LocalHttpServer> https = LocalHttpServer::Https();
    // Set by the handler. It must stay false: the certificate is checked during the TLS handshake,
    // before the request itself is sent, so a refusal means the server never sees the path or
    // headers.
    bool answered = false;
    https->server().Get("/doc", [&](const httplib::Request&, httplib::Response& res) {
        answered = true;
        res.set_content("secret", "text/plain");
    });
    HttpRequestPtr request = HttpRequest::Get(https->url("/doc"));
    request->Send();
    ASSERT_GE(Await(request), 0);
    EXPECT_TRUE(request->failed());
    EXPECT_NE(request->error().find("certificate"), std::string::npos) << request->error();
    EXPECT_TRUE(request->body().empty());
    EXPECT_FALSE(answered);
}

TEST_F(HttpClientTest, LimitsComeFromSettingsAndAbortEndsATransfer) {
    Settings::Set("http.connectTimeout", "2.5");
    Settings::Set("http.transferTimeout", "not a number");
    Settings::Set("http.maxBodyBytes", "1000");
    // Each value is parsed by itself: the unreadable time-out falls back to its default while its
    // two neighbours are still taken.
    HttpLimits limits = HttpLimits::FromSettings();
    EXPECT_FLOAT_EQ(limits.connectTimeout, 2.5f);
    EXPECT_FLOAT_EQ(limits.transferTimeout, HttpLimits{}.transferTimeout);
    EXPECT_EQ(limits.maxBodyBytes, 1000);
    // Settings are shared by the whole process, so the stored values are loaded again before the
    // next request is made.
    Settings::Load(app.dataDir().path(), std::string(SourceDir()) + "/assets");

    // Answers nothing and keeps the connection open, so the request is still under way when it is
    // aborted.
    RawHttpServer raw([](const std::string&) { return RawHttpServer::Reply{{}, true}; });
    HttpRequestPtr request = HttpRequest::Get(raw.url("/x"));
    request->Send();
    app.Step(3);
    EXPECT_EQ(app.engine().http().activeCount(), 1u);
    // Takes effect within the call: the failure, its text and the emptied active list are checked
    // without another frame.
    request->Abort();
    EXPECT_TRUE(request->failed());
    EXPECT_EQ(request->error(), "aborted");
    EXPECT_EQ(app.engine().http().activeCount(), 0u);
}

// Every time-out and size setting out of its range falls back to its default
// with a warning, and a request made with it still goes out (a time-out of
// 1e30 s once overflowed its conversion to milliseconds).
TEST_F(HttpClientTest, OutOfRangeLimitSettingsFallBackToTheirDefaults) {
    LocalHttpServer server;
    server.server().Get("/doc", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("<Root/>", "text/xml");
    });
    struct Case {
        const char* key;
        const char* value;
    };
    const HttpLimits defaults;
    // The values fail in different ways. 99999999999999999999 is about 1e20, beyond the 9.2e18 a
    // signed 64-bit integer holds. "inf" and "nan" are accepted by common number parsers, and nan
    // compares false with both ends of a range, so a plain test for too small or too large would
    // let it through.
    for (const Case& c :
         {Case{"http.requestTimeout", "1e30"}, Case{"http.requestTimeout", "-5"},
          Case{"http.requestTimeout", "inf"}, Case{"http.connectTimeout", "1e30"},
          Case{"http.connectTimeout", "0"}, Case{"http.transferTimeout", "1e9"},
          Case{"http.transferTimeout", "nan"}, Case{"http.maxBodyBytes", "99999999999999999999"},
          Case{"http.maxBodyBytes", "-1"}}) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value);
        // A fresh capture in each round, because several cases share a key and an earlier warning
        // would otherwise satisfy the check.
        LogCapture log;
        Settings::Set(c.key, c.value);
        const HttpLimits limits = HttpLimits::FromSettings();
        // All four limits are compared, so a bad value must not disturb the ones beside it.
        EXPECT_FLOAT_EQ(limits.requestTimeout, defaults.requestTimeout);
        EXPECT_FLOAT_EQ(limits.connectTimeout, defaults.connectTimeout);
        EXPECT_FLOAT_EQ(limits.transferTimeout, defaults.transferTimeout);
        EXPECT_EQ(limits.maxBodyBytes, defaults.maxBodyBytes);
        EXPECT_TRUE(log.Contains(c.key));
        HttpRequestPtr request = HttpRequest::Get(server.url("/doc"));
        request->Send();
        ASSERT_GE(Await(request), 0);
        EXPECT_FALSE(request->failed()) << request->error();
        // Undoes this case before the next, so one bad setting is tried at a time.
        Settings::Load(app.dataDir().path(), std::string(SourceDir()) + "/assets");
    }
    // Limits set in code beyond the ranges are clamped when the transfer starts.
    HttpRequestPtr request = HttpRequest::Get(server.url("/doc"));
    // These bypass the settings and their range checks, so the clamp is the one guard left: 1e30 s
    // would be 1e33 ms, and a negative connect time has no meaning.
    request->limits.requestTimeout = 1e30f;
    request->limits.connectTimeout = -1.0f;
    request->Send();
    ASSERT_GE(Await(request), 0);
    EXPECT_FALSE(request->failed()) << request->error();
}

TEST(HttpClientShutdownTest, RequestsInFlightFailWhenTheEngineEnds) {
    RawHttpServer raw([](const std::string&) { return RawHttpServer::Reply{{}, true}; });
    // Declared outside the block so that the handle outlives the app. The server outlives it as
    // well, so the failure below comes from the engine ending and not from a closed connection.
    HttpRequestPtr request;
    {
        TestApp app;
        request = HttpRequest::Get(raw.url("/x"));
        request->Send();
        // Leaves the transfer running for two frames, so the engine ends with a request in flight.
        app.Step(2);
    }
    EXPECT_TRUE(request->failed());
    EXPECT_EQ(request->error(), "aborted");
    // Made after the engine is gone: Send has nothing to hand the request to and must fail it at
    // once, or a caller would wait for frames that no longer come.
    HttpRequestPtr orphan = HttpRequest::Get(raw.url("/x"));
    orphan->Send();
    EXPECT_TRUE(orphan->failed()) << "no engine: fails at once";
}

}  // namespace

#endif
