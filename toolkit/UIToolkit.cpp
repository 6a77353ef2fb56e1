/*
 * Builds the widgets' draw list from the engine's world, then lets the GUI layer compose the final
 * list from it for the current frame and configured screen size.
 */
#include "toolkit/UIToolkit.h"

#include "engine/Engine.h"
#include "toolkit/UICamera.h"

UIToolkit::UIToolkit(Engine& engine) : _engine(engine), _previous(_current) {
    _current = this;
    _engine.routeTouches = [] { UICamera::RouteTouches(); };
}

UIToolkit::~UIToolkit() {
    _engine.routeTouches = nullptr;
    // A toolkit made later stays current when this one goes first.
    if (_current == this) _current = _previous;
}

const DrawList& UIToolkit::CurrentDrawList() {
    _builder.Build(_engine.world());
    return _gui.Compose(_builder.list(), _engine.time().frameCount, _engine.config().screenWidth,
                        _engine.config().screenHeight);
}
