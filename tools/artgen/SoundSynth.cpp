/*
 * Builds the game's sounds in memory from sine sweeps and filtered noise. A table pairs each name
 * with a function that mixes its layers into a buffer of mono samples, which grows as needed while
 * later layers are added onto earlier ones. The exported function runs the table in order, scales
 * each finished buffer to a set peak and wraps it as a WAV. Because of that scaling, the gains
 * inside a recipe only set the balance between its own layers. The noise seeds are fixed, so a
 * second run gives the same samples.
 */
#include "tools/artgen/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace artgen {

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Buffer = std::vector<double>;

// Deterministic white noise.
class Noise {
public:
    // Setting the low bit makes an even seed start the same sequence as the odd one after it: 12
    // and 13 sound alike.
    explicit Noise(uint32_t seed) : s_(seed | 1) {}
    // Steps a linear congruential generator that wraps at 2^32 and takes bits 8 to 23, since the
    // lowest bits of such a generator repeat quickly. The 16-bit value 0 maps to -1.0, 32768 to
    // 0.0 and 65535 to just under 1.0.
    double next() {
        s_ = s_ * 1664525u + 1013904223u;
        return ((s_ >> 8) & 0xffff) / 32768.0 - 1.0;
    }

private:
    uint32_t s_;
};

void ensure(Buffer& b, size_t n) {
    if (b.size() < n) b.resize(n, 0.0);
}

// A tone from t0 lasting dur seconds with a sweep from f0 to f1, a short attack and an exponential decay.
void tone(Buffer& b, double t0, double dur, double f0, double f1, double gain, double decay = 6.0,
          double harmonics = 0.0) {
    // Times must not be negative, as they become unsigned sample counts. A length under one sample
    // leaves n at 0, so the loop that divides by n never runs.
    const size_t start = static_cast<size_t>(t0 * kRate), n = static_cast<size_t>(dur * kRate);
    ensure(b, start + n);
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate, x = static_cast<double>(i) / n;
        const double f = f0 + (f1 - f0) * x;
        // Summing the phase, rather than multiplying the current f by the time, keeps the wave
        // continuous while the pitch sweeps.
        phase += 2 * kPi * f / kRate;
        // The attack takes 4 ms, about 88 samples, to avoid a click. The decay is relative to dur,
        // so 6.0 falls to e^-6, about 0.0025, whatever the length, and the cubic factor brings
        // what remains down to zero.
        const double env = std::min(1.0, t / 0.004) * std::exp(-decay * t / dur) * (1 - x * x * x);
        double v =
            std::sin(phase) + harmonics * 0.5 * std::sin(2 * phase) + harmonics * 0.25 * std::sin(3 * phase);
        b[start + i] += gain * env * v;
    }
}

// Filtered noise: a one-pole low-pass whose cut-off sweeps from c0 to c1 (0..1).
void noise(Buffer& b, double t0, double dur, double c0, double c1, double gain, uint32_t seed,
           double decay = 5.0) {
    const size_t start = static_cast<size_t>(t0 * kRate), n = static_cast<size_t>(dur * kRate);
    ensure(b, start + n);
    Noise rnd(seed);
    double y = 0;
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate, x = static_cast<double>(i) / n;
        const double c = c0 + (c1 - c0) * x;
        // c is the share of the gap to the new random value that y closes in one sample: near 1
        // the noise stays bright, near 0 it turns dull and quiet.
        y += c * (rnd.next() - y);
        const double env = std::min(1.0, t / 0.003) * std::exp(-decay * t / dur) * (1 - x);
        b[start + i] += gain * env * y;
    }
}

// Pitch wobbling like a spring.
void boing(Buffer& b, double f, double dur, double gain) {
    const size_t n = static_cast<size_t>(dur * kRate);
    ensure(b, n);
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The pitch swings nine times a second by up to 35 percent, and the swing dies away: with
        // f = 180 the first peak, at 1/36 s, is about 238 Hz.
        const double freq = f * (1 + 0.35 * std::sin(2 * kPi * 9 * t) * std::exp(-3 * t));
        phase += 2 * kPi * freq / kRate;
        b[i] += gain * std::exp(-3.5 * t / dur) * std::sin(phase);
    }
}

