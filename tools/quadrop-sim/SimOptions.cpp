/*
 * Turns the command line into a SimOptions and expands a sweep into its values. Parse walks the
 * arguments once, checks each value as it is read and stops at the first bad one with a message in
 * error. The continue policy is kept as text that Parse has checked, and ContinueLimit turns it
 * into a number later. Values likewise relies on the range checks Parse made on the sweep.
 */
#include "tools/quadrop-sim/SimOptions.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>

#include "tools/quadrop-sim/Player.h"

namespace {

// Accepts a number only if it fills the whole text: "12x" stops at the x and fails, as do "", "
// 12", "+12" and a value too large for long long. After a failure out may still have changed
// ("12x" leaves 12), so callers must go by the return value.
bool ParseInt(const std::string& text, long long& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

// The same whole-text rule as ParseInt. from_chars also reads "inf" and "nan", so isfinite is
// needed to keep them out of the range checks, where a comparison with nan is false.
bool ParseDouble(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty() && std::isfinite(out);
}

// Ten significant digits hide binary rounding: 3 * 0.1 is 0.30000000000000004 as a double but
// prints as "0.3". A whole value such as 40 prints with no decimal point.
std::string Trimmed(double v) {
    std::ostringstream s;
    s.precision(10);
    s << v;
    return s.str();
}

}  // namespace

// Each value is from + step * i, so rounding errors do not add up along the sweep. The 1e-9 saves
// the last value: for 0:0.3:0.1 the quotient is 2.9999999999999996, which would floor to 2 and
// lose 0.3. A range that does not divide evenly stops below its end: 10:25:10 gives 10 and 20.
std::vector<std::string> SimOptions::Sweep::Values() const {
    std::vector<std::string> out;
    const double n = std::floor((to - from) / step + 1e-9);
    for (int i = 0; i <= static_cast<int>(n); ++i) out.push_back(Trimmed(from + step * i));
    return out;
}

// The text must have passed Parse, since the result of ParseInt is not checked here; text that is
// no number would give 0.
int SimOptions::ContinueLimit() const {
    if (continues == "never") return 0;
    if (continues == "always") return std::numeric_limits<int>::max();
    long long k = 0;
    ParseInt(continues, k);
    return static_cast<int>(k);
}

// The defaults named in this text are written by hand and must be changed together with the field
// initialisers in SimOptions.
const char* SimOptions::Usage() {
    return "usage: quadrop-sim --games N --player NAME[,NAME...] [options]\n"
           "  --games N            games per player and setting (default 100)\n"
           "  --player NAMES       random, greedy, lookahead, cautious (comma-separated)\n"
           "  --seed S             game i plays with seed S + i (default 1)\n"
           "  --jobs J             worker processes (default 1)\n"
           "  --set KEY=VALUE      a GameFactor field, e.g. _playCount=40 (repeatable)\n"
           "  --sweep KEY=A:B:STEP one numeric GameFactor field from A to B\n"
           "  --continue POLICY    never (default), always, or K: continues taken when offered\n"
           "  --offers POLICY      never (default) or always: take the first-settle chance offer\n"
           "  --items POLICY       never (default) or auto: use each unlocked board item once\n"
           "  --frame-time SECONDS simulated frame with --engine, at most 1/30 (default 1/60)\n"
           "  --engine             play on the whole engine frame by frame instead of the board value\n"
           "  --compare          play each game on the engine and on the board value side by side and\n"
           "                       report the first action after which the two part\n"
           "  --max-taps N         a game stops after N taps (default 20000)\n"
           "  --out DIR            write games.csv and the PNG plots there\n"
           "  --taps FILE          write the taps of the first game as a scenario script\n"
           "  --replay FILE        write the replay (JSON) of the first game on the board value\n"
           "  --check-replay FILE  play a replay back with the tuning (and --set) and print its score\n"
           "  --list-fields        print every GameFactor field with its default and exit\n"
           "  --no-progress        no progress bar\n";
}

// Options may come in any order. --player and --set add to their lists when repeated, while for
// most others the last one wins. After a false return the object holds whatever was read before
// the error.
bool SimOptions::Parse(const std::vector<std::string>& args, std::string& error) {
    // Drops the built-in default so that --player can append; it is put back at the end if no
    // --player came.
    players.clear();
    bool playerGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument whatever it looks like and moves i past it, so "--out --engine"
        // names a directory "--engine". The reference a still names the option, which the error
        // text needs.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        // The range is checked in long long before the cast, so a number too big for int is
        // refused, not cut down. Callers must pass limits that fit an int.
        auto count = [&](int& out, long long min, long long max) {
            std::string v;
            if (!value(v)) return false;
            long long n = 0;
            if (!ParseInt(v, n) || n < min || n > max) {
                error = a + " needs an integer from " + std::to_string(min) + " to " + std::to_string(max) +
                        ", not '" + v + "'";
                return false;
            }
            out = static_cast<int>(n);
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a bad option later in the line still makes Parse
            // fail.
            help = true;
        } else if (a == "--games") {
            if (!count(games, 1, 100000000)) return false;
        } else if (a == "--jobs") {
            if (!count(jobs, 1, 256)) return false;
        } else if (a == "--max-taps") {
            if (!count(maxTaps, 1, 100000000)) return false;
        } else if (a == "--seed") {
            int s = 0;
            // Game i plays seed + i. The largest seed, 2147483647, plus 99999999 for the last of
            // the most games allowed is still below the top of a 32-bit unsigned, so seeds do not
            // wrap.
            if (!count(s, 0, std::numeric_limits<int>::max())) return false;
            seed = static_cast<unsigned>(s);
        } else if (a == "--player") {
            if (!value(v)) return false;
            std::istringstream names(v);
            std::string name;
            while (std::getline(names, name, ',')) {
                // Makes a player just to learn whether the name is known; the ones that play are
                // made by SimRun.
                if (!Player::Make(name)) {
                    error = "unknown player '" + name + "' (random, greedy, lookahead, cautious)";
                    return false;
                }
                players.push_back(name);
            }
            if (players.empty()) {
                error = "--player needs a name";
                return false;
            }
            playerGiven = true;
        } else if (a == "--set") {
            if (!value(v)) return false;
            const size_t eq = v.find('=');
            // Splits at the first '=', so the value may hold more of them or be empty; only the
            // key is required.
            if (eq == std::string::npos || eq == 0) {
                error = "--set needs KEY=VALUE, not '" + v + "'";
                return false;
            }
            sets.emplace_back(v.substr(0, eq), v.substr(eq + 1));
        } else if (a == "--sweep") {
            if (!value(v)) return false;
            const size_t eq = v.find('=');
            Sweep s;
            std::vector<std::string> parts;
            if (eq != std::string::npos && eq > 0) {
                s.key = v.substr(0, eq);
                std::istringstream range(v.substr(eq + 1));
                std::string part;
                while (std::getline(range, part, ':')) parts.push_back(part);
            }
            // Text without a key or '=' leaves parts empty and fails here too.
            // "_playCount=30:50:10" gives three parts and later the values 30, 40 and 50.
            if (parts.size() != 3 || !ParseDouble(parts[0], s.from) || !ParseDouble(parts[1], s.to) ||
                !ParseDouble(parts[2], s.step)) {
                error = "--sweep needs KEY=FROM:TO:STEP, not '" + v + "'";
                return false;
            }
            // Values divides by step and counts upward, so both rules must hold before it runs.
            // FROM equal to TO is allowed and gives a single value.
            if (s.step <= 0 || s.to < s.from) {
                error = "--sweep needs FROM <= TO and a STEP above 0";
                return false;
            }
            // Also keeps the quotient small enough for the cast to int in Values.
            if ((s.to - s.from) / s.step > 1000) {
                error = "--sweep would run more than 1000 settings";
                return false;
            }
            if (sweep) {
                error = "only one --sweep at a time";
                return false;
            }
            sweep = s;
        } else if (a == "--continue") {
            if (!value(v)) return false;
            long long k = 0;
            // k serves the range check alone; the text is what gets stored.
            if (v != "never" && v != "always" && (!ParseInt(v, k) || k < 0 || k > 1000)) {
                error = "--continue needs never, always or a count, not '" + v + "'";
                return false;
            }
            continues = v;
        } else if (a == "--offers") {
            if (!value(v)) return false;
            if (v != "never" && v != "always") {
                error = "--offers needs never or always, not '" + v + "'";
                return false;
            }
            offers = v == "always";
        } else if (a == "--items") {
            if (!value(v)) return false;
            if (v != "never" && v != "auto") {
                error = "--items needs never or auto, not '" + v + "'";
                return false;
            }
            items = v == "auto";
        } else if (a == "--frame-time") {
            if (!value(v)) return false;
            // The 1e-6 of slack lets a rounded 1/30 such as 0.033334 through, while 0.034 is
            // refused.
            double t = 0;
            // Coarser frames than the game ever runs have been seen to empty the pool of block objects.
            if (!ParseDouble(v, t) || t < 0.001 || t > 1.0 / 30.0 + 1e-6) {
                error = "--frame-time needs seconds from 0.001 to 1/30 (0.0333), not '" + v + "'";
                return false;
            }
            frameTime = static_cast<float>(t);
        } else if (a == "--engine") {
            engine = true;
        } else if (a == "--compare") {
            compare = true;
        } else if (a == "--out") {
            if (!value(outDir)) return false;
        } else if (a == "--taps") {
            if (!value(tapsFile)) return false;
        } else if (a == "--replay") {
            if (!value(replayFile)) return false;
        } else if (a == "--check-replay") {
            if (!value(checkReplayFile)) return false;
        } else if (a == "--list-fields") {
            listFields = true;
        } else if (a == "--no-progress") {
            progress = false;
        } else {
            error = "unknown option '" + a + "'";
            return false;
        }
    }
    if (!playerGiven) players = {"greedy"};
    return true;
}
