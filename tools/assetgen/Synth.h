// Tiny additive synthesizer: band-limited oscillators with pitch sweeps,
// ADSR envelopes, filtered noise and a few drum voices.
#pragma once

#include <cstdint>

#include "tools/assetgen/SoundBuffer.h"

namespace assetgen {

enum class Wave { Sine, Triangle, Square, Saw, Bell };

struct Envelope {
    float attack = 0.005f;
    float decay = 0.1f;
    float sustain = 0.6f;
    float release = 0.1f;
};

class Synth {
  public:
    static float MidiToHz(float note);

    // A note from `start` for `duration` seconds (plus the release), its
    // pitch gliding exponentially from f0 to f1.
    static void Tone(SoundBuffer& buf, double start, double duration, float f0, float f1, Wave wave,
                     const Envelope& env, float gain, float vibratoDepth = 0, float vibratoRate = 5.5f);
    // Noise through a one-pole low-pass (cutoff 0..1, higher is brighter)
    // and optionally a high-pass.
    static void Noise(SoundBuffer& buf, double start, double duration, const Envelope& env, float gain,
                      float lowpass, float highpass, uint32_t seed);

    static void Kick(SoundBuffer& buf, double start, float gain);
    static void Snare(SoundBuffer& buf, double start, float gain, uint32_t seed);
    static void HiHat(SoundBuffer& buf, double start, float gain, uint32_t seed);

  private:
    static float EnvelopeAt(const Envelope& env, double t, double duration);
    static float Oscillator(Wave wave, double phase);
};

}  // namespace assetgen
