// Content delivery end to end: publish a changed block atlas with the
// publisher, serve it on 127.0.0.1, run the program with content.baseUrl and
// see the changed blocks; kill the program in the middle of a patch and start
// it again.
#ifdef QD_HAVE_HTTPLIB

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/assets/Texture.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/RawHttpServer.h"
#include "tests/support/TempFolder.h"
#include "tools/quadrop-publish/ContentPublisher.h"

// Runs the game program as a child process against a local HTTP server and judges it by its log,
// state dump, screenshot and bundle cache. The fixture recolours a copy of the block atlas,
// publishes it as one bundle and serves the result, so counting magenta pixels in a screenshot
// tells downloaded art from built-in art. Tests steer the server through atomics shared with its
// request handler, and choose the program's data folder: a fresh one for a first start, the same
// one again to see what an earlier run left behind.
extern char** environ;

namespace {

namespace fs = std::filesystem;

const fs::path kAssets = fs::path(SourceDir()) / "assets";

// Pixels that are clearly magenta (also when dimmed by an overlay).
int MagentaPixels(const Texture& t) {
    // Painted blocks are (224, 32, 224): 32 * 3 = 96 is below 224 and red equals blue, so they
    // count. Dimmed to half, (112, 16, 112) still counts; at 40 percent red falls to 89 and no
    // longer does.
    int n = 0;
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) {
            // Red sits in the top byte and alpha in the lowest; alpha is not looked at.
            const uint32_t p = t.GetPixel(x, y);
            const int r = int(p >> 24) & 255, g = int(p >> 16) & 255, b = int(p >> 8) & 255;
            n += r > 90 && b > 90 && g * 3 < r && g * 3 < b && std::abs(r - b) < 40;
        }
    return n;
}

class ContentDeliveryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The block atlas with every visible pixel turned magenta.
        fs::copy(kAssets / "InGame", fs::path(source.path()) / "InGame", fs::copy_options::recursive);
        // The atlas is rewritten in the temporary copy, so the assets of the source tree stay as
        // they are.
        const fs::path atlas = fs::path(source.path()) / "InGame/Block/Prefab_Battle_Block.png";
        std::shared_ptr<Texture> art = Texture::LoadFile(atlas.string());
        ASSERT_NE(art, nullptr);
        // Alpha is kept and fully transparent pixels are skipped, so the sprites keep their
        // outlines: 0x11223380 becomes 0xE020E080, while a pixel with alpha 0 is left untouched.
        for (int y = 0; y < art->height(); ++y)
            for (int x = 0; x < art->width(); ++x)
                if (uint32_t a = art->GetPixel(x, y) & 255) art->SetPixel(x, y, 0xE020E000u | a);
        const std::vector<uint8_t> png = art->EncodePng();
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before Publish reads it.
        std::ofstream(atlas, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
        std::string error;
        // The tests use published[0] for its size and hash, so SetUp insists on exactly one
        // bundle.
        published = publish::Publish({source.path(), site.path(), "desktop", {}}, error);
        ASSERT_EQ(error, "");
        ASSERT_EQ(published.size(), 1u);

        // This handler runs ahead of the mounted folder. Unhandled passes the request on to the
        // plain files of the site; the bundle's GET alone is taken over, and just while slow is
        // set.
        http.server().set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
            ++requests;
            if (req.method != "GET" || req.path != "/desktop/ingame.zip" || !slow)
                return httplib::Server::HandlerResponse::Unhandled;
            // A bundle that trickles until the test has killed its reader.
            res.set_content_provider(published[0].bytes, "application/zip",
                                     [this](size_t offset, size_t, httplib::DataSink& sink) {
                                         // Set when the body is first asked for, which tells the
                                         // waiting test that the program has got as far as the
                                         // download.
                                         bundleStarted = true;
                                         std::this_thread::sleep_for(std::chrono::milliseconds(20));
                                         sink.write(std::string(1000, 'x').data(), 1000);
                                         // False ends the response. At 1000 bytes per 20 ms the
                                         // offset reaches 100000 after about two seconds; clearing
                                         // slow ends it sooner.
                                         return offset < 100000 && slow;
                                     });
            return httplib::Server::HandlerResponse::Handled;
        });
        http.server().set_mount_point("/", site.path());
        // Written here rather than kept as a fixed file because the address is known only once the
        // server runs. The prefs mark the agreement and the tutorial pages as done, so no page
        // waits for a tap.
        std::ofstream(dir.file("play.txt")) << "setting content.baseUrl " << http.url("/") << "\n"
                                            << "pref Option_ServicesPolicy int 1\n"
                                               "pref Option_Prefab_Tutorial_Basic int 1\n"
                                               "pref Option_Prefab_Tutorial_Balloon int 1\n"
                                               "pref Option_Prefab_Tutorial_Heart int 1\n"
                                               "pref Option_Prefab_Tutorial_Lock int 1\n"
                                               "wait 4\n"
                                               "until-settled 20\n";
    }

    ProgramResult Play(const std::string& dataDir, const std::string& shot,
                       const std::string& script = "play.txt") {
        // An existing folder is kept with its contents, which lets a second Play on the same
        // folder start from the first one's cache. The dump in it is overwritten. The script is a
        // name inside dir, whereas dataDir and shot are full paths.
        fs::create_directories(dataDir);
        return RunProgram("--seed 7 --script '" + dir.file(script) + "' --data-dir '" + dataDir +
                          "' --dump '" + dataDir + "/dump.json' --screenshot '" + shot + "'");
    }

    // Every file of the bundle cache is a whole published bundle: its name is its MD5.
    void ExpectOnlyWholeBundles(const std::string& dataDir) {
        // With the error code a missing BundleCache gives an empty walk instead of an exception,
        // so a run that stored nothing passes. Tests that expect a bundle must check for it
        // themselves.
        std::error_code ec;
        for (auto& f : fs::recursive_directory_iterator(fs::path(dataDir) / "BundleCache", ec)) {
            if (!f.is_regular_file()) continue;
            std::vector<uint8_t> bytes;
            ASSERT_TRUE(publish::ReadFile(f.path(), bytes));
            // Catches a cut-off file under its final name as well as a leftover under some other
            // name.
            EXPECT_EQ(publish::Md5Hex(bytes), f.path().filename().string()) << f.path();
        }
    }

    TempFolder dir, source, site;
    std::vector<publish::Published> published;
    LocalHttpServer http;
    // The server's threads and the test thread both touch these three, hence the atomics.
    std::atomic<int> requests{0};
    std::atomic<bool> slow{false};
    std::atomic<bool> bundleStarted{false};
};

