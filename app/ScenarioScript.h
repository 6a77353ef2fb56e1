// Scenario scripts: one command per line, "#" starts a comment.
//
//   frames N | wait SECONDS | until-settled [SECONDS] | until-idle [SECONDS]
//   tap ROW COL | tap-object PATH
//   press NAME | key escape | pause | resume | pref KEY int|float|string VALUE
//   setting KEY VALUE | dump FILE
//   pinch SPREAD FRAMES PATH   two fingers about the object at PATH move apart by
//                              SPREAD design pixels (negative: together) over FRAMES frames
//   drag PATH DX DY FRAMES     a touch pressed on the object at PATH moves by DX, DY design
//                              pixels (y up) over FRAMES frames, then lifts
//   wheel PATH STEPS           the mouse wheel turns STEPS notches (negative: down) over the
//                              object at PATH
//   screenshot FILE.png        what is on screen now (in a window: read back from the window)
#pragma once

#include <string>
#include <vector>

struct ScenarioCommand {
    enum class Kind {
        Frames,
        Wait,
        UntilSettled,
        UntilIdle,
        Tap,
        TapObject,
        Press,
        Key,
        Pause,
        Resume,
        Pref,
        Setting,
        Dump,
        Pinch,
        Drag,
        Wheel,
        Screenshot
    };
    Kind kind;
    int line = 0;
    int count = 0;               // frames; tap row; pinch frames
    int col = 0;                 // tap column
    float seconds = 0.0f;        // wait; until-settled limit; pinch spread
    std::string text;            // path, name, key, file
    std::string type;            // pref kind
    std::string value;           // pref / setting value
    float dx = 0.0f, dy = 0.0f;  // drag distance, design pixels (y up); wheel steps in dy

    // Runs frames (so commands before the first of these act before the first scene loads).
    bool RunsFrames() const;
};

class ScenarioScript {
  public:
    // Longest stretch one command may run: an hour of simulated time.
    static constexpr float kMaxSeconds = 3600.0f;
    static constexpr int kMaxFrames = 3600 * 60;
    // False with "line N: reason" in `error` for an unknown command or a bad argument.
    static bool Parse(const std::string& text, std::vector<ScenarioCommand>& out, std::string& error);
};
