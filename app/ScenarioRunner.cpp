/*
 * Drives the engine from scenario commands and reports the resulting state as JSON. Commands that
 * need input queue events, one queue entry per poll, and then step the engine as many frames as
 * they queued; the hook set in the constructor feeds the entries to the engine's input. Targets
 * are found by path or by button name and turned into design pixels before they are touched.
 * RunSetup runs the leading commands that need no frames, and RunRest goes on from where it
 * stopped. Dump gathers scene, preferences, board, popups and services, partly from files in the
 * data folder.
 */
#include "app/ScenarioRunner.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "board/BoardManager.h"
#include "data/DataContainer.h"
#include "engine/DesignSize.h"
#include "engine/Engine.h"
#include "engine/FileReader.h"
#include "engine/GameObject.h"
#include "engine/JsonText.h"
#include "engine/Prefs.h"
#include "engine/Settings.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backend/headless/RecordingAudioBackend.h"
#include "framework/ContentUpdate.h"
#include "framework/MsgBox.h"
#include "framework/PopupManager.h"
#include "game/DailyRun.h"
#include "game/GameSceneProbe.h"
#include "game/PopupResult.h"
#include "game/Tutorial.h"
#include "network/WebConnector.h"
#include "platform/DesktopEngineAnalytics.h"
#include "platform/DesktopStore.h"
#include "services/AdsIntegration.h"
#include "services/Leaderboard.h"
#include "toolkit/BoxCollider.h"
#include "toolkit/UIButton.h"
#include "toolkit/UILabel.h"

// Keeps the poll function that was there and installs its own, which calls the old one first, so
// real input still arrives beside the scripted one. The lambda holds `this`, so the runner must
// stay at its address while it is installed.
ScenarioRunner::ScenarioRunner(Engine& engine) : _engine(engine), _frontEndPoll(engine.pollInput) {
    _engine.pollInput = [this](InputState& in) {
        if (_frontEndPoll) _frontEndPoll(in);
        _pinch.Poll(in);
        // An empty queue is the normal case between commands; the front-end and the pinch have
        // already been served by then.
        if (_frames.empty()) return;
        for (const Event& e : _frames.front()) {
            switch (e.kind) {
                case Event::Kind::Down:
                    in.TouchDown(0, e.position);
                    break;
                case Event::Kind::Move:
                    in.TouchMove(0, e.position);
                    break;
                case Event::Kind::Up:
                    in.TouchUp(0, e.position);
                    break;
                case Event::Kind::Wheel:
                    in.MouseMove(e.position);
                    in.MouseWheel({0.0f, e.wheel});
                    break;
                case Event::Kind::KeyDown:
                    in.Key(e.key, true);
                    break;
                case Event::Kind::KeyUp:
                    in.Key(e.key, false);
                    break;
            }
        }
        // One entry for each poll. A command that queues n entries therefore has to step n frames,
        // or the rest would leak into the next command.
        _frames.pop_front();
    };
}

// Gives the engine its earlier poll function back; the installed one would otherwise use a runner
// that no longer exists. The engine must still be alive here.
ScenarioRunner::~ScenarioRunner() {
    _engine.pollInput = std::move(_frontEndPoll);
}

// A `stepFrame` set from outside replaces the engine step completely, including the wait for
// pending work. Both ways advance by the same fixed kFrame, so game time does not depend on how
// fast the machine runs.
void ScenarioRunner::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        if (stepFrame) {
            stepFrame(kFrame);
        } else {
            _engine.Step(kFrame);
            _engine.AwaitPendingWork(Engine::kHeadlessWait);
        }
    }
}

// Press and release go into separate entries, so that one poll sees the finger down and the next
// sees it lifted.
void ScenarioRunner::Tap(glm::vec2 screen) {
    _frames.push_back({Event{Event::Kind::Down, screen}});
    _frames.push_back({Event{Event::Kind::Up, screen}});
    Step(2);
}

