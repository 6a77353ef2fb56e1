/*
 * Starts xdg-open for an accepted address without waiting for it, and learns the outcome later.
 * Spawn keeps the started process with its address; Reap polls these children and moves failed
 * addresses to the list that TakeFailed empties. So true from OpenURL means started, not opened.
 */
#include "platform/DesktopUrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cstring>
#include <utility>

#include "engine/Debug.h"

extern char** environ;

bool DesktopUrlOpener::OpenURL(const std::string& url) {
    if (!IsAllowed(url)) {
        Debug::LogWarning("OpenURL: refused an address that is not mailto:, http: or https:");
        return false;
    }
    const std::vector<std::string> argv = {"xdg-open", url};
    // Spawn gets only the argument list, so the address reaches its child record through this
    // member.
    _opening = url;
    const bool ok = _spawner ? _spawner(argv) : Spawn(argv);
    _opening.clear();
    if (!ok) Debug::LogWarning("OpenURL: could not start xdg-open");
    return ok;
}

void DesktopUrlOpener::Reap() {
    std::erase_if(_children, [this](const Child& c) {
        int status = 0;
        const pid_t done = waitpid(c.pid, &status, WNOHANG);
        // With WNOHANG, 0 means still running: keep the child for a later poll.
        if (done == 0) return false;
        // Exit status 3 or death by a signal counts as failure; a waitpid error (-1) only drops
        // the entry.
        if (done == c.pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
            Debug::LogWarning("OpenURL: xdg-open could not open the address");
            _failed.push_back(c.url);
        }
        return true;
    });
}

std::vector<std::string> DesktopUrlOpener::TakeFailed() {
    Reap();
    return std::exchange(_failed, {});
}

bool DesktopUrlOpener::Spawn(const std::vector<std::string>& argv) {
    Reap();
    if (argv.empty()) return false;
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
#ifdef __EMSCRIPTEN__
    // In a page the browser opens the address: a new tab, or the mail program.
    EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, argv.back().c_str());
    return true;
#else
    pid_t pid = 0;
    // The error number is the return value, not errno, hence strerror(rc).
    const int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (rc != 0) {
        Debug::LogWarning(std::string("OpenURL: ") + argv[0] + ": " + std::strerror(rc));
        return false;
    }
    _children.push_back({pid, _opening});
    return true;
#endif
}
