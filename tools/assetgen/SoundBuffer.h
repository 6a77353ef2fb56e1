// Mono sample buffer at 44.1 kHz that the synthesizer mixes into, and its
// 16-bit PCM WAV writer. A looping buffer wraps notes that run past the end
// back to the start, so music loops without a seam.
#pragma once

#include <string>
#include <vector>

namespace assetgen {

class SoundBuffer {
  public:
    static constexpr int kRate = 44100;

    SoundBuffer(double seconds, bool loop) : _samples(size_t(seconds * kRate + 0.5), 0.0f), _loop(loop) {}

    size_t size() const { return _samples.size(); }
    double seconds() const { return double(_samples.size()) / kRate; }
    bool loop() const { return _loop; }

    void Add(long index, float value) {
        long n = long(_samples.size());
        if (_loop) index = ((index % n) + n) % n;
        if (index < 0 || index >= n) return;
        _samples[size_t(index)] += value;
    }
    float At(size_t i) const { return _samples[i]; }
    void Set(size_t i, float v) { _samples[i] = v; }

    // Soft limit and scale so the peak sits at `peak`.
    void Master(float peak = 0.89f);
    bool WriteWav(const std::string& path) const;

  private:
    std::vector<float> _samples;
    bool _loop;
};

}  // namespace assetgen