// Starts from the object's position; a box collider, if there is one, overwrites it with the
// middle of its bounds, which may lie away from the object's origin. Half the design size is then
// added, so the world's origin lands in the middle of the screen.
glm::vec2 ScenarioRunner::ScreenCentre(GameObject* object) const {
    // World space is design units around the screen centre, y up; touches count from the bottom-left.
    glm::vec3 centre = object->transform().position();
    if (auto* collider = object->GetComponent<BoxCollider>()) {
        glm::vec3 extents;
        collider->GetWorldBounds(centre, extents);
    }
    // Touches are in design pixels whatever the size of the window.
    return glm::vec2(centre.x, centre.y) + glm::vec2(DesignSize::kWidthF, DesignSize::kHeightF) * 0.5f;
}

namespace {
// Matches the object's own name or the end of its path, cut at a slash. For the path
// "Root/PopupRoot/Ok", "PopupRoot/Ok" matches, but "Root/Ok" does not, as the character before
// that tail is a "p". The path must be longer than the name, which keeps the index of that
// character in range.
bool NameMatches(GameObject* o, const std::string& name) {
    if (o->name() == name) return true;
    const std::string path = o->Path();
    return path.size() > name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0 &&
           path[path.size() - name.size() - 1] == '/';
}

// Returns the first match in the order the children are listed. A button that is inactive or
// disabled is passed over, so a usable one with the same name further on is still found.
GameObject* FindButtonUnder(GameObject* root, const std::string& name) {
    std::vector<UIButton*> buttons;
    root->GetComponentsInChildren(buttons);
    for (UIButton* b : buttons)
        if (b->isActiveAndEnabled() && b->isEnabled() && NameMatches(b->gameObject(), name))
            return b->gameObject();
    return nullptr;
}
}  // namespace

// The order matters when several buttons share a name, such as a close button: the one in front is
// what a player could press. Handles of boxes that are gone give null and are skipped.
GameObject* ScenarioRunner::FindButton(const std::string& name) const {
    // Topmost first: message boxes, newest first; popups, top first; then the whole scene.
    if (MsgBox* boxes = MsgBox::Find()) {
        const auto& open = boxes->openBoxes();
        for (auto it = open.rbegin(); it != open.rend(); ++it)
            if (GameObject* box = it->Get())
                if (GameObject* b = FindButtonUnder(box, name)) return b;
    }
    if (PopupManager* popups = PopupManager::Find()) {
        std::vector<GameObject*> open = popups->OpenPopups();
        for (auto it = open.rbegin(); it != open.rend(); ++it)
            if (GameObject* b = FindButtonUnder(*it, name)) return b;
    }
    for (auto& root : _engine.world().roots())
        if (!root->IsDestroyed())
            if (GameObject* b = FindButtonUnder(root.get(), name)) return b;
    return nullptr;
}

// Tries the target as a path first, and as a button name when nothing is there or the object is
// inactive. An inactive object is thus never located by its path.
std::optional<glm::vec2> ScenarioRunner::Locate(const std::string& target) const {
    GameObject* object = GameObject::FindPath(target);
    if (!object || !object->activeInHierarchy()) object = FindButton(target);
    if (!object) return std::nullopt;
    return ScreenCentre(object);
}

// The loop counter is the member _setupEnd, so it stays at the first command that runs frames. For
// pref, setting, frames, pref it stops at 2, and RunRest runs the last two, even though the second
// pref needs no frames.
bool ScenarioRunner::RunSetup(const std::vector<ScenarioCommand>& commands, std::string& error) {
    for (_setupEnd = 0; _setupEnd < commands.size() && !commands[_setupEnd].RunsFrames(); ++_setupEnd)
        if (!Execute(commands[_setupEnd], error)) return false;
    return true;
}

// Needs the same list that RunSetup was given, and has to come after it, as the starting index is
// taken over from there.
bool ScenarioRunner::RunRest(const std::vector<ScenarioCommand>& commands, std::string& error) {
    for (size_t i = _setupEnd; i < commands.size(); ++i)
        if (!Execute(commands[i], error)) return false;
    return true;
}

