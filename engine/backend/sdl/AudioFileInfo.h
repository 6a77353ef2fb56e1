// Format and length of an encoded sound file, read without an open audio device.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct AudioFileInfo {
    int frequency = 0;
    int channels = 0;
    int64_t samples = 0;  // per channel
};

// ".wav" through SDL's WAV reader, ".ogg" through libvorbisfile. False when
// the bytes cannot be read; `error` then says why.
bool ReadAudioFileInfo(const std::vector<uint8_t>& bytes, const std::string& ending, AudioFileInfo& out,
                       std::string& error);
