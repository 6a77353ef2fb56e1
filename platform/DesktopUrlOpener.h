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

    // Without a spawner, Spawn is used.
    explicit DesktopUrlOpener(Spawner spawner = {}) : _spawner(std::move(spawner)) {}
    ~DesktopUrlOpener() override { Reap(); }

    bool OpenURL(const std::string& url) override;

    // posix_spawnp without a shell. Only this opener's own children are
    // reaped (on later calls), never another part's.
    bool Spawn(const std::vector<std::string>& argv);

  private:
    void Reap();

    Spawner _spawner;
    std::vector<int> _children;  // pids not reaped yet
};