// Runs one command to its end, including the frames it needs, so the next one finds the queue used
// up. A failure gets the command's script line put in front of it.
bool ScenarioRunner::Execute(const ScenarioCommand& c, std::string& error) {
    using K = ScenarioCommand::Kind;
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(c.line) + ": " + why;
        return false;
    };
    switch (c.kind) {
        case K::Frames:
            Step(c.count);
            return true;
        case K::Wait:
            // Rounded to the nearest frame: at 60 frames a second 0.25 s is 15 frames, and 0.03 s,
            // which is 1.8 frames, becomes 2. The same rounding serves the limit of UntilSettled.
            Step(static_cast<int>(c.seconds / kFrame + 0.5f));
            return true;
        case K::Key:
            // Escape is the key sent, whatever else the command holds; down and up take one frame
            // each.
            _frames.push_back({Event{Event::Kind::KeyDown, {}, KeyCode::Escape}});
            _frames.push_back({Event{Event::Kind::KeyUp, {}, KeyCode::Escape}});
            Step(2);
            return true;
        case K::Pause:
            _engine.SetPaused(true);
            return true;
        case K::Resume:
            _engine.SetPaused(false);
            return true;
        case K::Pref:
            // A type other than int or float is stored as a string. Saving follows each change, so
            // the value is written without waiting for a later save.
            if (c.type == "int")
                Prefs::SetInt(c.text, std::stoi(c.value));
            else if (c.type == "float")
                Prefs::SetFloat(c.text, std::stof(c.value));
            else
                Prefs::SetString(c.text, c.value);
            Prefs::Save();
            return true;
        case K::Setting:
            Settings::Set(c.text, c.value);
            return true;
        case K::Dump:
            // Passing `error` to a lambda that assigns `error` works because the new text is
            // complete before it is assigned.
            return WriteDump(c.text, error) || fail(error);
        // Running into the limit is not a failure: the command returns true either way, and the
        // script goes on with the board as it is.
        case K::UntilSettled: {
            const int limit = static_cast<int>(c.seconds / kFrame + 0.5f);
            for (int i = 0; i < limit && !GameSceneProbe::IsBoardSettled(); ++i) Step();
            return true;
        }
        case K::UntilIdle: {
            // Server requests answer in real time: frames follow at its pace.
            const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(c.seconds);
            while (!WebConnector::GetClearState() && std::chrono::steady_clock::now() < end) {
                Step();
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            return true;
        }
        case K::Tap: {
            glm::vec2 at;
            // Touches are in design pixels whatever the size of the window.
            if (!GameSceneProbe::CellScreenPosition(c.count, c.col, at))
                return fail("there is no board to tap");
            Tap(at);
            return true;
        }
        case K::TapObject: {
            // Here the text is an exact path; Press below searches by button name instead.
            GameObject* target = GameObject::FindPath(c.text);
            if (!target || !target->activeInHierarchy()) return fail("no active object at '" + c.text + "'");
            Tap(ScreenCentre(target));
            return true;
        }
        case K::Pinch: {
            GameObject* target = GameObject::FindPath(c.text);
            if (!target || !target->activeInHierarchy()) return fail("no active object at '" + c.text + "'");
            const glm::vec2 centre = ScreenCentre(target);
            for (int i = 0; i < c.count; ++i) {
                // For a pinch the `seconds` field carries the total to spread, shared evenly over
                // the frames: 1.2 over 4 frames is 0.3 each. With a count of 0 the loop does not
                // run, so nothing is divided by zero.
                _pinch.Spread(centre, c.seconds / float(c.count));
                Step();
            }
            // At most four more frames, so a pinch that stays active cannot hold up the script.
            for (int i = 0; i < 4 && _pinch.active(); ++i) Step();  // the fingers lift
            return true;
        }
        case K::Drag: {
            GameObject* target = GameObject::FindPath(c.text);
            if (!target || !target->activeInHierarchy()) return fail("no active object at '" + c.text + "'");
            const glm::vec2 from = ScreenCentre(target), by(c.dx, c.dy);
            _frames.push_back({Event{Event::Kind::Down, from}});
            // The moves end exactly on the target. A drag by 100 in 4 moves goes to 25, 50, 75 and
            // 100; with the press and the release that makes 6 entries, hence count + 2 frames.
            for (int i = 1; i <= c.count; ++i)
                _frames.push_back({Event{Event::Kind::Move, from + by * (float(i) / float(c.count))}});
            _frames.push_back({Event{Event::Kind::Up, from + by}});
            Step(c.count + 2);
            return true;
        }
        case K::Wheel: {
            GameObject* target = GameObject::FindPath(c.text);
            if (!target || !target->activeInHierarchy()) return fail("no active object at '" + c.text + "'");
            // One notch a frame, as a wheel turned by hand arrives.
            const glm::vec2 at = ScreenCentre(target);
            // The sign of the count is the direction and its size the number of notches: -3 queues
            // three entries of -1.
            const int steps = c.count < 0 ? -c.count : c.count;
            for (int i = 0; i < steps; ++i) {
                Event e{Event::Kind::Wheel, at};
                e.wheel = c.count < 0 ? -1.0f : 1.0f;
                _frames.push_back({e});
            }
            Step(steps);
            return true;
        }
        case K::Screenshot:
            // Screenshots depend on a callback set from outside; without one the command fails
            // instead of being skipped.
            if (!saveScreenshot) return fail("screenshots cannot be taken here");
            if (!saveScreenshot(c.text)) return fail("cannot write the screenshot " + c.text);
            return true;
        case K::Press: {
            GameObject* button = FindButton(c.text);
            if (!button) return fail("no active button '" + c.text + "'");
            Tap(ScreenCentre(button));
            return true;
        }
    }
    // Reached for a kind that has no case above.
    return fail("unknown command");
}

