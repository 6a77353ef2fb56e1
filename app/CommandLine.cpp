/*
 * Turns the program's arguments into the fields of CommandLine in one pass from left to right.
 * Options with a value pull the next argument through one shared lambda, and numbers go through a
 * strict parser. The first problem ends the pass with false and a message, and fields set before
 * it keep their new values. Nothing is acted on here: the fields are left for the caller to read.
 */
#include "app/CommandLine.h"

#include <charconv>

namespace {
// Accepts the text only when the number fills it to the last character. "12" passes; "12a", " 12",
// "+12", an empty text and a value too large for T fail, because from_chars skips no blanks, takes
// no plus sign and reports overflow.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}
}  // namespace

const char* CommandLine::Usage() {
    return "Usage: quadrop [options]\n"
           "  --help                 show this text\n"
           "  --version              show the version\n"
           "  --headless             run without a window (no display needed)\n"
           "  --data-dir DIR         the data folder (default $QUADROP_DATA_DIR,\n"
           "                         else $XDG_DATA_HOME/quadrop or ~/.local/share/quadrop)\n"
           "  --assets DIR           the built-in resource tree (default: the installed assets)\n"
           "  --seed N               seed the random numbers so a run repeats exactly\n"
           "  --scene NAME           the first scene (default Game)\n"
           "  --frames N             stop after N frames\n"
           "  --screenshot FILE.png  write the last frame to a PNG (720 x 1280)\n"
           "  --size WxH             window size\n"
           "  --script FILE          run a scenario script (in a window unless --headless)\n"
           "  --dump FILE            write the final state as JSON\n"
           "  --replay FILE          play a game's replay and print its score (in a window\n"
           "                         unless --headless); exit 1 when it differs from the file's\n";
}

// --help and --version only set flags and the pass goes on, so "--help --bogus" still fails. When
// an option is repeated, the last value wins.
bool CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument whatever it looks like: "--scene --headless" names a scene
        // "--headless". Moving i on keeps the loop from reading the value as an option, while `a`
        // stays bound to the option itself for the messages.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = "option " + a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            help = true;
        } else if (a == "--version") {
            version = true;
        } else if (a == "--headless") {
            headless = true;
        } else if (a == "--data-dir") {
            if (!value(v)) return false;
            dataDir = v;
        } else if (a == "--assets") {
            if (!value(v)) return false;
            assetsDir = v;
        } else if (a == "--seed") {
            uint32_t s;
            if (!value(v)) return false;
            // T is unsigned here, so "-1" is refused rather than wrapped round, and so is
            // 4294967296.
            if (!ParseNumber(v, s)) {
                error = "--seed needs a whole number from 0 to 4294967295, not '" + v + "'";
                return false;
            }
            seed = s;
        } else if (a == "--frames") {
            int n;
            if (!value(v)) return false;
            // Zero is allowed, and the optional field keeps it apart from an option that was not
            // given.
            if (!ParseNumber(v, n) || n < 0) {
                error = "--frames needs a whole number of 0 or more, not '" + v + "'";
                return false;
            }
            frames = n;
        } else if (a == "--scene") {
            if (!value(scene)) return false;
        } else if (a == "--screenshot") {
            if (!value(screenshot)) return false;
        } else if (a == "--script") {
            if (!value(script)) return false;
        } else if (a == "--dump") {
            if (!value(dump)) return false;
        } else if (a == "--replay") {
            if (!value(replay)) return false;
        } else if (a == "--size") {
            if (!value(v)) return false;
            // Split at the first x: "720x1280" gives 720 and 1280. "720x" fails on the empty
            // height and "1x2x3" on the height "2x3".
            size_t x = v.find('x');
            if (x == std::string::npos || !ParseNumber(v.substr(0, x), width) ||
                !ParseNumber(v.substr(x + 1), height) || width <= 0 || height <= 0) {
                error = "--size needs WIDTHxHEIGHT, not '" + v + "'";
                return false;
            }
        } else {
            error = "unknown option '" + a + "'";
            return false;
        }
    }
    return true;
}
