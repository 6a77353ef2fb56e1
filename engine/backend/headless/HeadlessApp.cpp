/*
 * Steps the engine at a fixed frame time and draws on demand into a software canvas. The
 * constructor gives the engine a draw callback that captures this object and the destructor clears
 * it, so the engine must outlive the app.
 */
#include "engine/backend/headless/HeadlessApp.h"

#include "engine/Engine.h"

HeadlessApp::HeadlessApp(Engine& engine, DrawListSource* source, float frameTime)
    : _engine(engine), _source(source), _frameTime(frameTime) {
    _engine.draw = [this] {
        if (drawEveryFrame) DrawNow();
    };
}

HeadlessApp::~HeadlessApp() {
    _engine.draw = nullptr;
}

void HeadlessApp::StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
        _engine.Step(_frameTime);
        _engine.AwaitPendingWork(Engine::kHeadlessWait);
    }
}

int HeadlessApp::Run(int maxFrames) {
    int n = 0;
    while (n < maxFrames && !_engine.quitRequested()) {
        _engine.Step(_frameTime);
        _engine.AwaitPendingWork(Engine::kHeadlessWait);
        ++n;
    }
    return n;
}

void HeadlessApp::DrawNow() {
    // An empty list stands in for a null source.
    static const DrawList kEmpty;
    _canvas.Draw(_source ? _source->CurrentDrawList() : kEmpty);
}

bool HeadlessApp::SaveScreenshot(const std::string& path) {
    DrawNow();
    return _canvas.SavePng(path);
}
