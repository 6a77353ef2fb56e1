// Text from outside that is not valid UTF-8 is written to JSON with its bad
// bytes replaced, and a stack overflow still leaves a crash report.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/JsonText.h"
#include "platform/DesktopCrashReporter.h"
#include "platform/DesktopStore.h"
#include "tests/platform/PlatformFixture.h"

namespace {

using OutsideTextTest = PlatformFixture;

// A minimal listener that keeps the controller and completes purchases. Failures are ignored
// because the test checks the processed ids and the file.
class BuyingListener : public store::Listener {
  public:
    store::Controller* controller = nullptr;
    std::vector<std::string> processed;
    void OnInitialized(store::Controller* c, store::AppleExtensions*) override { controller = c; }
    void OnInitializeFailed(store::InitializationFailureReason) override {}
    store::ProcessingResult ProcessPurchase(const store::Product* p) override {
        processed.push_back(p ? p->definition.id : "");
        return store::ProcessingResult::Complete;
    }
    void OnPurchaseFailed(const store::Product*, store::PurchaseFailureReason) override {}
};

TEST_F(OutsideTextTest, ProductIdThatIsNotUtf8IsBoughtAndStored) {
    // The bytes ff and fe cannot occur in UTF-8, and c3 opens a two-byte sequence that is cut off
    // by the end of the string.
    const std::string id = "remove\xff\xfe_ads\xc3";
    const std::vector<store::ProductDefinition> products = {
        {id, store::ProductType::NonConsumable, {}, "store\x80id"}};
    DesktopStore store(app.dataDir().path());
    BuyingListener listener;
    store.Initialize(&listener, products);
    ASSERT_NE(listener.controller, nullptr);
    // The lookup must work with the original bytes; replacement applies to what is written as
    // JSON.
    const store::Product* p = listener.controller->WithID(id);
    ASSERT_NE(p, nullptr);
    listener.controller->InitiatePurchase(*p);
    EXPECT_EQ(listener.processed.size(), 1u);
    const nlohmann::json stored =
        nlohmann::json::parse(ReadFile(app.dataDir().file(DesktopStore::kFileName)), nullptr, false);
    // The JSON library throws by default when asked to write invalid UTF-8, so a readable file
    // shows that the bad bytes were dealt with before or during writing.
    ASSERT_FALSE(stored.is_discarded());
    EXPECT_EQ(stored["receipts"].size(), 1u);
}

TEST(JsonTextTest, InvalidBytesAreReplaced) {
    // The literal is split because "\xffb" would be read as one longer hex escape.
    const nlohmann::json j = {{"key", std::string("a\xff") + "b"}, {"ok", "caf\xc3\xa9"}};
    // The byte ff becomes ef bf bd, the UTF-8 form of U+FFFD, while the valid pair c3 a9 is left
    // as it is.
    EXPECT_EQ(JsonText(j),
              "{\"key\":\"a\xef\xbf\xbd"
              "b\",\"ok\":\"caf\xc3\xa9\"}");
}

// Deep enough to overflow any stack; the test never reaches the end.
int Recurse(int depth) {
    // Volatile keeps the compiler from dropping the array, so a call uses at least 1 KB of stack;
    // 8 MB would be gone after about 8000 calls.
    volatile char pad[1024];
    pad[0] = static_cast<char>(depth);
    if (depth == -1) return 0;
    // Adding pad[0] after the call returns prevents the recursion from being turned into a loop
    // that uses no stack.
    return Recurse(depth + 1) + pad[0];
}

// A signal handler cannot run on a stack that is used up, so a report here means that the handler
// had other memory to run on.
TEST(DesktopCrashDeathTest, AStackOverflowLeavesAReport) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reports stack overflows itself";
#endif
    TempFolder dir;
    EXPECT_DEATH(
        {
            DesktopCrashReporter reporter;
            reporter.SetMetadata("user_id", "deep");
            reporter.Install(dir.path());
            Recurse(0);
        },
        "");
    int reports = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        reports += entry.path().filename().string().rfind("crash-", 0) == 0;
    EXPECT_EQ(reports, 1);
}

}  // namespace
