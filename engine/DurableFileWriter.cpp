#include "engine/DurableFileWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/Debug.h"

namespace {
std::string SystemReason() {
    return std::strerror(errno);
}

// Writes all of `text` to a new file at `path` and flushes it to the disk.
bool WriteFlushed(const std::string& path, const std::string& text, std::string& error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot create " + path + ": " + SystemReason();
        return false;
    }
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = "cannot write " + path + ": " + SystemReason();
            ::close(fd);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) {
        error = "cannot flush " + path + ": " + SystemReason();
        ::close(fd);
        return false;
    }
    if (::close(fd) != 0) {
        error = "cannot close " + path + ": " + SystemReason();
        return false;
    }
    return true;
}

// The rename is durable once the folder's entry is on the disk.
void FlushFolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}
}  // namespace

bool DurableFileWriter::WriteNow(const std::string& path, const std::string& text, std::string& error) {
    const std::string temp = path + kTempSuffix;
    if (!WriteFlushed(temp, text, error)) {
        ::unlink(temp.c_str());
        return false;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        error = "cannot rename " + temp + " to " + path + ": " + SystemReason();
        ::unlink(temp.c_str());
        return false;
    }
    FlushFolderOf(path);
    return true;
}

DurableFileWriter::~DurableFileWriter() {
    {
        std::lock_guard lock(_mutex);
        _stop = true;
    }
    _wake.notify_all();
    if (_worker.joinable()) _worker.join();
    ReportErrors();
}

void DurableFileWriter::Submit(std::string path, std::string text, std::string what,
                               std::string consequence) {
    Submit(
        std::move(path), [text = std::move(text)] { return text; }, std::move(what), std::move(consequence));
}

void DurableFileWriter::Submit(std::string path, std::function<std::string()> makeText, std::string what,
                               std::string consequence) {
    ReportErrors();
#ifdef __EMSCRIPTEN__
    // The browser build has no threads: a write there is a copy into memory
    // (the page copies the data folder to IndexedDB after it), made at once.
    std::string error;
    if (!WriteNow(path, makeText(), error)) Debug::LogWarning(what + ": " + error + "; " + consequence);
    return;
#endif
    {
        std::lock_guard lock(_mutex);
        Job job{std::move(path), std::move(makeText), std::move(what), std::move(consequence)};
        auto same =
            std::find_if(_pending.begin(), _pending.end(), [&](const Job& j) { return j.path == job.path; });
        if (same != _pending.end())
            *same = std::move(job);
        else
            _pending.push_back(std::move(job));
        if (!_worker.joinable()) _worker = std::thread([this] { Run(); });
    }
    _wake.notify_one();
}

bool DurableFileWriter::BusyWith(const std::string& path) const {
    return _writing == path ||
           std::any_of(_pending.begin(), _pending.end(), [&](const Job& j) { return j.path == path; });
}

void DurableFileWriter::Wait(const std::string& path) {
    {
        std::unique_lock lock(_mutex);
        _done.wait(lock, [&] { return !BusyWith(path); });
    }
    ReportErrors();
}

void DurableFileWriter::WaitAll() {
    {
        std::unique_lock lock(_mutex);
        _done.wait(lock, [&] { return _pending.empty() && _writing.empty(); });
    }
    ReportErrors();
}

void DurableFileWriter::Cancel(const std::string& path) {
    {
        std::unique_lock lock(_mutex);
        std::erase_if(_pending, [&](const Job& j) { return j.path == path; });
        _done.wait(lock, [&] { return _writing != path; });
    }
    ReportErrors();
}

void DurableFileWriter::Run() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [&] { return _stop || !_pending.empty(); });
        if (_pending.empty()) return;  // stopping, with everything written
        Job job = std::move(_pending.front());
        _pending.erase(_pending.begin());
        _writing = job.path;
        lock.unlock();
        std::string error;
        const bool written = WriteNow(job.path, job.makeText(), error);
        lock.lock();
        if (!written) _errors.push_back(job.what + ": " + error + "; " + job.consequence);
        _writing.clear();
        _done.notify_all();
    }
}

void DurableFileWriter::ReportErrors() {
    std::vector<std::string> errors;
    {
        std::lock_guard lock(_mutex);
        errors.swap(_errors);
    }
    for (const std::string& e : errors) Debug::LogWarning(e);
}
