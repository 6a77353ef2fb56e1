// The windowed front end: a resizable portrait SDL window showing the
// 720 x 1280 design area letterboxed.
//
//   SdlWindowApp app(engine, &toolkit);
//   if (!app.Open()) return 1;   // logs "No display: ..." without a display
//   return app.Run();
//
// Input: the left mouse button is touch 0 (positions in design pixels, origin
// bottom-left), right and middle are mouse buttons 1 and 2, the wheel scrolls,
// Escape (and the Android back key) is KeyCode::Escape. Losing focus or being
// minimised pauses the engine, getting it back resumes; closing quits. The
// window carries the game's icon and cannot be made smaller than 360 x 640.
// F11 and Alt+Enter toggle full screen; size and full-screen state are kept
// for the next run.
//
// Frames: a frame is presented only when the draw list changed (or the window
// needs repainting). When nothing changed for a few frames and the engine has
// no work due before the next frame, the loop sleeps on SDL's event queue until
// an event or the engine's next due work; the frame after such a rest steps
// game time by the time slept (input waits one frame, so that what it starts
// does not jump). While something moves, frames follow vsync or the cap.
//
// Renderer: an accelerated one, unless it turns out to be a software GL
// (llvmpipe and kin), whose threads cost more than SDL's own software
// renderer; `WindowConfig::renderer` (the QUADROP_RENDERER setting) forces either.
// In software, frames are drawn by a SoftwareCanvas (its fast blitter) at the
// window's own resolution (the design area's scale goes into the quads), which
// redraws only what changed; those parts are copied into the window's own
// surface (on a page, into a surface of the canvas's pixels, see PageCanvas)
// and only they are sent to the display. The accelerated renderer
// draws every changed frame whole into a 720 x 1280 target texture, which the
// GPU scales into the window.
#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/TwoFingerGesture.h"
#include "engine/backend/sdl/BarFill.h"
#include "engine/backend/sdl/SurfaceScaler.h"
#include "engine/render/DrawDamage.h"
#include "engine/render/DrawListSource.h"
#include "engine/render/ViewportFit.h"

class Engine;
class InputState;
class DrawListRenderer;
class SoftwareCanvas;
class PageCanvas;
struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Rect;

struct WindowConfig {
    std::string title = "Quadrop";
    int width = 450;  // 720 x 1280 at 0.625
    int height = 800;
    bool vsync = true;
    enum class Renderer { Auto, Accelerated, Software };
    Renderer renderer = Renderer::Auto;
    // Use the size and full-screen state of the last run (preferences "Window_Width",
    // "Window_Height", "Window_FullScreen"); a size given on the command line wins.
    bool remember = true;
    // A script drives the game (scenario runs): the window's own mouse, keys and
    // focus changes do not reach it, so the run goes as it would headless.
    bool scripted = false;
    // Software: until the game draws a picture of more than one colour (its
    // start-up builds the screen a moment later), the design area shows the
    // game's background instead, so the first frame waits for nothing.
    bool launchPicture = false;
};

class SdlWindowApp {
  public:
    // The window is never made smaller than half the design area.
    static constexpr int kMinWidth = 360;
    static constexpr int kMinHeight = 640;
    static constexpr const char* kPrefWidth = "Window_Width";
    static constexpr const char* kPrefHeight = "Window_Height";
    static constexpr const char* kPrefFullScreen = "Window_FullScreen";

    SdlWindowApp(Engine& engine, DrawListSource* source, WindowConfig config = {});
    ~SdlWindowApp();
    SdlWindowApp(const SdlWindowApp&) = delete;
    SdlWindowApp& operator=(const SdlWindowApp&) = delete;

    // Creates the window and renderer; false (with a log line) without a display.
    bool Open();
    // Whether a window can be shown: a video driver that reaches a display starts
    // (SDL's dummy and offscreen drivers do not count).
    static bool HasDisplay();
    // SDL_VIDEODRIVER names the dummy or offscreen driver: no display on purpose.
    static bool NoDisplayAsked();
    // A modal error box before any window exists; false when none can be shown.
    static bool ShowError(const std::string& title, const std::string& text);
    // Runs frames until the engine asks to quit or the window closes; returns the exit code.
    int Run();
    // Whether the loop may rest after this frame and for how long (seconds; 0: not):
    // a few frames in a row with no input and nothing drawn, and nothing due in the
    // engine for more than two frames of `budget`. Called once a frame; Run sleeps on
    // the event queue for it, the browser's loop pauses.
    double RestAllowed(double budget);
    // The frame after a rest: game time steps by `dt` (the time rested, up to the
    // engine's next due work); input that woke the loop waits for the next frame.
    void StepAfterRest(float dt);
    // A rest of `slept` seconds that ran to its end, with the engine's due work
    // `idle` seconds after its start: the step up to a frame (`budget`) before
    // that work, then the frame it runs in, taken back to back.
    struct RestSteps {
        double before, due;
    };
    static RestSteps StepsAcrossRest(double slept, double idle, double budget);
    // Runs `frames` frames at once, without waiting for the frame rate (tests, scripted runs).
    void StepFrames(int frames, float frameTime = 1.0f / 60.0f);
    // One frame of a scripted run: a fixed step of game time (with the engine's
    // pending work finished, as headless), drawn and presented, then held to
    // the engine's target frame rate as the window holds its frames.
    void StepScripted(float frameTime);
    // Writes what the window shows of the design area as a 720 x 1280 PNG: read
    // back from the window's own surface (software) or from the renderer's output
    // of the frame it presents (accelerated); scaled when the window is another size.
    bool SaveScreenshot(const std::string& path);

