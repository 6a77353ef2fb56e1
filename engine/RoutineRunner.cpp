/*
 * Runs coroutines in two steps per frame. An awaiter records in the shared RoutineState what the
 * innermost routine waits for; RunFramePhase or RunEndOfFramePhase later tests that wait and
 * resumes the leaf, which runs until it waits again or ends. Finished and stopped routines are
 * only flagged at first, and their frames are destroyed by Compact at the end of a phase or by
 * Clear. This lets a routine start or stop others, or itself, while the list is being walked.
 */
#include "engine/RoutineRunner.h"

#include <algorithm>
#include <cstdlib>

#include "engine/Component.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

// --- coroutine plumbing -------------------------------------------------------

void Routine::promise_type::unhandled_exception() noexcept {
    Debug::LogError("Routine: unhandled exception, stopping the program");
    std::abort();
}

// When an awaited child ends, control passes straight to its parent within the same resume call,
// with the leaf moved back first. Without a parent the whole routine is done, and the no-op handle
// returns control to RoutineRunner::Resume.
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(handle_type h) noexcept {
    promise_type& p = h.promise();
    if (p.parent) {
        p.state->leaf = p.parent;
        return p.parent;
    }
    p.state->done = true;
    return std::noop_coroutine();
}

// The child shares its parent's state, so a wait at any depth lands on the same list entry. If A
// awaits B and B awaits C, the leaf goes A, B, C, then back to B and A as each ends. The child
// starts at once, without costing a frame.
std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(handle_type parent) noexcept {
    RoutineState* state = parent.promise().state;
    child.promise().state = state;
    child.promise().parent = parent;
    state->leaf = child;
    return child;
}

namespace {
// Frame times are sums of floats: a wait of exactly N frames must not slip a frame.
constexpr double kTimeEpsilon = 1e-6;

RoutineState& Suspend(Routine::handle_type h, RoutineState::Wait wait) {
    RoutineState& s = *h.promise().state;
    s.leaf = h;
    s.wait = wait;
    // The frame phase compares this number with the current frame, so a routine is not resumed
    // there in the frame in which it suspended.
    s.suspendFrame = Time::frameCount();
    return s;
}
}  // namespace

void NextFrame::await_suspend(Routine::handle_type h) noexcept {
    Suspend(h, RoutineState::Wait::NextFrame);
}

void EndOfFrame::await_suspend(Routine::handle_type h) noexcept {
    Suspend(h, RoutineState::Wait::EndOfFrame);
}

void WaitSeconds::await_suspend(Routine::handle_type h) noexcept {
    // The deadline is fixed here in scaled time: suspending for 0.5 at time 2.0 gives 2.5, and the
    // wait stands still while the time scale is 0.
    Suspend(h, RoutineState::Wait::Seconds).until = Time::time() + seconds;
}

void WaitSecondsRealtime::await_suspend(Routine::handle_type h) noexcept {
    Suspend(h, RoutineState::Wait::RealSeconds).until = Time::realtimeSinceStartup() + seconds;
}

void WaitUntil::await_suspend(Routine::handle_type h) noexcept {
    Suspend(h, RoutineState::Wait::Until).predicate = std::move(predicate);
}

void WaitFor::await_suspend(Routine::handle_type h) noexcept {
    Suspend(h, RoutineState::Wait::Async).operation = std::move(operation);
}

// --- runner -------------------------------------------------------------------

RoutineRunner::~RoutineRunner() {
    Clear();
}

// Takes over the coroutine and runs it up to its first wait before returning, so the returned id
// may belong to a routine that has already ended. Ids begin at 1, which leaves 0 to mean that
// there was nothing to start.
RoutineId RoutineRunner::Start(ObjectId owner, Routine routine) {
    Routine::handle_type h = routine.Release();
    if (!h) return 0;
    auto state = std::make_unique<RoutineState>();
    state->id = _nextId++;
    state->owner = owner;
    state->root = h;
    state->leaf = h;
    // Must be set before the first resume, because the awaiters reach the state through the
    // promise.
    h.promise().state = state.get();
    RoutineState& s = *state;
    _routines.push_back(std::move(state));
    Resume(s);
    return s.id;
}

void RoutineRunner::Resume(RoutineState& s) {
    // The old wait is cleared before resuming, since the resumed code may record a new one before
    // resume() returns; clearing afterwards would erase it.
    s.wait = RoutineState::Wait::Running;
    s.predicate = nullptr;
    s.operation.reset();
    s.leaf.resume();
    if (s.done) _hasFinished = true;
}

void RoutineRunner::Stop(RoutineId id) {
    for (auto& s : _routines)
        if (s->id == id) {
            // Only a mark, because the caller may be this very routine and a running frame must
            // not be destroyed. It runs on to its next wait and is not resumed after that.
            s->stopped = true;
            _hasFinished = true;
        }
}

void RoutineRunner::StopAll(ObjectId owner) {
    for (auto& s : _routines)
        if (s->owner == owner) {
            s->stopped = true;
            _hasFinished = true;
        }
}

