// The patcher against a local server serving a folder made by the publisher,
// with faults switched on per bundle.
#ifdef QD_HAVE_HTTPLIB

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>

#include "data/DataContainer.h"
#include "data/PatchManager.h"
#include "data/ResManager.h"
#include "engine/GameObject.h"
#include "engine/Settings.h"
#include "engine/assets/BundleCache.h"
#include "engine/assets/ContentHash.h"
#include "engine/assets/TextAsset.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestApp.h"
#include "tests/support/ZipWriter.h"
#include "toolkit/UILabel.h"
#include "toolkit/UISlider.h"
#include "tools/quadrop-publish/ContentPublisher.h"

namespace {

namespace fs = std::filesystem;
using State = PatchManager::PATCH_STATE;

// What the server does to a download in place of sending the published file.
enum class Fault { None, Status500, Garbage, CutHalfway, FlipByte };

// Source folders are published into the site folder, a local server offers that folder, and the
// patcher downloads from it into the app's cache. Tests steer the server through faults, read its
// request counts from hits, and follow the patcher through states, which its callback fills.
class PatchManagerTest : public ::testing::Test {
  protected:
    // Starts the first check but does not step the app. Tests rely on this: a fault or manifest
    // put in place at their start still meets the first manifest request.
    void SetUp() override {
        // Folder A becomes a.zip and so on, five bundles in this order.
        for (const char* folder : {"A", "B", "C", "D", "E"})
            Write(std::string(folder) + "/Sub/Note.txt", std::string("v1 of ") + folder);
        Publish();
        http.server().set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
            // The handler runs on the server's threads while the test sets faults and reads
            // counts, so both maps are used under the mutex.
            std::lock_guard<std::mutex> lock(mutex);
            // Counted before the fault is chosen, so a spoiled answer counts as a request just
            // like a good one.
            ++hits[req.method + " " + req.path];
            auto it = faults.find(req.path);
            // Faults hit downloads; the size queries (HEAD) stay whole.
            if (req.method != "GET" || it == faults.end() || it->second.second == 0)
                return httplib::Server::HandlerResponse::Unhandled;
            // Each spoiled answer uses up one of the set times. With a count of 1 the first GET
            // fails and the next one gets the real file.
            --it->second.second;
            switch (it->second.first) {
                case Fault::Status500:
                    res.status = 500;
                    break;
                case Fault::Garbage:
                    res.set_content(std::string(5000, 'x'), "application/zip");
                    break;
                case Fault::CutHalfway:
                    // Announces 4000 bytes but sends 2000, so the client can tell that the answer
                    // is incomplete.
                    res.set_content_provider(4000, "application/zip",
                                             [](size_t, size_t, httplib::DataSink& sink) {
                                                 sink.write(std::string(2000, 'P').data(), 2000);
                                                 return false;  // drops the connection
                                             });
                    break;
                case Fault::FlipByte: {
                    // The published bytes with one changed: a whole zip, the wrong hash.
                    std::ifstream in(site.path() + req.path, std::ios::binary);
                    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                    bytes[bytes.size() / 2] ^= 0x01;
                    res.set_content(bytes, "application/zip");
                    break;
                }
                case Fault::None:
                    return httplib::Server::HandlerResponse::Unhandled;
            }
            // Handled keeps the server from going on to the mounted folder, which would answer
            // with the good file.
            return httplib::Server::HandlerResponse::Handled;
        });
        http.server().set_mount_point("/", site.path());
        DataContainer::Instance()->InitAssetBundleURL(http.url("/"), "desktop/", "desktop", false);
        patch->CheckPatchInfo([this](State s) { states.push_back(s); });
    }

    void Write(const std::string& rel, const std::string& text) {
        const fs::path p = fs::path(source.path()) / rel;
        fs::create_directories(p.parent_path());
        // The stream is a temporary, so the file is closed at the end of this statement and is
        // complete when Publish reads it.
        std::ofstream(p, std::ios::binary) << text;
    }
    void Publish() {
        std::string error;
        // Replaces the earlier list, so a test that wants to compare two versions must copy
        // published first.
        published = publish::Publish({source.path(), site.path(), "desktop", {}}, error);
        ASSERT_EQ(error, "");
    }
    // Bundle path on the server.
    static std::string Path(const std::string& bundle) { return "/desktop/" + bundle; }
    void SetFault(const std::string& bundle, Fault fault, int times) {
        std::lock_guard<std::mutex> lock(mutex);
        faults[Path(bundle)] = {fault, times};
    }
    int Hits(const std::string& method, const std::string& bundle) {
        std::lock_guard<std::mutex> lock(mutex);
        // A request that never came has no entry, and the map then gives 0.
        return hits[method + " " + Path(bundle)];
    }

    // Steps until `done` holds (or 10 s passed).
    bool Until(const std::function<bool()>& done) {
        // The limit is real time, while the app moves on by its own frames. The short sleep in the
        // loop gives the server's threads time to answer between steps.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < until) {
            if (done()) return true;
            app.Step();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return false;
    }
    // Steps until the callback saw `state` (or 10 s passed).
    bool RunUntil(State state) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < until) {
            // Looks only at the latest state. One left from an earlier check would count too, so
            // tests clear states before they start another check.
            if (!states.empty() && states.back() == state) return true;
            app.Step();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return false;
    }
    // The order matters: the list and sizes must be known first, then CheckExistPatch says whether
    // there is anything to fetch, and only then does UpdatePatch start the downloads.
    void DownloadAll() {
        ASSERT_TRUE(RunUntil(State::GET_PATCH_CHECK));
        ASSERT_TRUE(patch->CheckExistPatch());
        patch->UpdatePatch();
        ASSERT_TRUE(RunUntil(State::END));
    }
    std::string BundleText(const std::string& folder) {
        auto text = AssetCast<TextAsset>(ResManager::Get(folder + "/Sub/", "Note"));
        // A missing asset gives a text that matches no expected one, so the test fails with a
        // readable message instead of following a null pointer.
        return text ? text->text() : "(none)";
    }
    // Every file under the bundle cache, relative to it.
    std::vector<std::string> CacheFiles() {
        std::vector<std::string> out;
        const fs::path root = fs::path(app.dataDir().path()) / "BundleCache";
        // With an error code a missing cache folder gives an empty list instead of an exception.
        std::error_code ec;
        for (auto& f : fs::recursive_directory_iterator(root, ec))
            if (f.is_regular_file()) out.push_back(fs::relative(f.path(), root).string());
        // Directory order is not specified, so the names are sorted.
        std::sort(out.begin(), out.end());
        return out;
    }

    // Members are built in the order they are declared, so the app exists before
    // PatchManager::Instance() is called for the patch member below.
    TestApp app;
    TempFolder source, site;
    std::vector<publish::Published> published;
    LocalHttpServer http;
    std::mutex mutex;
    std::map<std::string, int> hits;
    // Server path to the fault and how many more GETs it will spoil.
    std::map<std::string, std::pair<Fault, int>> faults;
    PatchManager* patch = PatchManager::Instance();
    std::vector<State> states;
};

