/*
 * Synthesises the game's audio in memory: background music tracks from the kTracks table, six
 * looping ambiences, named short effects and a boss clip. makeSounds drives everything. Each piece
 * becomes a synth::Audio that is either stored in the sink directly as WAV, or written as a WAV to
 * a work folder and queued. Queued files go to one batched ffmpeg run per codec through MediaJobs.
 * Random choices come from Noise objects built with fixed seeds, and effects are picked by the
 * file stem of each kDemoEffectSounds entry.
 */
#include "sound_art.h"

#include "demo_pack_sounds.h"
#include "sound_synth.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <functional>

namespace quenlor::artgen {

using namespace synth;

namespace {

constexpr int kMusicRate = 44100;
// Ambiences render at half the music rate.
constexpr int kAmbienceRate = 22050;
constexpr int kEffectRate = 44100;

// Semitone offsets of the seven scale degrees above the root.
struct Mode {
    int steps[7];
};
constexpr Mode kAeolian{{0, 2, 3, 5, 7, 8, 10}};
constexpr Mode kDorian{{0, 2, 3, 5, 7, 9, 10}};
constexpr Mode kPhrygian{{0, 1, 3, 5, 7, 8, 10}};
// Aeolian with the seventh raised to 11 semitones, the harmonic minor scale.
constexpr Mode kHarmonic{{0, 2, 3, 5, 7, 8, 11}};

enum class Lead { Pluck, Bell, Flute, Choir };

// One background track: a minor-mode chord loop under a slow melody, each with its own colour.
struct Track {
    int root; // MIDI note of the key
    Mode mode;
    double bpm;
    // Bar b plays progression[b % 4], so tracks longer than four bars repeat the cycle.
    int progression[4]; // scale degrees of the four chords
    Lead lead;
    bool drums;
    bool drone;
    // Passed to pad for every chord voice of the track.
    double padCutoff;
};

// Rows hold root, mode, bpm, progression, lead, drums, drone and pad cutoff. renderTrack indexes
// them with number - 1.
const Track kTracks[kBackgroundTrackCount] = {
    {57, kAeolian, 72, {0, 5, 6, 0}, Lead::Pluck, false, true, 900},
    {50, kDorian, 84, {0, 3, 0, 4}, Lead::Flute, false, false, 1200},
    {55, kPhrygian, 66, {0, 1, 0, 6}, Lead::Bell, false, true, 700},
    {52, kHarmonic, 96, {0, 3, 4, 0}, Lead::Pluck, true, false, 1500},
    {48, kAeolian, 60, {0, 2, 5, 4}, Lead::Choir, false, true, 600},
    {53, kDorian, 78, {0, 6, 3, 0}, Lead::Bell, false, false, 1000},
    {45, kHarmonic, 88, {0, 5, 3, 4}, Lead::Flute, true, true, 1100},
    {59, kAeolian, 70, {0, 3, 6, 2}, Lead::Pluck, false, false, 800},
    {47, kPhrygian, 92, {0, 1, 6, 0}, Lead::Choir, true, false, 1300},
    {54, kDorian, 64, {0, 4, 3, 0}, Lead::Flute, false, true, 750},
    {51, kHarmonic, 100, {0, 4, 5, 4}, Lead::Pluck, true, true, 1600},
    {56, kAeolian, 68, {0, 5, 2, 6}, Lead::Bell, false, false, 850},
};

// Accepts any integer degree, negatives included. octave is floor(degree / 7) and index lands in
// 0..6. Root 57 Aeolian, degree 9: octave 1, index 2, giving 57 + 12 + 3 = 72. Degree -1: octave
// -1, index 6, giving 57 - 12 + 10 = 55.
int degreeNote(const Track& track, int degree) {
    const int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
    const int index = degree - octave * 7;
    return track.root + 12 * octave + track.mode.steps[index];
}

// Each lead renders longer than seconds, so the note rings past the next melody step. Choir blends
// a pad with a tone an octave up, 70/30, over their common length.
std::vector<float> leadNote(const Track& track, int rate, double seconds, double hz, std::uint32_t seed) {
    std::vector<float> note;
    switch (track.lead) {
    case Lead::Pluck:
        note = pluck(rate, seconds + 0.8, hz, seed, 0.994);
        gain(note, 0.55);
        break;
    case Lead::Bell:
        note = bell(rate, seconds + 1.2, hz, 2.2);
        gain(note, 0.32);
        break;
    case Lead::Flute:
        note = tone(rate, seconds + 0.3, hz, 4, 0.28, 5.2, 0.006);
        applyEnvelope(note, rate, 0.06, 0.1, 0.8, seconds * 0.9, 0.25);
        gain(note, 0.4);
        break;
    case Lead::Choir: {
        note = pad(rate, seconds + 0.6, hz, 1400, seed);
        std::vector<float> upper = tone(rate, seconds + 0.6, hz * 2, 3, 0.4, 4.5, 0.004);
        for (size_t i = 0; i < note.size() && i < upper.size(); ++i)
            note[i] = 0.7f * note[i] + 0.3f * upper[i];
        applyEnvelope(note, rate, 0.3, 0.2, 0.85, seconds, 0.5);
        gain(note, 0.5);
        break;
    }
    }
    return note;
}

// number is 1-based. bars = round(12 s / bar length), clamped to 4..8. At 72 bpm a bar is 3.33 s,
// and 3.6 rounds to 4 bars of 15.8 s total. At 100 bpm a bar is 2.4 s, giving 5 bars. The extra
// 2.5 s holds note tails and reverb.
Audio renderTrack(int number) {
    const Track& track = kTracks[number - 1];
    const double beat = 60.0 / track.bpm;
    const double bar = beat * 4;
    const int bars = std::clamp(int(std::lround(12.0 / bar)), 4, 8);
    Audio audio(kMusicRate, 2, bars * bar + 2.5);
    Noise random(std::uint32_t(number * 7919));

    if (track.drone) {
        // Two sustained tones, two octaves below the root and a fifth above that, panned slightly
        // apart. The envelope holds until 2.5 s before the end.
        for (int interval : {-24, -17}) {
            std::vector<float> d =
                tone(kMusicRate, audio.seconds(), midiToHz(track.root + interval), 6, 0.45, 0.2, 0.002);
            applyEnvelope(d, kMusicRate, 1.5, 0.1, 1.0, audio.seconds() - 2.5, 2.0);
            audio.mixIn(d, 0, 0.09, interval == -24 ? -0.2 : 0.2);
        }
    }
    int previousDegree = 4;
    for (int b = 0; b < bars; ++b) {
        const int degree = track.progression[b % 4];
        const double start = b * bar;
        // Voices sit on degree, degree + 2 and degree + 4, a triad stacked in thirds within the
        // mode and dropped an octave. They are panned -0.5, 0 and 0.5. Each pad lasts bar + 1.2 s,
        // so chords overlap into the next bar.
        for (int voice = 0; voice < 3; ++voice) {
            const double hz = midiToHz(degreeNote(track, degree + 2 * voice) - 12 + (voice == 0 ? 0 : 0));
            std::vector<float> p =
                pad(kMusicRate, bar + 1.2, hz, track.padCutoff, std::uint32_t(b * 31 + voice));
            applyEnvelope(p, kMusicRate, 0.45, 0.3, 0.8, bar, 1.1);
            audio.mixIn(p, start, 0.1, (voice - 1) * 0.5);
        }
        // Bass on the first and third beat.
        for (int hit : {0, 2}) {
            // Two octaves below the chord's root degree, 1.8 beats long.
            const double hz = midiToHz(degreeNote(track, degree) - 24);
            std::vector<float> bass = tone(kMusicRate, beat * 1.8, hz, 5, 0.5);
            applyEnvelope(bass, kMusicRate, 0.01, 0.3, 0.5, beat * 1.4, 0.3);
            audio.mixIn(bass, start + hit * beat, 0.22, 0.0);
        }
        if (track.drums) {
            // A thump lands on every beat, louder on beats 1 and 3. A noise brush is added on
            // beats 2 and 4.
            for (int k = 0; k < 4; ++k) {
                std::vector<float> drum = thump(kMusicRate, 0.6, 140, 52);
                audio.mixIn(drum, start + k * beat, k % 2 == 0 ? 0.55 : 0.3, -0.1);
                if (k % 2 == 1) {
                    std::vector<float> brush =
                        noiseBurst(kMusicRate, 0.25, 5000, 2500, 1.2, std::uint32_t(b * 4 + k));
                    applyEnvelope(brush, kMusicRate, 0.002, 0.2, 0.0, 0.2, 0.05);
                    audio.mixIn(brush, start + k * beat, 0.12, 0.3);
                }
            }
        }
        // Melody: chord tones on strong beats, a walk through the scale between them, some rests.
        const int steps = track.bpm < 75 ? 4 : 8;
        // Tracks under 75 bpm get four melody steps per bar, faster ones eight.
        const double step = bar / steps;
        for (int s = 0; s < steps; ++s) {
            // In the last bar the melody stops after the half-bar step (s 0..4 when steps = 8),
            // leaving the tail clear for reverb and fade.
            if (b == bars - 1 && s > steps / 2)
                break;
            // About 28% of steps rest, but the first step of each bar always plays.
            if (random.uniform() < 0.28 && s != 0)
                continue;
            int note;
            // Steps 0 and steps / 2 take a chord tone from degree upward. Other steps move a small
            // random amount from the previous melody degree.
            if (s % (steps / 2) == 0)
                note = degree + 2 * random.below(3);
            else
                note = previousDegree + (random.below(3) - 1) * (1 + random.below(2));
            // The clamp keeps the melody between the root and degree 9, an octave and a third up.
            // The +12 below lifts the whole melody an octave above the key.
            note = std::clamp(note, 0, 9);
            previousDegree = note;
            // About 30% of notes last two steps and overlap the next.
            const double length = step * (1 + (random.uniform() < 0.3 ? 1 : 0));
            std::vector<float> n = leadNote(track, kMusicRate, length, midiToHz(degreeNote(track, note) + 12),
                                            std::uint32_t(b * 100 + s + number));
            audio.mixIn(n, start + s * step, 0.3, random.uniform() * 0.6 - 0.3);
        }
    }
    // Normalising comes last, so the level it sets already includes the reverb tail and fades.
    reverb(audio, 0.85, 0.35);
    fadeEdges(audio, 0.4, 2.0);
    normalize(audio, 0.85);
    return audio;
}

// A loop of `seconds` (after the overlap is folded in) built by `fill` at the ambience rate.
template <typename Fill> Audio ambience(double seconds, Fill fill) {
    // The two extra seconds are the overlap that makeLoop(audio, 2.0) folds back to make the seam
    // loop.
    Audio audio(kAmbienceRate, 1, seconds + 2.0);
    fill(audio);
    makeLoop(audio, 2.0);
    normalize(audio, 0.7);
    return audio;
}

// Band-filtered white noise written to channel 0 only. The centre swings with two slow sines
// scaled by howl, and a 0.07 Hz swell moves the level between 0.2 and 1.0. With centre 500 and
// howl 0.35 the centre stays within about 272..728 Hz, and Q rises with howl. One Filter carries
// its state across every sample.
void wind(Audio& audio, std::uint32_t seed, double centre, double level, double howl) {
    Noise noise(seed);
    Filter filter(audio.rate);
    const int n = audio.frames();
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / audio.rate;
        const double sweep = centre * (1.0 + howl * std::sin(2 * M_PI * 0.11 * t) +
                                       0.3 * howl * std::sin(2 * M_PI * 0.37 * t));
        const double swell = 0.6 + 0.4 * std::sin(2 * M_PI * 0.07 * t + 1.0);
        audio.at(i, 0) += float(level * swell * filter.band(noise.white(), sweep, 1.5 + 4 * howl));
    }
}

// Each call is 2 or more chirps 0.13 s apart, starting between 0.3 s and 1.2 s before the end. A
// chirp lasts 90 ms, rising up to 35% above base and back in a half-sine, with a 45 Hz warble.
// Phase is accumulated, so the changing pitch stays continuous.
void birds(Audio& audio, std::uint32_t seed, int count) {
    Noise random(seed);
    for (int k = 0; k < count; ++k) {
        const double start = 0.3 + random.uniform() * (audio.seconds() - 1.5);
        const int chirps = 2 + random.below(4);
        const double base = 2600 + random.uniform() * 1800;
        for (int c = 0; c < chirps; ++c) {
            std::vector<float> chirp(size_t(0.09 * audio.rate));
            double phase = 0;
            for (size_t i = 0; i < chirp.size(); ++i) {
                const double t = double(i) / audio.rate;
                const double f =
                    base * (1.0 + 0.35 * std::sin(M_PI * t / 0.09)) + 300 * std::sin(2 * M_PI * 45 * t);
                phase += f / audio.rate;
                chirp[i] = float(std::sin(2 * M_PI * phase) * std::sin(M_PI * t / 0.09));
            }
            audio.mixIn(chirp, start + c * 0.13, 0.18);
        }
    }
}

// Drops count copies of a sound at random times, each at 60-100% of level. Each copy is generated
// with seed + k, so the copies differ.
void scatter(Audio& audio, std::uint32_t seed, int count, double level,
             const std::function<std::vector<float>(std::uint32_t)>& sound) {
    Noise random(seed);
    for (int k = 0; k < count; ++k) {
        const double start = 0.2 + random.uniform() * (audio.seconds() - 1.0);
        audio.mixIn(sound(std::uint32_t(seed + k)), start, level * (0.6 + 0.4 * random.uniform()));
    }
}

// Takes the samples by value, so a freshly generated sound can be shaped inline and returned.
std::vector<float> enveloped(std::vector<float> s, int rate, double attack, double decay, double sustain,
                             double held, double release) {
    applyEnvelope(s, rate, attack, decay, sustain, held, release);
    return s;
}

Audio forest() {
    // Wind, six bird calls and five soft noise gusts.
    return ambience(10.0, [](Audio& a) {
        wind(a, 3, 500, 0.5, 0.35);
        birds(a, 5, 6);
        scatter(a, 9, 5, 0.25, [&a](std::uint32_t s) {
            return enveloped(noiseBurst(a.rate, 0.5, 3000, 1800, 0.8, s), a.rate, 0.08, 0.3, 0.2, 0.3, 0.15);
        });
    });
}

Audio swamp() {
    return ambience(10.0, [](Audio& a) {
        // Low, quiet wind under insects, bubbles and croaks. The insect band trembles at 31 Hz and
        // swells at 0.2 Hz. Croaks are tones pulsed at 22 Hz.
        wind(a, 4, 260, 0.25, 0.1);
        // Insects: a high band of noise trembling at about 30 Hz.
        Noise noise(12);
        Filter filter(a.rate);
        for (int i = 0; i < a.frames(); ++i) {
            const double t = double(i) / a.rate;
            a.at(i, 0) +=
                float(0.12 * (0.5 + 0.5 * std::sin(2 * M_PI * 31 * t)) *
                      (0.6 + 0.4 * std::sin(2 * M_PI * 0.2 * t)) * filter.band(noise.white(), 4200, 6));
        }
        // Bubbles rising and frogs croaking.
        scatter(a, 21, 14, 0.35, [&a](std::uint32_t s) {
            Noise r(s);
            return enveloped(thump(a.rate, 0.12, 500 + 400 * r.uniform(), 900), a.rate, 0.005, 0.05, 0.3,
                             0.06, 0.05);
        });
        scatter(a, 33, 5, 0.5, [&a](std::uint32_t s) {
            Noise r(s);
            std::vector<float> croak = tone(a.rate, 0.35, 110 + 40 * r.uniform(), 12, 0.75);
            for (size_t i = 0; i < croak.size(); ++i)
                croak[i] *= float(0.5 + 0.5 * std::sin(2 * M_PI * 22 * double(i) / a.rate));
            applyEnvelope(croak, a.rate, 0.02, 0.1, 0.7, 0.25, 0.08);
            return croak;
        });
    });
}

Audio haunted() {
    return ambience(10.0, [](Audio& a) {
        wind(a, 6, 700, 0.6, 0.55);
        // One bell buffer is mixed in twice, at 1 s and, quieter, at 6 s.
        std::vector<float> toll = bell(a.rate, 4.5, 98, 0.9);
        a.mixIn(toll, 1.0, 0.35);
        a.mixIn(toll, 6.0, 0.25);
    });
}

Audio hauntedHouse() {
    return ambience(10.0, [](Audio& a) {
        std::vector<float> drone = tone(a.rate, a.seconds(), 55, 6, 0.5, 0.13, 0.01);
        // A second drone at 1.498 × 55 Hz, close to a fifth above the first.
        std::vector<float> drone2 = tone(a.rate, a.seconds(), 55 * 1.498, 4, 0.4, 0.09, 0.01);
        a.mixIn(drone, 0, 0.25);
        a.mixIn(drone2, 0, 0.12);
        wind(a, 8, 1600, 0.15, 0.5);
        // Creaking boards: a resonant sweep of rough pulses.
        scatter(a, 41, 4, 0.45, [&a](std::uint32_t s) {
            Noise r(s);
            std::vector<float> creak(size_t(0.7 * a.rate));
            Filter f(a.rate);
            double phase = 0;
            // A pulse train at 35-60 Hz whose rate rises to 1.42× over 0.7 s. Each pulse is high
            // for 8% of its cycle, and a band filter sweeps 700 → 1200 → 700 Hz across it.
            const double base = 35 + 25 * r.uniform();
            for (size_t i = 0; i < creak.size(); ++i) {
                const double t = double(i) / a.rate;
                phase += base * (1 + 0.6 * t) / a.rate;
                const double pulse = phase - std::floor(phase) < 0.08 ? 1.0 : 0.0;
                creak[i] = f.band(float(pulse), 700 + 500 * std::sin(M_PI * t / 0.7), 8);
            }
            applyEnvelope(creak, a.rate, 0.05, 0.2, 0.7, 0.55, 0.15);
            return creak;
        });
    });
}

Audio hauntedInn() {
    return ambience(10.0, [](Audio& a) {
        // A low fire: rumble and crackles.
        Noise noise(51);
        Filter filter(a.rate);
        // Low-passed noise at 180 Hz for the fire's rumble, plus 40 very short noise crackles.
        for (int i = 0; i < a.frames(); ++i)
            a.at(i, 0) += 0.35f * filter.low(noise.white(), 180, 0.7);
        scatter(a, 53, 40, 0.25, [&a](std::uint32_t s) {
            return enveloped(noiseBurst(a.rate, 0.02, 3000, 1500, 1.0, s), a.rate, 0.001, 0.015, 0.0, 0.015,
                             0.005);
        });
        // A faint choir of the dead, a minor chord breathing in and out.
        for (double note : {57.0, 60.0, 64.0}) {
            std::vector<float> voice = tone(a.rate, a.seconds(), midiToHz(note), 3, 0.35, 4.0, 0.005);
            for (size_t i = 0; i < voice.size(); ++i)
                voice[i] *= float(0.5 + 0.5 * std::sin(2 * M_PI * 0.1 * double(i) / a.rate));
            a.mixIn(voice, 0, 0.07);
        }
    });
}

Audio tower() {
    return ambience(10.0, [](Audio& a) {
        wind(a, 61, 420, 0.45, 0.3);
        std::vector<float> hum = tone(a.rate, a.seconds(), 41.2, 8, 0.55, 0.08, 0.004);
        a.mixIn(hum, 0, 0.22);
        Noise r(63);
        // Five bells 2.1 s apart from 0.5 s, each pitched 76 plus a random multiple of 3
        // semitones.
        for (int k = 0; k < 5; ++k)
            a.mixIn(bell(a.rate, 3.0, midiToHz(76 + 3 * r.below(4)), 1.8), 0.5 + k * 2.1, 0.08, 0);
    });
}

// Effects are mono at the effect rate.
Audio effect(double seconds) {
    return Audio(kEffectRate, 1, seconds);
}

// Each recognised name builds its own layered sound. Any name not matched falls through to the
// victory fanfare at the end.
Audio effectSound(const QString& name) {
    const int r = kEffectRate;
    if (name == QLatin1String("hit")) {
        Audio a = effect(0.35);
        a.mixIn(thump(r, 0.3, 160, 55), 0, 0.9);
        a.mixIn(enveloped(noiseBurst(r, 0.12, 2500, 600, 0.9, 1), r, 0.001, 0.08, 0.0, 0.08, 0.02), 0, 0.7);
        return a;
    }
    if (name == QLatin1String("miss")) {
        Audio a = effect(0.4);
        a.mixIn(enveloped(noiseBurst(r, 0.35, 600, 3500, 2.5, 2), r, 0.12, 0.1, 0.5, 0.2, 0.1), 0, 0.9);
        return a;
    }
    if (name == QLatin1String("crit")) {
        Audio a = effect(0.8);
        a.mixIn(thump(r, 0.5, 200, 45), 0, 1.0);
        a.mixIn(enveloped(noiseBurst(r, 0.2, 4000, 800, 0.8, 3), r, 0.001, 0.15, 0.0, 0.15, 0.03), 0, 0.8);
        for (double f : {1320.0, 1870.0, 2650.0})
            a.mixIn(enveloped(tone(r, 0.7, f, 1, 0), r, 0.001, 0.6, 0.0, 0.6, 0.05), 0.01, 0.12);
        return a;
    }
    if (name == QLatin1String("death")) {
        Audio a = effect(1.1);
        std::vector<float> growl = tone(r, 0.8, 90, 14, 0.8, 7, 0.06);
        Filter f(r);
        // Across the growl the amplitude falls linearly to half, and the low-pass cutoff sweeps
        // from 900 down to 300 Hz. A body thump follows at 0.75 s.
        for (size_t i = 0; i < growl.size(); ++i)
            growl[i] = f.low(growl[i] * float(1.0 - 0.5 * double(i) / growl.size()),
                             900 - 600 * double(i) / growl.size(), 1.2);
        applyEnvelope(growl, r, 0.03, 0.3, 0.6, 0.6, 0.2);
        a.mixIn(growl, 0, 0.8);
        a.mixIn(thump(r, 0.4, 120, 40), 0.75, 1.0);
        return a;
    }
    if (name == QLatin1String("hurt")) {
        Audio a = effect(0.45);
        std::vector<float> grunt = tone(r, 0.3, 150, 10, 0.7);
        Filter f(r);
        for (size_t i = 0; i < grunt.size(); ++i)
            grunt[i] = f.band(grunt[i], 700, 2.5);
        applyEnvelope(grunt, r, 0.01, 0.1, 0.6, 0.2, 0.08);
        a.mixIn(grunt, 0.02, 0.9);
        a.mixIn(thump(r, 0.25, 130, 60), 0, 0.6);
        return a;
    }
    if (name == QLatin1String("slash")) {
        Audio a = effect(0.55);
        a.mixIn(enveloped(noiseBurst(r, 0.25, 1500, 7000, 3.0, 4), r, 0.05, 0.1, 0.4, 0.15, 0.05), 0, 0.9);
        for (double f : {2100.0, 3170.0})
            a.mixIn(enveloped(tone(r, 0.4, f, 1, 0), r, 0.001, 0.35, 0.0, 0.35, 0.05), 0.2, 0.1);
        return a;
    }
    if (name == QLatin1String("firebolt")) {
        Audio a = effect(1.0);
        a.mixIn(enveloped(noiseBurst(r, 0.5, 300, 2500, 1.5, 5), r, 0.25, 0.1, 0.8, 0.35, 0.1), 0, 0.8);
        // Fourteen crackles 45 ms apart from 0.1 s, then an impact thump and a noise burst at 0.45
        // s.
        for (int k = 0; k < 14; ++k)
            a.mixIn(enveloped(noiseBurst(r, 0.02, 4000, 2000, 1.0, std::uint32_t(k + 50)), r, 0.001, 0.015, 0,
                              0.015, 0.004),
                    0.1 + k * 0.045, 0.5);
        a.mixIn(thump(r, 0.5, 110, 38), 0.45, 1.0);
        a.mixIn(enveloped(noiseBurst(r, 0.45, 900, 200, 0.7, 6, false), r, 0.002, 0.4, 0, 0.4, 0.05), 0.45,
                0.8);
        return a;
    }
    if (name == QLatin1String("mend")) {
        Audio a = effect(1.6);
        // C major arpeggio (C5, E5, G5, C6) with bells 90 ms apart.
        const double notes[] = {72, 76, 79, 84};
        for (int k = 0; k < 4; ++k)
            a.mixIn(bell(r, 1.2, midiToHz(notes[k]), 3.0), k * 0.09, 0.25);
        a.mixIn(enveloped(noiseBurst(r, 1.0, 6000, 9000, 2.0, 7), r, 0.2, 0.3, 0.4, 0.6, 0.3), 0, 0.2);
        return a;
    }
    if (name == QLatin1String("rat")) {
        Audio a = effect(0.6);
        // Three 80 ms squeaks 150 ms apart, each sweeping up and back down around 2.8-4 kHz.
        for (int k = 0; k < 3; ++k) {
            std::vector<float> squeak(size_t(0.08 * r));
            double phase = 0;
            for (size_t i = 0; i < squeak.size(); ++i) {
                const double t = double(i) / r;
                phase += (2800 + 1200 * std::sin(M_PI * t / 0.08) + 150 * std::sin(2 * M_PI * 60 * t)) / r;
                squeak[i] = float(std::sin(2 * M_PI * phase) * std::sin(M_PI * t / 0.08));
            }
            a.mixIn(squeak, 0.02 + k * 0.15, 0.5);
        }
        return a;
    }
    if (name == QLatin1String("wolf")) {
        Audio a = effect(2.3);
        std::vector<float> howl(size_t(2.1 * r));
        double phase = 0;
        for (size_t i = 0; i < howl.size(); ++i) {
            const double t = double(i) / r;
            // Pitch rises from 380 to 600 Hz at 0.8 s and returns to 380 at 1.6 s, then falls 120
            // Hz per second after 1.5 s. At 2.1 s it reaches 380 - 72 = 308 Hz. A 1% vibrato at
            // 5.5 Hz and two harmonics colour it.
            const double pitch =
                380 + 220 * std::sin(M_PI * std::min(1.0, t / 1.6)) - 120 * std::max(0.0, t - 1.5);
            phase += pitch * (1 + 0.01 * std::sin(2 * M_PI * 5.5 * t)) / r;
            howl[i] = float(std::sin(2 * M_PI * phase) + 0.3 * std::sin(4 * M_PI * phase) +
                            0.1 * std::sin(6 * M_PI * phase));
        }
        applyEnvelope(howl, r, 0.25, 0.3, 0.8, 1.7, 0.4);
        a.mixIn(howl, 0, 0.5);
        synth::reverb(a, 0.9, 0.4);
        return a;
    }
    if (name == QLatin1String("bell")) {
        Audio a = effect(3.0);
        a.mixIn(bell(r, 3.0, 146.8, 1.1), 0, 0.6);
        return a;
    }
    if (name == QLatin1String("footsteps")) {
        Audio a = effect(1.4);
        for (int k = 0; k < 4; ++k) {
            // Four steps 0.32 s apart, each a low thump with a short scuff of noise.
            a.mixIn(thump(r, 0.2, 110, 60), k * 0.32, 0.6);
            a.mixIn(enveloped(noiseBurst(r, 0.08, 1200, 500, 0.9, std::uint32_t(k + 70)), r, 0.002, 0.06, 0,
                              0.06, 0.02),
                    k * 0.32, 0.4);
        }
        return a;
    }
    // "victory": a short rising fanfare.
    Audio a = effect(1.8);
    // C major from C4 to C5, 180 ms apart, with the last note held about a second.
    const double notes[] = {60, 64, 67, 72};
    for (int k = 0; k < 4; ++k) {
        std::vector<float> horn = tone(r, k == 3 ? 1.0 : 0.25, midiToHz(notes[k]), 10, 0.72, 5, 0.004);
        applyEnvelope(horn, r, 0.02, 0.1, 0.8, k == 3 ? 0.8 : 0.2, 0.15);
        a.mixIn(horn, k * 0.18, 0.4);
    }
    synth::reverb(a, 0.7, 0.3);
    return a;
}

// Writes the WAV bytes in one call and reports success only if every byte was written.
bool writeWav(const QString& path, const Audio& audio) {
    QFile f(path);
    const QByteArray bytes = wavBytes(audio);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// One ffmpeg run per codec for all files: starting ffmpeg costs more than encoding a short sound.
QStringList batchArgs(const QList<QPair<QString, QString>>& files, bool mp3) {
    // Every input comes first. Then, for each output, -map i:a selects input i's audio, followed
    // by codec options and the output path, which ffmpeg applies to that output. Two files give -i
    // a.wav -i b.wav -map 0:a … out_a -map 1:a … out_b.
    QStringList args{QStringLiteral("-y"), QStringLiteral("-nostdin"), QStringLiteral("-v"),
                     QStringLiteral("error")};
    for (const auto& [wav, out] : files)
        args << QStringLiteral("-i") << wav;
    for (int i = 0; i < files.size(); ++i) {
        args << QStringLiteral("-map") << QStringLiteral("%1:a").arg(i);
        if (mp3)
            args << QStringLiteral("-c:a") << QStringLiteral("libmp3lame") << QStringLiteral("-b:a")
                 << QStringLiteral("112k") << QStringLiteral("-compression_level") << QStringLiteral("7");
        else
            args << QStringLiteral("-c:a") << QStringLiteral("libvorbis") << QStringLiteral("-q:a")
                 << QStringLiteral("3");
        args << files[i].second;
    }
    return args;
}

} // namespace

// Stereo at the music rate. A rumble plays throughout, and a D minor brass chord (MIDI 38, 41, 45)
// enters at 1.0 s. Thumps land at 0.9 s and 2.2 s. The brass hold of seconds - 1.8 assumes a clip
// well over 1.8 s.
synth::Audio bossClipSound(double seconds) {
    Audio a(kMusicRate, 2, seconds);
    std::vector<float> rumble = noiseBurst(kMusicRate, seconds, 90, 60, 0.7, 91, false);
    applyEnvelope(rumble, kMusicRate, 0.8, 0.2, 0.9, seconds - 0.8, 0.7);
    a.mixIn(rumble, 0, 1.2);
    for (double note : {38.0, 41.0, 45.0}) {
        std::vector<float> brass = tone(kMusicRate, seconds - 1.0, midiToHz(note), 12, 0.75, 4, 0.003);
        applyEnvelope(brass, kMusicRate, 0.6, 0.4, 0.7, seconds - 1.8, 0.6);
        a.mixIn(brass, 1.0, 0.18, note == 41.0 ? 0.3 : -0.2);
    }
    a.mixIn(thump(kMusicRate, 0.8, 120, 35), 0.9, 1.0);
    a.mixIn(thump(kMusicRate, 0.8, 120, 35), 2.2, 0.9);
    reverb(a, 0.9, 0.35);
    fadeEdges(a, 0.05, 0.6);
    normalize(a, 0.85);
    return a;
}

QStringList makeSounds(AssetSink& sink, MediaJobs& jobs, const QString& workFolder) {
    QStringList failures;
    QDir().mkpath(workFolder);
    QList<QPair<QString, QString>> mp3;
    QList<QPair<QString, QString>> ogg;
    // The WAV name is the asset path with slashes turned to underscores, placed in the work
    // folder. If writing fails the asset goes into failures and is not queued. Otherwise the WAV
    // and its sink path join the mp3 list when the asset ends in .mp3, and the ogg list otherwise.
    auto encoded = [&](const QString& assetPath, const Audio& audio) {
        const QString wav = workFolder + QLatin1Char('/') +
                            QString(assetPath).replace(QLatin1Char('/'), QLatin1Char('_')) +
                            QStringLiteral(".wav");
        if (!writeWav(wav, audio)) {
            failures << assetPath;
            return;
        }
        (assetPath.endsWith(QLatin1String(".mp3")) ? mp3 : ogg) << qMakePair(wav, sink.filePath(assetPath));
    };
    for (int i = 1; i <= kBackgroundTrackCount; ++i)
        encoded(QStringLiteral("assets/music/background%1.mp3").arg(i), renderTrack(i));

    // These ambiences ship as WAV, so their bytes go straight into the sink without encoding.
    auto plain = [&](const QString& assetPath, const Audio& audio) {
        if (!sink.file(assetPath, wavBytes(audio)))
            failures << assetPath;
    };
    plain(QStringLiteral("assets/sfx/background/forest.wav"), forest());
    plain(QStringLiteral("assets/sfx/background/swamp.wav"), swamp());
    plain(QStringLiteral("assets/sfx/background/haunted.wav"), haunted());
    plain(QStringLiteral("assets/sfx/background/haunted-house.wav"), hauntedHouse());
    plain(QStringLiteral("assets/sfx/background/haunted-inn.wav"), hauntedInn());
    encoded(QStringLiteral("assets/sfx/background/tower.mp3"), tower());

    for (const char* asset : kDemoEffectSounds) {
        const QString path = QString::fromLatin1(asset);
        // Takes the file stem as the effect name: "sfx/hit.ogg" gives "hit".
        const QString name = path.section(QLatin1Char('/'), -1).section(QLatin1Char('.'), 0, 0);
        Audio sound = effectSound(name);
        // A 2 ms fade in and 30 ms fade out keep the clip from clicking at its edges.
        fadeEdges(sound, 0.002, 0.03);
        normalize(sound, 0.85);
        encoded(QStringLiteral("assets/") + path, sound);
    }
    // The encoders are only started here. The WAVs in workFolder must stay until jobs.finish()
    // returns, and encoder failures are reported there, not in the list returned below.
    jobs.start(QStringLiteral("ffmpeg"), batchArgs(mp3, true));
    jobs.start(QStringLiteral("ffmpeg"), batchArgs(ogg, false));
    return failures;
}

} // namespace quenlor::artgen