bool RoutineRunner::IsRunning(RoutineId id) const {
    return std::any_of(_routines.begin(), _routines.end(),
                       [id](const auto& s) { return s->id == id && !s->done && !s->stopped; });
}

size_t RoutineRunner::Count() const {
    return std::count_if(_routines.begin(), _routines.end(),
                         [](const auto& s) { return !s->done && !s->stopped; });
}

bool RoutineRunner::OwnerCanRun(const RoutineState& s) const {
    // The cast relies on the owner id having been given for a Component.
    auto* owner = static_cast<Component*>(Object::Resolve(s.owner));
    return owner && owner->gameObject()->activeInHierarchy();
}

void RoutineRunner::ResumeIfOwnerCanRun(RoutineState& s) {
    // Deactivation and destruction stop routines already; this guards the rest.
    if (OwnerCanRun(s)) {
        Resume(s);
    } else {
        // An owner that cannot run ends the routine for good; activating the object again does not
        // continue it.
        s.stopped = true;
        _hasFinished = true;
    }
}

void RoutineRunner::RunFramePhase() {
    const uint64_t frame = Time::frameCount();
    const double now = Time::time();
    const double real = Time::realtimeSinceStartup();
    // Routines started while this runs are not stepped until a later frame.
    const size_t n = _routines.size();
    // Indexes are used because a resumed routine may call Start and make the vector reallocate.
    // The reference below stays valid, as each state has its own heap allocation.
    for (size_t i = 0; i < n; ++i) {
        RoutineState& s = *_routines[i];
        if (s.done || s.stopped || s.suspendFrame >= frame) continue;
        bool ready = false;
        switch (s.wait) {
            case RoutineState::Wait::NextFrame:
                ready = true;
                break;
            case RoutineState::Wait::Seconds:
                // With a deadline of 0.5 and a clock summed to 0.4999999, the tolerance gives
                // 0.5000009 and the routine resumes in this frame instead of the next.
                ready = now + kTimeEpsilon >= s.until;
                break;
            case RoutineState::Wait::RealSeconds:
                ready = real + kTimeEpsilon >= s.until;
                break;
            case RoutineState::Wait::Until:
                ready = s.predicate && s.predicate();
                break;
            case RoutineState::Wait::Async:
                // A null operation counts as finished, so the routine goes on instead of waiting.
                ready = !s.operation || s.operation->isDone();
                break;
            default:
                break;
        }
        if (ready) ResumeIfOwnerCanRun(s);
    }
    Compact();
}

void RoutineRunner::RunEndOfFramePhase() {
    // Arming first fixes who runs in this phase: a routine that waits for the end of the frame
    // again, or is started meanwhile, stays for the next one. The suspend frame is not tested, so
    // a wait begun in this frame's earlier phase ends in the same frame.
    for (auto& s : _routines) s->armed = !s->done && !s->stopped && s->wait == RoutineState::Wait::EndOfFrame;
    const size_t n = _routines.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineState& s = *_routines[i];
        if (!s.armed) continue;
        s.armed = false;
        // Checked again because a routine resumed earlier in this loop may have stopped this one.
        if (!s.done && !s.stopped) ResumeIfOwnerCanRun(s);
    }
    Compact();
}

double RoutineRunner::IdleSeconds(double now, double realNow, float timeScale) const {
    double idle = 1e30;
    for (const auto& s : _routines) {
        if (s->done || s->stopped) continue;
        switch (s->wait) {
            case RoutineState::Wait::Seconds:
                // Scaled time left is turned into unscaled time: 1 second left at scale 0.5 takes
                // 2 seconds. At scale 0 the wait cannot end, so it does not limit the idle time.
                if (timeScale > 0.0f) idle = std::min(idle, std::max(0.0, (s->until - now) / timeScale));
                break;
            case RoutineState::Wait::RealSeconds:
                idle = std::min(idle, std::max(0.0, s->until - realNow));
                break;
            default:
                return 0.0;
        }
    }
    return idle;
}

void RoutineRunner::Compact() {
    if (!_hasFinished) return;
    // Cleared before any frame is destroyed, so a Stop made by a destructor sets it again and the
    // next Compact sees it.
    _hasFinished = false;
    // Destroying a frame may run destructors that stop other routines; collect first.
    std::vector<std::unique_ptr<RoutineState>> finished;
    // The stable form keeps the remaining routines in the order in which they were started, which
    // is the order they are stepped in.
    auto keep = std::stable_partition(_routines.begin(), _routines.end(),
                                      [](const auto& s) { return !s->done && !s->stopped; });
    for (auto it = keep; it != _routines.end(); ++it) finished.push_back(std::move(*it));
    _routines.erase(keep, _routines.end());
    for (auto& s : finished) s->root.destroy();
}

void RoutineRunner::Clear() {
    // The list is emptied first, so destructors that call Stop do not walk entries whose frames
    // are being destroyed.
    auto all = std::move(_routines);
    _routines.clear();
    for (auto& s : all) s->root.destroy();
}