TEST_F(PatchManagerTest, DownloadsWhatIsMissingThenFindsEverythingCached) {
    ASSERT_TRUE(RunUntil(State::GET_PATCH_CHECK));
    EXPECT_EQ(states.front(), State::NONE);
    ASSERT_EQ(patch->GetPatchCount(), 5);
    int64_t total = 0;
    for (const auto& p : published) total += static_cast<int64_t>(p.bytes);
    EXPECT_EQ(patch->_downloadSize, total) << "sizes come from HEAD";
    EXPECT_EQ(Hits("HEAD", "a.zip"), 1);
    // The check asks for sizes only; no bundle is fetched before UpdatePatch.
    EXPECT_EQ(Hits("GET", "a.zip"), 0);

    ASSERT_TRUE(patch->CheckExistPatch());
    patch->UpdatePatch();
    app.Step();
    ASSERT_NE(patch->gameObject()->Find("PatchState"), nullptr) << "the display shows while downloading";
    ASSERT_TRUE(RunUntil(State::END));
    // The display is looked for one step after END was reported, so its removal has had a frame to
    // take effect.
    app.Step();
    EXPECT_EQ(patch->gameObject()->Find("PatchState"), nullptr) << "and goes at the end";
    EXPECT_EQ(patch->_curPatchCount, 5);
    EXPECT_EQ(BundleText("C"), "v1 of C") << "lookups go to the downloaded bundle";
    EXPECT_EQ(CacheFiles().size(), 5u);

    // A new check: everything is cached.
    states.clear();
    // No new callback is given, yet RunUntil still waits on states, so the callback from SetUp has
    // to stay in use.
    patch->CheckPatchInfo(nullptr);
    ASSERT_TRUE(RunUntil(State::GET_PATCH_CHECK));
    EXPECT_EQ(patch->GetPatchCount(), 0);
    EXPECT_EQ(patch->_downloadSize, 0);
    // With nothing to fetch this call itself reports END: the next line finds it without another
    // step.
    EXPECT_FALSE(patch->CheckExistPatch());
    EXPECT_EQ(states.back(), State::END);
    // Still the one from the first check: a cached bundle is not asked for its size again.
    EXPECT_EQ(Hits("HEAD", "a.zip"), 1);
}