    // Text typed this frame (UTF-8), for text inputs.
    std::function<void(std::string_view)> onTextInput;

    ViewportFit letterbox() const { return _mouseBox; }
    // Window point to touch position (design pixels, origin bottom-left).
    glm::vec2 WindowToTouch(int x, int y) const;
    SDL_Window* window() const { return _window; }
    // The SDL renderer in use ("opengl", ...), or "software" (our canvas into the window surface).
    const std::string& rendererName() const { return _rendererName; }
    // Frames presented and rests taken since Open (tests, benchmarks).
    uint64_t presentedFrames() const { return _presented; }
    uint64_t rests() const { return _rests; }
    // Software frames shown by sending only their changed parts to the display.
    uint64_t partialFrames() const { return _partialFrames; }
    // Software: the canvas frames are drawn in before they go to the window; null otherwise.
    const SoftwareCanvas* canvas() const { return _canvas.get(); }

  private:
    void PumpEvents(InputState& in);
    // A touch screen's fingers (a phone's browser): the first is the mouse's
    // touch 0, each further finger down a touch of its own (1, 2, ...).
    void Finger(InputState& in, uint32_t type, int64_t id, float x, float y);
    void DrawFrame();
    // Software: brings the canvas up to the list and shows what changed.
    void PresentSoftware(const DrawList& list);
    // Window size to layout; in software also the canvas, remade at a new size.
    void UpdateLayout();
    // Software: canvas pixels of `part` into the window surface at the box; `out`
    // is where they went (false: nowhere).
    bool CopyToWindow(SDL_Surface* dst, const DamageRect& part, SDL_Rect& out) const;
    void ClearBars(SDL_Surface* dst) const;  // black outside the box
    bool CanvasIsFlat() const;               // every pixel of the canvas one colour (alpha aside)
    void SetIcon();                          // "Icon/quadrop_64.png" of the resource tree
    WindowConfig::Renderer RendererChoice() const;
    bool CreateRenderer(WindowConfig::Renderer choice);
    // F11 and Alt+Enter: full screen (letterboxed) or back to the window; remembered.
    void ToggleFullScreen();
    void RememberSize();
    // Sleeps on the event queue when nothing moves; true when it rested.
    // `timedOut`: no event came, the rest ran its whole length.
    bool Rest(double budget, bool& timedOut);
    // The window's pixels of the design area as an RGBA32 surface (caller frees it).
    SDL_Surface* ReadWindow();
    // Software: the surface frames are copied into, the window's own (on a page, the canvas's).
    SDL_Surface* ShownSurface();
    // Software: sends these rectangles of that surface to the display (on a page, its canvas).
    void ShowParts(const SDL_Rect* rects, int count);

    Engine& _engine;
    DrawListSource* _source;
    WindowConfig _config;
    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    SDL_Texture* _target = nullptr;
    std::unique_ptr<DrawListRenderer> _drawer;
    std::unique_ptr<SoftwareCanvas> _canvas;  // software: frames drawn here at the box's size
    struct Box {
        int x = 0, y = 0, w = 0, h = 0;
    };
    SurfaceScaler _scaler;  // software on a page: the canvas, when smaller, into the box
    Box _box;               // software: the design area in the window surface, in whole pixels
#ifdef __EMSCRIPTEN__
    std::unique_ptr<PageCanvas> _page;  // software on a page: the canvas's pixels
#endif
    // The bars around the design area show the game's background, extended.
    static constexpr const char* kBarPicture = "InGame/Game_Background.png";
    BarFill _bars;
    SDL_Surface* _shownSurface = nullptr;  // the window surface the last software frame went to
    std::vector<SDL_Rect> _updates;
    ViewportFit _mouseBox;   // in window coordinates (mouse events)
    ViewportFit _outputBox;  // in renderer output pixels
    bool _videoInit = false;
    std::string _rendererName;
    uint64_t _presentedVersion = ~0ull;
    uint64_t _presented = 0, _rests = 0, _partialFrames = 0;
    uint64_t _scriptedFrameStart = 0;  // performance counter at the last scripted frame
    int _quietFrames = 0;              // frames in a row with no input and nothing drawn
    bool _repaint = true;              // the window lost its content (shown, exposed, resized)
    bool _launching = false;           // showing the launch picture (WindowConfig::launchPicture)
    bool _frameChanged = false;        // the last frame presented something
    bool _hadEvents = false;           // the last frame received input events
    bool _holdInput = false;           // the catch-up frame after a rest leaves events queued
    TwoFingerGesture _pinch;
    static constexpr int64_t kNoFinger = -1;
    std::vector<int64_t> _fingers;  // SDL finger ids by touch index; kNoFinger where lifted
    static constexpr float kWheelPinchPixels = 24.0f;  // finger spread per wheel step
    static constexpr float kPadPinchPixels = 1500.0f;
};
