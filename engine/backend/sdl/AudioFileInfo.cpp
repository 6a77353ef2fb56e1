/*
 * Finds the sample rate, channel count and length of a sound held in memory. The ending picks the
 * reader: WAV data has its chunk sizes checked and is then decoded by SDL, while Ogg data is read
 * by libvorbisfile through callbacks over the byte vector. The bytes are never copied here, so
 * they must stay alive and unchanged during the call. The output is filled only on success.
 */
#include "engine/backend/sdl/AudioFileInfo.h"

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <cstring>

namespace {

// The chunk sizes of a RIFF file must fit in the bytes at hand: SDL allocates
// what the data chunk claims before it reads anything.
bool ChunksFit(const std::vector<uint8_t>& bytes, std::string& error) {
    auto le32 = [&](size_t at) {
        return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
               uint32_t(bytes[at + 3]) << 24;
    };
    // The size test comes first, so the header comparisons never read past the end.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        error = "not a RIFF WAVE file";
        return false;
    }
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const uint64_t size = le32(at + 4);
        // The loop condition guarantees at + 8 <= size, so this subtraction cannot wrap, whereas
        // adding a huge claimed size to the offset could on a 32-bit size_t.
        if (size > bytes.size() - at - 8) {
            error = "WAV chunk \"" + std::string(reinterpret_cast<const char*>(bytes.data() + at), 4) +
                    "\" claims " + std::to_string(size) + " bytes, but only " +
                    std::to_string(bytes.size() - at - 8) + " follow";
            return false;
        }
        // Chunks start at even offsets: a 5-byte chunk moves on by 8 + 5 + 1 = 14. Padding may
        // carry the offset past the end, which just ends the loop.
        at += 8 + size + (size & 1);
    }
    return true;
}

bool ReadWav(const std::vector<uint8_t>& bytes, AudioFileInfo& out, std::string& error) {
    if (!ChunksFit(bytes, error)) return false;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) {
        error = SDL_GetError();
        return false;
    }
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // The 1 makes SDL close rw, on failure too, so it is not closed here.
    if (!SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &length)) {
        error = SDL_GetError();
        return false;
    }
    SDL_FreeWAV(buffer);
    // Bytes for one sample of all channels: 16-bit stereo gives 16 / 8 * 2 = 4, so 4000 bytes are
    // 1000 samples per channel.
    const int frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
    if (spec.freq <= 0 || frameBytes <= 0) {
        error = "bad WAV format";
        return false;
    }
    out.frequency = spec.freq;
    out.channels = spec.channels;
    out.samples = length / frameBytes;
    return true;
}

struct MemoryFile {
    const std::vector<uint8_t>* bytes;
    size_t position = 0;
};

size_t MemRead(void* ptr, size_t size, size_t count, void* source) {
    auto* f = static_cast<MemoryFile*>(source);
    size_t left = f->bytes->size() - f->position;
    // Like fread, this hands out whole items only and returns their number; 0 means the end.
    size_t n = size ? std::min(left / size, count) : 0;
    std::memcpy(ptr, f->bytes->data() + f->position, n * size);
    f->position += n * size;
    return n;
}

int MemSeek(void* source, ogg_int64_t offset, int whence) {
    auto* f = static_cast<MemoryFile*>(source);
    ogg_int64_t base = whence == SEEK_SET   ? 0
                       : whence == SEEK_CUR ? static_cast<ogg_int64_t>(f->position)
                                            : static_cast<ogg_int64_t>(f->bytes->size());
    ogg_int64_t to = base + offset;
    // Seeking exactly to the end is allowed; a refused seek leaves the position unchanged.
    if (to < 0 || to > static_cast<ogg_int64_t>(f->bytes->size())) return -1;
    f->position = static_cast<size_t>(to);
    return 0;
}

long MemTell(void* source) {
    return static_cast<long>(static_cast<MemoryFile*>(source)->position);
}

bool ReadOgg(const std::vector<uint8_t>& bytes, AudioFileInfo& out, std::string& error) {
    MemoryFile file{&bytes};
    // No close callback, as the bytes belong to the caller.
    ov_callbacks callbacks{MemRead, MemSeek, nullptr, MemTell};
    OggVorbis_File vf;
    if (ov_open_callbacks(&file, &vf, nullptr, 0, callbacks) != 0) {
        error = "not an Ogg Vorbis stream";
        return false;
    }
    vorbis_info* info = ov_info(&vf, -1);
    // Index -1 asks for the whole stream; a negative result means the length cannot be told.
    ogg_int64_t total = ov_pcm_total(&vf, -1);
    bool ok = info && info->rate > 0 && total >= 0;
    if (ok) {
        out.frequency = static_cast<int>(info->rate);
        out.channels = info->channels;
        out.samples = total;
    } else {
        error = "Ogg Vorbis stream without length";
    }
    ov_clear(&vf);
    return ok;
}

}  // namespace

bool ReadAudioFileInfo(const std::vector<uint8_t>& bytes, const std::string& ending, AudioFileInfo& out,
                       std::string& error) {
    if (bytes.empty()) {
        error = "empty file";
        return false;
    }
    if (ending == ".wav") return ReadWav(bytes, out, error);
    if (ending == ".ogg") return ReadOgg(bytes, out, error);
    error = "unknown sound ending " + ending;
    return false;
}
