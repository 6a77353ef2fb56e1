#include "engine/backend/sdl/SdlWindowApp.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/Debug.h"
#include "engine/DesignSize.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/backend/sdl/DrawListRenderer.h"
#include "engine/backend/sdl/SoftwareCanvas.h"
#ifdef __EMSCRIPTEN__
#include "engine/backend/sdl/web/PageCanvas.h"
#endif

namespace {
// Left and right modifiers share one code, and Android's back button acts as Escape. Keys that map
// to None are dropped by PumpEvents.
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
        case SDLK_F11:
            return KeyCode::F11;
        case SDLK_n:
            return KeyCode::N;
        case SDLK_q:
            return KeyCode::Q;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return KeyCode::Ctrl;
        case SDLK_LALT:
        case SDLK_RALT:
            return KeyCode::Alt;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return KeyCode::Shift;
        default:
            return KeyCode::None;
    }
}

// What a player does with the mouse, the keyboard or a touch screen.
bool IsPlayerInput(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL:
        case SDL_MULTIGESTURE:
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            return true;
        default:
            return false;
    }
}

// SDL numbers the middle button before the right one; here right is 1 and middle is 2. Other
// buttons give -1, which PumpEvents skips.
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
// The GL renderer string when the renderer draws through a software GL
// implementation (llvmpipe, softpipe, swrast, SwiftShader); empty otherwise.
std::string SoftwareGlName(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0) return {};
    const std::string name = info.name ? info.name : "";
    // The prefix also covers the GL ES renderers. For Direct3D, Metal and the like there is no GL
    // context to ask.
    if (name.rfind("opengl", 0) != 0) return {};
    using GetString = const GLubyte*(APIENTRY*)(GLenum);
    // Looked up at run time, so the program does not have to link against a GL library for this
    // one call.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const GLubyte* text = getString ? getString(GL_RENDERER) : nullptr;
    if (!text) return {};
    std::string gl = reinterpret_cast<const char*>(text);
    // The search runs on a lowercase copy, while the caller gets the original spelling for its log
    // line.
    std::string lower = gl;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "software", "swiftshader"})
        if (lower.find(soft) != std::string::npos) return gl;
    return {};
}

// A GPU a GL driver could use: a DRM render or card node, or NVIDIA's own device.
bool HasGpuDevice() {
#ifndef __linux__
    // The device nodes below exist on Linux; elsewhere a GPU is assumed, and SoftwareGlName can
    // still find a software GL once the renderer exists.
    return true;
#endif
    // With an error code a missing /dev/dri gives an empty loop instead of an exception.
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec)) {
        const std::string n = e.path().filename().string();
        if (n.rfind("renderD", 0) == 0 || n.rfind("card", 0) == 0) return true;
    }
    return std::filesystem::exists("/dev/nvidia0", ec);
}
}  // namespace

// The engine and the source are not owned and must outlive this object. The source may be null, in
// which case DrawFrame shows an empty list.
SdlWindowApp::SdlWindowApp(Engine& engine, DrawListSource* source, WindowConfig config)
    : _engine(engine), _source(source), _config(std::move(config)) {}

SdlWindowApp::~SdlWindowApp() {
    _engine.pollInput = nullptr;
    _engine.draw = nullptr;
    _drawer.reset();
    _canvas.reset();
#ifdef __EMSCRIPTEN__
    _page.reset();
#endif
    if (_target) SDL_DestroyTexture(_target);
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_window) SDL_DestroyWindow(_window);
    if (_videoInit) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindowApp::NoDisplayAsked() {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    return asked && (std::strcmp(asked, "dummy") == 0 || std::strcmp(asked, "offscreen") == 0);
}

