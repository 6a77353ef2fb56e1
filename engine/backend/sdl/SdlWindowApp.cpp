#include "engine/backend/sdl/SdlWindowApp.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/backend/sdl/DrawListRenderer.h"

namespace {
KeyCode MapKey(SDL_Keycode k) {
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_LEFT:
            return KeyCode::Left;
        case SDLK_RIGHT:
            return KeyCode::Right;
        case SDLK_UP:
            return KeyCode::Up;
        case SDLK_DOWN:
            return KeyCode::Down;
        case SDLK_F1:
            return KeyCode::F1;
        case SDLK_F2:
            return KeyCode::F2;
        case SDLK_F12:
            return KeyCode::F12;
        default:
            return KeyCode::None;
    }
}

int MouseIndex(uint8_t button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}
}  // namespace

SdlWindowApp::SdlWindowApp(Engine& engine, DrawListSource* source, WindowConfig config)
    : _engine(engine), _source(source), _config(std::move(config)) {}

SdlWindowApp::~SdlWindowApp() {
    _engine.pollInput = nullptr;
    _engine.draw = nullptr;
    _drawer.reset();
    if (_target) SDL_DestroyTexture(_target);
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_window) SDL_DestroyWindow(_window);
    if (_videoInit) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindowApp::ShowError(const std::string& title, const std::string& text) {
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) == 0;
}

bool SdlWindowApp::Open() {
    if (_window) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 || SDL_GetNumVideoDisplays() < 1) {
        Debug::LogError(std::string("No display: run with --headless or under xvfb-run (") + SDL_GetError() +
                        ")");
        if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    _videoInit = true;
    // Without a display SDL falls back to its offscreen driver: a window nobody sees.
    // That driver (or the dummy one) counts only when asked for by name.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        Debug::LogError("No display: run with --headless or under xvfb-run");
        return false;
    }
    // Portrait and no larger than the display.
    SDL_Rect usable{0, 0, _config.width, _config.height};
    SDL_GetDisplayUsableBounds(0, &usable);
    int h = std::min(_config.height, std::max(320, usable.h - 40));
    int w = std::min(_config.width, h * 720 / 1280);
    _window = SDL_CreateWindow(_config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!_window) {
        Debug::LogError(std::string("No display: run with --headless or under xvfb-run (") + SDL_GetError() +
                        ")");
        return false;
    }
    // Smaller than half the design area the text cannot be read.
    SDL_SetWindowMinimumSize(_window, std::min(kMinWidth, usable.w), std::min(kMinHeight, usable.h));
    SetIcon();
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
    if (_config.vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
    _renderer = SDL_CreateRenderer(_window, -1, flags);
    if (!_renderer)
        _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!_renderer) {
        Debug::LogError(std::string("No renderer for the window: ") + SDL_GetError());
        return false;
    }
    _target = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, 720, 1280);
    if (!_target) {
        Debug::LogError(std::string("No render target: ") + SDL_GetError());
        return false;
    }
    SDL_SetTextureScaleMode(_target, SDL_ScaleModeLinear);
    _drawer = std::make_unique<DrawListRenderer>(_renderer);
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(_renderer, &info) == 0) Debug::Log(std::string("Window renderer: ") + info.name);
    UpdateLayout();
    SDL_StartTextInput();
    _engine.pollInput = [this](InputState& in) { PumpEvents(in); };
    _engine.draw = [this] { DrawFrame(); };
    return true;
}

void SdlWindowApp::SetIcon() {
    const std::string path = _engine.config().assetsDir + "/Icon/quadrop_64.png";
    SDL_Surface* icon = IMG_Load(path.c_str());
    if (!icon) {
        Debug::LogWarning("Window icon " + path + " could not be read: " + IMG_GetError());
        return;
    }
    SDL_SetWindowIcon(_window, icon);
    SDL_FreeSurface(icon);
}

void SdlWindowApp::UpdateLayout() {
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(_window, &ww, &wh);
    SDL_GetRendererOutputSize(_renderer, &ow, &oh);
    _mouseBox = ViewportFit::Fit(ww, wh);
    _outputBox = ViewportFit::Fit(ow, oh);
    _engine.SetScreenSize(ow, oh);
}

