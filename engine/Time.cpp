/*
 * Reads and changes the TimeState of the current Engine; nothing is stored here, so an Engine must
 * be current for these calls.
 */
#include "engine/Time.h"

#include <algorithm>

#include "engine/Engine.h"

float Time::deltaTime() {
    return Engine::Current().time().deltaTime;
}
float Time::unscaledDeltaTime() {
    return Engine::Current().time().unscaledDeltaTime;
}
float Time::timeScale() {
    return Engine::Current().time().timeScale;
}
void Time::SetTimeScale(float scale) {
    // A negative scale becomes 0, so scaled time does not run backwards.
    Engine::Current().time().timeScale = scale < 0.0f ? 0.0f : scale;
}
double Time::time() {
    return Engine::Current().time().time;
}
double Time::unscaledTime() {
    return Engine::Current().time().unscaledTime;
}
double Time::timeSinceLevelLoad() {
    return Engine::Current().time().timeSinceLevelLoad;
}
uint64_t Time::frameCount() {
    return Engine::Current().time().frameCount;
}
void Time::KeepAwake(float seconds) {
    TimeState& t = Engine::Current().time();
    if (t.timeScale <= 0.0f) return;  // scaled time stands still
    // The earliest request of the frame wins. Dividing gives unscaled time: 1 second at scale 2 is
    // due in 0.5.
    t.wakeIn = std::min(t.wakeIn, std::max(0.0, double(seconds) / t.timeScale));
}
void Time::KeepAwakeRealtime(float seconds) {
    TimeState& t = Engine::Current().time();
    t.wakeIn = std::min(t.wakeIn, std::max(0.0, double(seconds)));
}
