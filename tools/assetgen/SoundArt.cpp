/*
 * Synthesises the game's music and sound effects from tones, noise and drum hits, and writes each
 * one as a WAV file. Music goes through one song builder that layers chords, bass, arpeggio, drums
 * and melody into a looping buffer. Effects go through a helper that fills a one-shot buffer from
 * a callback and then fades and masters it. Mastering comes last in both paths, after the layers
 * are in. Noise is given fixed seeds, so the recipes stay the same from run to run.
 */
#include "tools/assetgen/SoundArt.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <vector>

#include "tools/assetgen/Synth.h"

namespace assetgen {
namespace {

// The songs count beat and length in beats and convert them later; the new-record fanfare uses the
// same fields as seconds.
struct Note {
    float beat;
    float length;
    int midi;
};

// Shared by several sounds: changing kPluck, for example, alters the melody of both songs and the
// item heart, new-record and level-up effects. kPad and kBass are used by the songs alone.
const Envelope kPluck{0.004f, 0.18f, 0.35f, 0.12f};
const Envelope kPad{0.25f, 0.6f, 0.8f, 0.5f};
const Envelope kBass{0.004f, 0.15f, 0.55f, 0.08f};
const Envelope kBlip{0.002f, 0.06f, 0.0f, 0.06f};
const Envelope kChime{0.002f, 0.25f, 0.0f, 0.3f};

// Chord tones (MIDI, root position around middle C) per chord name.
std::vector<int> Chord(char name) {
    // Capitals are major chords and small letters minor ones, so case matters: 'A' is not listed
    // and falls back to C major. The first tone must be the root, because the bass line is built
    // from it.
    switch (name) {
        case 'C':
            return {60, 64, 67};
        case 'G':
            return {55, 59, 62};
        case 'a':
            return {57, 60, 64};
        case 'F':
            return {53, 57, 60};
        case 'e':
            return {52, 55, 59};
        case 'd':
            return {50, 53, 57};
        default:
            return {60, 64, 67};
    }
}

void Lead(SoundBuffer& buf, double t, double len, int midi, float gain) {
    float f = Synth::MidiToHz(float(midi));
    Synth::Tone(buf, t, len, f, f, Wave::Triangle, kPluck, gain, 0.004f);
    // A quieter octave above, half as long and at a quarter of the gain, brightens the start of
    // the note.
    Synth::Tone(buf, t, len * 0.5, f * 2, f * 2, Wave::Sine, {0.003f, 0.08f, 0.0f, 0.05f}, gain * 0.25f);
}

// One loop of music: bars of chords, a melody, bass, arpeggio and drums.
SoundBuffer Song(double bpm, const std::string& chords, const std::vector<Note>& melody, float drums,
                 uint32_t seed) {
    double beat = 60.0 / bpm;
    // One letter is one bar of four beats, so the chord string sets the clip length. The melody
    // has to fit in the same number of bars.
    double bars = double(chords.size());
    SoundBuffer buf(bars * 4 * beat, true);
    for (size_t b = 0; b < chords.size(); ++b) {
        double t0 = b * 4 * beat;
        std::vector<int> ch = Chord(chords[b]);
        for (int n : ch) {
            float f = Synth::MidiToHz(float(n));
            // Held 0.3 s short of the bar, 1.7 s of 2 s at 120 bpm, which leaves room for the tail
            // before the next chord.
            Synth::Tone(buf, t0, 4 * beat - 0.3, f, f, Wave::Sine, kPad, 0.07f, 0.003f, 4.0f);
            // Tuned 0.3 % higher than the first layer, so the two beat slowly against each other:
            // at 440 Hz they are 1.32 Hz apart.
            Synth::Tone(buf, t0, 4 * beat - 0.3, f * 1.003f, f * 1.003f, Wave::Triangle, kPad, 0.035f);
        }
        // Bass: root on 1 and 3, fifth on the "and" of 2 and 4.
        int root = ch[0] - 24;
        // Positions are beats within the bar, and +7 and +12 semitones are the fifth and the
        // octave. A C chord has root 60 - 24 = 36 and plays 36, 43, 36, 48.
        const std::pair<double, int> bass[] = {{0, root}, {1.5, root + 7}, {2, root}, {3.5, root + 12}};
        for (auto [beatPos, note] : bass) {
            float f = Synth::MidiToHz(float(note));
            Synth::Tone(buf, t0 + beatPos * beat, beat * 0.45, f, f, Wave::Triangle, kBass, 0.26f);
        }
        // Arpeggio in eighths, an octave up.
        for (int e = 0; e < 8; ++e) {
            // Cycles through the three chord tones and lifts the last two notes one more octave: C
            // gives 72, 76, 79, 72, 76, 79, 84, 88. Chords need at least three tones for this
            // index.
            int n = ch[size_t(e % 3)] + 12 + (e >= 6 ? 12 : 0);
            float f = Synth::MidiToHz(float(n));
            Synth::Tone(buf, t0 + e * beat / 2, 0.05, f, f, Wave::Bell, kBlip, 0.05f);
        }
        // The value scales all three drum sounds, and zero leaves them out.
        if (drums > 0) {
            for (int q = 0; q < 4; ++q) {
                double tq = t0 + q * beat;
                // Kick on the first and third beat, snare on the second and fourth, with a hi-hat
                // half a beat after each.
                if (q % 2 == 0)
                    Synth::Kick(buf, tq, 0.45f * drums);
                else
                    Synth::Snare(buf, tq, 0.16f * drums, seed + uint32_t(b * 8 + q));
                // b * 8 + q differs for every beat of the song, and the extra 1000 keeps hi-hat
                // seeds apart from snare seeds in songs of this length.
                Synth::HiHat(buf, tq + beat / 2, 0.06f * drums, seed + 1000 + uint32_t(b * 8 + q));
            }
        }
    }
    // Notes end 0.04 s early so that repeated pitches are heard as separate notes. A length must
    // therefore be longer than that: half a beat at 120 bpm leaves 0.21 s.
    for (const Note& n : melody) Lead(buf, n.beat * beat, n.length * beat - 0.04, n.midi, 0.22f);
    buf.Master(0.8f);
    return buf;
}

SoundBuffer BackgroundMusic() {
    // 12 bars at 120 bpm: 24 s, ending on G so the loop falls back to C.
    std::vector<Note> m;
    // Turns beats within a bar into beats from the start of the song: beat 2 of bar 3 becomes 14.
    // Bars count from 0.
    auto bar = [&](int b, std::initializer_list<Note> notes) {
        for (Note n : notes) m.push_back({b * 4 + n.beat, n.length, n.midi});
    };
    // The lengths in each bar add up to four beats and follow on without gaps, so a changed note
    // needs its neighbours adjusted.
    bar(0, {{0, 1, 76}, {1, 1, 79}, {2, 1.5f, 84}, {3.5f, 0.5f, 79}});
    bar(1, {{0, 1, 74}, {1, 1, 79}, {2, 1, 83}, {3, 1, 81}});
    bar(2, {{0, 1.5f, 84}, {1.5f, 0.5f, 83}, {2, 1, 81}, {3, 1, 76}});
    bar(3, {{0, 1, 77}, {1, 1, 81}, {2, 2, 79}});
    bar(4, {{0, 0.5f, 76}, {0.5f, 0.5f, 77}, {1, 1, 79}, {2, 1, 84}, {3, 1, 88}});
    bar(5, {{0, 1.5f, 86}, {1.5f, 0.5f, 83}, {2, 2, 79}});
    bar(6, {{0, 1, 81}, {1, 1, 84}, {2, 1, 81}, {3, 1, 77}});
    bar(7, {{0, 1, 79}, {1, 1, 83}, {2, 2, 86}});
    bar(8, {{0, 1, 88}, {1, 0.5f, 86}, {1.5f, 0.5f, 84}, {2, 2, 81}});
    bar(9, {{0, 1, 79}, {1, 1, 83}, {2, 1, 88}, {3, 1, 86}});
    bar(10, {{0, 1, 84}, {1, 1, 81}, {2, 1, 77}, {3, 1, 81}});
    bar(11, {{0, 2, 79}, {2, 1, 74}, {3, 1, 71}});
    // The twelve letters line up with bars 0 to 11 above; adding or removing a bar means changing
    // both.
    return Song(120, "CGaFCGFGaeFG", m, 1.0f, 100);
}

SoundBuffer ResultMusic() {
    // A bright fanfare phrase over 6 bars at 120 bpm (12 s loop).
    std::vector<Note> m;
    auto bar = [&](int b, std::initializer_list<Note> notes) {
        for (Note n : notes) m.push_back({b * 4 + n.beat, n.length, n.midi});
    };
    bar(0, {{0, 0.5f, 72}, {0.5f, 0.5f, 76}, {1, 0.5f, 79}, {1.5f, 0.5f, 84}, {2, 2, 88}});
    bar(1, {{0, 1, 86}, {1, 1, 84}, {2, 1, 81}, {3, 1, 84}});
    bar(2, {{0, 1.5f, 86}, {1.5f, 0.5f, 84}, {2, 1, 83}, {3, 1, 79}});
    bar(3, {{0, 0.5f, 76}, {0.5f, 0.5f, 79}, {1, 0.5f, 84}, {1.5f, 0.5f, 88}, {2, 2, 91}});
    bar(4, {{0, 1, 89}, {1, 1, 88}, {2, 1, 86}, {3, 1, 84}});
    bar(5, {{0, 2, 86}, {2, 1, 83}, {3, 1, 79}});
    // Lighter drums than the background music, 0.6 against 1.0, and a separate seed range for its
    // noise.
    return Song(120, "CFGCFG", m, 0.6f, 200);
}

using Maker = std::function<void(SoundBuffer&)>;

SoundBuffer Effect(double seconds, const Maker& make) {
    SoundBuffer buf(seconds, false);
    // Runs the callback at once, so lambdas passed in may capture local values.
    make(buf);
    // Short fade at the end so a tail cut by the clip length never clicks.
    size_t fade = std::min(buf.size(), size_t(SoundBuffer::kRate / 100));
    for (size_t i = 0; i < fade; ++i) {
        size_t at = buf.size() - fade + i;
        // The gain falls in a straight line from 1 to 1 / fade: four samples would get 1, 0.75,
        // 0.5 and 0.25.
        buf.Set(at, buf.At(at) * float(fade - i) / float(fade));
    }
    buf.Master(0.85f);
    return buf;
}

// Clear of a big block: a pop and a rising chime; `step` 0..4 lifts the pitch.
SoundBuffer BigBlockClear(int step) {
    const int roots[] = {72, 74, 76, 79, 81};
    // Indexes the table directly, so step must stay within 0 to 4.
    int r = roots[step];
    return Effect(0.75, [r, step](SoundBuffer& b) {
        // The pop is a fast slide from 900 down to 200 Hz with a short noise burst on top.
        Synth::Tone(b, 0, 0.05, 900, 200, Wave::Sine, {0.001f, 0.04f, 0.0f, 0.05f}, 0.5f);
        Synth::Noise(b, 0, 0.03, {0.001f, 0.03f, 0.0f, 0.05f}, 0.25f, 0.5f, 0.5f, 300 + uint32_t(step));
        // A major chord plus the octave: step 0 plays 72, 76, 79, 84, starting 55 ms apart from
        // 0.03 s.
        const int arp[] = {0, 4, 7, 12};
        for (int i = 0; i < 4; ++i) {
            float f = Synth::MidiToHz(float(r + arp[i]));
            Synth::Tone(b, 0.03 + i * 0.055, 0.05, f, f, Wave::Bell, kChime, 0.32f);
        }
        // Two octaves above the root, entering at 0.25 s, after the last chord note has started at
        // 0.195 s.
        float top = Synth::MidiToHz(float(r + 24));
        Synth::Tone(b, 0.25, 0.1, top, top, Wave::Sine, {0.002f, 0.2f, 0.0f, 0.25f}, 0.12f);
    });
}

// A finished effect with its target: the folder is relative to the assets root, and the name has
// no extension.
struct Clip {
    std::string folder;
    std::string name;
    SoundBuffer buffer;
};

std::vector<Clip> Effects() {
    std::vector<Clip> clips;
    // Takes the buffer by value and moves it into the list, so the samples need not be copied
    // again.
    auto add = [&](const std::string& folder, const std::string& name, SoundBuffer buf) {
        clips.push_back({folder, name, std::move(buf)});
    };
    // Folder and name become the output path, so changing either one writes a different file.
    add("Common/", "UI_Button", Effect(0.09, [](SoundBuffer& b) {
            Synth::Tone(b, 0, 0.02, 1400, 900, Wave::Sine, {0.001f, 0.02f, 0.0f, 0.04f}, 0.6f);
            Synth::Tone(b, 0, 0.015, 2800, 2000, Wave::Sine, {0.001f, 0.01f, 0.0f, 0.02f}, 0.2f);
        }));
    add("Sound/SE/", "SE_BlockTap", Effect(0.2, [](SoundBuffer& b) {
            Synth::Tone(b, 0, 0.06, 520, 260, Wave::Sine, {0.002f, 0.05f, 0.0f, 0.08f}, 0.7f);
            // Noise calls in this list use the seeds 401 to 410, one each, so no two share a seed.
            Synth::Noise(b, 0, 0.02, {0.001f, 0.02f, 0.0f, 0.02f}, 0.15f, 0.3f, 0, 401);
        }));
    add("Sound/SE/", "SE_BlockDrop", Effect(0.1, [](SoundBuffer& b) {
            Synth::Tone(b, 0, 0.02, 300, 180, Wave::Sine, {0.001f, 0.03f, 0.0f, 0.04f}, 0.5f);
        }));
    add("Sound/SE/", "SE_MakeBigBlock", Effect(0.8, [](SoundBuffer& b) {
            Synth::Tone(b, 0, 0.25, 300, 900, Wave::Triangle, {0.01f, 0.2f, 0.5f, 0.1f}, 0.3f);
            const int notes[] = {72, 79, 84};
            // Loop counts like this one are written by hand and must match the array above; a
            // larger count would read past its end.
            for (int i = 0; i < 3; ++i) {
                float f = Synth::MidiToHz(float(notes[i]));
                Synth::Tone(b, 0.15 + i * 0.07, 0.05, f, f, Wave::Bell, kChime, 0.35f);
            }
        }));
    add("Sound/SE/", "SE_StarBlock", Effect(0.7, [](SoundBuffer& b) {
            for (int i = 0; i < 8; ++i) {
                // Steps of two semitones climb from 84 to 98, each 35 ms after the last.
                float f = Synth::MidiToHz(float(84 + i * 2));
                Synth::Tone(b, i * 0.035, 0.03, f, f, Wave::Bell, {0.001f, 0.1f, 0.0f, 0.2f}, 0.25f);
            }
        }));
    add("Sound/SE/", "SE_BigStar", Effect(1.6, [](SoundBuffer& b) {
            Synth::Noise(b, 0, 0.6, {0.2f, 0.4f, 0.3f, 0.5f}, 0.3f, 0.25f, 0.6f, 402);
            Synth::Tone(b, 0, 0.6, 200, 1200, Wave::Saw, {0.05f, 0.3f, 0.4f, 0.3f}, 0.12f);
            const int notes[] = {72, 76, 79, 84, 88, 91, 96};
            // The bells start at 0.3 s, halfway through the rising sweep, and the last enters at
            // 0.66 s, leaving most of the 1.6 s for ringing out.
            for (int i = 0; i < 7; ++i) {
                float f = Synth::MidiToHz(float(notes[i]));
                Synth::Tone(b, 0.3 + i * 0.06, 0.06, f, f, Wave::Bell, {0.002f, 0.3f, 0.0f, 0.4f}, 0.3f);
            }
        }));
    add("Sound/SE/", "SE_Heart", Effect(0.25, [](SoundBuffer& b) {
            Synth::Tone(b, 0, 0.08, 700, 1100, Wave::Sine, {0.003f, 0.06f, 0.2f, 0.08f}, 0.5f);
        }));
    add("Sound/SE/", "SE_HeartPlus", Effect(0.55, [](SoundBuffer& b) {
            Synth::Tone(b, 0, 0.06, Synth::MidiToHz(79), Synth::MidiToHz(79), Wave::Bell, kChime, 0.4f);
            Synth::Tone(b, 0.08, 0.06, Synth::MidiToHz(84), Synth::MidiToHz(84), Wave::Bell, kChime, 0.4f);
        }));
    add("Sound/SE/", "SE_IceBreak", Effect(0.45, [](SoundBuffer& b) {
            Synth::Noise(b, 0, 0.05, {0.001f, 0.06f, 0.0f, 0.15f}, 0.6f, 0.9f, 0.85f, 403);
            for (int i = 0; i < 5; ++i) {
                // Evenly spaced frequencies from 2400 to 4520 Hz rather than notes of a scale,
                // each sliding down by a tenth.
                float f = 2400.0f + i * 530;
                Synth::Tone(b, 0.01 + i * 0.03, 0.01, f, f * 0.9f, Wave::Sine, {0.001f, 0.03f, 0.0f, 0.06f},
                            0.22f);
            }
        }));
    add("Sound/SE/", "SE_Combo", Effect(0.45, [](SoundBuffer& b) {
            const int notes[] = {76, 79, 84};
            // All three notes start at time 0, so they sound as one chord instead of a run.
            for (int n : notes) {
                float f = Synth::MidiToHz(float(n));
                Synth::Tone(b, 0, 0.12, f, f, Wave::Square, {0.003f, 0.1f, 0.2f, 0.2f}, 0.14f);
            }
        }));
    add("Sound/SE/", "SE_Item_Refresh", Effect(0.9, [](SoundBuffer& b) {
            Synth::Noise(b, 0, 0.5, {0.15f, 0.2f, 0.5f, 0.3f}, 0.5f, 0.2f, 0.5f, 404);
            Synth::Tone(b, 0, 0.6, 300, 1200, Wave::Sine, {0.05f, 0.3f, 0.5f, 0.2f}, 0.2f, 0.05f, 12);
        }));
    add("Sound/SE/", "SE_Item_MakeBigBlock", Effect(1.0, [](SoundBuffer& b) {
            for (int i = 0; i < 10; ++i) {
                // Multiplying by 5 and wrapping at 14 scatters the pitches without repeats: 84,
                // 89, 94, 85, 90, 95, 86 and so on, up to 96.
                float f = Synth::MidiToHz(float(84 + (i * 5) % 14));
                Synth::Tone(b, i * 0.05, 0.04, f, f, Wave::Bell, {0.001f, 0.15f, 0.0f, 0.25f}, 0.22f);
            }
            Synth::Tone(b, 0, 0.5, 400, 800, Wave::Triangle, {0.1f, 0.3f, 0.4f, 0.3f}, 0.1f, 0.02f, 7);
        }));
    add("Sound/SE/", "SE_Item_BreakLock", Effect(0.7, [](SoundBuffer& b) {
            // Three stages: a low thump at once, a second noise burst at 0.06 s, then four high
            // pings from 0.07 s.
            Synth::Tone(b, 0, 0.05, 160, 60, Wave::Sine, {0.001f, 0.12f, 0.0f, 0.15f}, 0.8f);
            Synth::Noise(b, 0, 0.04, {0.001f, 0.05f, 0.0f, 0.1f}, 0.4f, 0.4f, 0, 405);
            Synth::Noise(b, 0.06, 0.05, {0.001f, 0.08f, 0.0f, 0.2f}, 0.5f, 0.9f, 0.85f, 406);
            for (int i = 0; i < 4; ++i)
                Synth::Tone(b, 0.07 + i * 0.04, 0.01, 2600.0f + i * 700, 2300.0f + i * 700, Wave::Sine, kBlip,
                            0.2f);
        }));
    add("Sound/SE/", "SE_Item_HeartPlus", Effect(0.8, [](SoundBuffer& b) {
            const int notes[] = {72, 76, 79, 84};
            for (int i = 0; i < 4; ++i) {
                float f = Synth::MidiToHz(float(notes[i]));
                Synth::Tone(b, i * 0.08, 0.1, f, f, Wave::Triangle, kPluck, 0.3f);
            }
        }));
    add("Sound/SE/", "SE_ItemOpen", Effect(0.8, [](SoundBuffer& b) {
            Synth::Tone(b, 0, 0.04, 1200, 1200, Wave::Bell, kChime, 0.4f);
            // 1800 is 1.5 times 1200 Hz, so the second bell is a fifth higher.
            Synth::Tone(b, 0.1, 0.04, 1800, 1800, Wave::Bell, {0.001f, 0.3f, 0.0f, 0.4f}, 0.4f);
        }));
    add("Sound/SE/", "SE_Countdown", Effect(0.15, [](SoundBuffer& b) {
            Synth::Tone(b, 0, 0.04, 1000, 1000, Wave::Square, {0.001f, 0.04f, 0.0f, 0.04f}, 0.25f);
        }));
    add("Sound/SE/", "SE_Gauge", Effect(0.7, [](SoundBuffer& b) {
            for (int i = 0; i < 10; ++i) {
                // A fixed ratio makes the steps sound even: ten tones rise from 500 to about 919
                // Hz.
                float f = 500.0f * std::pow(1.07f, float(i));
                Synth::Tone(b, i * 0.06, 0.02, f, f, Wave::Sine, kBlip, 0.3f);
            }
        }));
    add("Sound/SE/", "SE_GaugeFull", Effect(0.7, [](SoundBuffer& b) {
            Synth::Tone(b, 0, 0.1, Synth::MidiToHz(88), Synth::MidiToHz(88), Wave::Bell,
                        {0.001f, 0.3f, 0.0f, 0.4f}, 0.45f);
        }));
    add("Sound/SE/", "SE_PopupOpen", Effect(0.25, [](SoundBuffer& b) {
            Synth::Noise(b, 0, 0.1, {0.03f, 0.08f, 0.0f, 0.08f}, 0.3f, 0.3f, 0.6f, 407);
            Synth::Tone(b, 0, 0.12, 400, 800, Wave::Sine, {0.01f, 0.08f, 0.2f, 0.08f}, 0.25f);
        }));
    add("Sound/SE/", "SE_PopupClose", Effect(0.25, [](SoundBuffer& b) {
            Synth::Noise(b, 0, 0.1, {0.02f, 0.08f, 0.0f, 0.08f}, 0.3f, 0.3f, 0.6f, 408);
            // The slide of the opening sound in reverse, 800 to 400 Hz, so the two work as a pair
            // and are best changed together.
            Synth::Tone(b, 0, 0.12, 800, 400, Wave::Sine, {0.01f, 0.08f, 0.2f, 0.08f}, 0.25f);
        }));
    add("Sound/SE/", "SE_GiftBox", Effect(1.2, [](SoundBuffer& b) {
            Synth::Noise(b, 0, 0.08, {0.002f, 0.05f, 0.0f, 0.1f}, 0.4f, 0.6f, 0.4f, 409);
            const int notes[] = {79, 84, 88, 91, 96};
            for (int i = 0; i < 5; ++i) {
                // The bells wait 0.08 s for the opening noise, then follow 70 ms apart.
                float f = Synth::MidiToHz(float(notes[i]));
                Synth::Tone(b, 0.08 + i * 0.07, 0.06, f, f, Wave::Bell, {0.001f, 0.25f, 0.0f, 0.4f}, 0.3f);
            }
        }));
    add("Sound/SE/", "SE_PlayCountLow", Effect(0.4, [](SoundBuffer& b) {
            Synth::Tone(b, 0, 0.08, 660, 660, Wave::Square, {0.002f, 0.06f, 0.3f, 0.05f}, 0.2f);
            Synth::Tone(b, 0.15, 0.08, 520, 520, Wave::Square, {0.002f, 0.06f, 0.3f, 0.05f}, 0.2f);
        }));
    add("Sound/SE_BGHold/", "SE_NewRecord", Effect(2.0, [](SoundBuffer& b) {
            // Times here are seconds and go to Tone unconverted. The fifth note starts at 0.9 s
            // while the fourth still sounds until 1.05 s.
            const Note fan[] = {{0, 0.15f, 72},    {0.15f, 0.15f, 76}, {0.3f, 0.15f, 79},
                                {0.45f, 0.6f, 84}, {0.9f, 0.2f, 83},   {1.1f, 0.6f, 88}};
            for (const Note& n : fan) {
                float f = Synth::MidiToHz(float(n.midi));
                Synth::Tone(b, n.beat, n.length, f, f, Wave::Square, {0.004f, 0.15f, 0.5f, 0.2f}, 0.16f,
                            0.006f);
                Synth::Tone(b, n.beat, n.length, f / 2, f / 2, Wave::Triangle, kPluck, 0.2f);
            }
            // Starts together with the last and highest note at 1.1 s.
            Synth::Noise(b, 1.1, 0.5, {0.01f, 0.4f, 0.1f, 0.3f}, 0.08f, 0.9f, 0.9f, 410);
        }));
    add("Sound/SE_BGHold/", "SE_LevelUp", Effect(1.3, [](SoundBuffer& b) {
            const int notes[] = {67, 72, 76, 79, 84};
            for (int i = 0; i < 5; ++i) {
                float f = Synth::MidiToHz(float(notes[i]));
                // The last note is held for 0.5 s while the earlier ones stop just before the next
                // begins, 0.09 s apart.
                Synth::Tone(b, i * 0.09, i == 4 ? 0.5 : 0.08, f, f, Wave::Triangle, kPluck, 0.3f);
                Synth::Tone(b, i * 0.09, 0.05, f * 2, f * 2, Wave::Bell, kChime, 0.12f);
            }
        }));
    add("Sound/SE_BGOff/", "SE_GameOver", Effect(1.9, [](SoundBuffer& b) {
            const int notes[] = {76, 74, 71, 67, 60};
            for (int i = 0; i < 5; ++i) {
                float f = Synth::MidiToHz(float(notes[i]));
                // A falling line whose last note starts at 0.88 s and is held for 0.6 s, which
                // leaves 0.42 s of the clip for its tail.
                Synth::Tone(b, i * 0.22, i == 4 ? 0.6 : 0.18, f, f, Wave::Triangle,
                            {0.004f, 0.2f, 0.5f, 0.3f}, 0.3f, 0.006f);
            }
        }));
    return clips;
}

}  // namespace

// Writes the music, the five big-block sounds and the effects below the assets root. Returns true
// only if every file was written.
bool SoundArt::WriteAll(const std::string& assetsRoot) {
    namespace fs = std::filesystem;
    bool ok = true;
    auto write = [&](const std::string& folder, const std::string& name, const SoundBuffer& buf) {
        std::error_code ec;
        // Creates missing parent folders too. With the error_code form an existing folder is fine
        // and a failed create does not throw; the outcome is judged by the WAV write that follows.
        fs::create_directories(fs::path(assetsRoot) / folder, ec);
        bool w = buf.WriteWav((fs::path(assetsRoot) / folder / (name + ".wav")).string());
        if (w)
            std::printf("sound %s%s: %.2f s%s\n", folder.c_str(), name.c_str(), buf.seconds(),
                        buf.loop() ? " (loop)" : "");
        // Remembers a failure without stopping, so the remaining files are still written.
        ok = w && ok;
    };
    write("Sound/", "BackgroundSound", BackgroundMusic());
    write("Sound/", "Result", ResultMusic());
    // File names count from 1 and steps from 0: BigBlock_1 is step 0, the lowest pitch.
    for (int i = 0; i < 5; ++i) write("Sound/", "BigBlock_" + std::to_string(i + 1), BigBlockClear(i));
    // Builds the full list first, so all effect buffers are in memory until the loop ends.
    for (const Clip& c : Effects()) write(c.folder, c.name, c.buffer);
    return ok;
}

}  // namespace assetgen
