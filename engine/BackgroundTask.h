// Work run on a worker thread while frames go on, for a routine to wait for:
// writing and checking megabytes of file, which would stall a frame.
//
//   auto task = BackgroundTask::Run([path, bytes] { return WriteFile(path, bytes); });
//   WaitFor wait(task);
//   co_await wait;
//   if (task->result()) ...
//
// The work must touch nothing the main thread uses (no engine objects, no
// assets): only what it was given. The engine completes the operation on the
// main thread in the first frame after the work ended.
#pragma once

#include <functional>
#include <future>
#include <memory>

#include "engine/AsyncOperation.h"

class BackgroundTask : public AsyncOperation {
  public:
    // Starts the work on the current engine; without one it runs at once.
    static std::shared_ptr<BackgroundTask> Run(std::function<bool()> work);

    bool result() const { return _result; }
    // Main thread: completes the operation when the work has ended; true then.
    bool Poll();
    // Waits up to `seconds` for the work to end.
    void WaitFor(float seconds) const;

  private:
    std::future<bool> _future;
    bool _result = false;
};

using BackgroundTaskPtr = std::shared_ptr<BackgroundTask>;
