/*
 * Drives the desktop implementations of the platform services through their public calls and
 * checks what they leave behind: files in the data folder, log lines, listener callbacks and
 * return values. Tests on the fixture begin with the desktop platform selected and the settings
 * cleared, so a test sets just the values it is about. Remote settings are answered from the
 * engine's frame, so those checks follow app.Step. Store tests need Initialize first, because it
 * hands the listener the controller that starts purchases. The crash test runs its fatal part in a
 * child process and reads the report from the parent.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/DesktopCrashReporter.h"
#include "platform/DesktopEngineAnalytics.h"
#include "platform/DesktopLocalization.h"
#include "platform/DesktopPermissions.h"
#include "platform/DesktopRemoteSettings.h"
#include "platform/DesktopShareSheet.h"
#include "platform/DesktopStore.h"
#include "platform/DesktopUrlOpener.h"
#include "platform/EngineAnalyticsService.h"
#include "tests/platform/PlatformFixture.h"

namespace {

using DesktopServicesTest = PlatformFixture;

TEST_F(DesktopServicesTest, EngineAnalyticsAppendsOneJsonLinePerCall) {
    EngineAnalyticsService& analytics = Platform::EngineAnalytics();
    analytics.CustomEvent("sceneChange", {{"sceneName", "Game"}});
    // Three frames pass between the first two events, so their "frame" fields must read 0 and 3.
    // The number therefore has to be taken when the call is made.
    app.Step(3);
    // The label holds a real line break. Written raw, it would split the record and getline would
    // find more than four lines, so it must be escaped in the file and come back unchanged after
    // parsing.
    analytics.CustomEvent("Retention", {{"Action", "ads_view_primary"}, {"Label", "line\nbreak \"quoted\""}});
    analytics.SetUserId("u1");
    analytics.Transaction("noads", 1.5, "USD", "r", "s");

    std::ifstream in(app.dataDir().file("analytics.ndjson"));
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) {
        // With exceptions switched off, a malformed line gives a discarded value, and the
        // assertion below can print the offending text.
        nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << line;
        lines.push_back(j);
    }
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["kind"], "event");
    EXPECT_EQ(lines[0]["name"], "sceneChange");
    EXPECT_EQ(lines[0]["params"], (nlohmann::json{{"sceneName", "Game"}}));
    EXPECT_EQ(lines[0]["frame"], 0);
    EXPECT_EQ(lines[1]["frame"], 3);
    EXPECT_EQ(lines[1]["params"]["Label"], "line\nbreak \"quoted\"");
    EXPECT_EQ(lines[2]["kind"], "userId");
    EXPECT_EQ(lines[3]["params"]["price"], 1.5);
    for (const auto& j : lines) EXPECT_TRUE(j["time"].is_number_integer());
}

TEST_F(DesktopServicesTest, CrashReportNamesTheSignalMetadataAndStack) {
    DesktopCrashReporter reporter;
    reporter.SetMetadata("user_id", "player-1");
    reporter.SetMetadata("user_permission", "storage\ncamera");  // one line per key
    // The signal number is passed in and not raised, so the test process carries on. No Install
    // call came before, and the report goes to the app's data folder.
    const std::string path = reporter.WriteReportNow(SIGSEGV);
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(std::filesystem::path(path).parent_path(), std::filesystem::path(app.dataDir().path()));
    const std::string text = ReadFile(path);
    EXPECT_NE(text.find("signal: 11 (SIGSEGV)"), std::string::npos) << text;
    EXPECT_NE(text.find("version: 1.0.0"), std::string::npos);
    EXPECT_NE(text.find("user_id: player-1\n"), std::string::npos);
    EXPECT_NE(text.find("user_permission: storage camera\n"), std::string::npos);
    const size_t stack = text.find("stack:\n");
    ASSERT_NE(stack, std::string::npos);
    // The heading "stack:\n" has 7 characters, so a size above stack + 8 means that at least two
    // characters follow it.
    EXPECT_GT(text.size(), stack + 8);  // at least one frame
    EXPECT_EQ(reporter.Metadata("user_id"), "player-1");
}

TEST(DesktopCrashDeathTest, ASegmentationFaultLeavesAReport) {
    // Created in the parent, so the folder and the report in it outlive the child process that
    // crashes.
    TempFolder dir;
    // The statement runs in a child process, which must end by a signal or a non-zero exit. The
    // empty pattern accepts whatever it prints to stderr.
    EXPECT_DEATH(
        {
            DesktopCrashReporter reporter;
            reporter.SetMetadata("user_id", "crasher");
            reporter.Install(dir.path());
            std::raise(SIGSEGV);
        },
        "");
    int reports = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        const std::string name = entry.path().filename().string();
        // Searching backwards from position 0 can match at the start alone, which makes this a
        // prefix test. Other files in the folder are not counted.
        if (name.rfind("crash-", 0) != 0) continue;
        ++reports;
        std::ifstream in(entry.path());
        std::stringstream s;
        s << in.rdbuf();
        EXPECT_NE(s.str().find("user_id: crasher"), std::string::npos);
        EXPECT_NE(s.str().find("stack:"), std::string::npos);
    }
    // Exactly one report: zero would mean the handler did not run, two that a single crash was
    // written twice.
    EXPECT_EQ(reports, 1);
}

// Accepts purchases at once and keeps product ids and failure reasons in call order. Tests read
// the controller after Initialize, and it stays null if OnInitialized was not called.
class RecordingListener : public store::Listener {
  public:
    store::Controller* controller = nullptr;
    store::AppleExtensions* extensions = nullptr;
    std::vector<std::string> processed;
    std::vector<store::PurchaseFailureReason> failures;
    void OnInitialized(store::Controller* c, store::AppleExtensions* e) override {
        controller = c;
        extensions = e;
    }
    void OnInitializeFailed(store::InitializationFailureReason) override {}
    store::ProcessingResult ProcessPurchase(const store::Product* p) override {
        // A null product is recorded as an empty id, so an unexpected call shows up in the
        // comparison instead of crashing the test.
        processed.push_back(p ? p->definition.id : "");
        return store::ProcessingResult::Complete;
    }
    void OnPurchaseFailed(const store::Product*, store::PurchaseFailureReason reason) override {
        failures.push_back(reason);
    }
};

const std::vector<store::ProductDefinition> kProducts = {
    {"remove_ads", store::ProductType::NonConsumable, {}, ""}};

TEST_F(DesktopServicesTest, StoreReceiptSurvivesARestartOnTheSameFolder) {
    {
        // The inner scope destroys this store before the second one opens, so the second can learn
        // of the purchase just from what was left in the folder.
        DesktopStore store(app.dataDir().path());
        RecordingListener listener;
        store.Initialize(&listener, kProducts);
        ASSERT_NE(listener.controller, nullptr);
        const store::Product* p = listener.controller->WithID("remove_ads");
        ASSERT_NE(p, nullptr);
        EXPECT_FALSE(p->hasReceipt);
        EXPECT_TRUE(p->availableToPurchase);
        listener.controller->InitiatePurchase(*p);
        // With no confirm hook set, the purchase completes inside InitiatePurchase, and no engine
        // step is needed before checking.
        EXPECT_EQ(listener.processed, std::vector<std::string>{"remove_ads"});
        EXPECT_TRUE(listener.controller->WithID("remove_ads")->hasReceipt);
    }
    DesktopStore restarted(app.dataDir().path());
    RecordingListener listener;
    restarted.Initialize(&listener, kProducts);
    const store::Product* p = listener.controller->WithID("remove_ads");
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->hasReceipt);
    EXPECT_FALSE(p->receipt.empty());
    // A receipt found on disk marks the product as owned but is not replayed through
    // ProcessPurchase. Code that grants the product must also look at hasReceipt after a restart.
    EXPECT_TRUE(listener.processed.empty());
}

TEST_F(DesktopServicesTest, StoreConfirmationHookDecidesAndDeclineLeavesNoReceipt) {
    DesktopStore store(app.dataDir().path());
    std::function<void(bool)> answer;
    // The hook stores the callback without calling it, which keeps the purchase open until the
    // test answers.
    store.confirm = [&](const std::string& id, std::function<void(bool)> done) {
        EXPECT_EQ(id, "remove_ads");
        answer = std::move(done);
    };
    RecordingListener listener;
    store.Initialize(&listener, kProducts);
    listener.controller->InitiatePurchase(*listener.controller->WithID("remove_ads"));
    // Calling an empty std::function throws, so the test stops here if the hook was not reached.
    ASSERT_TRUE(answer);
    // A second purchase while the first waits is refused, not started twice.
    listener.controller->InitiatePurchase(*listener.controller->WithID("remove_ads"));
    EXPECT_EQ(listener.failures, std::vector<store::PurchaseFailureReason>{
                                     store::PurchaseFailureReason::ExistingPurchasePending});
    // Declining ends the waiting purchase: UserCancelled is appended after the earlier refusal,
    // and no store file is created.
    answer(false);
    EXPECT_TRUE(listener.processed.empty());
    EXPECT_EQ(listener.failures.back(), store::PurchaseFailureReason::UserCancelled);
    EXPECT_FALSE(std::filesystem::exists(app.dataDir().file(DesktopStore::kFileName)));
}

TEST_F(DesktopServicesTest, StoreReportsAFailedReceiptWriteAsAFailedPurchase) {
    // The parent folders do not exist, so the receipt file cannot be created there.
    const std::string missing = app.dataDir().file("no/such/folder");
    DesktopStore store(missing);
    RecordingListener listener;
    store.Initialize(&listener, kProducts);
    listener.controller->InitiatePurchase(*listener.controller->WithID("remove_ads"));
    // The purchase must not be announced when its receipt could not be written, or the player
    // would own something that is gone after a restart.
    EXPECT_TRUE(listener.processed.empty());
    EXPECT_EQ(listener.failures,
              std::vector<store::PurchaseFailureReason>{store::PurchaseFailureReason::Unknown});
    EXPECT_FALSE(listener.controller->WithID("remove_ads")->hasReceipt);
}

TEST_F(DesktopServicesTest, UrlOpenerPassesAllowedAddressesAsOneArgumentAndRefusesOthers) {
    std::vector<std::vector<std::string>> spawned;
    // This function stands in for starting a process. It records the argument list and returns
    // true, as a successful start would.
    DesktopUrlOpener opener([&](const std::vector<std::string>& argv) {
        spawned.push_back(argv);
        return true;
    });
    const struct {
        const char* url;
        bool allowed;
    } cases[] = {
        {"mailto:help@example.org?subject=a%20b&body=c", true},
        {"https://example.org/app?id=1;x=$(id)", true},
        {"HTTP://example.org", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"-h", false},
        {"--help:x", false},
        {"https:", false},
        {"", false},
        {"https://example.org/a b", false},
        {"https://example.org/\nrm", false},
        {"mailto", false},
    };
    for (const auto& c : cases) {
        // The record is shared by the cases. Without clearing it, the second allowed address would
        // find two entries instead of one.
        spawned.clear();
        EXPECT_EQ(opener.OpenURL(c.url), c.allowed) << c.url;
        if (c.allowed) {
            ASSERT_EQ(spawned.size(), 1u) << c.url;
            // The address must arrive unchanged, so the upper-case scheme is not rewritten on the
            // way.
            EXPECT_EQ(spawned[0], (std::vector<std::string>{"xdg-open", c.url}));
        } else {
            EXPECT_TRUE(spawned.empty()) << c.url;
        }
    }
}

TEST_F(DesktopServicesTest, SpawnStartsAProgramWithoutAShellAndReportsAMissingOne) {
    DesktopUrlOpener opener;
    // One argument with shell syntax reaches the program unchanged; no shell runs it.
    const std::string marker = app.dataDir().file("made-by-shell");
    // The program "true" ignores its arguments and succeeds, so the marker file could appear only
    // if a shell interpreted the text after the semicolon.
    EXPECT_TRUE(opener.Spawn({"true", "; touch " + marker}));
    // A program that cannot be found has to be reported by the return value of Spawn itself.
    EXPECT_FALSE(opener.Spawn({"quadrop-no-such-program-xyz"}));
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST_F(DesktopServicesTest, AnOpenerThatEndsWithAFailureReportsTheAddressOnce) {
    // xdg-open as it ends when nothing can open an address.
    const std::string bin = app.dataDir().file("bin");
    std::filesystem::create_directories(bin);
    {
        // The stream is closed at the end of this scope, before the script is used. That flushes
        // the text, and Linux refuses to execute a file that is still open for writing.
        std::ofstream script(bin + "/xdg-open");
        // The script exits with 3 if its first argument contains "fail" and with 0 otherwise, so
        // the two addresses below give one failure and one success.
        script << "#!/bin/sh\ncase \"$1\" in *fail*) exit 3;; esac\nexit 0\n";
    }
    std::filesystem::permissions(bin + "/xdg-open", std::filesystem::perms::owner_all);
    // The value is copied because the pointer from getenv may become invalid once setenv changes
    // the variable.
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    // The folder goes in front, so the lookup finds this script before an installed xdg-open.
    setenv("PATH", (bin + ":" + path).c_str(), 1);
    DesktopUrlOpener opener;
    // True means that the program was started. Its exit status is known later and is collected
    // through TakeFailed.
    EXPECT_TRUE(opener.OpenURL("https://example.org/fail"));
    EXPECT_TRUE(opener.OpenURL("https://example.org/fine"));
    std::vector<std::string> failed;
    // Polls for up to 200 times 10 ms, about two seconds, and stops at the first failure reported.
    for (int i = 0; i < 200 && failed.empty(); ++i) {
        failed = opener.TakeFailed();
        if (failed.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(failed, std::vector<std::string>{"https://example.org/fail"});
    // Gives the second opener time to end as well, so a late or repeated report would still be
    // caught.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(opener.TakeFailed().empty()) << "reported once; the one that opened is no failure";
}

TEST_F(DesktopServicesTest, ShareWithoutVideoGoesToTheLog) {
    DesktopShareSheet share;
    EXPECT_EQ(share.ShareText("I scored 12,345 points"), ShareSheet::Outcome::Logged);
    EXPECT_TRUE(log.Contains("I scored 12,345 points"));
}

TEST_F(DesktopServicesTest, PermissionsAreGrantedUnlessSettingsRefuseThem) {
    DesktopPermissions permissions;
    const std::string storage = "android.permission.WRITE_EXTERNAL_STORAGE";
    const std::string camera = "android.permission.CAMERA";
    EXPECT_TRUE(permissions.IsGranted(storage));
    EXPECT_EQ(permissions.Request(camera), Permissions::RequestResult::Granted);
    // The same object is asked before and after these lines, so the settings have to be read at
    // the time of the question. A name under "denied" is refused for good, one under "ask" may be
    // requested again.
    Settings::Set("permissions.denied", storage);
    Settings::Set("permissions.ask", camera);
    EXPECT_FALSE(permissions.IsGranted(storage));
    EXPECT_EQ(permissions.Request(storage), Permissions::RequestResult::DeniedForever);
    EXPECT_EQ(permissions.Request(camera), Permissions::RequestResult::MayAskAgain);
}

TEST_F(DesktopServicesTest, RemoteSettingsAnswerDefaultsUnlessTheSettingsGiveValues) {
    DesktopRemoteSettings remote;
    std::vector<RemoteSettings::ConfigOrigin> origins;
    remote.AddFetchCompleted(
        [&](const RemoteSettings::ConfigResponse& r) { origins.push_back(r.requestOrigin); });
    remote.FetchConfigs({}, {});
    EXPECT_TRUE(origins.empty());  // answered from the engine's frame
    app.Step(2);
    ASSERT_EQ(origins.size(), 1u);
    EXPECT_EQ(origins[0], RemoteSettings::ConfigOrigin::Default);
    EXPECT_FALSE(remote.GetBool("Event1"));

    Settings::Set("remote.assignmentId", "exp-42");
    // "maybe" is neither true nor false, so that entry is dropped and its text goes to the log.
    Settings::Set("remote.bools", "Event1=true, Other=false, Bad=maybe");
    remote.FetchConfigs({}, {});
    app.Step(2);
    // The handler stays registered after the first fetch, so the second fetch adds a second
    // origin.
    ASSERT_EQ(origins.size(), 2u);
    EXPECT_EQ(origins[1], RemoteSettings::ConfigOrigin::Remote);
    EXPECT_EQ(remote.AssignmentId(), "exp-42");
    EXPECT_TRUE(remote.GetBool("Event1"));
    // The default is true here and in the next check, which tells the two apart: "Other" returns
    // its stored false, while "Bad" has no usable value and falls back to true.
    EXPECT_FALSE(remote.GetBool("Other", true));
    EXPECT_TRUE(remote.GetBool("Bad", true));
    EXPECT_TRUE(log.Contains("Bad=maybe"));
}

TEST_F(DesktopServicesTest, ApplicationNameByLanguageFallsBackToTheGeneralName) {
    DesktopLocalization names;
    EXPECT_EQ(names.ApplicationName("en"), "Quadrop");
    Settings::Set("app.name", "Quadrop Dev");
    Settings::Set("app.name.ko", "쿼드롭");
    // "en" has no name of its own, so the general "app.name" is used. Before that was set, the
    // built-in name answered.
    EXPECT_EQ(names.ApplicationName("en"), "Quadrop Dev");
    EXPECT_EQ(names.ApplicationName("ko"), "쿼드롭");
}

}  // namespace