TEST_F(PatchManagerTest, ChangingOneFileRepublishesOneBundle) {
    DownloadAll();
    // A copy, because Publish below overwrites the list.
    const auto before = published;
    Write("D/Sub/Note.txt", "v2 of D");
    Publish();
    // Both sides are true or false: the hash must be unchanged exactly when the bundle is not
    // d.zip. This compares by position, so both lists need the same order.
    for (size_t i = 0; i < published.size(); ++i)
        EXPECT_EQ(published[i].hash == before[i].hash, published[i].name != "d.zip") << published[i].name;

    states.clear();
    patch->CheckPatchInfo(nullptr);
    ASSERT_TRUE(RunUntil(State::GET_PATCH_CHECK));
    ASSERT_EQ(patch->GetPatchCount(), 1);
    EXPECT_EQ(patch->_downloadList[0]._assetbundleName, "d.zip");
    patch->UpdatePatch();
    ASSERT_TRUE(RunUntil(State::END));
    EXPECT_EQ(BundleText("D"), "v2 of D");
    EXPECT_EQ(CacheFiles().size(), 5u) << "the older version of d.zip is gone";
}

// One failure in the middle of the list: c.zip is asked for twice and the other four once, so the
// retry goes on from the failed bundle instead of starting the list again.
TEST_F(PatchManagerTest, FailedBundleResumesAtItsOwnPlace) {
    LogCapture log;
    SetFault("c.zip", Fault::Status500, 1);
    DownloadAll();
    EXPECT_TRUE(log.Contains("state : ERROR_PATCHDATA_DOWNLOAD_ASSET, failedCount : 0"));
    for (const char* name : {"a.zip", "b.zip", "d.zip", "e.zip"}) EXPECT_EQ(Hits("GET", name), 1) << name;
    EXPECT_EQ(Hits("GET", "c.zip"), 2);
    EXPECT_EQ(std::count(states.begin(), states.end(), State::ERROR_PATCHDATA_DOWNLOAD_ASSET), 0)
        << "a retried error does not reach the caller";
    EXPECT_EQ(CacheFiles().size(), 5u);
}

