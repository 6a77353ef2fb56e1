// Registers toolkit component types by name for template and scene files
// once the component registry is part of the engine.
#pragma once

#if __has_include("engine/ComponentRegistry.h")
#include "engine/ComponentRegistry.h"
#define QD_TOOLKIT_REGISTER(Class) QD_REGISTER_COMPONENT(Class)
#else
#define QD_TOOLKIT_REGISTER(Class) static_assert(sizeof(Class) > 0)
#endif
