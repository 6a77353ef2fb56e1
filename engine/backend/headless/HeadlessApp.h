// The engine loop without a window: fixed frame time, frames drawn with the
// software renderer into a 720 x 1280 surface, screenshots on request.
//
//   HeadlessApp app(engine, toolkit);
//   app.StepFrames(60);
//   app.SaveScreenshot("shot.png");
#pragma once

#include <string>

#include "engine/backend/sdl/SoftwareCanvas.h"
#include "engine/render/DrawListSource.h"

class Engine;

class HeadlessApp {
  public:
    // `source` may be null (nothing is drawn). Frames are drawn only when `drawEveryFrame`
    // or a screenshot asks for one, so stepping stays cheap.
    HeadlessApp(Engine& engine, DrawListSource* source, float frameTime = 1.0f / 60.0f);
    ~HeadlessApp();

    void StepFrames(int frames);
    // Steps until the engine asks to quit or `maxFrames` ran; returns the frames stepped.
    int Run(int maxFrames = 1 << 30);
    // Draws the current frame and writes it as a PNG.
    bool SaveScreenshot(const std::string& path);
    // Draws the current frame into the canvas.
    void DrawNow();

    bool drawEveryFrame = false;
    float frameTime() const { return _frameTime; }
    SoftwareCanvas& canvas() { return _canvas; }
    Engine& engine() { return _engine; }

  private:
    Engine& _engine;
    DrawListSource* _source;
    float _frameTime;
    SoftwareCanvas _canvas;
};