// Builds the whole report from the current state. Most managers are looked up with Find, and a
// missing one leaves its entry empty, null or false, so the keys are there in any scene.
nlohmann::json ScenarioRunner::Dump() const {
    nlohmann::json j;
    j["scene"] = _engine.scenes().activeSceneName();
    j["frame"] = _engine.time().frameCount;
    j["time"] = _engine.time().time;
    nlohmann::json prefs = nlohmann::json::object();
    for (const std::string& key : Prefs::Keys()) {
        auto v = Prefs::Get(key);
        if (!v) continue;
        // The visitor stores the value in its own type, so a number stays a number in the JSON and
        // does not turn into text.
        std::visit([&](auto&& x) { prefs[key] = x; }, *v);
    }
    j["prefs"] = prefs;

    nlohmann::json game = GameSceneProbe::Dump();
    nlohmann::json state;  // null without a board
    if (BoardManager* board = GameSceneProbe::Board()) {
        static const char* const kStates[] = {"None", "Clear", "Rotate", "Drop", "Max"};
        const int s = static_cast<int>(board->boardState());
        // The number is checked against the table's range 0 to 4 before it is used as an index;
        // anything outside it reads "Max".
        state = s >= 0 && s <= 4 ? kStates[s] : "Max";
    }
    // `game` is not const, so asking for a key it does not hold adds a null entry rather than
    // being undefined behaviour.
    j["board"] = {{"state", state}, {"cells", game["cells"]}};
    j["queue"] = game["queue"];
    j["collector"] = game["collector"];
    j["game"] = game["inGame"];
    j["ui"] = game["labels"];

    nlohmann::json popups = nlohmann::json::array();
    if (PopupManager* pm = PopupManager::Find())
        for (GameObject* p : pm->OpenPopups()) popups.push_back(pm->GetPopupName(p));
    j["popups"] = popups;
    j["leaderboard"] = LeaderboardDump();
    j["daily"] = DailyRun::Dump();
    nlohmann::json boxes = nlohmann::json::array();
    if (MsgBox* mb = MsgBox::Find())
        for (const auto& h : mb->openBoxes())
            if (GameObject* o = h.Get()) boxes.push_back(o->name());
    j["msgBoxes"] = boxes;

    nlohmann::json tutorials = nlohmann::json::array();
    if (Tutorial* tutorial = Tutorial::Find())
        if (GameObject* page = tutorial->CurrentPage()) tutorials.push_back(page->name());
    j["tutorials"] = tutorials;
    GameObject* adsObject = GameObject::FindRoot(AdsIntegration::kTypeName);  // looked at, never made
    // Without the object or its component, both flags below are reported as false.
    AdsIntegration* ads = adsObject ? adsObject->GetComponent<AdsIntegration>() : nullptr;
    j["ads"] = {{"_isAds", ads ? ads->_isAds : false}, {"banner", ads ? ads->_isBanner : false}};
    j["store"] = {{"receipt", HasReceipt()}};
    DataContainer* data = DataContainer::Instance();
    const ContentUpdate* update = ContentUpdate::Find();
    j["content"] = {{"local", data->IsLocalResource()},
                    {"bundles", data->LoadedBundleNames()},
                    {"updating", update && update->running()}};

    j["events"] = Events();
    nlohmann::json sounds = nlohmann::json::array();
    if (RecordingAudioBackend* rec = AudioSystem::Recording())
        for (const AudioRecord& r : rec->records()) sounds.push_back(r.clip);
    j["sounds"] = sounds;
    return j;
}

