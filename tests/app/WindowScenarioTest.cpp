// What the window shows against what the game drew: the same scenario runs
// headless and in a real window (an X server of our own, Xvfb), with both window
// renderers, and the screenshots the window reads back at each fixed point are
// compared with the headless frames of the same point.
//
// Software: the window's surface must equal the headless frame pixel for pixel.
// Accelerated (GL): the GPU filters, rounds and rasterises edges its own way, so
// a window pixel passes when a headless pixel at most one pixel away is within
// kChannelSlack on every channel; only stray edge pixels may fail that (up to
// kMostStrayShare of the frame): text and sprites at fractions of a pixel are
// filtered between texels by GL where the software blitter snaps them to whole
// pixels. Broken or missing text fails the software comparison at once.
//
// Without Xvfb (scripts/test.sh installs it) the test is skipped, saying so.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/Texture.h"
#include "tests/app/FinishedGame.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr int kSeed = 11;
constexpr int kChannelSlack = 48;
constexpr double kMostStrayShare = 0.005;  // of the frame's pixels, accelerated only

std::string Slurp(const std::string& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool HaveXvfb() {
    return std::system("command -v Xvfb >/dev/null 2>&1") == 0;
}

// An X server on a display number of its own for the life of the test. Xvfb
// picks a free number itself and says which (-displayfd), so tests that start
// servers at the same time never share one.
class XServer {
  public:
    bool Start() {
        int fds[2];
        if (pipe(fds) != 0) return false;
        _pid = fork();
        if (_pid == 0) {
            close(fds[0]);
            freopen("/dev/null", "w", stderr);
            freopen("/dev/null", "w", stdout);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x1400x24", "-nolisten",
                   "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        pollfd ready{fds[0], POLLIN, 0};
        // The number comes once the server takes connections, ended by a newline.
        while (_pid > 0 && poll(&ready, 1, 10000) > 0) {
            char c = 0;
            if (read(fds[0], &c, 1) != 1 || c == '\n') break;
            number += c;
        }
        close(fds[0]);
        if (number.empty()) {
            Stop();
            return false;
        }
        _display = ":" + number;
        return true;
    }
    void Stop() {
        if (_pid > 0) {
            kill(_pid, SIGTERM);
            waitpid(_pid, nullptr, 0);
        }
        _pid = -1;
    }
    ~XServer() { Stop(); }
    const std::string& display() const { return _display; }

  private:
    pid_t _pid = -1;
    std::string _display;
};

// Runs a scenario of tests/app/scenarios with its screenshots going to `out`.
ProgramResult RunScenarioOnce(const std::string& scenario, const std::string& out, const std::string& env,
                              const std::string& args) {
    std::filesystem::create_directories(out + "/data");
    const std::string text = std::regex_replace(
        Slurp(std::string(SourceDir()) + "/tests/app/scenarios/" + scenario), std::regex("@OUT@"), out);
    { std::ofstream(out + "/script.txt") << text; }
    const std::string cmd = env + " '" + AppPath() + "' --seed " + std::to_string(kSeed) + " --data-dir '" +
                            out + "/data' --script '" + out + "/script.txt' --dump '" + out + "/dump.json' " +
                            args;
    return RunCommand(cmd);
}

// A window run whose program could not reach the X server at start (seen now
// and then on a loaded machine) is run once more from scratch, saying so.
ProgramResult RunScenario(const std::string& scenario, const std::string& out, const std::string& env,
                          const std::string& args) {
    ProgramResult r = RunScenarioOnce(scenario, out, env, args);
    if (r.status == 0 || r.output.find("no display to open a window") == std::string::npos) return r;
    std::filesystem::remove_all(out);
    ProgramResult again = RunScenarioOnce(scenario, out, env, args);
    again.output = "(run again: the first run found no display)\n" + again.output;
    return again;
}

std::vector<std::string> Screenshots(const std::string& scenario) {
    std::vector<std::string> names;
    std::istringstream in(Slurp(std::string(SourceDir()) + "/tests/app/scenarios/" + scenario));
    std::string line;
    const std::regex shot("^screenshot @OUT@/(.*)$");
    std::smatch m;
    while (std::getline(in, line))
        if (std::regex_match(line, m, shot)) names.push_back(m[1]);
    return names;
}

struct Difference {
    int differing = 0;  // pixels not equal
    int stray = 0;      // pixels with no headless pixel near them within the slack
};

Difference Compare(const Texture& window, const Texture& headless) {
    Difference d;
    const int w = headless.width(), h = headless.height();
    auto close = [](uint32_t a, uint32_t b) {
        for (int c = 8; c < 32; c += 8)
            if (std::abs(int((a >> c) & 255) - int((b >> c) & 255)) > kChannelSlack) return false;
        return true;
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t a = window.GetPixel(x, y);
            if ((a | 255u) == (headless.GetPixel(x, y) | 255u)) continue;
            ++d.differing;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    near = nx >= 0 && ny >= 0 && nx < w && ny < h && close(a, headless.GetPixel(nx, ny));
                }
            d.stray += !near;
        }
    return d;
}

class WindowScenarioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // One window test at a time on this machine: each runs two paced windows already.
        _lock = open("/tmp/quadrop-window-tests.lock", O_CREAT | O_RDWR | O_CLOEXEC, 0666);
        if (_lock >= 0) flock(_lock, LOCK_EX);
        if (!HaveXvfb())
            GTEST_SKIP() << "Xvfb is not installed (scripts/test.sh installs it): no window test";
        if (!server.Start()) GTEST_SKIP() << "Xvfb did not start a display: no window test";
    }

    // The scenario headless and in the window with both renderers; every screenshot compared.
    void Check(const std::string& scenario, const std::string& args) {
        const std::string headless = dir.file("headless"), software = dir.file("software"),
                          accelerated = dir.file("accelerated");
        const std::string x = "env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy DISPLAY=" + server.display();
        // The two windows at once: each paces its frames in real time.
        auto sw = std::async(std::launch::async, [&] {
            return RunScenario(scenario, software, x + " QUADROP_RENDERER=software", args);
        });
        auto gl = std::async(std::launch::async, [&] {
            // Under LeakSanitizer the GL driver's own allocations are reported at exit from a
            // library already unloaded, which no suppression can name; the game's code is
            // leak-checked by the headless and software runs.
            const char* asan = std::getenv("ASAN_OPTIONS");
            const std::string noLeaks =
                " ASAN_OPTIONS='" + std::string(asan ? asan : "") + ":detect_leaks=0'";
            return RunScenario(scenario, accelerated, x + noLeaks + " QUADROP_RENDERER=accelerated", args);
        });
        const ProgramResult h = RunScenario(scenario, headless, "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy",
                                            "--headless " + args);
        const ProgramResult s = sw.get(), g = gl.get();
        ASSERT_EQ(h.status, 0) << h.output;
        ASSERT_EQ(s.status, 0) << s.output;
        ASSERT_EQ(g.status, 0) << g.output;
        // Each window run drew in a window with the renderer asked for.
        EXPECT_NE(Slurp(software + "/data/quadrop.log").find("Window renderer: software"), std::string::npos);
        const std::string glLog = Slurp(accelerated + "/data/quadrop.log");
        EXPECT_NE(glLog.find("Window renderer: "), std::string::npos);
        EXPECT_EQ(glLog.find("Window renderer: software"), std::string::npos) << "no accelerated renderer";

        // The same game in all three: board, counters, labels, popups, pages.
        const nlohmann::json hd = ReadJsonFile(headless + "/dump.json");
        for (const std::string& run : {software, accelerated}) {
            const nlohmann::json wd = ReadJsonFile(run + "/dump.json");
            for (const char* key : {"board", "queue", "game", "ui", "popups", "tutorials", "frame"})
                EXPECT_EQ(wd[key], hd[key]) << run << ": " << key;
        }

        const std::vector<std::string> shots = Screenshots(scenario);
        ASSERT_FALSE(shots.empty());
        for (const std::string& shot : shots) {
            auto ref = Texture::LoadFile(headless + "/" + shot);
            auto soft = Texture::LoadFile(software + "/" + shot);
            auto acc = Texture::LoadFile(accelerated + "/" + shot);
            ASSERT_TRUE(ref && soft && acc) << shot;
            ASSERT_EQ(soft->width(), ref->width());
            ASSERT_EQ(acc->height(), ref->height());
            const Difference ds = Compare(*soft, *ref);
            EXPECT_EQ(ds.differing, 0)
                << "software window differs from headless at " << shot << " (" << software << ")";
            const Difference da = Compare(*acc, *ref);
            EXPECT_LE(da.stray, int(kMostStrayShare * ref->width() * ref->height()))
                << "accelerated window differs from headless at " << shot << ": " << da.stray
                << " pixels far off, " << da.differing << " differing (" << accelerated << ")";
        }
    }

    TempFolder dir;
    XServer server;

    void TearDown() override {
        server.Stop();
        if (_lock >= 0) close(_lock);
    }

  private:
    int _lock = -1;
};

