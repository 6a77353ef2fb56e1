/*
 * Runs a function on its own thread, or at once where no thread or engine is available. A threaded
 * task is handed to the engine, and its result is published only when Poll finds the future ready.
 */
#include "engine/BackgroundTask.h"

#include <chrono>

#include "engine/Engine.h"

std::shared_ptr<BackgroundTask> BackgroundTask::Run(std::function<bool()> work) {
    auto task = std::make_shared<BackgroundTask>();
    // The browser build has no threads: the work runs at once there too.
#ifdef __EMSCRIPTEN__
    const bool inline_ = true;
#else
    const bool inline_ = !Engine::HasCurrent();
#endif
    if (inline_) {
        task->_result = work ? work() : false;
        task->Complete();
        return task;
    }
    task->_future = std::async(std::launch::async, std::move(work));
    Engine::Current().AddBackgroundTask(task);
    return task;
}

bool BackgroundTask::Poll() {
    if (isDone()) return true;
    if (!_future.valid() || _future.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return false;
    // get() empties the future, so the result is kept in the member before completion is
    // announced.
    _result = _future.get();
    Complete();
    return true;
}

void BackgroundTask::WaitFor(float seconds) const {
    if (_future.valid()) _future.wait_for(std::chrono::duration<float>(seconds));
}
