// A sound asset: the encoded file (".wav" or ".ogg") with its length and
// format, decoded by whichever audio backend plays it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"

class AudioClip : public Asset {
  public:
    static constexpr AssetKind kKind = AssetKind::AudioClip;
    AssetKind kind() const override { return kKind; }

    // Reads the file's format and length; null with an error line when the
    // bytes are no readable sound of that ending.
    static std::shared_ptr<AudioClip> FromBytes(std::vector<uint8_t> bytes, const std::string& ending,
                                                const std::string& name);
    // A silent 16-bit mono WAV clip of the given length (tests, tools).
    static std::shared_ptr<AudioClip> CreateSilent(const std::string& name, float seconds,
                                                   int frequency = 8000);
    // Loads a file from disk by full path; null with an error line when it cannot.
    static std::shared_ptr<AudioClip> LoadFile(const std::string& filePath, const std::string& name);

    float length() const { return _length; }
    int frequency() const { return _frequency; }
    int channels() const { return _channels; }
    int64_t samples() const { return _samples; }
    const std::string& ending() const { return _ending; }
    // The encoded file: its bytes in memory, or, for a clip read from a file
    // each time it starts (`file` not empty), none.
    const std::vector<uint8_t>& bytes() const { return _bytes; }
    const std::string& file() const { return _file; }
    // Drops the bytes: the clip is read from `filePath`, which holds them, when it
    // plays. Long clips stream, so holding their whole file buys nothing.
    void ReadFromFile(std::string filePath);

    // Decoded form kept by a backend for this clip (the mixer's chunk); it goes with the clip.
    std::shared_ptr<void>& backendData() const { return _backendData; }

  private:
    std::vector<uint8_t> _bytes;
    std::string _file;
    std::string _ending;
    float _length = 0.0f;
    int _frequency = 0;
    int _channels = 0;
    int64_t _samples = 0;
    mutable std::shared_ptr<void> _backendData;
};
