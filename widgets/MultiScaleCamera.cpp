/*
 * Derives an orthographic size from the design size and the shape of the screen, and writes it to
 * the main camera. Set2 does this on start, while Set uses a fixed size of 1. Both leave the
 * camera alone under SHOW_ALL.
 */
#include "widgets/MultiScaleCamera.h"

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/FieldArchive.h"
#include "engine/TypeRegistry.h"

QD_REGISTER_COMPONENT(MultiScaleCamera)

float MultiScaleCamera::OrthographicSizeFor(float screenWidth, float screenHeight) const {
    const float a = desiredWidth / desiredHeight;
    const float c = desiredHeight * 0.5f / pixelsToUnits;
    const float s = screenWidth / screenHeight;
    // c shows the design height and d the design width. With a 1280 x 720 design, 100 pixels per
    // unit and a 1600 x 1200 screen, c is 3.6 and d is 4.8, which shows 2 * 4.8 * 1.333 = 12.8
    // units across.
    const float d = a / s * c;
    switch (scalePolicy) {
        case ScalePolicy::SHOW_ALL:
        case ScalePolicy::STRETCH:
            return 0.0f;
        case ScalePolicy::EXACT_FIT:
            return c;
        case ScalePolicy::FIXED_HEIGHT:
            return s >= a ? d : c;
        case ScalePolicy::FIXED_WIDTH:
            return s < a ? d : c;
        case ScalePolicy::NO_BORDER:
            return c;
    }
    return 0.0f;
}

void MultiScaleCamera::Set2() {
    if (scalePolicy == ScalePolicy::SHOW_ALL) return;
    Camera* camera = Camera::main();
    if (!camera) return;
    const float a = desiredWidth / desiredHeight;
    if (scalePolicy == ScalePolicy::EXACT_FIT || scalePolicy == ScalePolicy::STRETCH) camera->aspect = a;
    // STRETCH changes the aspect only. Returning here keeps the 0 that OrthographicSizeFor gives
    // for it from reaching the camera.
    if (scalePolicy == ScalePolicy::STRETCH) return;
    camera->orthographicSize = OrthographicSizeFor(float(Screen::width()), float(Screen::height()));
}

void MultiScaleCamera::Set() {
    if (scalePolicy == ScalePolicy::SHOW_ALL) return;
    Camera* camera = Camera::main();
    if (!camera) return;
    if (scalePolicy == ScalePolicy::STRETCH || scalePolicy == ScalePolicy::EXACT_FIT)
        camera->aspect = desiredWidth / desiredHeight;
    camera->orthographicSize = 1.0f;
}

void MultiScaleCamera::Serialize(FieldArchive& ar) {
    ar.Field("desiredWidth", desiredWidth);
    ar.Field("desiredHeight", desiredHeight);
    ar.Field("pixelsToUnits", pixelsToUnits);
    ar.Enum("scalePolicy", scalePolicy);
}
