// Scenario scripts: one command per line, "#" starts a comment.
//
//   frames N | wait SECONDS | until-settled [SECONDS] | tap ROW COL | tap-object PATH
//   press NAME | key escape | pause | resume | pref KEY int|float|string VALUE
//   setting KEY VALUE | dump FILE
//   pinch SPREAD FRAMES PATH   two fingers about the object at PATH move apart by
//                              SPREAD design pixels (negative: together) over FRAMES frames
#pragma once

#include <string>
#include <vector>

struct ScenarioCommand {
    enum class Kind {
        Frames,
        Wait,
        UntilSettled,
        Tap,
        TapObject,
        Press,
        Key,
        Pause,
        Resume,
        Pref,
        Setting,
        Dump,
        Pinch
    };
    Kind kind;
    int line = 0;
    int count = 0;         // frames; tap row; pinch frames
    int col = 0;           // tap column
    float seconds = 0.0f;  // wait; until-settled limit; pinch spread
    std::string text;      // path, name, key, file
    std::string type;      // pref kind
    std::string value;     // pref / setting value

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
