// Small files written whole and durably, on a worker thread so that a frame
// never waits for the disk.
//
// A write goes to "<path>.tmp", is flushed to the disk and renamed over the
// old file, and the folder is flushed too: a crash or a power cut at any
// moment leaves either the old file or the new one, never a mix. Writes to
// one path are kept in order, and only the latest text matters: a write not
// yet started is replaced by a newer one of the same path.
//
// A failure is logged on the main thread, by the next call that follows it
// (Submit, Wait, WaitAll, Cancel, Poll or the destructor), as
// "<what>: <reason>; <consequence>"; the same failure of a path again is not
// logged again until that path has been written. The trouble listener hears
// once that files cannot be written, and again only after every failing path
// has been written since.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class DurableFileWriter {
  public:
    static constexpr const char* kTempSuffix = ".tmp";

    DurableFileWriter() = default;
    // Finishes every write handed in, then stops the worker.
    ~DurableFileWriter();
    DurableFileWriter(const DurableFileWriter&) = delete;
    DurableFileWriter& operator=(const DurableFileWriter&) = delete;

    // Writes `text` to `path` on the worker, after what is being written now;
    // `what` and `consequence` make the warning line of a failure.
    void Submit(std::string path, std::string text, std::string what, std::string consequence);
    // The same with the text made on the worker: `makeText` must touch
    // nothing the main thread uses, only what it holds.
    void Submit(std::string path, std::function<std::string()> makeText, std::string what,
                std::string consequence);
    // Returns once no write of `path` is waiting or under way.
    void Wait(const std::string& path);
    // Returns once every write handed in has ended.
    void WaitAll();
    // Forgets a write of `path` not yet started and waits for one under way.
    void Cancel(const std::string& path);

    // Reports what the worker has finished (main thread, once per frame).
    void Poll();
    // A failure of `path` found outside the worker (main thread): logged and
    // counted as a failed write of that path.
    void ReportFailure(const std::string& path, const std::string& line);
    // Called on the main thread when a write fails while none is failing;
    // at once if one is failing already and has not been told. Empty to stop.
    void SetTroubleListener(std::function<void()> listener);
    // A write of some path has failed and none has succeeded since.
    bool InTrouble() const { return !_failing.empty(); }

    // Writes `text` to `path` at once, the same way. False with `error` set
    // when it could not be made durable (the old file is then untouched).
    static bool WriteNow(const std::string& path, const std::string& text, std::string& error);

  private:
    struct Job {
        std::string path;
        std::function<std::string()> makeText;
        std::string what, consequence;
    };
    void Run();
    bool BusyWith(const std::string& path) const;  // holding _mutex
    void ReportErrors();                           // main thread
    struct Outcome {
        std::string path;
        std::string error;  // the log line; empty when written
    };
    void Take(const Outcome& outcome);  // main thread

    std::mutex _mutex;
    std::condition_variable _wake, _done;
    std::vector<Job> _pending;
    std::string _writing;  // the path under way; empty when the worker waits
    std::vector<Outcome> _outcomes;
    std::atomic<bool> _news{false};  // _outcomes holds something
    bool _stop = false;
    // Main thread only: the failing paths with their last logged line.
    std::map<std::string, std::string> _failing;
    bool _troubleTold = false;
    std::function<void()> _troubleListener;
    std::thread _worker;  // started by the first Submit
};
