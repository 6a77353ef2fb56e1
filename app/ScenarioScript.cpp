/*
 * Turns the text of a scenario script into a list of checked commands, or stops at the first bad
 * line with its number and the reason. Each line loses its comment, is split into words, and its
 * first word picks a branch that checks the arguments and fills one ScenarioCommand. Numbers are
 * read from the split words, while paths and values that may hold spaces are cut from the line
 * itself so their inner spacing survives. Nothing is run here; whether objects or keys exist is
 * not checked.
 */
#include "app/ScenarioScript.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace {

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> w;
    std::istringstream in(line);
    std::string s;
    while (in >> s) w.push_back(s);
    return w;
}

// The whole word must be a number that fits an int: "12x", "+5" and an overflowing value all fail.
// `out` may be written even on failure ("12x" leaves 12), so use it only after true.
bool Int(const std::string& s, int& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

bool Float(const std::string& s, float& out) {
    try {
        size_t used = 0;
        out = std::stof(s, &used);
        // std::stof stops at the first character it cannot use and also accepts "inf" and "nan",
        // so "1.5s" fails on the length and "inf" on the finite check.
        return used == s.size() && std::isfinite(out);
    } catch (...) {  // std::stof reports bad text only by throwing
        return false;
    }
}

bool Seconds(const std::string& s, float& out) {
    return Float(s, out) && out >= 0.0f;
}

// The rest of the line after the first `skip` words, for paths and values with spaces.
std::string Rest(const std::string& line, size_t skip) {
    size_t pos = 0;
    for (size_t i = 0; i < skip; ++i) {
        // Each turn skips the blanks before a word, then moves to the blank that ends it; finding
        // no such blank means the line ends with that word and nothing follows.
        pos = line.find_first_not_of(" \t", pos);
        pos = line.find_first_of(" \t", pos);
        if (pos == std::string::npos) return "";
    }
    size_t start = line.find_first_not_of(" \t", pos);
    if (start == std::string::npos) return "";
    // The carriage return of a Windows line ending is trimmed along with the blanks, so it does
    // not end up in a file name or path.
    size_t end = line.find_last_not_of(" \t\r");
    return line.substr(start, end - start + 1);
}

// The words after the command and before the last `trailing` words.
std::string PathBefore(const std::string& line, size_t trailing) {
    std::string rest = Rest(line, 1);
    for (size_t i = 0; i < trailing; ++i) {
        // Blanks left at the end by the previous cut are stepped over first, so a double space
        // does not count as a word. For "drag UI Root/Grid 10 -5 30" with three trailing words,
        // the cuts leave "UI Root/Grid 10 -5", then "UI Root/Grid 10", then "UI Root/Grid".
        const size_t end = rest.find_last_not_of(" \t");
        const size_t cut = rest.find_last_of(" \t", end);
        if (cut == std::string::npos) return "";
        rest = rest.substr(0, cut);
    }
    const size_t end = rest.find_last_not_of(" \t");
    return end == std::string::npos ? "" : rest.substr(0, end + 1);
}

std::string MaxSecondsText() {
    return std::to_string(static_cast<int>(ScenarioScript::kMaxSeconds));
}

// The text with bytes that do not print (controls, anything not ASCII) as \xNN.
std::string Printable(const std::string& text) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    // Read as unsigned, since a negative char would give a negative index into kHex. Byte 0xC3
    // becomes "\xC3": the high half is 12, the low half 3.
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

}  // namespace

// The kind alone decides, so "frames 0" counts too. A new kind that runs frames must be listed
// here, or it falls to the default and is taken for a setup command.
bool ScenarioCommand::RunsFrames() const {
    switch (kind) {
        case Kind::Frames:
        case Kind::Wait:
        case Kind::UntilSettled:
        case Kind::UntilIdle:
        case Kind::Tap:
        case Kind::TapObject:
        case Kind::Press:
        case Kind::Key:
        case Kind::Pinch:
        case Kind::Drag:
        case Kind::Wheel:
            return true;
        default:
            return false;
    }
}

