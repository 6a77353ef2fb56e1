#include "engine/backend/sdl/web/WebLoop.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/eventloop.h>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "engine/Debug.h"
#include "engine/DesignSize.h"
#include "engine/Engine.h"
#include "engine/backend/sdl/SdlWindowApp.h"
#include "engine/http/HttpRequest.h"

std::function<std::string()> WebLoop::dump;
std::function<bool(const std::string&, glm::vec2&)> WebLoop::locate;
std::function<std::string(const std::string&)> WebLoop::text;

namespace {
// The one loop of the page: the browser's callback has no other way to reach it.
struct LoopState {
    Engine* engine = nullptr;
    SdlWindowApp* app = nullptr;
    double last = 0.0;
    bool firstFrameTold = false;
    bool resting = false;    // the main loop is paused until an event or the timer
    long timer = 0;          // the timeout that ends the rest
    double restLimit = 0.0;  // after a rest: the longest step that skips nothing due
    uint32_t frames = 0, rests = 0;
    // Requests the page made through qd_web_request, by the page's number.
    std::vector<std::pair<int, HttpRequestPtr>> pageRequests;
};
LoopState g_loop;

void Wake(void* = nullptr) {
    if (!g_loop.resting) return;
    g_loop.resting = false;
    emscripten_clear_timeout(g_loop.timer);
    emscripten_resume_main_loop();
}

// Every event SDL takes from the page (touch, mouse, keys, the window's
// changes, the page's back action) passes here as it comes, also while the loop rests.
int WakeOnEvent(void*, SDL_Event*) {
    Wake();
    return 0;
}

void Rest(double seconds) {
    const int fps = g_loop.engine->targetFrameRate();
    const double budget = fps > 0 ? 1.0 / fps : 1.0 / 60.0;
    g_loop.restLimit = std::max(1e-6, g_loop.engine->IdleSeconds() - budget);
    g_loop.resting = true;
    ++g_loop.rests;
    emscripten_pause_main_loop();
    g_loop.timer = emscripten_set_timeout(Wake, seconds * 1000.0, nullptr);
}

// Tells the page how its requests ended: Module.onRequestDone(id, result).
void TellRequests() {
    auto& list = g_loop.pageRequests;
    for (size_t i = 0; i < list.size();) {
        const HttpRequestPtr r = list[i].second;
        if (!r->isDone()) {
            ++i;
            continue;
        }
        const int id = list[i].first;
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        EM_ASM(
            {
                if (Module.onRequestDone)
                    Module.onRequestDone($0, {ok : !$1, status : $2, error : UTF8ToString($3), bytes : $4});
            },
            id, r->failed(), int(r->responseCode()), r->error().c_str(), double(r->downloadedBytes()));
    }
}

void Frame() {
    Engine& engine = *g_loop.engine;
    const double now = emscripten_get_now() / 1000.0;
    const double elapsed = now - g_loop.last;
    g_loop.last = now;
    ++g_loop.frames;
    if (g_loop.restLimit > 0.0) {
        // After a rest, game time catches up by the time rested (up to the next
        // due work), as on the desktop.
        g_loop.app->StepAfterRest(static_cast<float>(std::clamp(elapsed, 0.0, g_loop.restLimit)));
        g_loop.restLimit = 0.0;
    } else {
        engine.Step(static_cast<float>(std::clamp(elapsed, 0.0, 0.1)));
        const int fps = engine.targetFrameRate();
        const double rest =
            engine.quitRequested() ? 0.0 : g_loop.app->RestAllowed(fps > 0 ? 1.0 / fps : 1.0 / 60.0);
        if (rest > 0.0) Rest(rest);
    }
    if (!g_loop.pageRequests.empty()) TellRequests();
    if (!g_loop.firstFrameTold && g_loop.app->presentedFrames() > 0) {
        g_loop.firstFrameTold = true;
        EM_ASM({
            if (Module.onFirstFrame) Module.onFirstFrame(performance.now());
        });
    }
    if (engine.quitRequested()) {
        // A page cannot close itself: the game ends, saved, and the page says so.
        SDL_DelEventWatch(WakeOnEvent, nullptr);
        emscripten_cancel_main_loop();
        engine.Shutdown();
        EM_ASM({
            if (Module.onQuit) Module.onQuit();
        });
    }
}

void PushKey(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
}
}  // namespace

extern "C" {
EMSCRIPTEN_KEEPALIVE const char* qd_web_dump() {
    static std::string text;  // the page copies it out at once
    text = WebLoop::dump ? WebLoop::dump() : std::string("{}");
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* qd_web_locate(const char* target) {
    static std::string text;
    text.clear();
    glm::vec2 touch;
    if (!WebLoop::locate || !g_loop.app || !WebLoop::locate(target, touch)) return text.c_str();
    // Touch points count from the bottom-left of the design area; the page from the top-left.
    const ViewportFit box = g_loop.app->letterbox();
    const glm::vec2 p(box.x + touch.x * box.scale, box.y + (DesignSize::kHeightF - touch.y) * box.scale);
    text = std::to_string(p.x) + "," + std::to_string(p.y);
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* qd_web_text(const char* path) {
    static std::string text;
    text = WebLoop::text ? WebLoop::text(path) : std::string();
    return text.c_str();
}

// Frames the loop ran and rests it took since the start (the page's tests).
EMSCRIPTEN_KEEPALIVE uint32_t qd_web_frames() {
    return g_loop.frames;
}
EMSCRIPTEN_KEEPALIVE uint32_t qd_web_rests() {
    return g_loop.rests;
}
// Whether the game is paused (the page hidden, or the window without focus).
EMSCRIPTEN_KEEPALIVE int qd_web_paused() {
    return g_loop.engine && g_loop.engine->paused() ? 1 : 0;
}

// A GET through the game's own HTTP client with these limits (seconds, bytes),
// as the game's requests go; the page hears the end through Module.onRequestDone.
EMSCRIPTEN_KEEPALIVE void qd_web_request(int id, const char* url, double requestTimeout,
                                         double transferTimeout, double maxBodyBytes) {
    HttpRequestPtr r = HttpRequest::Get(url);
    r->limits.requestTimeout = static_cast<float>(requestTimeout);
    r->limits.transferTimeout = static_cast<float>(transferTimeout);
    r->limits.maxBodyBytes = static_cast<int64_t>(maxBodyBytes);
    g_loop.pageRequests.emplace_back(id, r);
    r->Send();
    Wake();  // the frames that carry it
}

EMSCRIPTEN_KEEPALIVE void qd_web_back() {
    PushKey(SDL_KEYDOWN, SDLK_AC_BACK);
    PushKey(SDL_KEYUP, SDLK_AC_BACK);
}
}

void WebLoop::Run(Engine& engine, SdlWindowApp& app) {
    g_loop.engine = &engine;
    g_loop.app = &app;
    g_loop.last = emscripten_get_now() / 1000.0;
    SDL_AddEventWatch(WakeOnEvent, nullptr);
    Debug::Log("Web: frames follow the browser's animation frames, and rest when nothing moves");
    emscripten_set_main_loop(Frame, 0, 1);
    std::abort();  // not reached: the call above unwinds to the browser
}