glm::vec2 SdlWindowApp::WindowToTouch(int x, int y) const {
    const glm::vec2 d = _mouseBox.WindowToDesign({float(x), float(y)});
    return {d.x, 1280.0f - d.y};
}

void SdlWindowApp::PumpEvents(InputState& in) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                _engine.RequestQuit();
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:
                        _engine.SetPaused(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                        _engine.SetPaused(false);
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED:
                        UpdateLayout();
                        break;
                    case SDL_WINDOWEVENT_CLOSE:
                        _engine.RequestQuit();
                        break;
                    default:
                        break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                const int b = MouseIndex(e.button.button);
                if (b >= 0)
                    in.MouseButton(b, e.type == SDL_MOUSEBUTTONDOWN, WindowToTouch(e.button.x, e.button.y));
                break;
            }
            case SDL_MOUSEMOTION:
                in.MouseMove(WindowToTouch(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEWHEEL:
                // Ctrl + wheel pinches (two touches about the pointer); the plain wheel scrolls.
                if (SDL_GetModState() & KMOD_CTRL)
                    _pinch.Spread(in.mousePosition(), e.wheel.preciseY * kWheelPinchPixels);
                else
                    in.MouseWheel({e.wheel.preciseX, e.wheel.preciseY});
                break;
            case SDL_MULTIGESTURE:  // touchpad pinch: dDist is a fraction of the pad's diagonal
                if (e.mgesture.numFingers == 2 && e.mgesture.dDist != 0.0f)
                    _pinch.Spread(in.mousePosition(), e.mgesture.dDist * kPadPinchPixels);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (KeyCode k = MapKey(e.key.keysym.sym); k != KeyCode::None)
                    in.Key(k, e.type == SDL_KEYDOWN);
                break;
            case SDL_TEXTINPUT:
                if (onTextInput) onTextInput(e.text.text);
                break;
            default:
                break;
        }
    }
    _pinch.Poll(in);
}

void SdlWindowApp::DrawFrame() {
    if (!_drawer) return;
    static const DrawList kEmpty;
    SDL_SetRenderTarget(_renderer, _target);
    _drawer->Draw(_source ? _source->CurrentDrawList() : kEmpty);
    SDL_SetRenderTarget(_renderer, nullptr);
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
    SDL_RenderClear(_renderer);
    SDL_FRect dst{_outputBox.x, _outputBox.y, _outputBox.width, _outputBox.height};
    SDL_RenderCopyF(_renderer, _target, nullptr, &dst);
    SDL_RenderPresent(_renderer);
}

int SdlWindowApp::Run() {
    if (!_window && !Open()) return 1;
    Uint64 last = SDL_GetPerformanceCounter();
    const double freq = double(SDL_GetPerformanceFrequency());
    while (!_engine.quitRequested()) {
        // Away (unfocused, minimised): no frames run, so wait for the window to come back.
        if (_engine.paused()) SDL_WaitEventTimeout(nullptr, 500);
        const Uint64 now = SDL_GetPerformanceCounter();
        float dt = float((now - last) / freq);
        last = now;
        dt = std::clamp(dt, 0.0f, 0.1f);  // a stall (dragging the window) is not a jump in game time
        _engine.Step(dt);
        // Hold the target frame rate when vsync does not (or runs faster).
        const int fps = _engine.targetFrameRate();
        if (fps > 0) {
            const double spent = (SDL_GetPerformanceCounter() - now) / freq;
            const double budget = 1.0 / fps;
            if (spent < budget - 0.001) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
        }
    }
    _engine.Shutdown();
    return 0;
}

void SdlWindowApp::StepFrames(int frames, float frameTime) {
    for (int i = 0; i < frames && !_engine.quitRequested(); ++i) _engine.Step(frameTime);
}

bool SdlWindowApp::SaveScreenshot(const std::string& path) {
    if (!_renderer || !_target) return false;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    SDL_SetRenderTarget(_renderer, _target);
    const int rc = SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch);
    SDL_SetRenderTarget(_renderer, nullptr);
    bool ok = rc == 0 && IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) Debug::LogError("Screenshot " + path + " could not be written: " + SDL_GetError());
    SDL_FreeSurface(s);
    return ok;
}
