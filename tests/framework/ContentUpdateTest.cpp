// The background content update: it goes on across scene changes with its
// progress shown, and what it brings takes effect at the next scene change
// after it ends, never inside a running scene.
#ifdef QD_HAVE_HTTPLIB

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "data/PatchManager.h"
#include "data/ResManager.h"
#include "engine/DurableFileWriter.h"
#include "engine/GameObject.h"
#include "engine/SceneLoader.h"
#include "engine/Settings.h"
#include "engine/assets/TextAsset.h"
#include "framework/ContentUpdate.h"
#include "framework/SceneDirector.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TestApp.h"
#include "tools/quadrop-publish/ContentPublisher.h"

namespace {

namespace fs = std::filesystem;

// The fixture publishes one small folder into a site folder, serves that site over local HTTP and
// holds back the bundle until a test sets release. This keeps the download in flight for as long
// as the test needs to change scenes and look at the progress display.
class ContentUpdateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The path under the source folder matches the later lookup: "A/Sub/" and "Note" in Note()
        // name this file without its extension.
        const fs::path note = fs::path(source.path()) / "A/Sub/Note.txt";
        fs::create_directories(note.parent_path());
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // Publish reads the folder.
        std::ofstream(note) << "v1 of A";
        std::string error;
        publish::Publish({source.path(), site.path(), "desktop", {}}, error);
        ASSERT_EQ(error, "");
        // This handler runs before the mounted folder is served. Returning Unhandled lets the
        // server go on and send the real file, so the handler only delays the bundle and leaves
        // other requests alone.
        http.server().set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
            if (req.method == "GET" && req.path == "/desktop/a.zip") {
                // Set before the wait, so the test can tell that the download has begun and is
                // still held.
                bundleAsked = true;
                while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            return httplib::Server::HandlerResponse::Unhandled;
        });
        http.server().set_mount_point("/", site.path());
        for (const char* name : {"A", "B", "C"})
            app.engine().scenes().Register(name, [] {
                GameObject* uiRoot = GameObject::Create("UI Root");
                GameObject::Create("Root", uiRoot);
            });
        Settings::Set(ContentUpdate::kSetting, http.url("/"));
        Open("A");
    }
    // A failed ASSERT leaves the test early, perhaps with the handler still looping on the
    // server's thread. Setting release here ends that loop before the members are destroyed.
    void TearDown() override { release = true; }

    // Waits for both conditions, because the new scene can be the active one while the director is
    // still finishing the change.
    void Open(const std::string& name) {
        SceneDirector::ChangeScene(name, SceneDirector::LoadingType::Normal);
        ASSERT_TRUE(Until([&] {
            return SceneManager::GetActiveSceneName() == name && !SceneDirector::Instance()->IsChangeScene();
        }));
    }
    // Steps frames until the condition holds or ten seconds of real time pass. The limit is in
    // real time because the download runs beside the frames; the short sleep gives the other
    // threads room.
    bool Until(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < end) {
            if (done()) return true;
            app.Step();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        // Asked once more, since the last step may have met the condition just as the time ran
        // out.
        return done();
    }
    // The marker text tells a missing asset apart from a note that is present but empty.
    static std::string Note() {
        auto text = AssetCast<TextAsset>(ResManager::Get("A/Sub/", "Note"));
        return text ? text->text() : "(built in: none)";
    }

    TestApp app;
    TempFolder source, site;
    LocalHttpServer http;
    // Atomic because the server's handler and the test use them from different threads.
    std::atomic<bool> bundleAsked{false}, release{false};
};

TEST_F(ContentUpdateTest, GoesOnAcrossScenesAndTakesEffectAtTheNextChangeAfterItEnds) {
    int done = 0;
    // Success adds 1 and failure adds 100, so a final value of exactly 1 means one call, and a
    // successful one.
    ContentUpdate::Instance()->Begin([&](bool ok) { done += ok ? 1 : 100; });
    ASSERT_TRUE(Until([&] { return bundleAsked.load(); }));
    app.Step(2);
    ASSERT_NE(GameObject::FindPath("PatchManager/PatchState"), nullptr) << "the progress shows";

    // The player moves on while the bundle is on its way.
    Open("B");
    EXPECT_TRUE(ContentUpdate::Find()->running());
    GameObject* display = GameObject::FindPath("PatchManager/PatchState");
    ASSERT_NE(display, nullptr) << "and keeps showing";
    EXPECT_EQ(display->transform().localScale.x, ContentUpdate::kCompactScale)
        << "small, clear of the game's buttons";
    EXPECT_EQ(Note(), "(built in: none)");

    release = true;
    ASSERT_TRUE(Until([&] { return done > 0; }));
    EXPECT_EQ(done, 1);
    // A few more frames give a wrongly early switch the chance to show itself.
    app.Step(5);
    EXPECT_EQ(Note(), "(built in: none)") << "no change inside the running scene";
    EXPECT_TRUE(ContentUpdate::Find()->waiting());

    Open("C");
    EXPECT_EQ(Note(), "v1 of A") << "the next scene has the update";
    EXPECT_FALSE(ContentUpdate::Find()->waiting());
    // The manifest goes through the engine's file writer, so the test waits for that path before
    // reading it.
    app.engine().fileWriter().Wait(ContentUpdate::KeptManifestPath());
    std::ifstream kept(ContentUpdate::KeptManifestPath());
    std::string line;
    std::getline(kept, line);
    // A search backwards from position 0 can match only at the start, so 0 means that the line
    // begins with "a.zip ".
    EXPECT_EQ(line.rfind("a.zip ", 0), 0u) << line;
}

}  // namespace

#endif