bool SdlWindowApp::HasDisplay() {
    if (NoDisplayAsked()) return false;
    const bool wasInit = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (!wasInit && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool real = driver && std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0 &&
                      SDL_GetNumVideoDisplays() > 0;
    if (!wasInit) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return real;
}

// The box has no parent window, so this also works before Open. On false the text itself has been
// neither shown nor logged, which leaves reporting it to the caller.
bool SdlWindowApp::ShowError(const std::string& title, const std::string& text) {
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) == 0)
        return true;
    Debug::LogWarning(std::string("No message box could be shown: ") + SDL_GetError());
    return false;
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
    int w = std::min(_config.width, h * DesignSize::kWidth / DesignSize::kHeight);
    const WindowConfig::Renderer choice = RendererChoice();
    // SDL backs a window surface with a GL texture by default, which loads the
    // GL driver (for a software GL, tens of megabytes of compiler) and runs
    // every upload through it; plain X11 images are what software frames need.
    if (choice == WindowConfig::Renderer::Software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (_config.remember) {
        // The size the player left it at, within the display.
        if (Prefs::HasKey(kPrefWidth) && Prefs::HasKey(kPrefHeight)) {
            w = std::clamp(int(Prefs::GetInt(kPrefWidth)), kMinWidth, std::max(kMinWidth, usable.w));
            h = std::clamp(int(Prefs::GetInt(kPrefHeight)), kMinHeight, std::max(kMinHeight, usable.h));
        }
        if (Prefs::GetInt(kPrefFullScreen) == 1) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    _window =
        SDL_CreateWindow(_config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!_window) {
        Debug::LogError(std::string("No display: run with --headless or under xvfb-run (") + SDL_GetError() +
                        ")");
        return false;
    }
    // Smaller than half the design area the text cannot be read.
    SDL_SetWindowMinimumSize(_window, std::min(kMinWidth, usable.w), std::min(kMinHeight, usable.h));
    SetIcon();
    _bars.SetPicture(_engine.config().assetsDir + "/" + kBarPicture);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (!CreateRenderer(choice)) return false;
    if (!_renderer) {
#ifdef __EMSCRIPTEN__
        _page = std::make_unique<PageCanvas>();
#endif
        UpdateLayout();  // makes the canvas at the window's size
        if (!_canvas || !_canvas->ok() || !ShownSurface()) {
            Debug::LogError(std::string("No window surface to draw into: ") + SDL_GetError());
            return false;
        }
    } else {
        _target = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                                    DesignSize::kWidth, DesignSize::kHeight);
        if (!_target) {
            Debug::LogError(std::string("No render target: ") + SDL_GetError());
            return false;
        }
        SDL_SetTextureScaleMode(_target, SDL_ScaleModeLinear);
        _drawer = std::make_unique<DrawListRenderer>(_renderer);
    }
    UpdateLayout();
    SDL_StartTextInput();
    _engine.pollInput = [this](InputState& in) { PumpEvents(in); };
    _engine.draw = [this] { DrawFrame(); };
    return true;
}

