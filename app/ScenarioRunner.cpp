#include "app/ScenarioRunner.h"

#include <fstream>

#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Settings.h"

ScenarioRunner::ScenarioRunner(Engine& engine) : _engine(engine) {
    _engine.pollInput = [this](InputState& in) {
        if (_frames.empty()) return;
        for (const Event& e : _frames.front()) {
            switch (e.kind) {
                case Event::Kind::Down: in.TouchDown(0, e.position); break;
                case Event::Kind::Up: in.TouchUp(0, e.position); break;
                case Event::Kind::KeyDown: in.Key(e.key, true); break;
                case Event::Kind::KeyUp: in.Key(e.key, false); break;
            }
        }
        _frames.pop_front();
    };
}

ScenarioRunner::~ScenarioRunner() { _engine.pollInput = nullptr; }

void ScenarioRunner::Step(int frames) {
    for (int i = 0; i < frames; ++i) _engine.Step(kFrame);
}

void ScenarioRunner::Tap(glm::vec2 screen) {
    _frames.push_back({Event{Event::Kind::Down, screen}});
    _frames.push_back({Event{Event::Kind::Up, screen}});
    Step(2);
}

bool ScenarioRunner::RunSetup(const std::vector<ScenarioCommand>& commands, std::string& error) {
    for (_setupEnd = 0; _setupEnd < commands.size() && !commands[_setupEnd].RunsFrames(); ++_setupEnd)
        if (!Execute(commands[_setupEnd], error)) return false;
    return true;
}

bool ScenarioRunner::RunRest(const std::vector<ScenarioCommand>& commands, std::string& error) {
    for (size_t i = _setupEnd; i < commands.size(); ++i)
        if (!Execute(commands[i], error)) return false;
    return true;
}

bool ScenarioRunner::Execute(const ScenarioCommand& c, std::string& error) {
    using K = ScenarioCommand::Kind;
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(c.line) + ": " + why;
        return false;
    };
    switch (c.kind) {
        case K::Frames: Step(c.count); return true;
        case K::Wait: Step(static_cast<int>(c.seconds / kFrame + 0.5f)); return true;
        case K::Key:
            _frames.push_back({Event{Event::Kind::KeyDown, {}, KeyCode::Escape}});
            _frames.push_back({Event{Event::Kind::KeyUp, {}, KeyCode::Escape}});
            Step(2);
            return true;
        case K::Pause: _engine.SetPaused(true); return true;
        case K::Resume: _engine.SetPaused(false); return true;
        case K::Pref:
            if (c.type == "int")
                Prefs::SetInt(c.text, std::stoi(c.value));
            else if (c.type == "float")
                Prefs::SetFloat(c.text, std::stof(c.value));
            else
                Prefs::SetString(c.text, c.value);
            Prefs::Save();
            return true;
        case K::Setting: Settings::Set(c.text, c.value); return true;
        case K::Dump: return WriteDump(c.text, error) || fail(error);
        case K::UntilSettled:
        case K::Tap:
        case K::TapObject:
        case K::Press: return fail("this command needs the game scene, which this build does not have");
    }
    return fail("unknown command");
}

nlohmann::json ScenarioRunner::Dump() const {
    nlohmann::json j;
    j["scene"] = _engine.scenes().activeSceneName();
    j["frame"] = _engine.time().frameCount;
    j["time"] = _engine.time().time;
    nlohmann::json prefs = nlohmann::json::object();
    for (const std::string& key : Prefs::Keys()) {
        auto v = Prefs::Get(key);
        if (!v) continue;
        std::visit([&](auto&& x) { prefs[key] = x; }, *v);
    }
    j["prefs"] = prefs;
    return j;
}

bool ScenarioRunner::WriteDump(const std::string& file, std::string& error) const {
    std::ofstream out(file, std::ios::trunc);
    if (!out) {
        error = "cannot write " + file;
        return false;
    }
    out << Dump().dump(2) << '\n';
    if (!out) {
        error = "cannot write " + file;
        return false;
    }
    return true;
}