TEST_F(ContentDeliveryTest, DownloadedBlockAtlasIsTheOneOnScreen) {
    std::ofstream(dir.file("builtin.txt")) << "pref Option_ServicesPolicy int 1\n"
                                              "pref Option_Prefab_Tutorial_Basic int 1\n"
                                              "pref Option_Prefab_Tutorial_Balloon int 1\n"
                                              "pref Option_Prefab_Tutorial_Heart int 1\n"
                                              "pref Option_Prefab_Tutorial_Lock int 1\n"
                                              "wait 4\n"
                                              "until-settled 20\n";
    // The baseline has no content.baseUrl, and shares the seed and the remaining script lines with
    // the patched run.
    ProgramResult builtIn = Play(dir.file("builtin"), dir.file("builtin.png"), "builtin.txt");
    ASSERT_EQ(builtIn.status, 0) << builtIn.output;
    // Taken as a snapshot so that the later comparison counts the patched run's requests alone.
    const int before = requests;

    ProgramResult patched = Play(dir.file("patched"), dir.file("patched.png"));
    ASSERT_EQ(patched.status, 0) << patched.output;
    EXPECT_GT(requests, before) << "the program asked the server";
    EXPECT_NE(patched.output.find("Download Complete - ingame.zip"), std::string::npos) << patched.output;
    nlohmann::json dump = ReadJsonFile(dir.file("patched/dump.json"));
    EXPECT_EQ(dump["scene"], "Game");
    EXPECT_EQ(dump["content"]["local"], false);
    EXPECT_EQ(dump["content"]["bundles"], nlohmann::json::array({"ingame.zip"}));
    EXPECT_EQ(dump["board"]["state"], "None");

    std::shared_ptr<Texture> withBundle = Texture::LoadFile(dir.file("patched.png"));
    std::shared_ptr<Texture> withoutBundle = Texture::LoadFile(dir.file("builtin.png"));
    ASSERT_TRUE(withBundle && withoutBundle);
    // Without this the next check would prove little: it shows that the built-in art has no pixel
    // that counts as magenta.
    EXPECT_EQ(MagentaPixels(*withoutBundle), 0);
    EXPECT_GT(MagentaPixels(*withBundle), 64 * 1000) << "64 magenta blocks on the board";
    ExpectOnlyWholeBundles(dir.file("patched"));
}

