// The replay of the game in progress: the seed its blocks are dealt from,
// the hash of the tuning values it is played with, and each action the game
// accepted, in order (a tap the board took, an item's board effect, a
// continue, extra plays of the special chance). The game scene calls it once
// at the place each action is accepted; the steps travel with the saved game,
// so a resumed game keeps its replay. At the end of the game the replay is
// written into "replays/" in the data folder (the newest kKeepFiles are kept).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "board/core/CoreTuning.h"
#include "board/core/Replay.h"
#include "game/PlayerProfile.h"

class GameFactor;
class RandomGenerator;

class GameReplayRecorder {
  public:
    static constexpr const char* kFolder = "replays";
    static constexpr size_t kKeepFiles = 50;
    // A game longer than this records no further (its saved game would grow
    // past what a save may weigh); it then leaves no replay.
    static constexpr size_t kMaxSteps = 20000;

    // The tuning values of the rules, as the board value reads them.
    static CoreTuning TuningOf(const GameFactor& factor);
    // The seed a new game is dealt from. A generator forced to a seed (the
    // command line, a test) and not drawn from since gives that seed, so the
    // first game of `--seed S` is the game of seed S; otherwise the next
    // number of the generator.
    static uint32_t ChooseSeed(RandomGenerator& random, std::optional<uint32_t> forcedSeed);

    // A new game: nothing recorded yet.
    void Start(uint32_t seed, const CoreTuning& tuning);
    // A resumed game continues the record its save carries; false (nothing is
    // recorded for this game, `why` says why) when it was played with other
    // tuning values.
    bool Resume(const Replay& saved, const CoreTuning& tuning, std::string& why);
    // This game leaves no replay.
    void Stop();
    bool recording() const { return _recording; }
    uint32_t seed() const { return _replay.seed; }
    size_t stepCount() const { return _replay.steps.size(); }

    void Tap(int cell);
    void Item(PlayerProfile::eItem item);
    void Continue();
    void Plays(int plays);

    // The record so far with `score` as its score; none while not recording.
    std::optional<Replay> Snapshot(int score) const;
    // The same into `out`, whose storage is reused; nothing while not recording.
    void SnapshotInto(int score, Replay& out) const;

    // "<UTC date and time>-<seed>.json" for a game that ended at `unixMilliseconds`.
    static std::string FileName(int64_t unixMilliseconds, uint32_t seed);
    // Writes `replay` into the replays folder of `dataDir` through the
    // engine's durable writer and removes all but the newest kKeepFiles
    // replays there. Returns the file's path (empty when the folder cannot be made).
    static std::string Write(const Replay& replay, const std::string& dataDir, int64_t unixMilliseconds);

  private:
    void Add(Replay::Action action, int argument);

    Replay _replay;
    bool _recording = false;
};
