// Scenario scripts: parsed and checked.
#include <string>
#include <vector>

#include "app/ScenarioScript.h"
#include "tests/fuzz/FuzzEngine.h"

// Hands the input to the script parser as one string, without starting the engine; the parsed
// commands and the error text are both discarded.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kFuzzMaxInput) return 0;
    std::vector<ScenarioCommand> commands;
    std::string error;
    ScenarioScript::Parse(std::string(reinterpret_cast<const char*>(data), size), commands, error);
    return 0;
}