// Writes the samples scaled so that the loudest one reaches `level` (0..1).
std::string wav(const Buffer& mono, double level) {
    const uint32_t dataBytes = static_cast<uint32_t>(mono.size() * 2);
    std::string out;
    const auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    const auto u16 = [&](uint16_t v) {
        out.push_back(static_cast<char>(v & 0xff));
        out.push_back(static_cast<char>(v >> 8));
    };
    out += "RIFF";
    // The RIFF size counts what follows it: 36 header bytes plus the samples. The byte rate and
    // frame size below assume one channel of 16 bits and must change with either.
    u32(36 + dataBytes);
    out += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    out += "data";
    u32(dataBytes);
    double peak = 0;
    for (double v : mono) peak = std::max(peak, std::abs(v));
    // A silent or empty buffer has peak 0 and must not be divided by. A peak of 2.0 at level 0.75
    // gives a scale of 0.375.
    const double scale = peak > 0 ? level / peak : 1.0;
    for (double v : mono) {
        const long s = std::lround(std::clamp(v * scale, -1.0, 1.0) * 32767);
        u16(static_cast<uint16_t>(static_cast<int16_t>(s)));
    }
    return out;
}

// Equal temperament counted from A4, semitone 9: 21 gives 880 Hz and 0 about 261.6 Hz.
double note(int semitone) {
    return 440.0 * std::pow(2.0, (semitone - 9) / 12.0);
}  // 0 = C4

// A calm loop: a pentatonic melody over a soft bass, 16 bars at 90 beats per minute, seamless at the end.
Buffer music() {
    const double beat = 60.0 / 90.0;
    const int bars = 8;
    // Eight bars of four beats, each 2/3 s long, make about 21.3 s.
    Buffer b(static_cast<size_t>(bars * 4 * beat * kRate), 0.0);
    const int melody[] = {4, 7, 9, 7, 4, 2, 0,  2, 4, 7, 12, 9, 7, 9, 7, 4,
                          2, 4, 7, 4, 2, 0, -3, 0, 2, 4, 7,  9, 7, 4, 2, 0};
    const int bass[] = {-12, -17, -15, -20, -12, -17, -15, -12};
    for (int i = 0; i < 32; ++i) {
        const double t = i * beat;
        tone(b, t, beat * 0.95, note(melody[i]), note(melody[i]), 0.22, 3.0, 0.4);
    }
    // The bass root sounds on beats 1 and 3, with two quiet chord notes on beats 2 and 4: root -12
    // in the first bar gives 4 and 7, the E and G above C4.
    for (int bar = 0; bar < bars; ++bar) {
        for (int k = 0; k < 2; ++k)
            tone(b, (bar * 4 + k * 2) * beat, beat * 1.9, note(bass[bar]), note(bass[bar]), 0.2, 2.0, 0.2);
        tone(b, (bar * 4 + 1) * beat, beat * 0.9, note(bass[bar] + 16), note(bass[bar] + 16), 0.07, 3.0);
        tone(b, (bar * 4 + 3) * beat, beat * 0.9, note(bass[bar] + 19), note(bass[bar] + 19), 0.07, 3.0);
    }
    // The last bass note ends at beat 31.9, so nothing is cut now; this holds the loop to whole
    // bars if a longer note makes tone() grow the buffer.
    b.resize(static_cast<size_t>(bars * 4 * beat * kRate));
    return b;
}

struct Recipe {
    const char* name;
    std::function<Buffer()> make;
};

Buffer blip(double f0, double f1, double dur) {
    Buffer b;
    tone(b, 0, dur, f0, f1, 0.6, 5.0, 0.3);
    return b;
}