void SdlWindowApp::ToggleFullScreen() {
    if (!_window) return;
    // SDL's desktop full-screen flag contains the plain full-screen bit, so a nonzero result
    // covers both modes.
    const bool full = (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (SDL_SetWindowFullscreen(_window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        Debug::LogWarning(std::string("Full screen could not be switched: ") + SDL_GetError());
        return;
    }
    UpdateLayout();
    // Stored after the switch has worked, so a failed one leaves the saved choice alone.
    Prefs::SetInt(kPrefFullScreen, full ? 0 : 1);
    Prefs::Save();
}

void SdlWindowApp::RememberSize() {
    if (!_window || !_config.remember) return;
    // A full-screen or maximised size would overwrite the windowed size that the next start should
    // restore.
    if (SDL_GetWindowFlags(_window) & (SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED)) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    if (w <= 0 || h <= 0) return;
    Prefs::SetInt(kPrefWidth, w);
    Prefs::SetInt(kPrefHeight, h);
    Prefs::Save();
}

void SdlWindowApp::SetIcon() {
    const std::string path = _engine.config().assetsDir + "/Icon/quadrop_64.png";
    SDL_Surface* icon = IMG_Load(path.c_str());
    if (!icon) {
        Debug::LogWarning("Window icon " + path + " could not be read: " + IMG_GetError());
        return;
    }
    SDL_SetWindowIcon(_window, icon);
    // SDL keeps its own copy of the icon.
    SDL_FreeSurface(icon);
}

WindowConfig::Renderer SdlWindowApp::RendererChoice() const {
    WindowConfig::Renderer choice = _config.renderer;
    if (const char* forced = std::getenv("QUADROP_RENDERER")) {
        const std::string v = forced;
        if (v == "software") choice = WindowConfig::Renderer::Software;
        if (v == "accelerated") choice = WindowConfig::Renderer::Accelerated;
        if (v == "auto") choice = WindowConfig::Renderer::Auto;
    }
#ifdef __EMSCRIPTEN__
    // A page's canvas takes one kind of context only: a software WebGL is found
    // out before SDL makes its renderer on the canvas, not after as below.
    if (choice == WindowConfig::Renderer::Auto) {
        const std::string soft = PageCanvas::SoftwareWebGl();
        if (!soft.empty()) {
            Debug::Log("Window renderer: WebGL is software (" + soft + "), drawing in software");
            choice = WindowConfig::Renderer::Software;
        }
    }
#endif
    if (choice == WindowConfig::Renderer::Auto && !HasGpuDevice()) {
        // Any GL here is a software one; not even loading it saves its memory.
        Debug::Log("Window renderer: no GPU device, drawing in software");
        choice = WindowConfig::Renderer::Software;
    }
    return choice;
}

// Leaves _renderer null for the software route, and Open and UpdateLayout take that null as the
// sign to use the window surface. A renderer that cannot be created ends up there too, even when
// Accelerated was asked for.
bool SdlWindowApp::CreateRenderer(WindowConfig::Renderer choice) {
    std::string gl;
    if (choice != WindowConfig::Renderer::Software) {
        Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
        if (_config.vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
        _renderer = SDL_CreateRenderer(_window, -1, flags);
        gl = _renderer ? SoftwareGlName(_renderer) : "";
        // Under Auto a software GL is given up for the canvas; an explicit Accelerated keeps it.
        if (!gl.empty() && choice == WindowConfig::Renderer::Auto) {
            Debug::Log("Window renderer: GL is software (" + gl + "), drawing in software");
            SDL_DestroyRenderer(_renderer);
            _renderer = nullptr;
        }
    }
    if (!_renderer) {
        // No renderer at all: the canvas is copied into the window's surface, which
        // SDL would otherwise back with a GL texture (see Open).
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        _rendererName = "software";
        Debug::Log("Window renderer: software");
        return true;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(_renderer, &info) == 0) _rendererName = info.name;
    Debug::Log("Window renderer: " + _rendererName);
    return true;
}

void SdlWindowApp::UpdateLayout() {
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(_window, &ww, &wh);
    if (_renderer)
        SDL_GetRendererOutputSize(_renderer, &ow, &oh);
    else
        SDL_GetWindowSizeInPixels(_window, &ow, &oh);
    _mouseBox = ViewportFit::Fit(ww, wh);
    _outputBox = ViewportFit::Fit(ow, oh);
    _engine.SetScreenSize(ow, oh);
    if (_renderer) return;
    // Software: the canvas is the design area at the window's resolution (on a
    // page, at most at the design size).
    _box = Box{int(std::lround(_outputBox.x)), int(std::lround(_outputBox.y)),
               int(std::lround(_outputBox.width)), int(std::lround(_outputBox.height))};
    if (_box.w <= 0 || _box.h <= 0) return;
    float scale = _outputBox.scale;
    int cw = _box.w, ch = _box.h;
#ifdef __EMSCRIPTEN__
    // A page draws at most the design area's own pixels and scales them up to
    // its canvas: a phone's canvas at device scale 3 has 3.2 times as many,
    // which cost the frame rate (56 instead of 60 frames/s while blocks fall)
    // and add no detail to pictures made at the design size.
    if (scale > 1.0f) {
        scale = 1.0f;
        cw = DesignSize::kWidth;
        ch = DesignSize::kHeight;
    }
#endif
    if (cw != _box.w || ch != _box.h) _scaler.SetLayout(cw, ch, _box.x, _box.y, _box.w, _box.h);
    if (_canvas && _canvas->width() == cw && _canvas->height() == ch && _canvas->scale() == scale) return;
    if (!_canvas) _launching = _config.launchPicture && !_config.scripted;
    _canvas = std::make_unique<SoftwareCanvas>(cw, ch, scale);
    _repaint = true;
}

bool SdlWindowApp::CopyToWindow(SDL_Surface* dst, const DamageRect& part, SDL_Rect& out) const {
    if (_canvas->width() != _box.w || _canvas->height() != _box.h)  // smaller: scaled up (a page)
        return _scaler.Put(_canvas->surface(), dst, part, out) && out.w > 0 && out.h > 0;
    // The part of the canvas, at the box's place, within the window surface.
    const int x0 = std::max(part.x0, -_box.x), y0 = std::max(part.y0, -_box.y);
    const int x1 = std::min({part.x1, _canvas->width(), dst->w - _box.x});
    const int y1 = std::min({part.y1, _canvas->height(), dst->h - _box.y});
    out = SDL_Rect{_box.x + x0, _box.y + y0, x1 - x0, y1 - y0};
    if (out.w <= 0 || out.h <= 0) return false;
    SDL_Surface* frame = _canvas->surface();
    const SDL_PixelFormat* f = dst->format;
    const bool same =
        f->BytesPerPixel == 4 && f->Rmask == 0xFF0000u && f->Gmask == 0xFF00u && f->Bmask == 0xFFu;
    // Red and blue the other way round: a page's canvas (red first in memory).
    const bool redFirst =
        f->BytesPerPixel == 4 && f->Rmask == 0xFFu && f->Gmask == 0xFF00u && f->Bmask == 0xFF0000u;
    if (!same && !redFirst) {
        // Some other layout: SDL converts (not the case on X11, the dummy driver or a page).
        SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE);
        SDL_Rect src{x0, y0, out.w, out.h}, to = out;
        return SDL_BlitSurface(frame, &src, dst, &to) == 0;
    }
    const bool locked = SDL_MUSTLOCK(dst) && SDL_LockSurface(dst) == 0;
    const auto* src = static_cast<const uint8_t*>(frame->pixels) + size_t(y0) * frame->pitch + size_t(x0) * 4;
    auto* d = static_cast<uint8_t*>(dst->pixels) + size_t(out.y) * dst->pitch + size_t(out.x) * 4;
    for (int y = 0; y < out.h; ++y) {
        if (same) {
            std::memcpy(d + size_t(y) * dst->pitch, src + size_t(y) * frame->pitch, size_t(out.w) * 4);
            continue;
        }
        const auto* from = reinterpret_cast<const uint32_t*>(src + size_t(y) * frame->pitch);
        auto* to = reinterpret_cast<uint32_t*>(d + size_t(y) * dst->pitch);
        for (int x = 0; x < out.w; ++x) {
            const uint32_t v = from[x];
            to[x] = 0xFF000000u | (v & 0xFF00u) | ((v & 0xFFu) << 16) | ((v >> 16) & 0xFFu);
        }
    }
    if (locked) SDL_UnlockSurface(dst);
    return true;
}

glm::vec2 SdlWindowApp::WindowToTouch(int x, int y) const {
    const glm::vec2 d = _mouseBox.WindowToDesign({float(x), float(y)});
    // Flips the vertical axis: design y 0 becomes kHeightF, so touch y grows upwards.
    return {d.x, DesignSize::kHeightF - d.y};
}

void SdlWindowApp::PumpEvents(InputState& in) {
    _hadEvents = false;
    if (_holdInput) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        _hadEvents = true;
        if (_config.scripted && IsPlayerInput(e)) continue;
        switch (e.type) {
            case SDL_QUIT:
                _engine.RequestQuit();
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:
                        if (!_config.scripted) _engine.SetPaused(true);  // a script pauses by its own command
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                        if (!_config.scripted) _engine.SetPaused(false);
                        _repaint = true;
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED:
                        UpdateLayout();
                        if (e.window.event == SDL_WINDOWEVENT_RESIZED) RememberSize();
                        _repaint = true;
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                        _repaint = true;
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
                in.pointerIsTouch = e.button.which == SDL_TOUCH_MOUSEID;
                const int b = MouseIndex(e.button.button);
                if (b >= 0)
                    in.MouseButton(b, e.type == SDL_MOUSEBUTTONDOWN, WindowToTouch(e.button.x, e.button.y));
                break;
            }
            case SDL_MOUSEMOTION:
                in.pointerIsTouch = e.motion.which == SDL_TOUCH_MOUSEID;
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
                // A touch screen's fingers are touches already (see Finger); SDL's
                // gesture from them would add a second, made-up pair.
                if (SDL_GetTouchDeviceType(e.mgesture.touchId) == SDL_TOUCH_DEVICE_DIRECT) break;
                if (e.mgesture.numFingers == 2 && e.mgesture.dDist != 0.0f)
                    _pinch.Spread(in.mousePosition(), e.mgesture.dDist * kPadPinchPixels);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                Finger(in, e.type, e.tfinger.fingerId, e.tfinger.x, e.tfinger.y);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const SDL_Keycode sym = e.key.keysym.sym;
                const bool altEnter =
                    (sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT);
                if (sym == SDLK_F11 || altEnter) {
                    // The window's own keys: the game does not see them.
                    if (e.type == SDL_KEYDOWN && !e.key.repeat) ToggleFullScreen();
                    break;
                }
                // The event's own modifiers: a quick chord can be released before the
                // frame that reads it, so the held state alone would miss it.
                const Uint16 mod = e.key.keysym.mod;
                const unsigned mods = ((mod & KMOD_CTRL) ? KeyModCtrl : 0u) |
                                      ((mod & KMOD_ALT) ? KeyModAlt : 0u) |
                                      ((mod & KMOD_SHIFT) ? KeyModShift : 0u);
                if (KeyCode k = MapKey(sym); k != KeyCode::None) in.Key(k, e.type == SDL_KEYDOWN, mods);
                break;
            }
            case SDL_TEXTINPUT:
                if (onTextInput) onTextInput(e.text.text);
                break;
            default:
                break;
        }
    }
    _pinch.Poll(in);
}

