// The component registry under the name the toolkit looks for; see TypeRegistry.h.
#pragma once

#include "engine/TypeRegistry.h"