// Notes start step seconds apart and ring for length, each under a quieter octave that fades
// sooner. Four notes at 0.07 and 0.35 last 3 * 0.07 + 0.35 = 0.56 s.
Buffer chime(std::initializer_list<int> notes, double step, double length) {
    Buffer b;
    double t = 0;
    for (int n : notes) {
        tone(b, t, length, note(n), note(n), 0.35, 4.0, 0.5);
        tone(b, t, length, note(n + 12), note(n + 12), 0.12, 6.0);
        t += step;
    }
    return b;
}

Buffer thud(double f, double dur, uint32_t seed) {
    Buffer b;
    tone(b, 0, dur, f * 1.6, f * 0.6, 0.8, 7.0);
    noise(b, 0, dur * 0.6, 0.3, 0.05, 0.5, seed);
    return b;
}

// Bursts of 0.06 s start every 0.07 s, which leaves a 10 ms gap between wing beats.
Buffer flap(int beats, uint32_t seed) {
    Buffer b;
    for (int i = 0; i < beats; ++i) noise(b, i * 0.07, 0.06, 0.5, 0.15, 0.7, seed + i, 4.0);
    return b;
}

// Partials that are not whole multiples of f give the metallic ring. Keep f below about 1234 Hz,
// or 8.93 * f passes half the sample rate and folds back to a wrong pitch; 900 reaches 8037 Hz.
Buffer clang(double f) {
    Buffer b;
    const double ratios[] = {1.0, 2.76, 5.4, 8.93};
    for (double r : ratios) tone(b, 0, 0.9, f * r, f * r, 0.3 / r, 5.0);
    noise(b, 0, 0.05, 0.8, 0.4, 0.4, 7);
    return b;
}

