// One quiet headless engine for a fuzz target: no data folder (preferences
// in memory), no resource tree, no log on stderr. Made on first use and kept
// for the life of the process.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Debug.h"
#include "engine/Engine.h"

inline Engine& FuzzEngine() {
    static Engine* engine = [] {
        Debug::SetStderrEnabled(false);
        EngineConfig config;
        config.seed = 1;
        config.logToFile = false;
        return new Engine(config);
    }();
    return *engine;
}

inline std::vector<uint8_t> FuzzBytes(const uint8_t* data, size_t size) {
    return std::vector<uint8_t>(data, data + size);
}

// Input larger than any real file of its kind is not interesting.
constexpr size_t kFuzzMaxInput = 1 << 20;
