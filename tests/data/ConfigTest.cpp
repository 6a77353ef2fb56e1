// Configuration documents: parsing and lookups, and the loader's downloads
// and retries against a local server.
#ifdef QD_HAVE_HTTPLIB

#include <gtest/gtest.h>

#include <atomic>

#include "data/Config.h"
#include "data/ConfigLoader.h"
#include "data/DataContainer.h"
#include "engine/assets/TextAsset.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TestApp.h"

namespace {

using eType = ConfigLoader::eType;

// The dictionaries in Config are static and outlive a test. Loading an empty root into all three
// before and after each test keeps entries from leaking into the next one.
class ConfigTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Config::InitEnvironmentConfig("<Root/>");
        Config::InitConnectConfig("<Root/>");
        Config::InitParticialConnectConfig("<Root/>");
    }
    void TearDown() override { SetUp(); }
};

// A connection lookup asks the partial dictionary first and falls back to the full one for keys it
// lacks. Game_PORT is in both and gives 8443, while Game_IP is just in the full one and comes from
// there.
TEST_F(ConfigTest, PartialConnectionOverridesKeyByKeyAndEmptyRootEmpties) {
    Config::InitEnvironmentConfig(
        R"(<Root><Setting Environment="REMOVE_DOWNLOADTEXTURE_TERM" Value="3600"/><Setting Environment="NoValue"/></Root>)");
    Config::InitConnectConfig(
        R"(<Root><Item Name="Game_IP" Value="http://a:{0}/"/><Item Name="Game_PORT" Value="80"/></Root>)");
    Config::InitParticialConnectConfig(R"(<Root><Item Name="Game_PORT" Value="8443"/></Root>)");
    EXPECT_EQ(Config::GetEnvironmentConfig("REMOVE_DOWNLOADTEXTURE_TERM"), "3600");
    // An entry without a Value attribute reads the same as a missing key: an empty string.
    EXPECT_EQ(Config::GetEnvironmentConfig("NoValue"), "");
    EXPECT_EQ(Config::GetEnvironmentConfig("Game_IP"), "") << "each dictionary answers for itself";
    EXPECT_EQ(Config::GetConnectConfig("Game_PORT"), "8443");
    // The placeholder comes back as written; the lookup fills nothing in.
    EXPECT_EQ(Config::GetConnectConfig("Game_IP"), "http://a:{0}/");
    EXPECT_EQ(Config::GetConnectConfig("Missing"), "");

    Config::InitConnectConfig("<Root></Root>");
    EXPECT_TRUE(Config::_dicConnectConfig.empty());
    // Emptying the full dictionary leaves the partial one untouched, so its port is still found.
    EXPECT_EQ(Config::GetConnectConfig("Game_PORT"), "8443");
    // Text that does not parse also empties the dictionary, and the earlier port does not linger.
    // With both dictionaries empty the lookup gives an empty string.
    Config::InitParticialConnectConfig("not xml <");
    EXPECT_EQ(Config::GetConnectConfig("Game_PORT"), "");
}

// Points the loader at a local server and records its callbacks. The server's handler counts
// requests and fails on demand, and the tests compare that count with the callbacks that reached
// the caller.
class ConfigLoaderTest : public ConfigTest {
  protected:
    void SetUp() override {
        ConfigTest::SetUp();
        // The first path part is echoed as the item name, so the answer tells which of the three
        // addresses was asked. The handler matches version 1.0.0 alone.
        http.server().Get(R"(/(\w+)/1\.0\.0)", [this](const httplib::Request& req, httplib::Response& res) {
            ++requests;
            noStore = req.get_header_value("Cache-Control") == "no-store";
            if (failing) {
                res.status = 500;
                return;
            }
            res.set_content("<Root><Item Name=\"" + std::string(req.matches[1]) + "\" Value=\"1\"/></Root>",
                            "text/xml");
        });
        // The built-in addresses are placeholders; a test points them at its own server.
        const std::string base = http.url("/");
        // The first entry has a similar name and a different address, so the tests pass only if
        // the loader picks the entry named aos. The placeholders stand for the major, middle and
        // minor version.
        const std::string doc =
            "<Root><Config ConfigName=\"global_aos\" ConfigURL=\"http://127.0.0.1:1/x\"/>"
            "<Config ConfigName=\"aos\" ConfigURL=\"" +
            base + "env/{0}.{1}.{2}\" ConnectConfigURL=\"" + base +
            "connect/{0}.{1}.{2}\" ParticialConnectConfigURL=\"" + base + "partial/{0}.{1}.{2}\"/></Root>";
        DataContainer::Instance()->AddData(
            "Config", std::make_shared<TextAsset>(std::vector<uint8_t>(doc.begin(), doc.end())));
    }

    // Runs until `calls` callbacks came or 5 s passed.
    void RunUntilCalls(size_t calls) {
        // The time limit turns a callback that never comes into a failed size check instead of an
        // endless loop.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (results.size() < calls && std::chrono::steady_clock::now() < until) {
            app.Step();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        // The extra steps give a surplus callback the chance to arrive, where the size checks
        // after this call would show it.
        app.Step(3);  // nothing more follows
    }

    ConfigLoader::ResultDownLoadConfig Record() {
        return [this](bool ok, const std::string& text) { results.emplace_back(ok, text); };
    }

    // Members are initialized in this order, so the app is up before the loader instance is
    // fetched below.
    TestApp app;
    LocalHttpServer http;
    ConfigLoader* loader = ConfigLoader::Instance();
    // These three are shared between the server's thread and the test, hence the atomics.
    std::atomic<int> requests{0};
    std::atomic<bool> noStore{false};
    std::atomic<bool> failing{false};
    std::vector<std::pair<bool, std::string>> results;
};

TEST(ConfigLoaderAddressTest, BuiltInConfigGivesVersionedLoopbackAddresses) {
    TestApp app;
    ConfigLoader* loader = ConfigLoader::Instance();
    int major, middle, minor;
    ConfigLoader::ClientVersion(major, middle, minor);
    // Folds the version into one number: 1, 0, 0 gives 100 + 0 + 0.
    EXPECT_EQ(major * 100 + middle * 10 + minor, 100);
    for (eType type : {eType::Envrionment, eType::Connect, eType::ParticialConnect}) {
        const std::string url = loader->GetConfigURL(type, major, middle, minor);
        // Searching backwards from position 0 can match just at the start, so this is a test for
        // the prefix.
        EXPECT_EQ(url.rfind("http://127.0.0.1:", 0), 0u) << url;
        EXPECT_NE(url.find("/1.0.0/"), std::string::npos) << url;
    }
    EXPECT_NE(loader->GetConfigURL(eType::Connect, 2, 3, 4).find("/2.3.4/"), std::string::npos);
}

TEST_F(ConfigLoaderTest, DownloadsTheDocumentWithoutCaching) {
    loader->GetDownLoadConfig(eType::Connect, Record());
    RunUntilCalls(1);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].first);
    EXPECT_EQ(results[0].second, "<Root><Item Name=\"connect\" Value=\"1\"/></Root>");
    EXPECT_TRUE(noStore);
    Config::InitConnectConfig(results[0].second);
    EXPECT_EQ(Config::GetConnectConfig("connect"), "1");
}