// Commands are appended to `out`, which is not cleared first. After a failure it still holds the
// commands of the lines before the bad one.
bool ScenarioScript::Parse(const std::string& text, std::vector<ScenarioCommand>& out, std::string& error) {
    // A byte-order mark some editors put first is not part of the first command.
    const bool bom = text.rfind("\xEF\xBB\xBF", 0) == 0;
    std::istringstream in(bom ? text.substr(3) : text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        // Blank and comment lines count too, so the number in an error matches the line in the
        // file.
        ++lineNo;
        // A '#' cuts the line wherever it stands, even inside a path or value: "setting KEY #1" is
        // left with one argument and fails.
        std::string line = raw.substr(0, raw.find('#'));
        std::vector<std::string> w = Words(line);
        if (w.empty()) continue;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(lineNo) + ": " + why;
            return false;
        };
        ScenarioCommand c{};
        c.line = lineNo;
        const std::string& name = w[0];
        const size_t args = w.size() - 1;
        using K = ScenarioCommand::Kind;
        if (name == "frames") {
            c.kind = K::Frames;
            if (args != 1 || !Int(w[1], c.count) || c.count < 0)
                return fail("frames needs a number of frames");
            if (c.count > kMaxFrames)
                return fail("frames takes at most " + std::to_string(kMaxFrames) + " frames");
        } else if (name == "wait") {
            c.kind = K::Wait;
            if (args != 1 || !Seconds(w[1], c.seconds)) return fail("wait needs a number of seconds");
            if (c.seconds > kMaxSeconds) return fail("wait takes at most " + MaxSecondsText() + " seconds");
        } else if (name == "until-settled") {
            c.kind = K::UntilSettled;
            // The default limit, which stands unless a word is given to overwrite it.
            c.seconds = 30.0f;
            if (args > 1 || (args == 1 && !Seconds(w[1], c.seconds)))
                return fail("until-settled takes an optional number of seconds");
            if (c.seconds > kMaxSeconds)
                return fail("until-settled takes at most " + MaxSecondsText() + " seconds");
        } else if (name == "until-idle") {
            c.kind = K::UntilIdle;
            c.seconds = 10.0f;
            if (args > 1 || (args == 1 && !Seconds(w[1], c.seconds)))
                return fail("until-idle takes an optional number of seconds");
            if (c.seconds > kMaxSeconds)
                return fail("until-idle takes at most " + MaxSecondsText() + " seconds");
        } else if (name == "tap") {
            c.kind = K::Tap;
            // The row goes in `count` and the column in `col`.
            if (args != 2 || !Int(w[1], c.count) || !Int(w[2], c.col) || c.count < 0 || c.count > 7 ||
                c.col < 0 || c.col > 7)
                return fail("tap needs a row and a column from 0 to 7");
        } else if (name == "tap-object") {
            c.kind = K::TapObject;
            c.text = Rest(line, 1);
            if (c.text.empty()) return fail("tap-object needs an object path");
        } else if (name == "press") {
            c.kind = K::Press;
            c.text = Rest(line, 1);
            if (c.text.empty()) return fail("press needs a button name");
        } else if (name == "key") {
            c.kind = K::Key;
            if (args != 1 || w[1] != "escape") return fail("key takes 'escape'");
            c.text = w[1];
        } else if (name == "pause" || name == "resume") {
            c.kind = name == "pause" ? K::Pause : K::Resume;
            if (args != 0) return fail(name + " takes no argument");
        } else if (name == "pref") {
            c.kind = K::Pref;
            if (args < 3) return fail("pref needs KEY int|float|string VALUE");
            c.text = w[1];
            c.type = w[2];
            c.value = Rest(line, 3);
            // Only the check matters: the parsed numbers are dropped and the value stays as text.
            // As it is the whole rest of the line, "pref KEY int 5 6" fails on "5 6".
            int i;
            float f;
            if (c.type == "int") {
                if (!Int(c.value, i)) return fail("pref int needs a whole number");
            } else if (c.type == "float") {
                if (!Float(c.value, f)) return fail("pref float needs a number");
            } else if (c.type != "string") {
                return fail("pref kind must be int, float or string");
            }
        } else if (name == "setting") {
            c.kind = K::Setting;
            if (args < 2) return fail("setting needs KEY VALUE");
            c.text = w[1];
            c.value = Rest(line, 2);
        } else if (name == "pinch") {
            c.kind = K::Pinch;
            // The spread is kept in `seconds`. The argument count is tested first, as it guards
            // the indexing of the words.
            if (args < 3 || !Float(w[1], c.seconds) || c.seconds == 0.0f || !Int(w[2], c.count) ||
                c.count < 1)
                return fail("pinch needs a non-zero spread, a number of frames and an object path");
            c.text = Rest(line, 3);
        } else if (name == "drag") {
            // The path may hold spaces: the three numbers are the last words.
            c.kind = K::Drag;
            // w[0] is the command, so w[args] is the last word. In "drag UI Root/Grid 10 -5 30"
            // args is 5, which makes w[3], w[4] and w[5] the numbers.
            if (args < 4 || !Float(w[args - 2], c.dx) || !Float(w[args - 1], c.dy) ||
                !Int(w[args], c.count) || c.count < 1 || c.count > kMaxFrames)
                return fail("drag needs an object path, a distance DX DY and a number of frames");
            c.text = PathBefore(line, 3);
        } else if (name == "wheel") {
            c.kind = K::Wheel;
            int steps = 0;
            if (args < 2 || !Int(w[args], steps) || steps == 0 || steps < -1000 || steps > 1000)
                return fail("wheel needs an object path and a non-zero number of steps (at most 1000)");
            c.count = steps;
            c.dy = float(steps);
            c.text = PathBefore(line, 1);
        } else if (name == "screenshot") {
            c.kind = K::Screenshot;
            c.text = Rest(line, 1);
            if (c.text.empty()) return fail("screenshot needs a file name");
        } else if (name == "dump") {
            c.kind = K::Dump;
            c.text = Rest(line, 1);
            if (c.text.empty()) return fail("dump needs a file name");
        } else {
            // The name is whatever the script held, and the error ends up on a terminal, so
            // control bytes are spelled out.
            return fail("unknown command '" + Printable(name) + "'");
        }
        out.push_back(std::move(c));
    }
    return true;
}
