// What a front end draws from: the layer above (the widget toolkit) gives the
// current list, rebuilt only when something on screen changed.
#pragma once

#include "engine/render/DrawList.h"

class DrawListSource {
  public:
    virtual ~DrawListSource() = default;
    virtual const DrawList& CurrentDrawList() = 0;
};