TEST_F(PatchManagerTest, BrokenDownloadsNeverReachTheCache) {
    LogCapture log;
    SetFault("a.zip", Fault::Garbage, 1);     // a whole answer that is no bundle
    SetFault("b.zip", Fault::CutHalfway, 1);  // an answer cut halfway
    DownloadAll();
    EXPECT_TRUE(log.Contains("state : ERROR_PATCHDATA_DOWNLOAD_ASSET_LIST"));
    // The comma is part of the search on purpose. Without it the text would also match the longer
    // DOWNLOAD_ASSET_LIST state, and the cut download would not be tested by itself.
    EXPECT_TRUE(log.Contains("state : ERROR_PATCHDATA_DOWNLOAD_ASSET,"));
    EXPECT_EQ(Hits("GET", "a.zip"), 2);
    EXPECT_EQ(Hits("GET", "b.zip"), 2);
    const std::vector<std::string> files = CacheFiles();
    ASSERT_EQ(files.size(), 5u);
    // A temporary file left by either failed download would show up here by its name.
    for (const std::string& f : files) EXPECT_EQ(f.find(".tmp"), std::string::npos) << f;
    EXPECT_EQ(BundleText("A"), "v1 of A");
}

TEST_F(PatchManagerTest, ThirtyFirstManifestFailureReachesTheCaller) {
    patch->_retryBaseSeconds = 0.0f;  // the count is what this looks at, not the pauses
    // Far more faults than tries, so the server does not recover before the patcher gives up.
    SetFault("desktop", Fault::Status500, 1000);
    ASSERT_TRUE(RunUntil(State::ERROR_PATCHINFO));
    // The first try and 30 retries. The 31st failure is the one that is passed on, and the
    // callback hears it once.
    EXPECT_EQ(Hits("GET", "desktop"), 31);
    EXPECT_EQ(std::count(states.begin(), states.end(), State::ERROR_PATCHINFO), 1);
    EXPECT_EQ(patch->_FailedCount, 31);
}

// Bytes that are not the published version (one byte flipped) never enter
// the cache: they are dropped and fetched again, and every cached file is the
// bundle of its hash.
TEST_F(PatchManagerTest, ABundleWithAFlippedByteIsDroppedAndFetchedAgain) {
    LogCapture log;
    SetFault("b.zip", Fault::FlipByte, 1);
    DownloadAll();
    EXPECT_TRUE(log.Contains("bundle b.zip: hash "));
    EXPECT_EQ(Hits("GET", "b.zip"), 2);
    EXPECT_EQ(BundleText("B"), "v1 of B");
    for (const publish::Published& p : published) {
        // The cache keeps a bundle as a file named by its hash in a folder named after the bundle,
        // so the file's name says what its contents must hash to.
        const std::string file = app.dataDir().path() + "/BundleCache/" + p.name + "/" + p.hash;
        EXPECT_EQ(ContentHash::Md5HexOfFile(file), p.hash) << p.name;
    }
}

// A cached version cut to half (or changed on the disk) is found at the next
// check and fetched again, instead of being taken for the version for good.
TEST_F(PatchManagerTest, ACutCachedBundleIsFetchedAgainAtTheNextCheck) {
    DownloadAll();
    const publish::Published& c = published[2];
    ASSERT_EQ(c.name, "c.zip");
    const std::string file = app.dataDir().path() + "/BundleCache/c.zip/" + c.hash;
    // The file keeps its name, the published hash, so the version looks present and only its
    // contents show the damage.
    fs::resize_file(file, fs::file_size(file) / 2);
    LogCapture log;
    states.clear();
    patch->CheckPatchInfo(nullptr);
    ASSERT_TRUE(RunUntil(State::GET_PATCH_CHECK));
    EXPECT_TRUE(log.Contains("does not match its hash"));
    ASSERT_EQ(patch->GetPatchCount(), 1);
    EXPECT_EQ(patch->_downloadList[0]._assetbundleName, "c.zip");
    patch->UpdatePatch();
    ASSERT_TRUE(RunUntil(State::END));
    // One GET from the first download and one to replace the damaged file.
    EXPECT_EQ(Hits("GET", "c.zip"), 2);
    EXPECT_EQ(BundleText("C"), "v1 of C");
    EXPECT_EQ(ContentHash::Md5HexOfFile(file), c.hash);
}

