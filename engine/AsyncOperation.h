// An operation that completes on a later frame (scene load, asset release, request).
#pragma once

#include <memory>
#include <string>

class AsyncOperation {
  public:
    virtual ~AsyncOperation() = default;
    bool isDone() const { return _done; }
    // Reads 1 once the operation is done, after a failure too, whatever SetProgress stored last.
    float progress() const { return _done ? 1.0f : _progress; }
    bool failed() const { return _failed; }
    const std::string& error() const { return _error; }

    void SetProgress(float p) { _progress = p; }
    void Complete() { _done = true; }
    // A failed operation also counts as done, so code waiting on isDone() is released and must
    // then ask failed() to tell the outcomes apart.
    void Fail(std::string error) {
        _failed = true;
        _error = std::move(error);
        _done = true;
    }

  private:
    bool _done = false;
    bool _failed = false;
    float _progress = 0.0f;
    std::string _error;
};

using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;