// Starts the program in the background; its process id, or -1.
pid_t Spawn(const std::string& args, const std::string& log) {
    // exec puts env, and then the program, in place of the shell under the same process id.
    // Otherwise SIGKILL would hit the shell and leave the program running.
    const std::string cmd = std::string("exec env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '") +
                            AppPath() + "' " + args + " >'" + log + "' 2>&1";
    const char* argv[] = {"/bin/sh", "-c", cmd.c_str(), nullptr};
    pid_t pid = -1;
    // posix_spawn returns an error number, and -1 covers failure to start the shell. A program
    // that cannot be run still yields a valid id, since the shell itself did start.
    if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) return -1;
    return pid;
}

TEST_F(ContentDeliveryTest, KilledInTheMiddleOfAPatchTheNextStartCompletesIt) {
    // Must be set before the program starts, or the bundle could arrive whole from the mounted
    // folder.
    slow = true;
    fs::create_directories(dir.file("data"));
    const pid_t pid =
        Spawn("--seed 7 --script '" + dir.file("play.txt") + "' --data-dir '" + dir.file("data") + "'",
              dir.file("first.log"));
    ASSERT_GT(pid, 0);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!bundleStarted && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // At 20 ms a chunk this lets roughly five more chunks of 1000 bytes go out.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // some of the bundle has gone out
    ASSERT_TRUE(bundleStarted);
    ::kill(pid, SIGKILL);
    // Waiting for the exit makes sure the process no longer writes to the folder when it is
    // inspected. WIFSIGNALED also shows that it was still running when killed and had not ended by
    // itself.
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status));
    ExpectOnlyWholeBundles(dir.file("data"));
    EXPECT_FALSE(fs::exists(dir.file("data/BundleCache/ingame.zip/" + published[0].hash)));

    // From here the handler steps aside and the mounted folder serves the real zip to the restart
    // on the same data folder.
    slow = false;
    ProgramResult again = Play(dir.file("data"), dir.file("again.png"));
    ASSERT_EQ(again.status, 0) << again.output;
    EXPECT_NE(again.output.find("Download Complete - ingame.zip"), std::string::npos) << again.output;
    EXPECT_TRUE(fs::exists(dir.file("data/BundleCache/ingame.zip/" + published[0].hash)));
    ExpectOnlyWholeBundles(dir.file("data"));
    std::shared_ptr<Texture> shot = Texture::LoadFile(dir.file("again.png"));
    ASSERT_NE(shot, nullptr);
    EXPECT_GT(MagentaPixels(*shot), 64 * 1000);
}

TEST_F(ContentDeliveryTest, UnreachableServerNeverBlocksPlay) {
    // Nothing listens on port 1: every manifest fetch is refused; the retries
    // back off (1, 2, 4 ... s) in the background and the game starts anyway.
    std::ofstream(dir.file("down.txt")) << "setting content.baseUrl http://127.0.0.1:1/\n"
                                           "pref Option_ServicesPolicy int 1\n"
                                           "pref Option_Prefab_Tutorial_Basic int 1\n"
                                           "pref Option_Prefab_Tutorial_Balloon int 1\n"
                                           "pref Option_Prefab_Tutorial_Heart int 1\n"
                                           "pref Option_Prefab_Tutorial_Lock int 1\n"
                                           "wait 8\n"
                                           "until-settled 20\n";
    ProgramResult down = Play(dir.file("down"), dir.file("down.png"), "down.txt");
    ASSERT_EQ(down.status, 0) << down.output;
    // A 4 s delay is reached after waits of 1 and 2 s, so this line shows that the delay doubled
    // twice.
    EXPECT_NE(down.output.find("Patch retry in 4 s"), std::string::npos) << down.output;
    size_t fetches = 0;
    // Moving on by one from each hit keeps find from returning the same place again.
    for (size_t at = 0; (at = down.output.find("GetPatchInfo() 2 -", at)) != std::string::npos; ++at)
        ++fetches;
    // With waits of 1, 2 and 4 s the fetches fall at about 0, 1, 3 and 7 s: four within the
    // script's 8 s, the next not before 15 s. The limit leaves one to spare.
    EXPECT_LE(fetches, 5u) << "tries back off rather than follow one another";
    nlohmann::json dump = ReadJsonFile(dir.file("down/dump.json"));
    EXPECT_EQ(dump["scene"], "Game");
    EXPECT_EQ(dump["board"]["state"], "None");
    EXPECT_EQ(dump["content"]["bundles"], nlohmann::json::array());
    EXPECT_EQ(dump["content"]["updating"], true);
}