// A manifest naming 50,000 bundles is refused before a single size query,
// and the caller hears it at once (asking again would bring the same).
TEST_F(PatchManagerTest, AManifestNamingTooManyBundlesIsRefusedAtOnce) {
    std::string text;
    for (int i = 0; i < 50000; ++i)
        text += "b" + std::to_string(i) + ".zip 0123456789abcdef0123456789abcdef\n";
    // Takes the place of the published manifest before the app's first step, so the first check
    // already reads this one.
    const std::string manifest = site.path() + "/desktop/desktop";
    ASSERT_TRUE(ZipWriter::Write(manifest, {{"AssetBundleManifest.txt", text}}));
    LogCapture log;
    ASSERT_TRUE(RunUntil(State::ERROR_PATCHINFO));
    EXPECT_TRUE(log.Contains("more than the 256 allowed (content.maxBundles)"));
    // One request only: unlike a server error, this refusal is not retried.
    EXPECT_EQ(Hits("GET", "desktop"), 1);
    EXPECT_EQ(Hits("HEAD", "b0.zip"), 0);
    EXPECT_EQ(patch->GetPatchCount(), 0);
}

// An update larger than the content cap is refused after its size queries,
// before any download.
TEST_F(PatchManagerTest, AnUpdateLargerThanTheCapIsNotDownloaded) {
    ASSERT_TRUE(RunUntil(State::GET_PATCH_CHECK));  // the first check, of the small bundles
    std::string noise(1536 * 1024, '\0');
    uint32_t x = 12345;
    // The top byte of a simple generator that wraps at 32 bits gives bytes with little to
    // compress, and the same ones on each run. At 1.5 MiB they stay well above the 1 MiB cap.
    for (char& ch : noise) ch = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
    Write("E/Sub/Noise.bin", noise);  // does not compress: e.zip is over 1 MiB
    Publish();
    Settings::Set("content.maxBytes", std::to_string(1024 * 1024));
    LogCapture log;
    states.clear();
    patch->CheckPatchInfo(nullptr);
    ASSERT_TRUE(RunUntil(State::ERROR_PATCHDATA_GET_SIZE));
    EXPECT_TRUE(log.Contains("allowed (content.maxBytes)"));
    // The small a.zip is not fetched either: the cap is on the update as a whole, not on single
    // bundles.
    EXPECT_EQ(Hits("GET", "a.zip") + Hits("GET", "e.zip"), 0);
    EXPECT_EQ(std::count(states.begin(), states.end(), State::ERROR_PATCHDATA_GET_SIZE), 1);
    Settings::Set("content.maxBytes", "");
}

// Retries of a failing server come after pauses that double, up to the cap,
// not back to back.
TEST_F(PatchManagerTest, RetriesBackOffAndDoubleUpToTheirCap) {
    patch->_retryBaseSeconds = 0.25f;
    patch->_retryMaxSeconds = 1.0f;
    SetFault("desktop", Fault::Status500, 1000);
    LogCapture log;
    // Waits for both sides: the server has seen the request and the patcher has counted the
    // failure. Counting frames from the request alone would include the time the answer took.
    ASSERT_TRUE(Until([&] { return Hits("GET", "desktop") >= 1 && patch->_FailedCount == 1; }));
    std::vector<int> framesBetween;
    for (int n = 2; n <= 5; ++n) {
        int frames = 0;
        // Until calls this before each step, so the comma expression counts frames while it looks
        // for the next request. Frames are counted because the pauses follow the app's time, not
        // the clock.
        ASSERT_TRUE(Until([&] { return ++frames, Hits("GET", "desktop") >= n; }));
        framesBetween.push_back(frames);
    }
    // The frames of a fixed frame time between tries: 0.25, 0.5, 1, 1 s.
    const float dt = TestApp::kFrame;
    const std::vector<float> pauses = {0.25f, 0.5f, 1.0f, 1.0f};
    // The first pause lies before try 2, hence the 2 in the message. One frame is allowed for
    // where the failure falls within a step; there is no upper bound, as answers take time too.
    for (size_t i = 0; i < pauses.size(); ++i)
        EXPECT_GE(float(framesBetween[i]) * dt, pauses[i] - dt) << "try " << i + 2;
    EXPECT_TRUE(log.Contains("Patch retry in 0.25 s"));
    EXPECT_TRUE(log.Contains("Patch retry in 1 s"));
    EXPECT_EQ(patch->RetryDelay(1), 0.25f);
    // 0.25 doubled twice is 1.0, exactly the cap.
    EXPECT_EQ(patch->RetryDelay(3), 1.0f);
    EXPECT_EQ(patch->RetryDelay(30), 1.0f);
    patch->_retryBaseSeconds = 1.0f;
    patch->_retryMaxSeconds = 30.0f;
    // The pause is the base times 2 to the power of the try less one: try 5 gives 16 s, and try 6
    // would give 32 s but is held at 30 s.
    EXPECT_EQ((std::vector<float>{patch->RetryDelay(1), patch->RetryDelay(2), patch->RetryDelay(3),
                                  patch->RetryDelay(5), patch->RetryDelay(6), patch->RetryDelay(31)}),
              (std::vector<float>{1, 2, 4, 16, 30, 30}));
}