void SdlWindowApp::Finger(InputState& in, uint32_t type, int64_t id, float x, float y) {
    // The first finger down is touch 0 already: SDL turns it into the left mouse button.
    auto it = std::find(_fingers.begin(), _fingers.end(), id);
    if (type == SDL_FINGERDOWN && it == _fingers.end()) {
        it = std::find(_fingers.begin(), _fingers.end(), kNoFinger);
        if (it == _fingers.end()) it = _fingers.insert(_fingers.end(), kNoFinger);
        *it = id;
    }
    if (it == _fingers.end()) return;
    const int touch = static_cast<int>(it - _fingers.begin());
    if (touch == 0) {
        if (type == SDL_FINGERUP) *it = kNoFinger;
        return;
    }
    int ww = 0, wh = 0;
    SDL_GetWindowSize(_window, &ww, &wh);
    const glm::vec2 p = WindowToTouch(int(std::lround(x * ww)), int(std::lround(y * wh)));
    if (type == SDL_FINGERDOWN) {
        in.TouchDown(touch, p);
    } else if (type == SDL_FINGERMOTION) {
        in.TouchMove(touch, p);
    } else {
        in.TouchUp(touch, p);
        *it = kNoFinger;
    }
}

void SdlWindowApp::DrawFrame() {
    _frameChanged = false;
    if (!_drawer && !_canvas) return;
    static const DrawList kEmpty;
    const DrawList& list = _source ? _source->CurrentDrawList() : kEmpty;
    const bool listChanged = list.version() != _presentedVersion;
    if (!listChanged && !_repaint) return;
    if (_canvas) {
        PresentSoftware(list);
        return;
    }
    if (listChanged) {
        SDL_SetRenderTarget(_renderer, _target);
        _drawer->Draw(list);
        SDL_SetRenderTarget(_renderer, nullptr);
        _presentedVersion = list.version();
    }
    _repaint = false;
    _frameChanged = true;
    ++_presented;
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
    SDL_RenderClear(_renderer);
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(_renderer, &ow, &oh);
    _bars.Fill(_renderer, ow, oh, _outputBox);
    SDL_FRect dst{_outputBox.x, _outputBox.y, _outputBox.width, _outputBox.height};
    SDL_RenderCopyF(_renderer, _target, nullptr, &dst);
    SDL_RenderPresent(_renderer);
}

