// The scene director's view of the server requests still outstanding: before
// a scene change it waits, one frame at a time, until the queue is clear.
//
// For the network layer, which implements it:
//   - Derive from RequestQueue and register one process-wide instance with
//     RequestQueue::Register (a static initialiser in the implementing source
//     is enough). It is not owned and must outlive its registration;
//     Register(nullptr) takes it back. The last registration wins.
//   - IsClear() is called every frame while a scene change waits: keep it
//     cheap, side-effect free and non-blocking. It must become true in the end
//     (a failed or timed-out request counts as done), or scene changes wait
//     for ever.
// With nothing registered the queue reads as clear.
#pragma once

class RequestQueue {
  public:
    virtual ~RequestQueue() = default;
    // No request is queued or in flight.
    virtual bool IsClear() const = 0;

    static void Register(const RequestQueue* queue);
    // The registered queue's answer; true when none is registered.
    static bool Clear();

  protected:
    RequestQueue() = default;
};
