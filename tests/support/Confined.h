// Runs a test body in a child process under conditions a test cannot set up
// in its own process: a full disk (a small tmpfs in a private mount
// namespace), a read-only folder (a read-only bind mount, or the rights of an
// unprivileged user, also when the tests run as root, where rights do not
// stop writes).
//
// The body returns 0 when it passed, kSkip when the condition cannot be made
// on this machine, and any other number (its check's number) when it failed;
// it may print why on standard error.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "engine/Debug.h"

namespace confined {

constexpr int kSkip = 77;

// The child's exit code; 100 + the signal when it was killed.
inline int InChild(const std::function<int()>& body) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        Debug::SetStderrEnabled(false);
        const int code = body();
        std::fflush(nullptr);
        _exit(code);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

inline bool WriteText(const char* path, const std::string& text) {
    const int fd = open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(fd);
    return ok;
}

// Gives this process its own mount table (as root, or as a user through a
// user namespace); false with `why` where the system allows neither.
inline bool OwnMounts(std::string& why) {
    const uid_t uid = getuid();
    const gid_t gid = getgid();
    if (unshare(CLONE_NEWNS) != 0) {
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
            why = std::string("no private mount namespace: ") + std::strerror(errno);
            return false;
        }
        WriteText("/proc/self/setgroups", "deny");
        WriteText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1");
        WriteText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
    }
    if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        why = std::string("cannot make the mounts private: ") + std::strerror(errno);
        return false;
    }
    return true;
}

// A tmpfs of `bytes` over `folder` (which then starts empty).
inline bool MountSmallDisk(const std::string& folder, size_t bytes, std::string& why) {
    if (!OwnMounts(why)) return false;
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0777";
    if (mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0) {
        why = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
        return false;
    }
    return true;
}

// `folder` seen read-only from here on.
inline bool MountReadOnly(const std::string& folder, std::string& why) {
    if (!OwnMounts(why)) return false;
    if (mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
        mount("none", folder.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
        why = std::string("cannot bind-mount read-only: ") + std::strerror(errno);
        return false;
    }
    return true;
}

// Fills the file system under `folder` with one file until it is full.
inline bool FillDisk(const std::string& folder) {
    const std::string path = folder + "/filler";
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    char block[4096] = {};
    while (write(fd, block, sizeof block) > 0) {
    }
    const bool full = errno == ENOSPC;
    close(fd);
    return full;
}

// Becomes an unprivileged user when running as root, so that a folder's
// rights hold; false with `why` when that is not possible.
inline bool LoseRootRights(std::string& why) {
    if (geteuid() != 0) return true;
    constexpr uid_t kNobody = 65534;
    if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) {
        why = std::string("cannot become an unprivileged user: ") + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace confined
