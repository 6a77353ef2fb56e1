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
    // Unscaled seconds within which something counted in a per-frame call
    // changes; reset each frame, lowered by Time::KeepAwake.
    double wakeIn = kNever;

    static constexpr double kNever = 1e30;

    void BeginFrame(float unscaledDt) {
        ++frameCount;
        wakeIn = kNever;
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
    // A per-frame call that counts time tells the front end when it needs the
    // next frame: within `seconds` of scaled time (0: the next frame). Without
    // any such call, due delayed calls or waiting routines, a window may sleep.
    static void KeepAwake(float seconds = 0.0f);
    static void KeepAwakeRealtime(float seconds = 0.0f);
};