void SdlWindowApp::PresentSoftware(const DrawList& list) {
    const std::vector<DamageRect>& redrawn = _canvas->Redraw(list);
    _presentedVersion = list.version();
    SDL_Surface* surface = ShownSurface();  // a new one after a resize
    if (!surface) {
        Debug::LogWarning(std::string("Window surface lost: ") + SDL_GetError());
        return;
    }
    bool whole = _repaint || surface != _shownSurface;
    _repaint = false;
    _shownSurface = surface;
    _updates.clear();
    SDL_Rect out;
    if (_launching) {
        if (CanvasIsFlat()) {
            if (!whole) return;
            ClearBars(surface);
            _bars.Fill(surface, _outputBox);
            if (!_bars.FillRect(surface, SDL_Rect{_box.x, _box.y, _box.w, _box.h}))
                CopyToWindow(surface, DamageRect{0, 0, _canvas->width(), _canvas->height()}, out);
            const SDL_Rect all{0, 0, surface->w, surface->h};
            ShowParts(&all, 1);
            _frameChanged = true;
            ++_presented;
            return;
        }
        _launching = false;  // the game's own picture, from now on
        whole = true;
    }
    if (whole) {
        ClearBars(surface);
        _bars.Fill(surface, _outputBox);
        CopyToWindow(surface, DamageRect{0, 0, _canvas->width(), _canvas->height()}, out);
        _updates.push_back(SDL_Rect{0, 0, surface->w, surface->h});
    } else {
        if (!(redrawn.size() == 1 && redrawn[0].area() == long(_canvas->width()) * _canvas->height()))
            ++_partialFrames;
        for (const DamageRect& r : redrawn)
            if (CopyToWindow(surface, r, out)) _updates.push_back(out);
    }
    if (_updates.empty()) return;
    ShowParts(_updates.data(), static_cast<int>(_updates.size()));
    _frameChanged = true;
    ++_presented;
}

