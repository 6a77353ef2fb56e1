/*
 * Reads a whole file into a byte vector or a string through one shared template. ReadInto opens
 * the path, checks type and size on the open descriptor, then reads to the end within the cap.
 * IsRegularFile and IsMissing only look at the path and open nothing.
 */
#include "engine/FileReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

template <typename Buffer>
bool ReadInto(const std::string& path, Buffer& out, std::string& error, size_t maxBytes) {
    out.clear();
    // O_NONBLOCK so that opening a FIFO does not wait for a writer.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = path + (errno == ENOENT ? " is missing" : std::string(": ") + std::strerror(errno));
        return false;
    }
    // fstat looks at the opened file itself, so the checks hold for what is read even if the path
    // is replaced meanwhile.
    struct stat st {};
    bool ok = fstat(fd, &st) == 0;
    if (!ok) {
        error = path + ": " + std::strerror(errno);
    } else if (S_ISDIR(st.st_mode)) {
        error = path + " is a folder, not a file";
        ok = false;
    } else if (!S_ISREG(st.st_mode)) {
        error = path + " is not a regular file";
        ok = false;
    } else if (static_cast<uint64_t>(st.st_size) > maxBytes) {
        error = path + " is larger than " + std::to_string(maxBytes) + " bytes";
        ok = false;
    }
    if (ok) {
        // The size may change while reading; read to the end, within the cap.
        out.resize(static_cast<size_t>(st.st_size));
        size_t used = 0;
        while (ok) {
            // A full buffer does not prove the end. A 10-byte file fills its 10 bytes, the buffer
            // grows to 4096, the next read returns 0 and the result is cut back to 10. A file
            // reporting size 0, as many under /proc do, starts by growing too.
            if (used == out.size()) {
                // A file of exactly maxBytes is accepted: the probe then reads nothing.
                if (out.size() >= maxBytes) {
                    // One byte more tells whether the file grew past the cap.
                    char probe;
                    const ssize_t n = read(fd, &probe, 1);
                    if (n > 0) {
                        error = path + " is larger than " + std::to_string(maxBytes) + " bytes";
                        ok = false;
                    }
                    break;
                }
                out.resize(std::min(maxBytes, std::max<size_t>(out.size() * 2, 4096)));
            }
            const ssize_t n = read(fd, out.data() + used, out.size() - used);
            if (n < 0) {
                if (errno == EINTR) continue;
                error = path + ": " + std::strerror(errno);
                ok = false;
            } else if (n == 0) {
                break;
            } else {
                used += static_cast<size_t>(n);
            }
        }
        // Drops the unused tail, or everything after a failure, so no partial content reaches the
        // caller.
        out.resize(ok ? used : 0);
    }
    close(fd);
    return ok;
}

}  // namespace

bool FileReader::Read(const std::string& path, std::vector<uint8_t>& out, std::string& error,
                      size_t maxBytes) {
    return ReadInto(path, out, error, maxBytes);
}

bool FileReader::Read(const std::string& path, std::string& out, std::string& error, size_t maxBytes) {
    return ReadInto(path, out, error, maxBytes);
}

bool FileReader::IsRegularFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FileReader::IsMissing(const std::string& path) {
    struct stat st {};
    // lstat does not follow links, so a dangling link counts as present. Other errors, such as a
    // denied folder, do not count as missing.
    return lstat(path.c_str(), &st) != 0 && errno == ENOENT;
}
