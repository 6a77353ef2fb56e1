// Connects the toolkit to one engine: installs the touch routing hook and
// gives front ends the draw list of the loaded scenes.
//
//   Engine engine(config);
//   UIToolkit toolkit(engine);
//   HeadlessApp app(engine, toolkit);   // or SdlWindowApp
//
// Create it after the engine and destroy it before.
#pragma once

#include "engine/render/DrawListSource.h"
#include "toolkit/GUI.h"
#include "toolkit/UIDrawBuilder.h"

class Engine;

class UIToolkit : public DrawListSource {
  public:
    explicit UIToolkit(Engine& engine);
    ~UIToolkit() override;
    UIToolkit(const UIToolkit&) = delete;
    UIToolkit& operator=(const UIToolkit&) = delete;

    const DrawList& CurrentDrawList() override;
    UIDrawBuilder& builder() { return _builder; }
    GUILayer& gui() { return _gui; }
    // The toolkit of the current engine (the latest made), or null.
    static UIToolkit* Current() { return _current; }

  private:
    Engine& _engine;
    UIDrawBuilder _builder;
    GUILayer _gui;
    UIToolkit* _previous = nullptr;
    static inline UIToolkit* _current = nullptr;
};
