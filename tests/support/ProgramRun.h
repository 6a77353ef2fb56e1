// Runs the built program as a user would, with headless SDL drivers, and
// collects its exit status and output.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/BuildPaths.h"

struct ProgramResult {
    int status = -1;
    std::string output;
};

// Runs a shell command line and collects its exit status and output (both streams).
inline ProgramResult RunCommand(const std::string& commandLine) {
    ProgramResult r;
    FILE* p = popen((commandLine + " 2>&1").c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
    int raw = pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

inline ProgramResult RunProgram(const std::string& args) {
    return RunCommand(std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '") + AppPath() + "' " + args);
}

inline nlohmann::json ReadJsonFile(const std::string& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false);
}
