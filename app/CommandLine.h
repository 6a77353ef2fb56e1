// The program's command-line options.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct CommandLine {
    bool help = false;
    bool version = false;
    bool headless = false;
    std::optional<std::string> dataDir;
    std::optional<std::string> assetsDir;
    std::optional<uint32_t> seed;
    std::optional<int> frames;
    std::string scene;
    std::string screenshot;
    std::string script;
    std::string dump;
    std::string replay;
    int width = 0;
    int height = 0;

    // False with `error` set for an unknown option or a bad value.
    bool Parse(const std::vector<std::string>& args, std::string& error);
    static const char* Usage();
};