// Starts with the values for a missing leaderboard and overwrites what it finds. The label is the
// text in the result popup, so it stays null unless the whole chain of popup, "Rank" object and
// label exists.
nlohmann::json ScenarioRunner::LeaderboardDump() const {
    nlohmann::json j = {
        {"enabled", Leaderboard::IsEnabled()}, {"rank", 0}, {"playerCount", 0}, {"label", nullptr}};
    if (GameObject* o = GameObject::FindRoot(Leaderboard::kTypeName))  // looked at, never made
        if (Leaderboard* board = o->GetComponent<Leaderboard>()) {
            j["rank"] = board->rank();
            j["playerCount"] = board->playerCount();
        }
    if (PopupManager* pm = PopupManager::Find())
        if (PopupResult* result = pm->GetPopupScript<PopupResult>())
            if (GameObject* rank = result->gameObject()->Find("Rank"))
                if (UILabel* label = rank->GetComponent<UILabel>()) j["label"] = label->text();
    return j;
}

// A file that cannot be read or parsed means no receipt, not an error.
bool ScenarioRunner::HasReceipt() const {
    // The desktop store keeps its receipts in the data folder.
    std::string text, error;
    if (!FileReader::Read(_engine.config().dataDir + "/" + DesktopStore::kFileName, text, error))
        return false;
    nlohmann::json receipts = nlohmann::json::parse(text, nullptr, false);
    const std::string product = Settings::Get("store.productId");
    // The product is searched for in the serialised text, so it is found at any depth. The check
    // for an empty product has to come first: an empty string is found in every text, so without a
    // configured product any parsed file would count as a receipt.
    return !receipts.is_discarded() && !product.empty() &&
           JsonText(receipts).find(product) != std::string::npos;
}

// Returns the events in the order of their lines, reduced to name and parameters.
nlohmann::json ScenarioRunner::Events() const {
    // The desktop analytics service keeps every event as one JSON line in the data folder.
    nlohmann::json events = nlohmann::json::array();
    std::string text, error;
    // The result is not checked, so a run that has not written the file does not make the dump
    // fail.
    FileReader::Read(_engine.config().dataDir + "/" + DesktopEngineAnalytics::kFileName, text, error,
                     FileReader::kMaxAssetBytes);
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        nlohmann::json e = nlohmann::json::parse(line, nullptr, false);
        // Lines that are not valid JSON and records of another kind are dropped; missing fields of
        // an event fall back to an empty name and an empty object.
        if (e.is_discarded() || e.value("kind", "") != "event") continue;
        events.push_back(
            {{"name", e.value("name", "")}, {"params", e.value("params", nlohmann::json::object())}});
    }
    return events;
}

// The file is opened, and its old content dropped, before the state is collected, so a path that
// cannot be written fails early. The stream is tested again after the output.
bool ScenarioRunner::WriteDump(const std::string& file, std::string& error) const {
    std::ofstream out(file, std::ios::trunc);
    if (!out) {
        error = "cannot write " + file;
        return false;
    }
    out << JsonText(Dump(), 2) << '\n';
    if (!out) {
        error = "cannot write " + file;
        return false;
    }
    return true;
}
