// Engine debug log: normal, warning and error lines to standard error and,
// once a log file is opened, appended to that file (flushed per line).
//
// Debug is a documented process-wide singleton: every layer writes through
// it, and tests attach sinks to capture lines. All members are thread-safe.
#pragma once

#include <functional>
#include <string>
#include <string_view>

enum class LogLevel { Normal, Warning, Error };

class Debug {
  public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Log(std::string_view message) { Write(LogLevel::Normal, message); }
    static void LogWarning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void LogError(std::string_view message) { Write(LogLevel::Error, message); }
    static void Write(LogLevel level, std::string_view message);

    // Appends every following line to the file at `path` (created when
    // missing). Returns false, with an error line, when it cannot be opened.
    static bool OpenLogFile(const std::string& path);
    static void CloseLogFile();

    // Sinks receive the message without the level prefix. They must not
    // write to Debug themselves.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);

    static void SetStderrEnabled(bool enabled);

    // "" for normal lines, "[warning] " and "[error] " otherwise.
    static std::string_view Prefix(LogLevel level);
};
