#pragma once

#include <QByteArray>
#include <cstdint>
#include <vector>

// Small synthesiser for the game's sounds: oscillators, noise, filters, envelopes, a plucked string,
// a bell, a reverb, and 16-bit WAV output. Everything is deterministic (seeded) so a rebuild makes
// the same files.
namespace quenlor::artgen::synth {

struct Audio {
    int rate = 44100;
    int channels = 1;
    std::vector<float> samples; // interleaved

    Audio(int sampleRate, int channelCount, double seconds);
    int frames() const { return int(samples.size()) / channels; }
    double seconds() const { return double(frames()) / rate; }
    float& at(int frame, int channel) { return samples[size_t(frame * channels + channel)]; }
    // Adds a mono signal at `start` seconds with gain and pan (-1 left .. 1 right).
    void mixIn(const std::vector<float>& mono, double start, double gain, double pan = 0.0);
};

QByteArray wavBytes(const Audio& audio);
void normalize(Audio& audio, double peak = 0.89);
void fadeEdges(Audio& audio, double fadeIn, double fadeOut);
// Makes the end flow into the start: the last `overlap` seconds are blended over the beginning and cut.
void makeLoop(Audio& audio, double overlap);
void reverb(Audio& audio, double roomSize, double wet);

double midiToHz(double note);
// sin(2 pi cycles) from a table: the synthesiser calls it millions of times.
double sine(double cycles);

class Noise {
  public:
    explicit Noise(std::uint32_t seed) : m_state(seed ? seed : 1u) {}
    float white();    // -1 .. 1
    double uniform(); // 0 .. 1
    int below(int n);

  private:
    std::uint32_t m_state;
};

// Resonant low/band/high-pass (state variable); cutoff in Hz may change per sample.
class Filter {
  public:
    explicit Filter(int rate) : m_rate(rate) {}
    float low(float in, double cutoff, double q = 0.7);
    float band(float in, double cutoff, double q = 2.0);
    float high(float in, double cutoff, double q = 0.7);

  private:
    void step(float in, double cutoff, double q);
    int m_rate;
    double m_cutoff = -1.0;
    double m_f = 0.0;
    double m_low = 0;
    double m_band = 0;
    double m_high = 0;
};

// attack/decay/release in seconds, sustain level 0..1; `held` seconds before release.
double adsr(double t, double attack, double decay, double sustain, double held, double release);

// Signals of `seconds` at `rate`.
std::vector<float> tone(int rate, double seconds, double hz, int harmonics, double brightness,
                        double vibratoHz = 0.0, double vibratoDepth = 0.0);
std::vector<float> pluck(int rate, double seconds, double hz, std::uint32_t seed, double damping = 0.996);
std::vector<float> bell(int rate, double seconds, double hz, double decay);
std::vector<float> pad(int rate, double seconds, double hz, double cutoff, std::uint32_t seed);
std::vector<float> noiseBurst(int rate, double seconds, double cutoffFrom, double cutoffTo, double q,
                              std::uint32_t seed, bool bandPass = true);
std::vector<float> thump(int rate, double seconds, double hzFrom, double hzTo);
void applyEnvelope(std::vector<float>& signal, int rate, double attack, double decay, double sustain,
                   double held, double release);
void gain(std::vector<float>& signal, double g);

} // namespace quenlor::artgen::synth
