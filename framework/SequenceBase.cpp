/*
 * Funnels each PlaySequence overload into the one taking a list, a delay and a callback, which
 * stores its arguments and reaches Play either directly or through a delayed call. Play checks
 * that a player, clips and an active object are there, then starts the PlayAll routine. PlayAll
 * awaits the derived class's PlayClip for one name after another and then settles what gets
 * destroyed. The two sides share _animationList, _sequenceCallback and _failed.
 */
#include "framework/SequenceBase.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "framework/base/Log.h"

void SequenceBase::PlaySequence(const std::string& aniName) {
    PlaySequence(std::vector<std::string>{aniName}, 0.0f, nullptr);
}
void SequenceBase::PlaySequence(const std::vector<std::string>& aniNameList) {
    PlaySequence(aniNameList, 0.0f, nullptr);
}
void SequenceBase::PlaySequence(const std::string& aniName, SequenceDelegate callback) {
    PlaySequence(std::vector<std::string>{aniName}, 0.0f, std::move(callback));
}
void SequenceBase::PlaySequence(const std::vector<std::string>& aniNameList, SequenceDelegate callback) {
    PlaySequence(aniNameList, 0.0f, std::move(callback));
}
void SequenceBase::PlaySequence(const std::string& aniName, float delayTime) {
    PlaySequence(std::vector<std::string>{aniName}, delayTime, nullptr);
}
void SequenceBase::PlaySequence(const std::string& aniName, float delayTime, SequenceDelegate callback) {
    PlaySequence(std::vector<std::string>{aniName}, delayTime, std::move(callback));
}
void SequenceBase::PlaySequence(const std::vector<std::string>& aniNameList, float delayTime) {
    PlaySequence(aniNameList, delayTime, nullptr);
}

void SequenceBase::PlaySequence(const std::vector<std::string>& aniNameList, float delayTime,
                                SequenceDelegate callback) {
    _sequenceCallback = std::move(callback);
    _animationList = aniNameList;
    if (delayTime <= 0.0f) {
        _delayTime = 0.0f;
        Play();
        return;
    }
    _delayTime = delayTime;
    // Drops a call still pending from an earlier delayed request, so a new delay starts from its
    // full length.
    CancelInvoke(&SequenceBase::DelayElapsed);
    // A delayed call, not the frame update, so that the delay also runs out on an inactive object.
    Invoke(&SequenceBase::DelayElapsed, delayTime);
}

void SequenceBase::DelayElapsed() {
    _delayTime = 0.0f;
    Play();
}

void SequenceBase::Update() {
    if (_delayTime <= 0.0f) return;
    // Only keeps the remaining time current; the clips are started by DelayElapsed, not by this
    // countdown reaching 0.
    _delayTime = std::max(0.0f, _delayTime - Time::deltaTime());
    Time::KeepAwake(_delayTime);
}

void SequenceBase::Play() {
    if (IsDestroyed()) return;
    if (!FindPlayer() || _animationList.empty()) {
        DestroySelf();
        return;
    }
    if (!gameObject()->activeInHierarchy()) gameObject()->SetActive(true);
    if (!gameObject()->activeInHierarchy()) {
        Log::Warning(std::string(TypeName()) + ": " + gameObject()->Path() +
                     " stays inactive under an inactive parent");
        return;
    }
    _failed = false;
    // A replay ends the running PlayAll first, so two routines never drive the same player.
    StopAllRoutines();
    StartRoutine(PlayAll());
}

void SequenceBase::DestroySelf() {
    GameObject::Destroy(this);
}

Routine SequenceBase::PlayAll() {
    // Iterates over a copy because a delayed PlaySequence can replace _animationList while this
    // routine is suspended in a clip.
    const std::vector<std::string> list = _animationList;
    for (const std::string& name : list) {
        co_await PlayClip(name);
        // A clip that cannot play ends the sequence here: the callback is not called and nothing
        // is destroyed.
        if (_failed) co_return;
    }
    if (_sequenceCallback) {
        SequenceDelegate callback = std::move(_sequenceCallback);
        // A moved-from std::function has an unspecified value, so the member is emptied explicitly
        // before the callback runs from the local.
        _sequenceCallback = nullptr;
        callback(gameObject());
        DestroySelf();
        co_return;
    }
    // back() is valid because Play turns away an empty list before starting this routine.
    if (ClipLoops(list.back()))
        DestroySelf();
    else
        GameObject::Destroy(gameObject());
}
