// Desktop URL opener: refuses any address UrlOpener::IsAllowed refuses, and
// hands the others to "xdg-open" as its own argument (no shell). An
// xdg-open that ends with a failure status (nothing can open the address)
// makes the address a failed one (TakeFailed).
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
    std::vector<std::string> TakeFailed() override;

    // posix_spawnp without a shell. Only this opener's own children are
    // reaped (on later calls), never another part's.
    bool Spawn(const std::vector<std::string>& argv);

  private:
    void Reap();

    struct Child {
        int pid;
        std::string url;
    };
    Spawner _spawner;
    std::vector<Child> _children;  // not reaped yet
    std::vector<std::string> _failed;
    std::string _opening;  // the address being handed to Spawn
};
