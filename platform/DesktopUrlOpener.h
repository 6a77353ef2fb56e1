// Desktop URL opener: refuses any address UrlOpener::IsAllowed refuses, and
// hands the others to "xdg-open" as its own argument (no shell).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/UrlOpener.h"

class DesktopUrlOpener : public UrlOpener {
public:
    // Starts a program with the arguments (argv[0] is looked up on PATH);
    // true when it started.
    using Spawner = std::function<bool(const std::vector<std::string>& argv)>;

    // Without a spawner, SpawnDetached is used.
    explicit DesktopUrlOpener(Spawner spawner = {}) : _spawner(std::move(spawner)) {}

    bool OpenURL(const std::string& url) override;

    // posix_spawnp without a shell; children that ended are reaped on later calls.
    static bool SpawnDetached(const std::vector<std::string>& argv);

private:
    Spawner _spawner;
};
