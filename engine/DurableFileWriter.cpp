/*
 * Passes each write from the calling thread to one worker thread and brings the result back.
 * Submit queues a job, Run takes it out and writes it through WriteNow, and the outcome waits
 * until a later main-thread call drains it into Take, which logs failures and tells the listener.
 * _mutex guards the queue, the path under way, the outcomes and the stop flag; the failure map and
 * the listener have no lock, so they must stay on the main thread.
 */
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
        // A write may take less than asked: after 4096 of 10000 bytes, the next one starts at 4096
        // and asks for 5904.
        done += static_cast<size_t>(n);
    }
    // Must come before the rename, or after a power cut the new name could stand over data that
    // never reached the disk.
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
    // "a.xml" gives ".", "/a.xml" gives "/" and "data/a.xml" gives "data"; the root needs its own
    // case because substr(0, 0) would be empty.
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}
}  // namespace

bool DurableFileWriter::WriteNow(const std::string& path, const std::string& text, std::string& error) {
    // The temporary file sits beside the target because rename replaces a file in one step only
    // within one file system.
    const std::string temp = path + kTempSuffix;
    if (!WriteFlushed(temp, text, error)) {
        ::unlink(temp.c_str());
        return false;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        error = err == EISDIR || err == ENOTEMPTY || err == EEXIST
                    ? path + " is a folder, which blocks the file: cannot rename " + temp + " over it"
                    : "cannot rename " + temp + " to " + path + ": " + std::strerror(err);
        ::unlink(temp.c_str());
        return false;
    }
    FlushFolderOf(path);
    return true;
}

DurableFileWriter::~DurableFileWriter() {
    {
        // Set under the lock, so the worker cannot miss the stop between testing its condition and
        // going to sleep.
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
        // A newer job takes the old one's place in the queue: with A and B waiting, a new A is
        // still written before B. A job under way has already left _pending, so the new one queues
        // behind it.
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
        // The queue is already empty while the last job is being written, so both are tested.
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
        // Set under the same lock as the erase, so a waiter never sees the job in neither place.
        _writing = job.path;
        lock.unlock();
        std::string error;
        const bool written = WriteNow(job.path, job.makeText(), error);
        lock.lock();
        // Stored before _writing is cleared, so a thread woken from Wait finds the outcome to
        // report. Successes are stored too, since Take needs them to clear a path.
        _outcomes.push_back(
            {job.path, written ? std::string() : job.what + ": " + error + "; " + job.consequence});
        _news = true;
        _writing.clear();
        _done.notify_all();
    }
}

void DurableFileWriter::ReportErrors() {
    std::vector<Outcome> outcomes;
    {
        std::lock_guard lock(_mutex);
        // Taken out under the lock but handled after it, because the listener may call Submit,
        // which locks _mutex again.
        outcomes.swap(_outcomes);
        _news = false;
    }
    for (const Outcome& outcome : outcomes) Take(outcome);
}

void DurableFileWriter::Poll() {
    if (_news) ReportErrors();
}

void DurableFileWriter::ReportFailure(const std::string& path, const std::string& line) {
    // Older outcomes go first; a success still waiting would otherwise erase the failure recorded
    // here.
    ReportErrors();
    Take({path, line});
}

// If A fails, it is logged and the listener called; B failing next is only logged. Once A and B
// are both written, _failing is empty and the next failure calls the listener again.
void DurableFileWriter::Take(const Outcome& outcome) {
    if (outcome.error.empty()) {
        _failing.erase(outcome.path);
        if (_failing.empty()) _troubleTold = false;
        return;
    }
    auto [it, fresh] = _failing.try_emplace(outcome.path);
    if (fresh || it->second != outcome.error) Debug::LogWarning(outcome.error);
    it->second = outcome.error;
    if (_troubleTold || !_troubleListener) return;
    // Set before the call, since the listener may come back here through Submit.
    _troubleTold = true;
    const std::function<void()> listener = _troubleListener;  // it may replace itself
    listener();
}

void DurableFileWriter::SetTroubleListener(std::function<void()> listener) {
    _troubleListener = std::move(listener);
    if (!_failing.empty() && !_troubleTold && _troubleListener) {
        _troubleTold = true;
        const std::function<void()> call = _troubleListener;
        call();
    }
}
