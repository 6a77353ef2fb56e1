// The browser's frame loop. A page cannot block: instead of
// SdlWindowApp::Run, the browser calls one engine frame per animation frame
// (emscripten_set_main_loop), with the time since the last one as its step
// (at most 0.1 s, as on the desktop). When nothing moves and nothing is due
// (SdlWindowApp::RestAllowed), the loop pauses until an event from the page
// or the engine's next due work, at most 2 s; the frame after steps game time
// by the time rested, as on the desktop. Pausing comes from SDL's window events:
// the page hidden (visibilitychange) or the window losing focus pauses the
// engine exactly as the desktop window does.
//
// The page talks to the game through functions exported to it:
//   qd_web_dump()  the state as the scenario driver's "dump" writes it (JSON)
//   qd_web_back()  the page's back action: the back key, as Escape
//   qd_web_locate(target)  "x,y": where in the page (CSS pixels) the object
//                  or button `target` is drawn, as a finger would tap it; "" when absent
//   qd_web_text(path)  the text the label at `path` shows
//   qd_web_frames(), qd_web_rests()  frames run and rests taken so far; qd_web_paused()
//   qd_web_request(id, url, ...)  a GET through the game's HTTP client, with its
//                  limits; the end goes to Module.onRequestDone(id, result)
// and is told through Module hooks: Module.onFirstFrame(ms) once the first
// frame is on the canvas, Module.onQuit() when the game ends itself.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <string>

class Engine;
class SdlWindowApp;

class WebLoop {
  public:
    // Hands the frames to the browser and does not return.
    [[noreturn]] static void Run(Engine& engine, SdlWindowApp& app);
    // Set once by the program before Run: makes the text of qd_web_dump().
    static std::function<std::string()> dump;
    // Set once by the program before Run: the touch point of a target
    // (design pixels, origin bottom-left), false when there is none.
    static std::function<bool(const std::string&, glm::vec2&)> locate;
    // Set once by the program before Run: the text of the label at a path.
    static std::function<std::string(const std::string&)> text;
};
