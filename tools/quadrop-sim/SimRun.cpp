/*
 * Plays every combination of setting, player and game, and writes or checks the files made from
 * single games. The constructor lays out the settings, and PlayTask turns a plain task number into
 * one combination, so work can be split among processes by number alone. Run plays the tasks in
 * this process or in forked workers that send results back through pipes, and stores each under
 * its task number, so the order of the results does not depend on the number of jobs. Compare and
 * the script and replay methods use the first setting only.
 */
#include "tools/quadrop-sim/SimRun.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <ostream>
#include <sstream>
#include <type_traits>

#include "board/GameFactor.h"
#include "board/core/Replay.h"
#include "engine/Debug.h"
#include "tools/quadrop-sim/CoreSimGame.h"
#include "tools/quadrop-sim/FactorFields.h"
#include "tools/quadrop-sim/Lockstep.h"
#include "tools/quadrop-sim/Player.h"
#include "tools/quadrop-sim/SceneFactor.h"
#include "tools/quadrop-sim/SimGame.h"

static_assert(std::is_trivially_copyable_v<GameResult>, "results cross a pipe as bytes");

namespace {

SimSettings SettingsOf(const SimOptions& o) {
    SimSettings s;
    s.frameTime = o.frameTime;
    s.continues = o.ContinueLimit();
    s.maxTaps = o.maxTaps;
    s.offers = o.offers;
    s.items = o.items;
    return s;
}

// A write to a pipe may take just part of the data or be interrupted by a signal, so it loops
// until all bytes are gone. False means the reader will find a cut record.
bool WriteAll(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

// Each setting is a full list of key and value pairs. A sweep of 30:50:10 gives three settings,
// each holding all the --set pairs plus one swept value; without a sweep there is one setting,
// possibly empty. _sweepValues runs parallel to _settings.
SimRun::SimRun(const SimOptions& options) : _options(options) {
    if (_options.sweep) {
        for (const std::string& v : _options.sweep->Values()) {
            Setting s = _options.sets;
            // Added last, so the swept value wins over a --set of the same key when Apply goes
            // through the list.
            s.emplace_back(_options.sweep->key, v);
            _settings.push_back(std::move(s));
            _sweepValues.push_back(v);
        }
    } else {
        _settings.push_back(_options.sets);
        _sweepValues.push_back("");
    }
    for (const std::string& name : _options.players) _players.push_back(Player::Make(name));
}

SimRun::~SimRun() = default;

// Reloads the scene's tuning first, so that nothing of the setting applied before remains. Pairs
// are set in order and a later one overrides an earlier one. After a failure the tuning may be
// half changed.
bool SimRun::Apply(SimGame& game, const Setting& setting, std::string& error) {
    if (!SceneFactor::Load(SceneFactor::DefaultScene(), game.factor(), error)) return false;
    for (const auto& [key, value] : setting)
        if (!FactorFields::Set(game.factor(), key, value, error)) return false;
    return true;
}

// Tries every setting on a throwaway game, so a bad key or value is reported before any game is
// played.
bool SimRun::Validate(std::string& error) {
    SimGame game(SettingsOf(_options));
    if (_options.sweep) {
        FactorFields::Field field;
        if (!FactorFields::Find(game.factor(), _options.sweep->key, field)) {
            // The key is already known to be missing; this call is made for the message it puts in
            // error.
            FactorFields::Set(game.factor(), _options.sweep->key, "0", error);
            return false;
        }
        if (!FactorFields::IsNumeric(field.kind)) {
            error =
                "--sweep needs a numeric field; " + field.name + " is " + FactorFields::KindName(field.kind);
            return false;
        }
    }
    for (const Setting& s : _settings)
        if (!Apply(game, s, error)) return false;
    return true;
}

// Widens to long before multiplying: 3 settings, 2 players and 100 games make 600 tasks.
long SimRun::TaskCount() const {
    return static_cast<long>(_settings.size()) * static_cast<long>(_options.players.size()) * _options.games;
}

// Setting is the slowest part of the task number, then player, then game. With 2 players and 100
// games a setting spans 200 tasks, so task 350 is setting 1, player 1, game 50. appliedSetting
// belongs to the caller and must start at a value that is no setting, such as -1.
GameResult SimRun::PlayTask(SimGame& game, long task, int& appliedSetting) {
    const long perSetting = static_cast<long>(_options.players.size()) * _options.games;
    const int setting = static_cast<int>(task / perSetting);
    const int player = static_cast<int>(task % perSetting / _options.games);
    const int index = static_cast<int>(task % _options.games);
    // Tuning is reloaded only when the setting changes. Validate returns errors from the same
    // settings; here an error is just logged.
    if (setting != appliedSetting) {
        std::string error;
        if (!Apply(game, _settings[setting], error)) Debug::LogError("quadrop-sim: " + error);
        appliedSetting = setting;
    }
    // The seed depends on the game index alone, so every player and every setting meets the same
    // seeds.
    const unsigned seed = _options.seed + static_cast<unsigned>(index);
    // The board value plays unless the whole engine was asked for.
    GameResult r = _options.engine
                       ? game.Play(seed, *_players[player])
                       : CoreSimGame(SettingsOf(_options), game.factor()).Play(seed, *_players[player]);
    r.game = index;
    r.setting = setting;
    r.player = player;
    return r;
}

// Returns the number of games that parted, or -1 when the tuning could not be applied, so 0 means
// full agreement.
long SimRun::Compare(std::ostream& out) {
    SimGame game(SettingsOf(_options));
    std::string error;
    if (!Apply(game, _settings.front(), error)) {
        out << "quadrop-sim: " << error << "\n";
        return -1;
    }
    long partedGames = 0;
    for (size_t p = 0; p < _players.size(); ++p) {
        int same = 0;
        std::map<std::string, int> causes;  // first line of what differs, by count
        std::vector<LockstepReport> parted;
        for (int i = 0; i < _options.games; ++i) {
            LockstepReport report =
                Lockstep::Play(game, _options.seed + static_cast<unsigned>(i), *_players[p]);
            if (report.same()) {
                ++same;
                continue;
            }
            // Cuts the text at the first colon or line break, so that reports differing only in
            // their details fall under one cause. Without either, the whole text is the cause.
            causes[report.what.substr(0, report.what.find_first_of(":\n"))] += 1;
            parted.push_back(std::move(report));
        }
        partedGames += static_cast<long>(parted.size());
        out << _options.players[p] << ": " << same << " of " << _options.games
            << " games the same on the engine and on the value\n";
        for (const auto& [what, n] : causes) out << "  parted first in " << what << ": " << n << "\n";
        for (size_t k = 0; k < parted.size(); ++k) {
            const LockstepReport& r = parted[k];
            out << "  seed " << r.seed << ": after action " << r.parted << " (" << r.action << "), score "
                << r.engineScore << " on the engine, " << r.valueScore << " on the value\n";
            std::istringstream lines(r.what);
            for (std::string line; std::getline(lines, line);) out << "    " << line << "\n";
            // Both boards for the first few.
            if (k < 3) out << r.pictures;
        }
    }
    return partedGames;
}

bool SimRun::Run(std::vector<GameResult>& out, const Progress& progress, std::string& error) {
    const long total = TaskCount();
    // Sized up front, because results from workers arrive in no fixed order and each goes straight
    // to its own slot.
    out.assign(static_cast<size_t>(total), GameResult{});
    // No more workers than tasks, so none starts an engine for nothing.
    const int jobs = static_cast<int>(std::min<long>(_options.jobs, total));

    if (jobs <= 1) {
        SimGame game(SettingsOf(_options));
        int applied = -1;
        for (long t = 0; t < total; ++t) {
            out[t] = PlayTask(game, t, applied);
            if (progress) progress(t + 1, total);
        }
        return true;
    }

    // Worker w plays tasks w, w + jobs, w + 2 jobs, ... and sends each result back.
    std::fflush(nullptr);
    std::vector<pid_t> pids;
    std::vector<int> fds;
    for (int w = 0; w < jobs; ++w) {
        int p[2];
        if (pipe(p) != 0) {
            // Leaves the loop instead of returning, since workers already started must still be
            // read and reaped. The error set here makes Run fail at the end.
            error = "cannot make a pipe for a worker";
            break;
        }
        const pid_t pid = fork();
        if (pid < 0) {
            close(p[0]);
            close(p[1]);
            error = "cannot start a worker process";
            break;
        }
        if (pid == 0) {
            // The child inherits the read ends of the earlier workers' pipes; closing them leaves
            // the parent as their sole holder.
            for (int fd : fds) close(fd);
            close(p[0]);
            int status = 0;
            {
                // The inner scope destroys the game before _exit, which runs no destructors and
                // would leave the worker's temporary directory behind.
                SimGame game(SettingsOf(_options));
                int applied = -1;
                // With 3 jobs and 8 tasks, worker 0 plays 0, 3 and 6, worker 1 plays 1, 4 and 7,
                // and worker 2 plays 2 and 5.
                for (long t = w; t < total; t += jobs) {
                    const GameResult r = PlayTask(game, t, applied);
                    const long header = t;
                    if (!WriteAll(p[1], &header, sizeof header) || !WriteAll(p[1], &r, sizeof r)) {
                        status = 1;
                        break;
                    }
                }
            }
            close(p[1]);
            _exit(status);
        }
        // Closed before the next fork, so the worker is the sole holder of its write end and the
        // parent sees end of file when it exits.
        close(p[1]);
        pids.push_back(pid);
        fds.push_back(p[0]);
    }

    // Each record is the task number and the result.
    struct Reader {
        int fd;
        // Holds the bytes of a record that has not fully arrived; a read may end anywhere inside
        // one.
        std::vector<char> buffer;
        bool open = true;
    };
    std::vector<Reader> readers;
    for (int fd : fds) readers.push_back({fd, {}, true});
    // The plain sum is right because the two parts are written one after the other, with no
    // padding between them.
    constexpr size_t kRecord = sizeof(long) + sizeof(GameResult);
    long done = 0;
    std::vector<pollfd> polls;
    while (true) {
        polls.clear();
        for (const Reader& r : readers)
            if (r.open) polls.push_back({r.fd, POLLIN, 0});
        // Every pipe has reached its end, so no more results can come.
        if (polls.empty()) break;
        if (poll(polls.data(), polls.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (const pollfd& pf : polls) {
            // A finished worker may show up as POLLHUP without POLLIN; the read below then takes
            // what is left or finds the end.
            if (!(pf.revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Reader* r = nullptr;
            for (Reader& x : readers)
                if (x.fd == pf.fd) r = &x;
            char chunk[8192];
            const ssize_t n = read(pf.fd, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            // End of file or an error closes this reader. A record cut short stays uncounted, and
            // done then falls short of total.
            if (n <= 0) {
                r->open = false;
                close(r->fd);
                continue;
            }
            r->buffer.insert(r->buffer.end(), chunk, chunk + n);
            size_t used = 0;
            // Takes every whole record and keeps the rest: if a record were 100 bytes and 250 had
            // come, two would be taken and 50 would wait for the next read.
            while (r->buffer.size() - used >= kRecord) {
                long task = 0;
                // Copied out, as a record can start at any offset in the buffer and may not be
                // aligned for a long.
                std::memcpy(&task, r->buffer.data() + used, sizeof task);
                // The number is used as an index into out, so it must be in range first.
                if (task >= 0 && task < total) {
                    std::memcpy(&out[task], r->buffer.data() + used + sizeof task, sizeof(GameResult));
                    ++done;
                    if (progress) progress(done, total);
                }
                used += kRecord;
            }
            r->buffer.erase(r->buffer.begin(), r->buffer.begin() + static_cast<long>(used));
        }
    }
    bool ok = error.empty();
    // Reaping comes after the pipes are drained, because a worker blocked on a full pipe would
    // never exit.
    for (pid_t pid : pids) {
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ok = false;
    }
    // Catches missing results even when every worker reports success.
    if (ok && done != total) ok = false;
    if (!ok && error.empty())
        error = "a worker process failed (" + std::to_string(done) + " of " + std::to_string(total) +
                " games came back)";
    return ok;
}

// Plays the first game again on the whole engine, whether or not --engine was given, because the
// script needs waits counted in frames.
bool SimRun::WriteTapScript(const std::string& file, std::string& error) {
    SimGame game(SettingsOf(_options));
    if (!Apply(game, _settings.front(), error)) return false;
    std::unique_ptr<Player> player = Player::Make(_options.players.front());
    std::vector<TapRecord> taps;
    const GameResult r = game.Play(_options.seed, *player, &taps);
    std::ofstream out(file, std::ios::trunc);
    if (!out) {
        error = "cannot write " + file;
        return false;
    }
    out << "# quadrop-sim: player " << player->Name() << ", seed " << _options.seed << ", score " << r.score
        << ", " << r.taps << " taps\n"
        << "# A returning player: terms accepted, every tutorial page seen.\n"
        << "pref Option_ServicesPolicy int 1\n"
        << "pref Option_Prefab_Tutorial_Basic int 1\n"
        << "pref Option_Prefab_Tutorial_Balloon int 1\n"
        << "pref Option_Prefab_Tutorial_Heart int 1\n"
        << "pref Option_Prefab_Tutorial_Lock int 1\n"
        << "# The first fill settles, then the game answers its first settle.\n"
        << "until-settled 20\n"
        << "wait " << game.factor()._firstEndDropDelayTime + 0.5f << "\n";
    for (size_t i = 0; i < taps.size(); ++i) {
        // The first wait is left out, since the settle and wait lines in the header already cover
        // it. Later waits are the settling frames between one release and the next press.
        if (i > 0 && taps[i].waitFrames > 0) out << "frames " << taps[i].waitFrames << "\n";
        out << "tap " << taps[i].row << " " << taps[i].col << "\n";
    }
    if (!out) {
        error = "cannot write " + file;
        return false;
    }
    return true;
}

// Plays the first game on the board value. The SimGame is there just to hold the tuning that
// CoreSimGame reads.
bool SimRun::WriteReplay(const std::string& file, std::string& error) {
    SimGame holder(SettingsOf(_options));
    if (!Apply(holder, _settings.front(), error)) return false;
    std::unique_ptr<Player> player = Player::Make(_options.players.front());
    Replay replay;
    CoreSimGame(SettingsOf(_options), holder.factor()).Play(_options.seed, *player, &replay);
    std::ofstream out(file, std::ios::trunc);
    out << replay.ToJson().dump() << "\n";
    // One check covers opening and writing, because a stream that failed to open stays failed and
    // ignores output.
    if (!out) {
        error = "cannot write " + file;
        return false;
    }
    return true;
}

// Gives back both the score reached by playing the replay and the score the file claims; comparing
// them is left to the caller.
bool SimRun::CheckReplay(const std::string& file, int& score, int& claimed, std::string& error) {
    SimGame holder(SettingsOf(_options));
    if (!Apply(holder, _settings.front(), error)) return false;
    std::ifstream in(file);
    // With exceptions turned off a parse error yields a discarded value. A file that cannot be
    // opened reads as empty and ends the same way.
    const nlohmann::json document = nlohmann::json::parse(in, nullptr, false);
    Replay replay;
    if (document.is_discarded()) {
        error = file + " is not JSON";
        return false;
    }
    if (!Replay::FromJson(document, replay, error)) {
        error = file + ": " + error;
        return false;
    }
    BoardCore board;
    // Uses the current tuning, --set included, so a replay made under other values may fail or
    // reach another score.
    if (!replay.Play(CoreSimGame::TuningOf(holder.factor()), board, error)) {
        error = file + ": " + error;
        return false;
    }
    score = board.counters().score;
    claimed = replay.score;
    return true;
}
