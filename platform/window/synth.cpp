#include "platform/window/synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/math.h"

namespace {

enum class Wave { sine, square, pulse, triangle, saw };

float wave_at(Wave wave, float phase) {  // phase in cycles
    const float p = phase - std::floor(phase);
    switch (wave) {
        case Wave::sine: return std::sin(kTau * p);
        case Wave::square: return p < 0.5f ? 0.6f : -0.6f;
        case Wave::pulse: return p < 0.25f ? 0.6f : -0.6f;
        case Wave::triangle: return 4.0f * std::fabs(p - 0.5f) - 1.0f;
        case Wave::saw: return 2.0f * p - 1.0f;
    }
    return 0.0f;
}

// Deterministic white noise, so every start-up makes the same sounds.
class Noise {
public:
    float next() {
        state_ = state_ * 1664525u + 1013904223u;
        return float(state_ >> 8) / float(1u << 23) - 1.0f;
    }

private:
    uint32_t state_ = 0x2545F491u;
};

float midi_hz(int note) { return 440.0f * std::pow(2.0f, float(note - 69) / 12.0f); }

size_t samples_for(float seconds) { return static_cast<size_t>(seconds * kSampleRate); }

// Adds one note: a wave at `hz` from `start_s` for `length_s`, with a short attack and an
// exponential fade (`decay_per_s`, 0 = none) that reaches silence at the note's end.
void add_note(std::vector<float>& out, Wave wave, float hz, float start_s, float length_s, float gain,
              float decay_per_s = 0.0f) {
    const size_t begin = samples_for(start_s);
    const size_t count = samples_for(length_s);
    const size_t attack = std::min<size_t>(count / 4, samples_for(0.005f));
    const size_t release = std::min<size_t>(count / 3, samples_for(0.03f));
    if (out.size() < begin + count) out.resize(begin + count, 0.0f);
    for (size_t i = 0; i < count; ++i) {
        const float t = float(i) / kSampleRate;
        float envelope = std::exp(-decay_per_s * t);
        if (i < attack) envelope *= float(i) / attack;
        if (i + release > count) envelope *= float(count - i) / release;
        out[begin + i] += gain * envelope * wave_at(wave, hz * t);
    }
}

std::vector<float> click() {
    std::vector<float> out;
    add_note(out, Wave::sine, 1800.0f, 0.0f, 0.04f, 0.6f, 90.0f);
    Noise noise;
    for (size_t i = 0; i < samples_for(0.01f); ++i) out[i] += 0.3f * noise.next() * (1.0f - float(i) / samples_for(0.01f));
    return out;
}

std::vector<float> coin() {
    std::vector<float> out;
    add_note(out, Wave::square, midi_hz(83), 0.0f, 0.08f, 0.35f);
    add_note(out, Wave::square, midi_hz(88), 0.08f, 0.32f, 0.35f, 8.0f);
    return out;
}

// Falling low-passed noise over a thump.
std::vector<float> blast() {
    std::vector<float> out(samples_for(1.4f), 0.0f);
    Noise noise;
    float low = 0.0f;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / kSampleRate;
        const float cutoff = 0.25f * std::exp(-2.5f * t) + 0.01f;
        low += cutoff * (noise.next() - low);
        out[i] = 1.6f * low * std::exp(-2.2f * t);
    }
    add_note(out, Wave::sine, 55.0f, 0.0f, 0.6f, 0.8f, 6.0f);
    return out;
}

std::vector<float> complete() {
    std::vector<float> out;
    const int notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) add_note(out, Wave::pulse, midi_hz(notes[i]), 0.12f * i, 0.13f, 0.3f);
    for (int note : {72, 76, 79, 84}) add_note(out, Wave::square, midi_hz(note), 0.5f, 0.7f, 0.12f, 3.0f);
    return out;
}

std::vector<float> fail() {
    std::vector<float> out;
    const int notes[] = {67, 66, 65};
    for (int i = 0; i < 3; ++i) add_note(out, Wave::triangle, midi_hz(notes[i]), 0.22f * i, 0.2f, 0.5f);
    add_note(out, Wave::triangle, midi_hz(64), 0.66f, 0.7f, 0.5f, 2.5f);
    add_note(out, Wave::square, midi_hz(40), 0.66f, 0.7f, 0.12f, 2.5f);
    return out;
}

// A second-long loop: 55 Hz with its harmonics, beating at 27.5 Hz like firing cylinders.
std::vector<float> engine_hum() {
    std::vector<float> out(samples_for(1.0f), 0.0f);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / kSampleRate;
        const float firing = 0.75f + 0.25f * std::sin(kTau * 27.5f * t);
        out[i] = firing * (0.35f * wave_at(Wave::saw, 55.0f * t) + 0.25f * std::sin(kTau * 110.0f * t) +
                           0.12f * std::sin(kTau * 165.0f * t));
    }
    return out;
}

// Two tones 350 and 440 Hz, both whole cycles in 0.6 s.
std::vector<float> horn() {
    std::vector<float> out;
    add_note(out, Wave::square, 350.0f, 0.0f, 0.6f, 0.3f);
    add_note(out, Wave::square, 440.0f, 0.0f, 0.6f, 0.25f);
    return out;
}

// Four bars at 120 beats a minute (8 s): a pulse lead over C, Am, F, G with a triangle bass
// and off-beat hats. Every note ends inside the loop, so it repeats cleanly.
std::vector<float> music() {
    constexpr float kEighth_s = 0.25f;
    std::vector<float> out(samples_for(8.0f), 0.0f);
    const int roots[] = {48, 45, 41, 43};
    const int lead[4][8] = {{72, 76, 79, 76, 84, 79, 76, 79},
                            {72, 76, 81, 76, 84, 81, 76, 74},
                            {72, 77, 81, 77, 84, 81, 77, 76},
                            {74, 79, 83, 79, 86, 83, 79, 71}};
    Noise noise;
    for (int bar = 0; bar < 4; ++bar) {
        const float bar_s = bar * 8 * kEighth_s;
        for (int step = 0; step < 8; ++step) {
            const float at_s = bar_s + step * kEighth_s;
            add_note(out, Wave::pulse, midi_hz(lead[bar][step]), at_s, kEighth_s * 0.9f, 0.16f, 4.0f);
            if (step % 2 == 0)
                add_note(out, Wave::triangle, midi_hz(roots[bar] + (step % 4 == 2 ? 7 : 0)), at_s, kEighth_s * 1.8f, 0.3f);
            if (step % 2 == 1) {
                const size_t begin = samples_for(at_s), count = samples_for(0.04f);
                for (size_t i = 0; i < count; ++i) out[begin + i] += 0.08f * noise.next() * (1.0f - float(i) / count);
            }
        }
    }
    return out;
}

// Layered notes can add up past full scale; such a clip is turned down to just under it.
std::vector<float> within_full_scale(std::vector<float> samples) {
    constexpr float kCeiling = 0.95f;
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    if (peak > kCeiling)
        for (float& s : samples) s *= kCeiling / peak;
    return samples;
}

std::vector<float> synthesise_samples(std::string_view name) {
    if (name == "click") return click();
    if (name == "engine") return engine_hum();
    if (name == "coin") return coin();
    if (name == "blast") return blast();
    if (name == "complete") return complete();
    if (name == "fail") return fail();
    if (name == "music") return music();
    if (name == "horn") return horn();
    return {};
}
}  // namespace

Clip synthesise_clip(std::string_view name) { return {within_full_scale(synthesise_samples(name))}; }
