/*
 * Keeps two lists: a log of started sounds, which only ClearRecords empties, and the voices still
 * running. Play adds to both, and Advance moves the clocks and drops voices that have ended. The
 * other voice calls look up an id and do nothing, or return a neutral value, once that voice is
 * gone.
 */
#include "engine/backend/headless/RecordingAudioBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/audio/AudioClip.h"

RecordingAudioBackend::RecordingAudioBackend() {
    _voices.reserve(32);
}

VoiceId RecordingAudioBackend::Play(const VoiceStart& start) {
    if (!start.clip) return 0;
    AudioRecord record;
    record.clip = start.clip->name();
    record.source = start.source;
    record.volume = start.volume;
    record.masterVolume = _master;
    record.loop = start.loop;
    record.oneShot = start.oneShot;
    if (Engine::HasCurrent()) {
        record.time = Time::time();
        record.frame = Time::frameCount();
    }
    _records.push_back(std::move(record));

    Voice v;
    // Ids count up from 1, since 0 means "no voice" to callers and to Find.
    v.id = _nextId++;
    v.clip = start.clip;
    v.volume = start.volume;
    v.pitch = start.pitch;
    v.loop = start.loop;
    v.startFrame = Engine::HasCurrent() ? Time::frameCount() : 0;
    _voices.push_back(std::move(v));
    return _voices.back().id;
}

const RecordingAudioBackend::Voice* RecordingAudioBackend::Find(VoiceId voice) const {
    if (voice == 0) return nullptr;
    for (const Voice& v : _voices)
        if (v.id == voice) return &v;
    return nullptr;
}

RecordingAudioBackend::Voice* RecordingAudioBackend::Find(VoiceId voice) {
    return const_cast<Voice*>(static_cast<const RecordingAudioBackend*>(this)->Find(voice));
}

void RecordingAudioBackend::Stop(VoiceId voice) {
    std::erase_if(_voices, [voice](const Voice& v) { return v.id == voice; });
}

void RecordingAudioBackend::SetPaused(VoiceId voice, bool paused) {
    if (Voice* v = Find(voice)) v->paused = paused;
}

void RecordingAudioBackend::SetVolume(VoiceId voice, float volume) {
    if (Voice* v = Find(voice)) v->volume = volume;
}

bool RecordingAudioBackend::IsActive(VoiceId voice) const {
    return Find(voice) != nullptr;
}

float RecordingAudioBackend::Time(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v ? v->time : 0.0f;
}

void RecordingAudioBackend::Advance(float unscaledDt) {
    // Without a current engine the frame is 0, so the test below holds every clock still.
    const uint64_t frame = Engine::HasCurrent() ? Time::frameCount() : 0;
    for (Voice& v : _voices) {
        // A voice started earlier in this frame begins counting with the next one.
        if (v.paused || v.startFrame >= frame) continue;
        // A negative pitch counts as 0: the voice stands still instead of running backwards.
        v.time += unscaledDt * std::max(0.0f, v.pitch);
        const float length = v.clip->length();
        // A loop wraps and keeps the remainder: 2.1 s into a 2 s clip becomes 0.1 s. Length 0 is
        // left out because fmod by zero gives NaN.
        if (v.loop && length > 0.0f) v.time = std::fmod(v.time, length);
    }
    // Erased after the loop, not inside it, so the iteration stays valid. A clip of length 0 that
    // does not loop goes at the first Advance.
    std::erase_if(_voices, [](const Voice& v) { return !v.loop && v.time >= v.clip->length(); });
}

int RecordingAudioBackend::CountPlayed(std::string_view clip) const {
    return static_cast<int>(std::count_if(_records.begin(), _records.end(),
                                          [clip](const AudioRecord& r) { return r.clip == clip; }));
}

const AudioRecord* RecordingAudioBackend::Last(std::string_view clip) const {
    // Records are appended in start order, so the first match from the back is the latest.
    for (auto it = _records.rbegin(); it != _records.rend(); ++it)
        if (it->clip == clip) return &*it;
    return nullptr;
}

std::vector<SoundingVoice> RecordingAudioBackend::Sounding() const {
    std::vector<SoundingVoice> out;
    for (const Voice& v : _voices) out.push_back({v.clip->name(), v.volume, v.loop, v.paused, v.time});
    return out;
}

float RecordingAudioBackend::VolumeOf(std::string_view clip) const {
    for (auto it = _voices.rbegin(); it != _voices.rend(); ++it)
        if (it->clip->name() == clip) return it->volume;
    return -1.0f;
}
