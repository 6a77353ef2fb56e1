// Registers toolkit component types by name for template and scene files.
#pragma once

#include "engine/TypeRegistry.h"

#define QD_TOOLKIT_REGISTER(Class) QD_REGISTER_COMPONENT(Class)