std::vector<Recipe> recipes() {
    return {
        {"button06", [] { return blip(880, 1100, 0.09); }},
        {"button12", [] { return blip(900, 520, 0.12); }},
        {"button26",
         [] {
             return chime({12, 16, 19, 24}, 0.07, 0.35);
         }},
        {"button32", [] { return blip(660, 990, 0.1); }},
        {"button35",
         [] {
             return chime({7, 12, 16}, 0.06, 0.3);
         }},
        {"button50", [] { return blip(520, 780, 0.1); }},
        {"button51", [] { return thud(180, 0.35, 51); }},
        {"button55",
         [] {
             return chime({12, 19}, 0.06, 0.18);
         }},
        {"button58", [] { return blip(1500, 1400, 0.04); }},
        {"button68",
         [] {
             return chime({0, 4, 7, 12}, 0.08, 0.4);
         }},
        {"button70", [] { return blip(700, 1400, 0.14); }},
        {"cursor1", [] { return blip(1800, 1800, 0.05); }},
        {"bird24",
         [] {
             Buffer b;
             for (int i = 0; i < 3; ++i) tone(b, i * 0.11, 0.08, 2600, 3600, 0.4, 3.0);
             return b;
         }},
        {"flap1", [] { return flap(4, 11); }},
        {"flap1_2", [] { return flap(6, 23); }},
        {"boyoyon1",
         [] {
             Buffer b;
             boing(b, 180, 0.8, 0.7);
             return b;
         }},
        {"drum-fall1",
         [] {
             Buffer b;
             for (int i = 0; i < 3; ++i) {
                 Buffer h = thud(110 - i * 15, 0.3, 40 + i);
                 // thud() starts at sample 0, so each hit is built apart and added at an offset.
                 // This line and the loop must cut that offset to whole samples in the same way,
                 // or the last write could pass the end.
                 ensure(b, h.size() + static_cast<size_t>(i * 0.12 * kRate));
                 for (size_t k = 0; k < h.size(); ++k) b[k + static_cast<size_t>(i * 0.12 * kRate)] += h[k];
             }
             return b;
         }},
        {"flying_pan", [] { return clang(420); }},
        {"straight_punch", [] { return thud(90, 0.25, 77); }},
        {"striking",
         [] {
             Buffer b = clang(900);
             noise(b, 0, 0.15, 0.9, 0.3, 0.6, 91);
             return b;
         }},
        {"one11",
         [] {
             return chime({12, 7, 12, 16}, 0.1, 0.5);
         }},
        {"one16",
         [] {
             return chime({0, 4, 7, 12, 16, 19, 24}, 0.08, 0.6);
         }},
        {"one23",
         [] {
             return chime({7, 11, 14, 19}, 0.09, 0.5);
         }},
        {"page",
         [] {
             Buffer b;
             noise(b, 0, 0.18, 0.2, 0.6, 0.5, 5, 3.0);
             return b;
         }},
        {"pageturn1",
         [] {
             Buffer b;
             noise(b, 0, 0.25, 0.1, 0.7, 0.5, 9, 2.5);
             return b;
         }},
        {"poka01", [] { return blip(1200, 700, 0.07); }},
        {"putting_a_box", [] { return thud(140, 0.22, 13); }},
        {"putting_a_large_bag2",
         [] {
             Buffer b = thud(80, 0.4, 17);
             noise(b, 0, 0.3, 0.15, 0.05, 0.5, 19);
             return b;
         }},
        {"bucket-put1", [] { return clang(300); }},
        {"door7",
         [] {
             Buffer b;
             tone(b, 0, 0.35, 300, 260, 0.3, 2.0, 0.8);
             Buffer k = thud(120, 0.2, 29);
             // Integer division gives 7350 samples, so the thud lands a third of a second in, just
             // before the 0.35 s creak ends.
             ensure(b, k.size() + kRate / 3);
             for (size_t i = 0; i < k.size(); ++i) b[i + kRate / 3] += k[i];
             return b;
         }},
        {"dumping", [] { return blip(400, 200, 0.15); }},
        {"sound02", [] { return blip(600, 900, 0.08); }},
        {"se_maoudamashii_system10",
         [] {
             return chime({12, 16, 19, 24, 28}, 0.06, 0.5);
         }},
        {"se_maoudamashii_system41",
         [] {
             return chime({19, 24, 28, 31}, 0.05, 0.45);
         }},
        {"se_maoudamashii_se_fall02",
         [] {
             Buffer b;
             tone(b, 0, 0.6, 1400, 300, 0.5, 2.0);
             return b;
         }},
        {"shu",
         [] {
             Buffer b;
             noise(b, 0, 0.3, 0.05, 0.9, 0.6, 31, 2.0);
             return b;
         }},
        {"tableware_crash1",
         [] {
             Buffer b;
             noise(b, 0, 0.6, 0.95, 0.4, 0.6, 37, 4.0);
             for (double f : {2200.0, 3100.0, 4100.0}) tone(b, 0.02, 0.4, f, f, 0.15, 5.0);
             return b;
         }},
        {"water01",
         [] {
             Buffer b;
             noise(b, 0, 0.5, 0.4, 0.1, 0.6, 43, 3.0);
             // Each drop is higher than the one before: the first rises from 500 to 1200 Hz, the
             // fifth from 980 to 1800.
             for (int i = 0; i < 5; ++i)
                 tone(b, 0.05 + i * 0.07, 0.06, 500 + i * 120, 1200 + i * 150, 0.2, 3.0);
             return b;
         }},
        {"backmusic", music},
    };
}

}  // namespace

std::vector<SoundFile> synthesizeSounds() {
    std::vector<SoundFile> out;
    // Effects share one loudness; the tune stays well below them.
    for (const auto& r : recipes()) {
        // This must match the tune's name in recipes(); otherwise the tune would be scaled as loud
        // as an effect.
        const bool music = std::string(r.name) == "backmusic";
        out.push_back({std::string(r.name) + ".wav", wav(r.make(), music ? 0.4 : 0.75)});
    }
    return out;
}

}  // namespace artgen
