// Records the engine log lines written while it lives.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Debug.h"

class LogCapture {
  public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    LogCapture() {
        // The text comes as a view, so it is copied into a string that can outlive the call.
        _id = Debug::AddSink([this](LogLevel level, std::string_view text) {
            lines.push_back({level, std::string(text)});
        });
    }
    ~LogCapture() { Debug::RemoveSink(_id); }
    // The sink captures this object's address and is removed by id, so a copy would receive no
    // lines and would remove the original's sink when destroyed.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    int Count(LogLevel level) const {
        int n = 0;
        for (const Line& line : lines) n += line.level == level;
        return n;
    }
    bool Contains(std::string_view part) const {
        for (const Line& line : lines)
            if (line.text.find(part) != std::string::npos) return true;
        return false;
    }

    std::vector<Line> lines;

  private:
    int _id = 0;
};
