/*
 * Plays clips through SDL_mixer, either decoded into chunks on mixer channels or streamed through
 * the mixer's single music stream. Play picks the route and returns a voice id whose low bits name
 * the slot and whose high bits hold a serial, so the other calls can find the slot again and
 * ignore an id whose slot has gone to a newer voice. _channels mirrors the mixer's channels index
 * for index, so both are resized together. Playback times come from SDL's tick clock, not from the
 * mixer.
 */
#include "engine/backend/sdl/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/Debug.h"
#include "engine/audio/AudioClip.h"

namespace {
constexpr int kInitialChannels = 32;
constexpr int kChannelBits = 12;                      // voice id = serial << bits | channel
constexpr int kStreamSlot = (1 << kChannelBits) - 1;  // the channel bits of the stream's voice

// Rounds to the mixer's 0 to 128 scale: 0.5 gives 64, and anything above 1 gives 128.
int ToMixVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// The clip's encoded file, from memory or from its file.
SDL_RWops* OpenEncoded(const AudioClip& clip) {
    if (!clip.file().empty()) return SDL_RWFromFile(clip.file().c_str(), "rb");
    // The bytes are read in place, not copied, so the clip must stay alive as long as the returned
    // object is read.
    return SDL_RWFromConstMem(clip.bytes().data(), static_cast<int>(clip.bytes().size()));
}

// Decodes on the first call and leaves the chunk in the clip's own backendData, so later plays
// reuse it. A failed decode stores nothing, and the next play tries again.
Mix_Chunk* ChunkOf(const AudioClip& clip) {
    std::shared_ptr<void>& data = clip.backendData();
    if (!data) {
        SDL_RWops* rw = OpenEncoded(clip);
        Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        if (!chunk) {
            Debug::LogError("AudioClip " + clip.name() + ": " + Mix_GetError());
            return nullptr;
        }
        data = std::shared_ptr<void>(chunk, [](void* c) { Mix_FreeChunk(static_cast<Mix_Chunk*>(c)); });
    }
    return static_cast<Mix_Chunk*>(data.get());
}
}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
    backend->_channels.resize(kInitialChannels);
    Mix_AllocateChannels(kInitialChannels);
    return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
    // Goes first because the music object has to be freed while the mixer is still open; left to
    // the member destructors it would outlive Mix_CloseAudio.
    ReleaseStream();
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlAudioBackend::ChannelOf(VoiceId voice) const {
    if (voice == 0) return -1;
    const int ch = static_cast<int>(voice & ((1u << kChannelBits) - 1));
    // The id must match in full, serial included, so a voice whose channel was reused is not
    // found. The stream's slot lies beyond the end of _channels and also gives -1.
    if (ch >= static_cast<int>(_channels.size()) || _channels[ch].voice != voice) return -1;
    return ch;
}

VoiceId SdlAudioBackend::PlayStream(const VoiceStart& start) {
    const AudioClip& clip = *start.clip;
    const Mix_MusicType type = clip.ending() == ".ogg" ? MUS_OGG : MUS_WAV;
    SDL_RWops* rw = OpenEncoded(clip);
    Mix_Music* music = rw ? Mix_LoadMUSType_RW(rw, type, 1) : nullptr;
    if (!music) {
        Debug::LogWarning("AudioClip " + clip.name() + " cannot stream (" + Mix_GetError() +
                          "); decoding it whole");
        return 0;
    }
    // Loading came first, so a clip that cannot be loaded leaves the previous stream's state as it
    // was.
    ReleaseStream();
    _streamMusic = std::shared_ptr<void>(music, [](void* m) { Mix_FreeMusic(static_cast<Mix_Music*>(m)); });
    _streamClip = start.clip;
    _streamVolume = start.volume;
    Mix_VolumeMusic(ToMixVolume(_streamVolume * _master));
    if (Mix_PlayMusic(music, start.loop ? -1 : 0) != 0) {
        Debug::LogWarning("AudioClip " + clip.name() + " cannot stream: " + Mix_GetError());
        ReleaseStream();
        return 0;
    }
    _stream.voice = (_nextSerial++ << kChannelBits) | static_cast<VoiceId>(kStreamSlot);
    _stream.length = clip.length();
    _stream.loop = start.loop;
    _stream.paused = false;
    _stream.startTicks = SDL_GetTicks64();
    return _stream.voice;
}

void SdlAudioBackend::ReleaseStream() {
    if (!_streamMusic) return;
    Mix_HaltMusic();
    _streamMusic.reset();  // before the bytes it reads from
    _streamClip.reset();
    _stream.voice = 0;
}