void SdlWindowApp::ShowParts(const SDL_Rect* rects, int count) {
#ifdef __EMSCRIPTEN__
    _page->Show(rects, count);
#else
    SDL_UpdateWindowSurfaceRects(_window, rects, count);
#endif
}

bool SdlWindowApp::CanvasIsFlat() const {
    const SDL_Surface* s = _canvas->surface();
    const auto* first = static_cast<const uint32_t*>(s->pixels);
    for (int y = 0; y < s->h; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] ^ *first) & 0xFFFFFFu) return false;  // the window shows no alpha
    }
    return true;
}

void SdlWindowApp::ClearBars(SDL_Surface* dst) const {
    const Uint32 black = SDL_MapRGB(dst->format, 0, 0, 0);
    const SDL_Rect bars[4] = {{0, 0, dst->w, std::max(0, _box.y)},
                              {0, _box.y + _box.h, dst->w, std::max(0, dst->h - _box.y - _box.h)},
                              {0, _box.y, std::max(0, _box.x), _box.h},
                              {_box.x + _box.w, _box.y, std::max(0, dst->w - _box.x - _box.w), _box.h}};
    for (const SDL_Rect& r : bars)
        if (r.w > 0 && r.h > 0) SDL_FillRect(dst, &r, black);
}

SDL_Surface* SdlWindowApp::ShownSurface() {
#ifdef __EMSCRIPTEN__
    // The page's canvas is the window's size times the device pixel ratio.
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(_window, &w, &h);
    return _page ? _page->Surface(w, h) : nullptr;
#else
    return SDL_GetWindowSurface(_window);
#endif
}

