// Steps the routines of all components; owned by the Engine.
#pragma once

#include <memory>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"

struct RoutineState {
    enum class Wait { Running, NextFrame, EndOfFrame, Seconds, RealSeconds, Until, Async };

    RoutineId id = 0;
    ObjectId owner;
    Routine::handle_type root;  // owned: destroying it unwinds awaited children too
    Routine::handle_type leaf;  // the innermost routine, resumed next
    Wait wait = Wait::Running;
    double until = 0.0;
    uint64_t suspendFrame = 0;
    std::function<bool()> predicate;
    AsyncOperationPtr operation;
    bool done = false;
    bool stopped = false;
    bool armed = false;  // waiting for this frame's end-of-frame phase
};

class RoutineRunner {
  public:
    ~RoutineRunner();

    RoutineId Start(ObjectId owner, Routine routine);
    void Stop(RoutineId id);
    void StopAll(ObjectId owner);
    bool IsRunning(RoutineId id) const;
    size_t Count() const;

    // The frame phase resumes what waits for a frame, seconds, a predicate or an
    // operation; the end-of-frame phase what waits for the end of the frame.
    void RunFramePhase();
    void RunEndOfFramePhase();
    // Unscaled seconds until a routine may resume: 0 when one waits for a
    // frame, a predicate or an operation; a huge value without routines.
    double IdleSeconds(double now, double realNow, float timeScale) const;
    void Clear();

  private:
    bool OwnerCanRun(const RoutineState& s) const;
    void Resume(RoutineState& s);
    void ResumeIfOwnerCanRun(RoutineState& s);
    void Compact();

    std::vector<std::unique_ptr<RoutineState>> _routines;
    RoutineId _nextId = 1;
    bool _hasFinished = false;
};
