/*
 * Computes notes, noise and drum hits sample by sample and adds them to a SoundBuffer, so
 * overlapping sounds sum. Tone and Noise share one pattern: turn the start time into a sample
 * index, run for the duration plus the release, and scale each sample by EnvelopeAt and the gain.
 * The drum voices are short calls to those two. Nothing is kept between calls; phase and filter
 * state start afresh.
 */
#include "tools/assetgen/Synth.h"

#include <cmath>

#include "tools/assetgen/Random.h"

namespace assetgen {
namespace {
constexpr double kTwoPi = 6.283185307179586;
}

// Note 69 is 440 Hz and 12 steps double the pitch, so 81 gives 880 Hz and 60 about 261.6 Hz.
float Synth::MidiToHz(float note) {
    return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f);
}

float Synth::EnvelopeAt(const Envelope& env, double t, double duration) {
    double level;
    if (t < env.attack)
        level = t / env.attack;
    else {
        double d = t - env.attack;
        // Decay is a time constant, not an end time: with sustain 0.6, the level after one decay
        // is 0.6 + 0.4 * 0.37, about 0.75.
        level = env.sustain + (1.0 - env.sustain) * std::exp(-d / std::max(0.001f, env.decay));
    }
    if (t > duration) {
        // Release from the level the note had reached at its end.
        double atEnd = duration < env.attack
                           ? duration / env.attack
                           : env.sustain + (1.0 - env.sustain) * std::exp(-(duration - env.attack) /
                                                                          std::max(0.001f, env.decay));
        // The squared fade starts from atEnd, so the level does not jump; halfway through the
        // release a quarter of it is left.
        double r = (t - duration) / std::max(0.001f, env.release);
        level = r >= 1 ? 0 : atEnd * (1 - r) * (1 - r);
    }
    return float(level);
}

float Synth::Oscillator(Wave wave, double p) {
    switch (wave) {
        case Wave::Sine:
            return float(std::sin(p));
        case Wave::Triangle:
            return float((std::sin(p) - std::sin(3 * p) / 9 + std::sin(5 * p) / 25 - std::sin(7 * p) / 49) *
                         0.81);
        case Wave::Square:
            return float((std::sin(p) + std::sin(3 * p) / 3 + std::sin(5 * p) / 5 + std::sin(7 * p) / 7 +
                          std::sin(9 * p) / 9) *
                         0.8);
        case Wave::Saw: {
            double s = 0;
            for (int k = 1; k <= 8; ++k) s += std::sin(k * p) / k;
            return float(s * 0.55);
        }
        case Wave::Bell:
        default:
            // Inharmonic partials give a glassy chime.
            return float(std::sin(p) * 0.7 + std::sin(2.76 * p) * 0.2 + std::sin(5.4 * p) * 0.1);
    }
}

void Synth::Tone(SoundBuffer& buf, double start, double duration, float f0, float f1, Wave wave,
                 const Envelope& env, float gain, float vibratoDepth, float vibratoRate) {
    long first = long(std::lround(start * SoundBuffer::kRate));
    long count = long((duration + env.release) * SoundBuffer::kRate);
    double phase = 0;
    for (long i = 0; i < count; ++i) {
        double t = double(i) / SoundBuffer::kRate;
        double k = duration > 0 ? std::min(1.0, t / duration) : 1.0;
        // Equal times give equal pitch ratios: a glide from 140 to 60 Hz passes about 92 Hz
        // halfway. Both frequencies must be above zero.
        double f = f0 * std::pow(double(f1) / f0, k);
        if (vibratoDepth > 0)
            f *= 1.0 + vibratoDepth * std::sin(kTwoPi * vibratoRate * t) * std::min(1.0, t / 0.15);
        // Adding up the phase keeps the wave unbroken while the frequency changes; taking it from
        // t * f would make it jump.
        phase += kTwoPi * f / SoundBuffer::kRate;
        buf.Add(first + i, Oscillator(wave, phase) * EnvelopeAt(env, t, duration) * gain);
    }
}

void Synth::Noise(SoundBuffer& buf, double start, double duration, const Envelope& env, float gain,
                  float lowpass, float highpass, uint32_t seed) {
    Random rnd(seed);
    long first = long(std::lround(start * SoundBuffer::kRate));
    long count = long((duration + env.release) * SoundBuffer::kRate);
    float lp = 0, hpPrev = 0, hpOut = 0;
    for (long i = 0; i < count; ++i) {
        double t = double(i) / SoundBuffer::kRate;
        float white = rnd.Unit() * 2 - 1;
        lp += lowpass * (white - lp);
        float v = lp;
        if (highpass > 0) {
            // Passes changes on and lets a steady input die away, so low rumble is thinned out.
            hpOut = highpass * (hpOut + v - hpPrev);
            hpPrev = v;
            v = hpOut;
        }
        buf.Add(first + i, v * EnvelopeAt(env, t, duration) * gain);
    }
}

void Synth::Kick(SoundBuffer& buf, double start, float gain) {
    Tone(buf, start, 0.02, 140, 60, Wave::Sine, {0.002f, 0.09f, 0.0f, 0.16f}, gain);
    Tone(buf, start + 0.02, 0.05, 60, 42, Wave::Sine, {0.001f, 0.12f, 0.0f, 0.12f}, gain * 0.6f);
}

void Synth::Snare(SoundBuffer& buf, double start, float gain, uint32_t seed) {
    Noise(buf, start, 0.02, {0.001f, 0.06f, 0.0f, 0.1f}, gain, 0.6f, 0.7f, seed);
    Tone(buf, start, 0.02, 220, 170, Wave::Triangle, {0.001f, 0.05f, 0.0f, 0.06f}, gain * 0.5f);
}

void Synth::HiHat(SoundBuffer& buf, double start, float gain, uint32_t seed) {
    Noise(buf, start, 0.01, {0.001f, 0.02f, 0.0f, 0.03f}, gain, 0.95f, 0.92f, seed);
}

}  // namespace assetgen
