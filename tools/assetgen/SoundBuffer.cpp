/*
 * Levels a finished mix and stores it as a WAV file. All notes must be added before Master runs,
 * because it scales by the loudest sample it finds. WriteWav comes last, changes no samples and
 * cuts off whatever still lies beyond full scale.
 */
#include "tools/assetgen/SoundBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>

namespace assetgen {

void SoundBuffer::Master(float peak) {
    float maxAbs = 0;
    for (float& s : _samples) {
        // Gentle saturation above 0.8 keeps stacked notes from clipping hard.
        float a = std::fabs(s);
        // The curve never passes 1.0: a sample of 1.0 becomes 0.8 + 0.2 * tanh(1), about 0.952.
        if (a > 0.8f) s = std::copysign(0.8f + 0.2f * std::tanh((a - 0.8f) / 0.2f), s);
        maxAbs = std::max(maxAbs, std::fabs(s));
    }
    // A silent or empty buffer stays as it is, since the scale would divide by zero.
    if (maxAbs <= 0) return;
    float k = peak / maxAbs;
    for (float& s : _samples) s *= k;
}

bool SoundBuffer::WriteWav(const std::string& path) const {
    std::ofstream out(path, std::ios::binary);
    if (!out) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
        return false;
    }
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.put(char((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&](uint16_t v) {
        out.put(char(v & 0xff));
        out.put(char(v >> 8));
    };
    uint32_t dataBytes = uint32_t(_samples.size() * 2);
    out.write("RIFF", 4);
    // Counts the bytes after this field: 4 for WAVE, 24 for the format chunk, 8 for the data
    // header, then the samples.
    u32(36 + dataBytes);
    out.write("WAVE", 4);
    out.write("fmt ", 4);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    for (float s : _samples) {
        long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        u16(uint16_t(int16_t(v)));
    }
    return bool(out);
}

}  // namespace assetgen
