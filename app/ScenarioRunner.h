// Runs a parsed scenario script against the engine, headless or in a window.
// The front end may give its own frame step (a window draws, presents and
// paces each frame) and its own screenshot; input the script makes goes in
// after whatever input the front end had already set to poll.
#pragma once

#include <deque>
#include <functional>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/ScenarioScript.h"
#include "engine/Input.h"
#include "engine/TwoFingerGesture.h"

class Engine;
class GameObject;

class ScenarioRunner {
  public:
    static constexpr float kFrame = 1.0f / 60.0f;

    explicit ScenarioRunner(Engine& engine);
    ~ScenarioRunner();

    // One frame of kFrame; unset: the headless step (the frame, then pending work).
    std::function<void(float frameTime)> stepFrame;
    // Writes what is on screen as a PNG; unset, the screenshot command fails.
    std::function<bool(const std::string& file)> saveScreenshot;

    // Commands up to the first that runs frames; the caller loads the first scene after.
    bool RunSetup(const std::vector<ScenarioCommand>& commands, std::string& error);
    // The rest of the script.
    bool RunRest(const std::vector<ScenarioCommand>& commands, std::string& error);
    // One command, for a driver that decides the next command as it goes.
    bool Run(const ScenarioCommand& command, std::string& error) { return Execute(command, error); }

    nlohmann::json Dump() const;
    // The touch point (design pixels, origin bottom-left) at the centre of the
    // object at `target` ("UI Root/..."), else of the active button of that
    // name as "press" finds it; none when neither is there.
    std::optional<glm::vec2> Locate(const std::string& target) const;
    bool WriteDump(const std::string& file, std::string& error) const;

  private:
    bool Execute(const ScenarioCommand& c, std::string& error);
    void Step(int frames = 1);
    // A touch pressed in one frame and released in the next, at a screen position.
    void Tap(glm::vec2 screen);
    glm::vec2 ScreenCentre(GameObject* object) const;
    GameObject* FindButton(const std::string& name) const;
    nlohmann::json Events() const;
    bool HasReceipt() const;
    nlohmann::json LeaderboardDump() const;

    struct Event {
        enum class Kind { Down, Move, Up, KeyDown, KeyUp, Wheel } kind;
        glm::vec2 position{0.0f};
        KeyCode key = KeyCode::None;
        float wheel = 0.0f;
    };

    Engine& _engine;
    std::function<void(InputState&)> _frontEndPoll;  // the window's events, when there is one
    std::deque<std::vector<Event>> _frames;          // queued input, one entry per coming frame
    size_t _setupEnd = 0;
    TwoFingerGesture _pinch;
};
