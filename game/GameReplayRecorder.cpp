/*
 * Records a game as a seed, a tuning hash and a list of steps, and writes finished records to
 * disk. Start or Resume opens the record, the action methods append to it through Add, a snapshot
 * copies it out with a score, and Write stores such a copy and prunes old files. While the
 * recording flag is off, actions and snapshots do nothing until the next Start or a successful
 * Resume.
 */
#include "game/GameReplayRecorder.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <vector>

#include "board/GameFactor.h"
#include "board/core/BoardCore.h"
#include "engine/Debug.h"
#include "engine/DurableFileWriter.h"
#include "engine/Engine.h"
#include "engine/Random.h"

namespace {
// Steps store the board core's item numbers, so the profile's item is translated by name and not
// cast from one enum to the other.
BoardCore::Item CoreItemOf(PlayerProfile::eItem item) {
    switch (item) {
        case PlayerProfile::eItem::Refresh:
            return BoardCore::Item::Refresh;
        case PlayerProfile::eItem::MakeBigBlock:
            return BoardCore::Item::MakeBigBlock;
        case PlayerProfile::eItem::BreakLock:
            return BoardCore::Item::BreakLock;
        default:
            return BoardCore::Item::HeartPlus;
    }
}

// "20270102T234500Z-7.json": a replay file this recorder wrote.
bool IsReplayFileName(const std::string& name) {
    // The shortest name has 23 characters: 16 for the time, a dash, one digit of seed and 5 for
    // ".json". Testing the length first keeps the indexes below within the name.
    if (name.size() < 23 || name.compare(name.size() - 5, 5, ".json") != 0) return false;
    for (int i = 0; i < 15; ++i)
        if (i != 8 && (name[i] < '0' || name[i] > '9')) return false;
    return name[8] == 'T' && name[15] == 'Z' && name[16] == '-';
}
}  // namespace

CoreTuning GameReplayRecorder::TuningOf(const GameFactor& f) {
    return f.CoreTuningOf();
}

uint32_t GameReplayRecorder::ChooseSeed(RandomGenerator& random, std::optional<uint32_t> forcedSeed) {
    // A state equal to that of a fresh generator with the same seed shows that nothing has been
    // drawn yet. This path draws nothing either.
    if (random.forced() && forcedSeed && random.State() == RandomGenerator(*forcedSeed).State())
        return *forcedSeed;
    return random.NextU32();
}

void GameReplayRecorder::Start(uint32_t seed, const CoreTuning& tuning) {
    _replay = Replay{};
    _replay.seed = seed;
    _replay.tuning = tuning.Hash();
    _recording = true;
}

bool GameReplayRecorder::Resume(const Replay& saved, const CoreTuning& tuning, std::string& why) {
    // Copied even when the record is then refused, so seed() still gives the seed of the saved
    // game.
    _replay = saved;
    _recording = saved.tuning == tuning.Hash() && saved.steps.size() <= kMaxSteps;
    if (!_recording)
        why = saved.tuning != tuning.Hash() ? "it was begun with other tuning values" : "it is too long";
    return _recording;
}

void GameReplayRecorder::Stop() {
    _recording = false;
    // The seed and the tuning hash stay; only the steps go.
    _replay.steps.clear();
}

void GameReplayRecorder::Add(Replay::Action action, int argument) {
    if (!_recording) return;
    // The 20000th step still fits; the next one ends the recording. The whole record is given up,
    // since a list cut short would not replay to the end of the game.
    if (_replay.steps.size() >= kMaxSteps) {
        Debug::LogWarning("Replay: the game is longer than " + std::to_string(kMaxSteps) +
                          " actions; it leaves no replay");
        Stop();
        return;
    }
    _replay.steps.push_back({action, argument});
}

void GameReplayRecorder::Tap(int cell) {
    Add(Replay::Action::Tap, cell);
}

void GameReplayRecorder::Item(PlayerProfile::eItem item) {
    Add(Replay::Action::Item, static_cast<int>(CoreItemOf(item)));
}

void GameReplayRecorder::Continue() {
    Add(Replay::Action::Continue, 0);
}

void GameReplayRecorder::Plays(int plays) {
    // Held to 0 to 1000: 1500 is recorded as 1000 and -1 as 0.
    Add(Replay::Action::Plays, std::clamp(plays, 0, 1000));
}

std::optional<Replay> GameReplayRecorder::Snapshot(int score) const {
    if (!_recording) return std::nullopt;
    Replay r = _replay;
    r.score = std::max(score, 0);
    return r;
}

void GameReplayRecorder::SnapshotInto(int score, Replay& out) const {
    // The output is left as it was, so a caller must ask recording() to tell a fresh record from
    // an old one.
    if (!_recording) return;
    out.seed = _replay.seed;
    out.tuning = _replay.tuning;
    // The record grows by a step per action: room for many more, not for one.
    if (out.steps.capacity() < _replay.steps.size())
        out.steps.reserve(std::max(_replay.steps.size(), out.steps.capacity() * 2));
    // Copies into the storage already there. With room for 100 steps and 101 to copy, the reserve
    // above asks for 200, so the following calls need no new memory.
    out.steps.assign(_replay.steps.begin(), _replay.steps.end());
    out.score = std::max(score, 0);
}

std::string GameReplayRecorder::FileName(int64_t unixMilliseconds, uint32_t seed) {
    // The milliseconds are dropped: time 0 and time 999 with seed 7 both give
    // "19700101T000000Z-7.json".
    const std::time_t seconds = static_cast<std::time_t>(unixMilliseconds / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    return std::string(stamp) + "-" + std::to_string(seed) + ".json";
}

std::string GameReplayRecorder::Write(const Replay& replay, const std::string& dataDir,
                                      int64_t unixMilliseconds) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(dataDir) / kFolder;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder, ec)) {
        Debug::LogWarning("Replay: cannot make the folder " + folder.string() +
                          "; this game's replay is not kept");
        return {};
    }
    const std::string name = FileName(unixMilliseconds, replay.seed);
    const std::string path = (folder / name).string();
    std::string text = replay.ToJson().dump();
    text += '\n';
    if (Engine::HasCurrent()) {
        // No result comes back from Submit here, so the path is returned whether or not the file
        // gets written in the end.
        Engine::Current().fileWriter().Submit(path, std::move(text), "Replay " + path,
                                              "this game's replay is lost");
    } else if (std::string error; !DurableFileWriter::WriteNow(path, text, error)) {
        Debug::LogWarning("Replay: " + error + "; this game's replay is lost");
        return {};
    }

    // The newest kKeepFiles stay: the names begin with the time, so they sort by it.
    std::vector<std::string> older;
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
        const std::string other = e.path().filename().string();
        // The new file is left out of the list, as it may or may not be on disk yet.
        if (other != name && IsReplayFileName(other) && e.is_regular_file(ec)) older.push_back(other);
    }
    std::sort(older.begin(), older.end(), std::greater<>());
    // The new file takes one of the 50 places, so 49 others stay. With 52 older files, those at
    // index 49, 50 and 51 are removed, which are the oldest. A failed removal is ignored.
    for (size_t i = kKeepFiles - 1; i < older.size(); ++i) fs::remove(folder / older[i], ec);
    return path;
}