// Calls the patcher directly, without the fixture's server, and sets its fields by hand to reach a
// state in the middle of an update.
TEST(PatchRetryTest, CountsPerStepAndDisplayFraction) {
    TestApp app;
    PatchManager* patch = PatchManager::Instance();
    // ERROR_SIZE retries nothing, so the count shows alone.
    for (int i = 1; i <= 30; ++i) EXPECT_TRUE(patch->RetryPatch(State::ERROR_SIZE)) << i;
    EXPECT_FALSE(patch->RetryPatch(State::ERROR_SIZE));
    // The count belongs to one step at a time. After a failure of another step it starts again, so
    // this retry is allowed and counts as 1.
    patch->_lastFailedStep = State::ERROR_PATCHDATA_GET_SIZE;  // another step failed in between
    EXPECT_TRUE(patch->RetryPatch(State::ERROR_SIZE));
    EXPECT_EQ(patch->_FailedCount, 1);

    // One byte more than two seconds' worth still gives 2, as the time is rounded down.
    patch->_downloadSize = 2 * int64_t(patch->_curBytePerSecond) + 1;
    EXPECT_EQ(patch->GetDownLoadTime(), 2);
    patch->_downloadSize = 0;
    EXPECT_EQ(patch->GetDownLoadTime(), 0);

    // Two of four done, the third at half: 0.625 on the slider.
    GameObject* display =
        ResManager::GetObject_Inst("Common/Patch/", "Prefab_PatchState", patch->gameObject());
    ASSERT_NE(display, nullptr);
    patch->_patchState = display;
    patch->_patchProgress = display->Find("Progress")->GetComponent<UILabel>();
    patch->_patchSlider = display->Find("Slider")->GetComponent<UISlider>();
    // Four entries with two done, so the bundle in progress is the third and each bundle is worth
    // a quarter of the slider.
    patch->_downloadList.resize(4);
    patch->_curPatchCount = 2;
    patch->_currentWWW = HttpRequest::Get("http://127.0.0.1:1/");
    patch->_currentWWW->SetProgress(0.5f);
    patch->_state = State::UPDATE_PATCH;
    // This is the progress of the current bundle alone; the slider below shows (2 + 0.5) / 4.
    EXPECT_EQ(patch->GetCurrentPatchProgress(), 50);
    app.Step();
    EXPECT_FLOAT_EQ(patch->_patchSlider->value(), 0.625f);
    // 62.5 percent is rounded up to 63 in the label, while the slider keeps the exact fraction.
    EXPECT_EQ(patch->_patchProgress->text(), "Downloading 63%");
    patch->_currentWWW->Complete();
    EXPECT_EQ(patch->GetCurrentPatchProgress(), 100);
    // Without a current request the progress is 0, not the last value seen.
    patch->_currentWWW.reset();
    EXPECT_EQ(patch->GetCurrentPatchProgress(), 0);
}

}  // namespace

#endif
