#include "engine/backend/sdl/web/WebLoop.h"

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <cstdlib>

#include "engine/Debug.h"
#include "engine/DesignSize.h"
#include "engine/Engine.h"
#include "engine/backend/sdl/SdlWindowApp.h"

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
};
LoopState g_loop;

void Frame() {
    Engine& engine = *g_loop.engine;
    const double now = emscripten_get_now() / 1000.0;
    const float dt = static_cast<float>(std::clamp(now - g_loop.last, 0.0, 0.1));
    g_loop.last = now;
    engine.Step(dt);
    if (!g_loop.firstFrameTold && g_loop.app->presentedFrames() > 0) {
        g_loop.firstFrameTold = true;
        EM_ASM({
            if (Module.onFirstFrame) Module.onFirstFrame(performance.now());
        });
    }
    if (engine.quitRequested()) {
        // A page cannot close itself: the game ends, saved, and the page says so.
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

EMSCRIPTEN_KEEPALIVE void qd_web_back() {
    PushKey(SDL_KEYDOWN, SDLK_AC_BACK);
    PushKey(SDL_KEYUP, SDLK_AC_BACK);
}
}

void WebLoop::Run(Engine& engine, SdlWindowApp& app) {
    g_loop.engine = &engine;
    g_loop.app = &app;
    g_loop.last = emscripten_get_now() / 1000.0;
    Debug::Log("Web: frames follow the browser's animation frames");
    emscripten_set_main_loop(Frame, 0, 1);
    std::abort();  // not reached: the call above unwinds to the browser
}