TEST_F(WindowScenarioTest, FirstGamesInTheWindowShowWhatTheGameDrew) {
    Check("WindowGame.txt", "");
}

TEST_F(WindowScenarioTest, GalleryScrolledInTheWindowShowsWhatTheGameDrew) {
    Check("WindowGallery.txt", "--scene Widgets");
}

// A finished game's replay played in a window, at its watchable pace, ends
// with the score it has headless (and had when it was played).
TEST_F(WindowScenarioTest, AReplayPlayedInTheWindowScoresAsHeadless) {
    const FinishedGame game = PlayFinishedGame(dir, 21);
    ASSERT_FALSE(game.replayFile.empty()) << game.failure;
    const std::string expected = "replay score " + std::to_string(game.score) + "\n";
    const ProgramResult headless = RunProgram("--headless --replay '" + game.replayFile + "'");
    ASSERT_EQ(headless.status, 0) << headless.output.substr(0, 3000);
    EXPECT_NE(headless.output.find(expected), std::string::npos) << headless.output.substr(0, 3000);

    const std::string window =
        "env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy QUADROP_RENDERER=software DISPLAY=" + server.display() +
        " '" + AppPath() + "' --replay '" + game.replayFile + "'";
    ProgramResult shown = RunCommand(window);
    if (shown.status != 0 && shown.output.find("no display to open a window") != std::string::npos)
        shown = RunCommand(window);  // the X server was not reachable yet: once more
    ASSERT_EQ(shown.status, 0) << shown.output.substr(0, 3000);
    EXPECT_NE(shown.output.find("Window renderer: software"), std::string::npos) << "it ran in a window";
    EXPECT_EQ(shown.output.find("runs headless"), std::string::npos) << shown.output.substr(0, 3000);
    EXPECT_NE(shown.output.find(expected), std::string::npos) << shown.output.substr(0, 3000);
}

}  // namespace
