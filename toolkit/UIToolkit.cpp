#include "toolkit/UIToolkit.h"

#include "engine/Engine.h"
#include "toolkit/UICamera.h"

UIToolkit::UIToolkit(Engine& engine) : _engine(engine) {
    _engine.routeTouches = [] { UICamera::RouteTouches(); };
}

UIToolkit::~UIToolkit() {
    _engine.routeTouches = nullptr;
}

const DrawList& UIToolkit::CurrentDrawList() {
    _builder.Build(_engine.world());
    return _builder.list();
}
