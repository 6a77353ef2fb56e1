/*
 * Acquire opens the lock file and takes an exclusive flock without waiting; the descriptor then
 * kept in _fd carries the lock until the destructor closes it.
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
    if (_fd >= 0) return true;
    std::error_code ec;
    // With ec this does not throw; a folder that could not be made shows up as a failing open
    // below.
    std::filesystem::create_directories(folder, ec);
    const std::string path = folder + "/.lock";
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first because close may change errno.
        const int err = errno;
        close(fd);
        error = err == EWOULDBLOCK
                    ? "the data folder " + folder + " is in use by another running copy of the game"
                    : "cannot lock " + path + ": " + std::strerror(err);
        return false;
    }
    _fd = fd;
    return true;
}