TEST_F(ConfigLoaderTest, TwentyFailuresRetryAndTheTwentyFirstReports) {
    // With the first request and 20 retries the server sees 21 requests, and the caller hears of
    // the failure once, with an empty text.
    failing = true;
    loader->GetDownLoadConfig(eType::Envrionment, Record());
    RunUntilCalls(1);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], std::make_pair(false, std::string()));
    EXPECT_EQ(requests, 21);
    EXPECT_EQ(loader->_failedCount, 21);

    // The count runs on across calls of the same type; another type starts again at 1.
    loader->GetDownLoadConfig(eType::Envrionment, Record());
    RunUntilCalls(2);
    EXPECT_EQ(results.back(), std::make_pair(false, std::string()));
    // The count goes from 21 to 22, which is already past the limit, so this call gets no retry.
    EXPECT_EQ(requests, 22) << "one more failure of the same type reports at once";

    // A connection failure after them starts its own count; its retry succeeds
    // and a success leaves the count as it is.
    failing = false;
    // Calling End by hand plays a failed download without sending it. The one request that follows
    // is the retry to the address given here, which takes the total from 22 to 23.
    loader->End(eType::Connect, false, Record(), http.url("/connect/1.0.0"), "");
    EXPECT_EQ(loader->_failedCount, 1);
    EXPECT_EQ(loader->_lastType, eType::Connect);
    RunUntilCalls(3);
    ASSERT_EQ(results.size(), 3u);
    EXPECT_TRUE(results.back().first);
    EXPECT_EQ(requests, 23);
    EXPECT_EQ(loader->_failedCount, 1);
}

// The partial document is optional: a failure is neither retried nor reported as one, and the
// caller gets success with an empty text after a single request.
TEST_F(ConfigLoaderTest, FailedPartialConnectionCountsAsEmptySuccess) {
    failing = true;
    loader->GetDownLoadConfig(eType::ParticialConnect, Record());
    RunUntilCalls(1);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], std::make_pair(true, std::string()));
    EXPECT_EQ(requests, 1);
}

TEST_F(ConfigLoaderTest, NoAddressMeansNoDownloadAndNoCallback) {
    DataContainer::Instance()->ClearData();
    // The name ends in aos but is not equal to it, so it must not be taken for the loader's own
    // entry.
    const std::string doc = "<Root><Config ConfigName=\"japan_aos\" ConfigURL=\"x\"/></Root>";
    DataContainer::Instance()->AddData(
        "Config", std::make_shared<TextAsset>(std::vector<uint8_t>(doc.begin(), doc.end())));
    loader->GetDownLoadConfig(eType::Envrionment, Record());
    // No callback is expected, so a few steps are enough; RunUntilCalls would sit out its whole
    // time limit.
    app.Step(5);
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(requests, 0);
}

}  // namespace

#endif
