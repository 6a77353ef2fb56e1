/*
 * Registers the root component and serializes the design size used by its letterbox.
 */
#include "toolkit/UIRoot.h"

#include "engine/FieldArchive.h"
#include "engine/TypeRegistry.h"

QD_REGISTER_COMPONENT(UIRoot)

void UIRoot::Serialize(FieldArchive& ar) {
    ar.Field("manualWidth", manualWidth);
    ar.Field("manualHeight", manualHeight);
}
