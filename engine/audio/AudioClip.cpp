/*
 * Makes sound clips from bytes, files or generated silence. Each route ends in FromBytes, which
 * reads format and length from the encoded data but decodes no sound, and gives null if that
 * fails. ReadFromFile can later switch a finished clip from its bytes to a file path.
 */
#include "engine/audio/AudioClip.h"

#include <cmath>
#include <iterator>

#include "engine/Debug.h"
#include "engine/FileReader.h"
#include "engine/backend/sdl/AudioFileInfo.h"

namespace {

// WAV numbers are little-endian: 0x00001F40 (8000) goes out as 40 1F 00 00.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
// Copies exactly four characters, so the tag must have at least that many; the terminator is left
// out.
void PutTag(std::vector<uint8_t>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

AssetPtr LoadClip(const std::vector<uint8_t>& bytes, const AssetLoadContext& ctx) {
    auto clip = AudioClip::FromBytes(bytes, ctx.ending, ctx.name);
    // Replaces the identity set by FromBytes, where the name also served as the path.
    if (clip) clip->SetIdentity(ctx.path, ctx.name);
    return clip;
}

[[maybe_unused]] const bool kRegistered = [] {
    AssetLoaders::Register(".wav", AssetKind::AudioClip, LoadClip);
    AssetLoaders::Register(".ogg", AssetKind::AudioClip, LoadClip);
    return true;
}();

}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromBytes(std::vector<uint8_t> bytes, const std::string& ending,
                                                const std::string& name) {
    AudioFileInfo info;
    std::string error;
    if (!ReadAudioFileInfo(bytes, ending, info, error)) {
        Debug::LogError("AudioClip " + name + ending + ": " + error);
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->SetIdentity(name, name);
    clip->_bytes = std::move(bytes);
    clip->_ending = ending;
    clip->_frequency = info.frequency;
    clip->_channels = info.channels;
    clip->_samples = info.samples;
    // Dividing as double keeps large sample counts exact; a float holds whole numbers exactly only
    // up to 2^24.
    clip->_length = static_cast<float>(static_cast<double>(info.samples) / info.frequency);
    return clip;
}

// Length, rate and channels stay as read from the bytes, so the file should hold the same sound.
void AudioClip::ReadFromFile(std::string filePath) {
    _file = std::move(filePath);
    _bytes = {};
}

std::shared_ptr<AudioClip> AudioClip::CreateSilent(const std::string& name, float seconds, int frequency) {
    // Negative lengths count as zero. Half a second at 8000 Hz gives 4000 frames, hence 8000 data
    // bytes and a file of 8044.
    const uint32_t frames = static_cast<uint32_t>(std::lround(std::max(0.0f, seconds) * frequency));
    const uint32_t dataBytes = frames * 2;
    std::vector<uint8_t> wav;
    wav.reserve(44 + dataBytes);
    PutTag(wav, "RIFF");
    // The RIFF size leaves out its own tag and size field: 44 header bytes minus 8.
    PutU32(wav, 36 + dataBytes);
    PutTag(wav, "WAVE");
    PutTag(wav, "fmt ");
    PutU32(wav, 16);
    PutU16(wav, 1);  // PCM
    PutU16(wav, 1);  // mono
    PutU32(wav, static_cast<uint32_t>(frequency));
    // Bytes per second, then bytes per frame and bits per sample, all for one 16-bit channel.
    PutU32(wav, static_cast<uint32_t>(frequency) * 2);
    PutU16(wav, 2);
    PutU16(wav, 16);
    PutTag(wav, "data");
    PutU32(wav, dataBytes);
    // Appends the samples; zero is silence in signed 16-bit PCM.
    wav.resize(44 + dataBytes, 0);
    return FromBytes(std::move(wav), ".wav", name);
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& filePath, const std::string& name) {
    std::vector<uint8_t> bytes;
    std::string error;
    if (!FileReader::Read(filePath, bytes, error)) {
        Debug::LogError("AudioClip: cannot read " + error);
        return nullptr;
    }
    // Takes the last four characters, dot included, so "a/click.ogg" gives ".ogg"; a shorter path
    // gives an empty ending.
    const std::string ending = filePath.size() >= 4 ? filePath.substr(filePath.size() - 4) : "";
    return FromBytes(std::move(bytes), ending, name);
}