double SdlWindowApp::RestAllowed(double budget) {
    // A few quiet frames first: what one frame changes, the next may still act on.
    constexpr int kQuietFramesBeforeRest = 3;
    _quietFrames = (_frameChanged || _hadEvents) ? 0 : _quietFrames + 1;
    if (_quietFrames < kQuietFramesBeforeRest || _repaint || _pinch.active()) return 0.0;
    const double idle = _engine.IdleSeconds();
    if (idle <= 2 * budget) return 0.0;
    // Long rests wake now and then anyway: cheap, and a safety net for a countdown
    // that forgot to say when it ends.
    constexpr double kLongestRest = 2.0;
    ++_rests;
    return std::min(idle, kLongestRest);
}

void SdlWindowApp::StepAfterRest(float dt) {
    _holdInput = true;
    _engine.Step(dt);
    _holdInput = false;
    _hadEvents = true;  // straight on to the frame that takes the input
}

bool SdlWindowApp::Rest(double budget, bool& timedOut) {
    const double seconds = RestAllowed(budget);
    if (seconds <= 0.0) return false;
    // A millisecond past the due work: the frames after the rest reach it
    // whatever the rounding of the time steps.
    timedOut = SDL_WaitEventTimeout(nullptr, static_cast<int>(seconds * 1000.0) + 1) == 0;
    return true;
}

SdlWindowApp::RestSteps SdlWindowApp::StepsAcrossRest(double slept, double idle, double budget) {
    const double before = std::clamp(slept - budget, 1e-6, std::max(1e-6, idle - budget));
    return RestSteps{before, std::max(budget, slept - before)};
}

