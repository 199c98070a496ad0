/*
 * Synthesises and processes audio into mono float signals and a multi-channel Audio buffer, and
 * encodes the result as 16-bit PCM WAV bytes. Generators (tone, pluck, bell, pad, noiseBurst,
 * thump) each return a mono vector at a given rate; callers shape it with applyEnvelope or gain,
 * then place it with Audio::mixIn. The finished buffer is reshaped by normalize, fadeEdges,
 * makeLoop and reverb, then passed to wavBytes. The interpolated sine lookup is shared by the
 * oscillators and by Filter's coefficient. Noise is seeded, so a given seed always produces the
 * same sound.
 */
#include "sound_synth.h"

#include <QtEndian>
#include <algorithm>
#include <array>
#include <cmath>

namespace quenlor::artgen::synth {

namespace {
constexpr double kTau = 2.0 * M_PI;
}

// Holds at least one frame even for zero or negative seconds; for example, 0.5 s of stereo at
// 44100 Hz gives 22050 frames and 44100 zeroed floats.
Audio::Audio(int sampleRate, int channelCount, double seconds)
    : rate(sampleRate), channels(channelCount),
      samples(size_t(std::max(1, int(seconds * sampleRate))) * size_t(channelCount), 0.0f) {}

// Adds a scaled mono signal starting at `start` seconds. Samples that fall before frame 0 are
// skipped and samples past the end are dropped, so the buffer never grows. Only channels 0 and 1
// receive signal.
void Audio::mixIn(const std::vector<float>& mono, double start, double g, double pan) {
    const int first = int(start * rate);
    // Constant-power pan. Pan -1 gives an angle of 0, so the signal goes fully left. Pan 0 gives
    // π/4, so each side gets g·0.707. Pan 1 sends the signal fully right. Mono buffers ignore pan.
    const double left = g * std::cos((pan + 1) * M_PI / 4);
    const double right = g * std::sin((pan + 1) * M_PI / 4);
    const int n = frames();
    for (size_t i = 0; i < mono.size(); ++i) {
        const int f = first + int(i);
        if (f < 0)
            continue;
        if (f >= n)
            break;
        if (channels == 1) {
            at(f, 0) += float(g * mono[i]);
        } else {
            at(f, 0) += float(left * mono[i]);
            at(f, 1) += float(right * mono[i]);
        }
    }
}

// Writes a 44-byte PCM header: the RIFF size is 36 plus the data size, and the byte rate is
// rate·channels·2. Each sample is then written as a little-endian 16-bit value.
QByteArray wavBytes(const Audio& audio) {
    const quint32 dataBytes = quint32(audio.samples.size() * 2);
    QByteArray out;
    out.reserve(int(44 + dataBytes));
    auto u32 = [&out](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        out.append(b, 4);
    };
    auto u16 = [&out](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        out.append(b, 2);
    };
    out.append("RIFF", 4);
    u32(36 + dataBytes);
    out.append("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(quint16(audio.channels));
    u32(quint32(audio.rate));
    u32(quint32(audio.rate * audio.channels * 2));
    u16(quint16(audio.channels * 2));
    u16(16);
    out.append("data", 4);
    u32(dataBytes);
    for (float s : audio.samples) {
        // Clamped to ±1 and scaled by 32767, so -1.0 becomes -32767.
        const double clipped = std::clamp(double(s), -1.0, 1.0);
        u16(quint16(qint16(std::lround(clipped * 32767.0))));
    }
    return out;
}

// Scales every sample so that the largest magnitude equals `peak`. This can amplify as well as
// reduce. An all-silent buffer is returned unchanged, which avoids dividing by zero.
void normalize(Audio& audio, double peak) {
    float top = 0;
    for (float s : audio.samples)
        top = std::max(top, std::abs(s));
    if (top <= 0)
        return;
    const float g = float(peak / top);
    for (float& s : audio.samples)
        s *= g;
}

// Applies linear ramps at both ends. The last frame gets 1/out rather than 0. Where the two ramps
// overlap, the smaller gain wins. A zero duration disables its ramp without dividing by zero.
void fadeEdges(Audio& audio, double fadeIn, double fadeOut) {
    const int n = audio.frames();
    const int in = int(fadeIn * audio.rate);
    const int out = int(fadeOut * audio.rate);
    for (int f = 0; f < n; ++f) {
        double g = 1.0;
        if (f < in)
            g = double(f) / in;
        if (f >= n - out)
            g = std::min(g, double(n - f) / out);
        for (int c = 0; c < audio.channels; ++c)
            audio.at(f, c) *= float(g);
    }
}

// Folds the last `o` frames over the first `o` frames and then truncates the buffer to n−o frames,
// so playback wraps without a seam. The overlap is capped at half the buffer. For example, 10 s
// with a 1 s overlap leaves 9 s.
void makeLoop(Audio& audio, double overlap) {
    const int n = audio.frames();
    const int o = std::min(n / 2, int(overlap * audio.rate));
    const int length = n - o;
    for (int i = 0; i < o; ++i) {
        // Frame 0 becomes exactly frame `length`, the sound just past the new end. The sin and cos
        // weights then hand over to the original head with equal power.
        const double a = std::sin(M_PI / 2 * double(i) / o);
        const double b = std::cos(M_PI / 2 * double(i) / o);
        for (int c = 0; c < audio.channels; ++c)
            audio.at(i, c) = float(audio.at(i, c) * a + audio.at(length + i, c) * b);
    }
    audio.samples.resize(size_t(length * audio.channels));
}

namespace {

// Feedback comb filter with a one-pole low-pass in its loop: each output is the value written one
// buffer length earlier. A higher `damp` dulls the repeats.
class Comb {
  public:
    explicit Comb(int length) : m_buffer(size_t(std::max(1, length)), 0.0f) {}
    float process(float in, float feedback, float damp) {
        const float out = m_buffer[m_index];
        m_store = out * (1 - damp) + m_store * damp;
        m_buffer[m_index] = in + m_store * feedback;
        m_index = (m_index + 1) % m_buffer.size();
        return out;
    }

  private:
    std::vector<float> m_buffer;
    size_t m_index = 0;
    float m_store = 0;
};

// Delays the signal through a fixed 0.5 feedback loop and returns the buffered value minus the
// input.
class AllPass {
  public:
    explicit AllPass(int length) : m_buffer(size_t(std::max(1, length)), 0.0f) {}
    float process(float in) {
        const float buffered = m_buffer[m_index];
        const float out = buffered - in;
        m_buffer[m_index] = in + buffered * 0.5f;
        m_index = (m_index + 1) % m_buffer.size();
        return out;
    }

  private:
    std::vector<float> m_buffer;
    size_t m_index = 0;
};

} // namespace

// Four parallel combs feed two series all-passes for each channel. The delay lengths are given in
// samples at 44.1 kHz and scaled to the actual rate. Each channel offsets its lengths by 23
// samples per channel index so the channels differ.
void reverb(Audio& audio, double roomSize, double wet) {
    const double scale = audio.rate / 44100.0;
    const std::array<int, 4> combLengths{1116, 1188, 1277, 1356};
    const std::array<int, 2> allLengths{556, 441};
    // roomSize 0 gives 0.7 feedback and roomSize 1 gives 0.96, which means longer tails.
    const float feedback = float(0.7 + 0.26 * std::clamp(roomSize, 0.0, 1.0));
    const int n = audio.frames();
    for (int c = 0; c < audio.channels; ++c) {
        const int spread = c * 23;
        std::vector<Comb> combs;
        for (int l : combLengths)
            combs.emplace_back(int((l + spread) * scale));
        std::vector<AllPass> alls;
        for (int l : allLengths)
            alls.emplace_back(int((l + spread) * scale));
        for (int f = 0; f < n; ++f) {
            float in = 0;
            // Each channel's reverb is fed the sum of all channels, attenuated by 0.015 to keep
            // the comb feedback in range.
            for (int k = 0; k < audio.channels; ++k)
                in += audio.at(f, k);
            in *= 0.015f;
            float out = 0;
            for (Comb& comb : combs)
                out += comb.process(in, feedback, 0.3f);
            for (AllPass& a : alls)
                out = a.process(out);
            // The dry signal is reduced by up to 40 % as `wet` rises.
            audio.at(f, c) = float(audio.at(f, c) * (1 - wet * 0.4) + out * wet);
        }
    }
}

// MIDI note 69 is 440 Hz, and each semitone multiplies the frequency by 2^(1/12); note 60 gives
// about 261.63 Hz.
double midiToHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

// Takes a phase in cycles, not radians, so sine(0.25) is 1. The table is built once and has one
// extra entry so that i+1 stays valid at i = 8191. Only the fractional part is used, so phase may
// grow without bound.
double sine(double cycles) {
    constexpr int kSize = 8192;
    static const std::vector<double> table = [] {
        std::vector<double> t(kSize + 1);
        for (int i = 0; i <= kSize; ++i)
            t[size_t(i)] = std::sin(kTau * i / kSize);
        return t;
    }();
    const double x = (cycles - std::floor(cycles)) * kSize;
    const int i = int(x);
    const double f = x - i;
    return table[size_t(i)] + (table[size_t(i) + 1] - table[size_t(i)]) * f;
}

// Maps uniform's [0,1) range onto [-1,1).
float Noise::white() {
    return float(uniform() * 2.0 - 1.0);
}

double Noise::uniform() {
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    return double(m_state) / 4294967296.0;
}

// Returns an index in 0..n−1, with min guarding against rounding up to n. It returns 0 when n ≤ 0.
int Noise::below(int n) {
    return n <= 0 ? 0 : std::min(n - 1, int(uniform() * n));
}

// Two-integrator state-variable filter.
void Filter::step(float in, double cutoff, double q) {
    // The coefficient is only recomputed when the cutoff really moves.
    if (std::abs(cutoff - m_cutoff) > m_cutoff * 0.002) {
        m_cutoff = cutoff;
        // The coefficient is 2·sin(π·cutoff/rate). For 1000 Hz at 44100 Hz this is 2·sin(0.0712) ≈
        // 0.142. The cutoff is clamped to between 10 Hz and rate/5.
        m_f = 2.0 * sine(std::clamp(cutoff, 10.0, m_rate * 0.2) / (2.0 * m_rate));
    }
    const double f = m_f;
    // q is floored at 0.5, so the damping never exceeds 2.
    const double damp = 1.0 / std::max(0.5, q);
    m_low += f * m_band;
    m_high = in - m_low - damp * m_band;
    m_band += f * m_high;
}

// Each of low, band and high advances the shared state by one sample, so use exactly one of them
// per input sample.
float Filter::low(float in, double cutoff, double q) {
    step(in, cutoff, q);
    return float(m_low);
}

float Filter::band(float in, double cutoff, double q) {
    step(in, cutoff, q);
    return float(m_band);
}

float Filter::high(float in, double cutoff, double q) {
    step(in, cutoff, q);
    return float(m_high);
}

double adsr(double t, double attack, double decay, double sustain, double held, double release) {
    if (t < 0)
        return 0;
    double level;
    if (t < attack)
        level = t / std::max(1e-6, attack);
    else if (t < attack + decay)
        level = 1.0 - (1.0 - sustain) * (t - attack) / std::max(1e-6, decay);
    else
        level = sustain;
    if (t > held) {
        const double r = (t - held) / std::max(1e-6, release);
        level *= std::max(0.0, 1.0 - r);
    }
    return level;
}

// Additive saw-like tone in which harmonic k has amplitude brightness^(k−1)/k. Harmonics above
// 0.45·rate are dropped to avoid aliasing; for 220 Hz at 44100 Hz that allows up to 90 harmonics.
std::vector<float> tone(int rate, double seconds, double hz, int harmonics, double brightness,
                        double vibratoHz, double vibratoDepth) {
    std::vector<float> out(size_t(seconds * rate));
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / rate;
        // Vibrato varies the frequency by up to ±vibratoDepth as a fraction of `hz`.
        const double f = hz * (1.0 + vibratoDepth * sine(vibratoHz * t));
        phase += f / rate;
        // Harmonics by the recurrence sin(k x) = 2 cos(x) sin((k-1) x) - sin((k-2) x).
        const double s1 = sine(phase);
        // A quarter-cycle shift turns sine into cosine.
        const double twoCos = 2.0 * sine(phase + 0.25);
        double previous = 0.0;
        double current = s1;
        double s = 0;
        double amp = 1.0;
        for (int k = 1; k <= harmonics; ++k) {
            if (f * k > rate * 0.45)
                break;
            s += amp * current / k;
            amp *= brightness;
            const double next = twoCos * current - previous;
            previous = current;
            current = next;
        }
        out[i] = float(s);
    }
    return out;
}

// Fills a delay line one pitch period long with seeded noise. Each output sample is read from the
// line, and the slot is then replaced by the damped average of itself and its neighbour, so the
// tone dulls and decays on every pass. The period is an integer: 440 Hz at 44100 Hz becomes 100
// samples, which plays as 441 Hz.
std::vector<float> pluck(int rate, double seconds, double hz, std::uint32_t seed, double damping) {
    std::vector<float> out(size_t(seconds * rate));
    const int period = std::max(2, int(rate / hz));
    std::vector<float> line(static_cast<size_t>(period));
    Noise noise(seed);
    for (float& s : line)
        s = noise.white();
    size_t index = 0;
    for (float& s : out) {
        const size_t next = (index + 1) % line.size();
        const float v = float(damping * 0.5 * (line[index] + line[next]));
        s = line[index];
        line[index] = v;
        index = next;
    }
    return out;
}

// Sums inharmonic partials at fixed ratios. Each partial decays per second by decay·(0.6 +
// 0.5·ratio), so higher partials fade sooner. Partials above 0.45·rate are skipped.
std::vector<float> bell(int rate, double seconds, double hz, double decay) {
    static const double ratios[] = {0.5, 1.0, 1.19, 1.56, 2.0, 2.51, 2.66, 3.01, 4.1};
    static const double amps[] = {0.6, 1.0, 0.5, 0.45, 0.35, 0.25, 0.2, 0.15, 0.1};
    std::vector<float> out(size_t(seconds * rate));
    for (int k = 0; k < 9; ++k) {
        if (hz * ratios[k] > rate * 0.45)
            continue;
        const double fall = std::exp(-decay * (0.6 + ratios[k] * 0.5) / rate);
        double level = amps[k];
        for (size_t i = 0; i < out.size(); ++i) {
            out[i] += float(level * sine(hz * ratios[k] * double(i) / rate));
            level *= fall;
        }
    }
    // A 2.5 ms linear fade-in (rate/400 samples) removes the onset click.
    for (size_t i = 0; i < out.size() && i < size_t(rate / 400); ++i)
        out[i] *= float(double(i) * 400 / rate);
    return out;
}

// Averages three slightly detuned sawtooth oscillators with random start phases and low-passes the
// result. The cutoff is swept ±25 % at 0.15 Hz.
std::vector<float> pad(int rate, double seconds, double hz, double cutoff, std::uint32_t seed) {
    std::vector<float> out(size_t(seconds * rate));
    Noise noise(seed);
    double phases[3] = {noise.uniform(), noise.uniform(), noise.uniform()};
    const double detune[3] = {1.0, 1.0058, 0.9943};
    Filter filter(rate);
    for (size_t i = 0; i < out.size(); ++i) {
        double s = 0;
        for (int k = 0; k < 3; ++k) {
            phases[k] += hz * detune[k] / rate;
            phases[k] -= std::floor(phases[k]);
            s += 2.0 * phases[k] - 1.0;
        }
        const double t = double(i) / rate;
        out[i] = filter.low(float(s / 3.0), cutoff * (1.0 + 0.25 * sine(0.15 * t)), 1.1);
    }
    return out;
}

std::vector<float> noiseBurst(int rate, double seconds, double cutoffFrom, double cutoffTo, double q,
                              std::uint32_t seed, bool bandPass) {
    std::vector<float> out(size_t(seconds * rate));
    Noise noise(seed);
    Filter filter(rate);
    const double n = double(out.size());
    for (size_t i = 0; i < out.size(); ++i) {
        // The cutoff moves exponentially from cutoffFrom to cutoffTo, so 4000→500 Hz passes about
        // 1414 Hz at the halfway point. cutoffFrom must be nonzero.
        const double cutoff = cutoffFrom * std::pow(cutoffTo / cutoffFrom, double(i) / n);
        out[i] = bandPass ? filter.band(noise.white(), cutoff, q) : filter.low(noise.white(), cutoff, q);
    }
    return out;
}

// Kick-like hit whose pitch falls from hzFrom toward hzTo with a 1/18 s time constant. The
// amplitude decays as exp(−9t), after a 0.5 ms linear attack that prevents a click.
std::vector<float> thump(int rate, double seconds, double hzFrom, double hzTo) {
    std::vector<float> out(size_t(seconds * rate));
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / rate;
        const double f = hzTo + (hzFrom - hzTo) * std::exp(-t * 18);
        phase += f / rate;
        out[i] = float(sine(phase) * std::exp(-t * 9) * std::min(1.0, t * 2000));
    }
    return out;
}

// Applies adsr sample by sample, converting each index to seconds with `rate`.
void applyEnvelope(std::vector<float>& signal, int rate, double attack, double decay, double sustain,
                   double held, double release) {
    for (size_t i = 0; i < signal.size(); ++i)
        signal[i] *= float(adsr(double(i) / rate, attack, decay, sustain, held, release));
}

void gain(std::vector<float>& signal, double g) {
    for (float& s : signal)
        s *= float(g);
}

} // namespace quenlor::artgen::synth
