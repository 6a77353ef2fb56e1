/*
 * Claims a folder by holding a flock on an open descriptor. Take tries the lock file for writing,
 * then for reading, then the folder itself, and keeps the descriptor only once the lock is won;
 * closing it in the destructor lets the lock go.
 */
#include "engine/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

DataFolderLock::~DataFolderLock() {
    if (_fd >= 0) close(_fd);
}

bool DataFolderLock::Acquire(const std::string& folder, std::string& error) {
    return Take(folder, error) == Outcome::Locked;
}

DataFolderLock::Outcome DataFolderLock::Take(const std::string& folder, std::string& message) {
    if (_fd >= 0) return Outcome::Locked;
    std::error_code ec;
    // The error is ignored because a folder that could not be made shows up in the opens below.
    std::filesystem::create_directories(folder, ec);
    const std::string path = folder + "/.lock";
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        // A folder that cannot be written: lock what can be read there.
        const std::string reason = std::strerror(errno);
        fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            message = "cannot open " + path + " (" + reason + ") nor the folder itself (" +
                      std::strerror(errno) + ")";
            return Outcome::NoLock;
        }
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, since close may overwrite errno and the outcome depends on it.
        const int err = errno;
        close(fd);
        if (err == EWOULDBLOCK) {
            message = "the data folder " + folder + " is in use by another running copy of the game";
            return Outcome::InUse;
        }
        message = "cannot lock " + path + ": " + std::strerror(err);
        return Outcome::NoLock;
    }
    _fd = fd;
    return Outcome::Locked;
}