VoiceId SdlAudioBackend::Play(const VoiceStart& start) {
    if (!start.clip) return 0;
    // A long clip streams while the stream is free (or its voice has ended).
    if (start.clip->length() >= kStreamSeconds && (!_streamMusic || !Mix_PlayingMusic()) &&
        start.clip->bytes().size() <= static_cast<size_t>(INT_MAX) && !start.clip->backendData())
        if (VoiceId v = PlayStream(start)) return v;
    Mix_Chunk* chunk = ChunkOf(*start.clip);
    if (!chunk) return 0;
    int ch = Mix_PlayChannel(-1, chunk, start.loop ? -1 : 0);
    if (ch < 0 && static_cast<int>(_channels.size()) < (1 << kChannelBits)) {
        // Every channel busy: grow the mixer by half again and retry once.
        const int grown = std::min(static_cast<int>(_channels.size() * 3 / 2), kStreamSlot);
        _channels.resize(grown);
        Mix_AllocateChannels(grown);
        ch = Mix_PlayChannel(-1, chunk, start.loop ? -1 : 0);
    }
    if (ch < 0) {
        Debug::LogWarning("Audio: no free channel for " + start.clip->name());
        return 0;
    }
    // The channel still has its last voice's volume. The master level is left out here because the
    // mixer applies it to channels itself.
    Mix_Volume(ch, ToMixVolume(start.volume));
    Channel& c = _channels[ch];
    // Serial 33 on channel 2 gives 33 * 4096 + 2 = 135170. Serials start at 1, so a new id is not
    // 0, the value for no voice.
    c.voice = (_nextSerial++ << kChannelBits) | static_cast<VoiceId>(ch);
    c.length = start.clip->length();
    c.loop = start.loop;
    c.paused = false;
    c.startTicks = SDL_GetTicks64();
    return c.voice;
}

void SdlAudioBackend::Stop(VoiceId voice) {
    if (IsStream(voice)) return ReleaseStream();
    int ch = ChannelOf(voice);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    _channels[ch].voice = 0;
}

void SdlAudioBackend::SetPaused(VoiceId voice, bool paused) {
    const bool stream = IsStream(voice);
    const int ch = stream ? -1 : ChannelOf(voice);
    if (!stream && ch < 0) return;
    Channel& c = stream ? _stream : _channels[ch];
    // A second pause must not overwrite pausedTicks, or time already spent paused would count as
    // played.
    if (c.paused == paused) return;
    c.paused = paused;
    if (paused) {
        stream ? Mix_PauseMusic() : Mix_Pause(ch);
        c.pausedTicks = SDL_GetTicks64();
    } else {
        stream ? Mix_ResumeMusic() : Mix_Resume(ch);
        // Started at 1000, paused at 3000 and resumed at 8000, the start moves to 6000, so Time
        // goes on from 2 seconds.
        c.startTicks += SDL_GetTicks64() - c.pausedTicks;
    }
}

void SdlAudioBackend::SetVolume(VoiceId voice, float volume) {
    if (IsStream(voice)) {
        _streamVolume = volume;
        Mix_VolumeMusic(ToMixVolume(_streamVolume * _master));
        return;
    }
    int ch = ChannelOf(voice);
    if (ch >= 0) Mix_Volume(ch, ToMixVolume(volume));
}

bool SdlAudioBackend::IsActive(VoiceId voice) const {
    if (IsStream(voice)) return Mix_PlayingMusic() != 0;
    int ch = ChannelOf(voice);
    // A paused voice still counts as active, since the mixer reports paused channels as playing.
    return ch >= 0 && Mix_Playing(ch) != 0;
}

float SdlAudioBackend::Time(VoiceId voice) const {
    const bool stream = IsStream(voice);
    const int ch = stream ? -1 : ChannelOf(voice);
    if (stream ? !Mix_PlayingMusic() : (ch < 0 || !Mix_Playing(ch))) return 0.0f;
    const Channel& c = stream ? _stream : _channels[ch];
    const uint64_t now = c.paused ? c.pausedTicks : SDL_GetTicks64();
    float t = static_cast<float>(now - c.startTicks) / 1000.0f;
    // 12.5 seconds into a 5 second loop reads as 2.5.
    if (c.loop && c.length > 0.0f) t = std::fmod(t, c.length);
    return std::min(t, c.length);
}

void SdlAudioBackend::SetMasterVolume(float volume) {
    // The mixer's master volume leaves the music stream alone.
    _master = std::clamp(volume, 0.0f, 1.0f);
    Mix_MasterVolume(ToMixVolume(volume));
    if (_streamMusic) Mix_VolumeMusic(ToMixVolume(_streamVolume * _master));
}

// Play can take over an ended stream without waiting for this call.
void SdlAudioBackend::Advance(float) {
    // A stream that ran out gives back its decoder and the clip it reads.
    if (_streamMusic && !Mix_PlayingMusic() && !_stream.paused) ReleaseStream();
}