int SdlWindowApp::Run() {
    if (!_window && !Open()) return 1;
    const double freq = double(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    double restLimit = 0.0;  // after a rest: the longest step that skips nothing due
    while (!_engine.quitRequested()) {
        // Away (unfocused, minimised): no frames run, so wait for the window to come back.
        if (_engine.paused()) SDL_WaitEventTimeout(nullptr, 500);
        const Uint64 now = SDL_GetPerformanceCounter();
        const double elapsed = (now - last) / freq;
        last = now;
        // A stall (dragging the window) is not a jump in game time; a rest is, up
        // to a frame before the engine's next due work, which then gets a frame
        // of its own (so that what it starts is not skipped by a long step).
        const double limit = restLimit > 0.0 ? restLimit : 0.1;
        const float dt = static_cast<float>(std::clamp(elapsed, 0.0, limit));
        if (restLimit > 0.0) {
            StepAfterRest(dt);
            restLimit = 0.0;
            continue;
        }
        _engine.Step(dt);
        const int fps = _engine.targetFrameRate();
        const double budget = fps > 0 ? 1.0 / fps : 0.0;
        bool timedOut = false;
        if (Rest(budget, timedOut)) {
            const double idle = _engine.IdleSeconds();
            if (timedOut) {
                // Woken by the due work, not by an event: the step up to a frame
                // before it and the frame it runs in go back to back, without a
                // sleep between them, so a rest costs the main thread one wake-up.
                const Uint64 woke = SDL_GetPerformanceCounter();
                const double slept = (woke - now) / freq;
                const RestSteps steps = StepsAcrossRest(slept, idle, budget);
                StepAfterRest(static_cast<float>(steps.before));
                _engine.Step(static_cast<float>(steps.due));
                last = woke;
                continue;
            }
            restLimit = std::max(1e-6, idle - budget);
            continue;
        }
        // Hold the target frame rate when vsync does not (or runs faster).
        if (fps > 0) {
            const double spent = (SDL_GetPerformanceCounter() - now) / freq;
            if (spent < budget - 0.001) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
        }
    }
    _engine.Shutdown();
    return 0;
}

// Steps by a fixed time with no waiting, resting or limit on the step, so the result does not
// depend on the real clock.
void SdlWindowApp::StepFrames(int frames, float frameTime) {
    for (int i = 0; i < frames && !_engine.quitRequested(); ++i) _engine.Step(frameTime);
}

void SdlWindowApp::StepScripted(float frameTime) {
    const double freq = double(SDL_GetPerformanceFrequency());
    _engine.Step(frameTime);
    _engine.AwaitPendingWork(Engine::kHeadlessWait);
    const int fps = _engine.targetFrameRate();
    const Uint64 now = SDL_GetPerformanceCounter();
    if (fps > 0 && _scriptedFrameStart != 0) {
        const double spent = double(now - _scriptedFrameStart) / freq, budget = 1.0 / fps;
        if (spent < budget - 0.001) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
    }
    _scriptedFrameStart = SDL_GetPerformanceCounter();
}

SDL_Surface* SdlWindowApp::ReadWindow() {
    const SDL_Rect box{int(std::lround(_outputBox.x)), int(std::lround(_outputBox.y)),
                       int(std::lround(_outputBox.width)), int(std::lround(_outputBox.height))};
    if (box.w <= 0 || box.h <= 0) return nullptr;
    SDL_Surface* shown = SDL_CreateRGBSurfaceWithFormat(0, box.w, box.h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!shown) return nullptr;
    bool ok = false;
    if (_canvas) {
        // What the last frames put into the window's surface, as the display was sent it.
        SDL_Surface* surface = ShownSurface();
        if (surface) {
            SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
            SDL_Rect src = box;
            ok = SDL_BlitSurface(surface, &src, shown, nullptr) == 0;
        }
    } else if (_renderer && _target) {
        // The frame composed into the window's back buffer once more, read, and presented:
        // after a swap the back buffer's content is undefined, so it is read before.
        SDL_SetRenderTarget(_renderer, nullptr);
        SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
        SDL_RenderClear(_renderer);
        SDL_FRect dst{_outputBox.x, _outputBox.y, _outputBox.width, _outputBox.height};
        SDL_RenderCopyF(_renderer, _target, nullptr, &dst);
        ok = SDL_RenderReadPixels(_renderer, &box, SDL_PIXELFORMAT_RGBA32, shown->pixels, shown->pitch) == 0;
        SDL_RenderPresent(_renderer);
    }
    if (!ok) {
        SDL_FreeSurface(shown);
        return nullptr;
    }
    if (box.w == DesignSize::kWidth && box.h == DesignSize::kHeight) return shown;
    SDL_Surface* design = SDL_CreateRGBSurfaceWithFormat(0, DesignSize::kWidth, DesignSize::kHeight, 32,
                                                         SDL_PIXELFORMAT_RGBA32);
    if (design && SDL_SoftStretchLinear(shown, nullptr, design, nullptr) != 0) {
        SDL_FreeSurface(design);
        design = nullptr;
    }
    SDL_FreeSurface(shown);
    return design;
}

bool SdlWindowApp::SaveScreenshot(const std::string& path) {
    if (!_window) return false;
    DrawFrame();  // the current list, if a command since the last frame changed it
    SDL_Surface* s = ReadWindow();
    const bool ok = s && IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) Debug::LogError("Screenshot " + path + " could not be written: " + SDL_GetError());
    if (s) SDL_FreeSurface(s);
    return ok;
}