// A content server that accepts and never answers, or drips a byte a second:
// a tap on the title starts the game at once, the update goes on behind it.
TEST_F(ContentDeliveryTest, ATapStartsTheGameWhileAStuckServerHoldsTheUpdate) {
    struct Case {
        const char* name;
        RawHttpServer::Reply reply;
    };
    RawHttpServer::Reply drip{{{"HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n"}}};
    // Sixty bytes of the promised 100000, one per second: the reply outlasts the 30 s limit below
    // and cannot complete.
    for (int i = 0; i < 60; ++i) drip.parts.push_back({"x", 1000});
    for (const Case& c : {Case{"silent", RawHttpServer::Reply{{}, true}}, Case{"drip", drip}}) {
        SCOPED_TRACE(c.name);
        RawHttpServer stuck([&c](const std::string&) { return c.reply; });
        // File and folder names carry the case name, so the second round does not find the first
        // one's data.
        const std::string script = dir.file(std::string(c.name) + ".txt");
        std::ofstream(script) << "setting content.baseUrl " << stuck.url("/") << "\n"
                              << "pref Option_ServicesPolicy int 1\n"
                                 "pref Option_Prefab_Tutorial_Basic int 1\n"
                                 "pref Option_Prefab_Tutorial_Balloon int 1\n"
                                 "pref Option_Prefab_Tutorial_Heart int 1\n"
                                 "pref Option_Prefab_Tutorial_Lock int 1\n"
                                 "wait 0.5\n"
                                 "tap-object Root/Touch\n"
                                 "wait 2\n"
                                 "dump "
                              << dir.file(std::string(c.name) + ".json") << "\n";
        const std::string data = dir.file(c.name);
        fs::create_directories(data);
        const auto start = std::chrono::steady_clock::now();
        ProgramResult r = RunProgram("--seed 7 --script '" + script + "' --data-dir '" + data + "'");
        ASSERT_EQ(r.status, 0) << r.output;
        // Real time for the whole process, its exit included: quitting must not wait for the drip,
        // which takes 60 s.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
        nlohmann::json dump = ReadJsonFile(dir.file(std::string(c.name) + ".json"));
        EXPECT_EQ(dump["scene"], "Game");
        // The script's waits add up to 0.5 + 2 = 2.5 s, so the tap has half a second of slack to
        // lead into the game.
        EXPECT_LT(dump["time"].get<double>(), 3.0);
        EXPECT_EQ(dump["content"]["updating"], true) << "the update goes on behind the game";
        // Shows that the program did reach the stuck server; without a connection the checks above
        // would say nothing about it.
        EXPECT_GE(stuck.connections(), 1);
    }
}

// With the server down at start, the game plays with the last whole update it
// has: the manifest kept beside the bundle cache names the cached bundles.
TEST_F(ContentDeliveryTest, WithTheServerDownTheLastUpdateIsUsed) {
    ProgramResult first = Play(dir.file("data"), dir.file("first.png"));
    ASSERT_EQ(first.status, 0) << first.output;
    ASSERT_TRUE(fs::exists(dir.file("data/BundleManifest.txt")));
    // The fixture's server stays up, so being offline is played by pointing the address at a port
    // that refuses. No prefs are set here: the data folder is the one the first run used.
    std::ofstream(dir.file("offline.txt")) << "setting content.baseUrl http://127.0.0.1:1/\n"
                                              "wait 8\n"
                                              "until-settled 20\n";
    ProgramResult offline = Play(dir.file("data"), dir.file("offline.png"), "offline.txt");
    ASSERT_EQ(offline.status, 0) << offline.output;
    EXPECT_NE(offline.output.find("1 bundles of the last update in use"), std::string::npos)
        << offline.output;
    // The second Play has overwritten the first run's dump, so this is the offline state.
    nlohmann::json dump = ReadJsonFile(dir.file("data/dump.json"));
    EXPECT_EQ(dump["scene"], "Game");
    EXPECT_EQ(dump["content"]["bundles"], nlohmann::json::array({"ingame.zip"}));
    std::shared_ptr<Texture> shot = Texture::LoadFile(dir.file("offline.png"));
    ASSERT_NE(shot, nullptr);
    EXPECT_GT(MagentaPixels(*shot), 64 * 1000) << "the downloaded blocks, not the built-in ones";
}

}  // namespace

#endif
