// Frame time of the running engine. All game logic reads time from here.
#pragma once

#include <cstdint>

struct TimeState {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    double time = 0.0;
    double unscaledTime = 0.0;
    double timeSinceLevelLoad = 0.0;
    uint64_t frameCount = 0;

    void BeginFrame(float unscaledDt) {
        ++frameCount;
        unscaledDeltaTime = unscaledDt;
        deltaTime = unscaledDt * timeScale;
        time += deltaTime;
        unscaledTime += unscaledDt;
        timeSinceLevelLoad += deltaTime;
    }
};

// Static view of the current engine's TimeState.
class Time {
  public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static double time();
    static double unscaledTime();
    static double realtimeSinceStartup() { return unscaledTime(); }
    static double timeSinceLevelLoad();
    static uint64_t frameCount();
};
