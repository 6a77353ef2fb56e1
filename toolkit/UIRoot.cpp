#include "toolkit/UIRoot.h"

#include "engine/FieldArchive.h"
#include "toolkit/ToolkitRegistration.h"

QD_TOOLKIT_REGISTER(UIRoot);

void UIRoot::Serialize(FieldArchive& ar) {
    ar.Field("manualWidth", manualWidth);
    ar.Field("manualHeight", manualHeight);
}
