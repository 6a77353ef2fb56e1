/*
 * Sends each message to standard error, the log file and the sinks, in that order. The targets
 * live in one shared state, and each function that uses it takes its mutex. Write holds that mutex
 * until the last sink returns, so messages from different threads do not interleave.
 */
#include "engine/Debug.h"

#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

namespace {

struct DebugState {
    std::mutex mutex;
    std::FILE* file = nullptr;
    bool stderrEnabled = true;
    int nextSinkId = 1;
    std::vector<std::pair<int, Debug::Sink>> sinks;
};

// Made on first use, so code that logs during static initialisation finds it ready.
DebugState& State() {
    static DebugState state;
    return state;
}

void WriteLine(std::FILE* out, std::string_view prefix, std::string_view message) {
    std::fwrite(prefix.data(), 1, prefix.size(), out);
    std::fwrite(message.data(), 1, message.size(), out);
    std::fputc('\n', out);
    std::fflush(out);
}

}  // namespace

std::string_view Debug::Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning:
            return "[warning] ";
        case LogLevel::Error:
            return "[error] ";
        case LogLevel::Normal:
            break;
    }
    return "";
}

void Debug::Write(LogLevel level, std::string_view message) {
    DebugState& s = State();
    std::lock_guard lock(s.mutex);
    const std::string_view prefix = Prefix(level);
    if (s.stderrEnabled) WriteLine(stderr, prefix, message);
    if (s.file) WriteLine(s.file, prefix, message);
    // The mutex is still held here, so a sink must not call AddSink or RemoveSink either: both
    // lock it again.
    for (auto& [id, sink] : s.sinks) sink(level, message);
}

bool Debug::OpenLogFile(const std::string& path) {
    // Opened before the mutex is taken, because LogError locks it too. On failure the log file
    // already in use stays open.
    std::FILE* f = std::fopen(path.c_str(), "a");
    if (!f) {
        LogError("Debug: cannot open the log file " + path);
        return false;
    }
    DebugState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = f;
    return true;
}

void Debug::CloseLogFile() {
    DebugState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
}

int Debug::AddSink(Sink sink) {
    DebugState& s = State();
    std::lock_guard lock(s.mutex);
    // Ids count up from 1 and are not reused, so removing the same id twice does nothing.
    const int id = s.nextSinkId++;
    s.sinks.emplace_back(id, std::move(sink));
    return id;
}

void Debug::RemoveSink(int id) {
    DebugState& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.sinks, [id](const auto& entry) { return entry.first == id; });
}

void Debug::SetStderrEnabled(bool enabled) {
    DebugState& s = State();
    std::lock_guard lock(s.mutex);
    s.stderrEnabled = enabled;
}
