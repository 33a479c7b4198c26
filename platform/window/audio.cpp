/*
 * Turns the scene's playing audio sources into one stereo stream for the sound device.
 * voice_requests walks the shown objects and lists what should sound; set_voices takes such a list
 * and matches it to the voices already under way. AudioOutput opens the device, whose SDL callback
 * pulls samples through mix on its own thread. The voice map is shared between the two sides, so
 * it is used under the mutex.
 */
#include "platform/window/audio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/components.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace {
constexpr float kMasterGain = 0.5f;
constexpr float kIdlePitch = 0.7f;
constexpr float kTopPitch = 1.8f;
constexpr float kTopSpeed_mps = 22.0f;

// A soft limiter: untouched below 0.8, then bending smoothly towards 1, never past it however
// many voices pile up.
float limit(float sample) {
    // The bend starts with slope 1, so there is no kink at the knee. Two full-scale voices at the
    // master gain sum to 1.0 and come out as 0.8 + 0.2 * tanh(1), about 0.95.
    constexpr float kKnee = 0.8f;
    const float size = std::fabs(sample);
    if (size <= kKnee) return sample;
    return std::copysign(kKnee + (1.0f - kKnee) * std::tanh((size - kKnee) / (1.0f - kKnee)), sample);
}
}  // namespace

AudioMixer::AudioMixer() {
    for (std::string_view name : kClipNames) clips_.emplace(std::string(name), synthesise_clip(name));
}

const Clip* AudioMixer::clip_named(const std::string& name) {
    auto found = clips_.find(name);
    if (found != clips_.end()) return &found->second;
    static std::set<std::string> reported;
    if (reported.insert(name).second) log_error("audio: no clip named \"" + name + "\"; the source stays silent");
    return nullptr;
}

// The list is the complete state: a source left out of it loses its voice and its place in the
// clip. If a key occurs twice, the first request wins.
void AudioMixer::set_voices(const std::vector<VoiceRequest>& requests) {
    std::map<Key, Voice> next;
    std::lock_guard lock(mutex_);
    for (const VoiceRequest& request : requests) {
        const Clip* clip = clip_named(request.clip);
        if (!clip || clip->samples.empty()) continue;
        const Key key{request.object, request.source};
        Voice voice;  // a new or replayed source starts from the top
        // Position and the finished flag carry over only for the same playing of the same clip;
        // otherwise a one-shot would start again at each call, or never sound when replayed.
        if (auto kept = voices_.find(key); kept != voices_.end() && kept->second.play_count == request.play_count &&
                                           kept->second.clip == clip)
            voice = kept->second;
        voice.clip = clip;
        voice.volume = request.volume;
        voice.pitch = request.pitch;
        voice.loop = request.loop;
        voice.play_count = request.play_count;
        next.emplace(key, voice);
    }
    voices_ = std::move(next);
}

void AudioMixer::mix(float* out, int frames) {
    std::fill(out, out + frames * 2, 0.0f);
    std::lock_guard lock(mutex_);
    for (auto& [key, voice] : voices_) {
        const std::vector<float>& samples = voice.clip->samples;
        const double length = double(samples.size());
        for (int i = 0; i < frames && !voice.finished; ++i) {
            const size_t at = static_cast<size_t>(voice.position);
            const float frac = float(voice.position - double(at));
            // Blends between neighbouring samples: position 2.25 gives sample 2 plus a quarter of
            // the step to sample 3. After the last sample a loop leads into its first, a one-shot
            // into silence.
            const float next = at + 1 < samples.size() ? samples[at + 1] : (voice.loop ? samples[0] : 0.0f);
            const float sample = (samples[at] + (next - samples[at]) * frac) * voice.volume * kMasterGain;
            out[i * 2] += sample;
            out[i * 2 + 1] += sample;
            voice.position += voice.pitch;
            if (voice.position >= length) {
                // Keeps the overshoot so the loop stays in time: with length 100, position 101.3
                // becomes 1.3.
                if (voice.loop) voice.position = std::fmod(voice.position, length);
                else voice.finished = true;
            }
        }
    }
    for (int i = 0; i < frames * 2; ++i) out[i] = limit(out[i]);
}

size_t AudioMixer::sounding_voices() const {
    std::lock_guard lock(mutex_);
    return std::count_if(voices_.begin(), voices_.end(), [](const auto& entry) { return !entry.second.finished; });
}

std::vector<VoiceRequest> voice_requests(const Engine& engine) {
    std::vector<VoiceRequest> requests;
    // Negative means not worked out yet; all engine sources share one pitch. At 11 m/s it is 0.7 +
    // 1.1 * 0.5 = 1.25, and from 22 m/s up it stays at 1.8.
    float engine_pitch = -1.0f;
    engine.for_each_object([&](SceneObject& object) {
        if (object.components().empty() || !object.is_shown()) return;
        for (const AudioSource* source : object.get_all<AudioSource>()) {
            if (!source->is_playing()) continue;
            const Setting level = source->clip == "music" ? Setting::music_volume : Setting::effects_volume;
            const float player_volume = float(engine.services().settings.get(level)) / 100.0f;
            VoiceRequest request{object.id(), source, source->clip, source->loop,
                                 std::max(0.0f, source->volume) * player_volume};
            request.play_count = source->play_count();
            if (source->clip == "engine") {
                if (engine_pitch < 0.0f)
                    engine_pitch = kIdlePitch + (kTopPitch - kIdlePitch) *
                                                    std::min(1.0f, engine.services().driven_speed_mps / kTopSpeed_mps);
                request.pitch = engine_pitch;
            }
            requests.push_back(std::move(request));
        }
    });
    return requests;
}

AudioOutput::AudioOutput() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log_error(std::string("audio: no sound system (") + SDL_GetError() + "); playing silently");
        return;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = kSampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.userdata = &mixer_;
    wanted.callback = [](void* userdata, Uint8* stream, int bytes) {
        static_cast<AudioMixer*>(userdata)->mix(reinterpret_cast<float*>(stream), bytes / int(2 * sizeof(float)));
    };
    SDL_AudioSpec got{};
    // With no format changes allowed, SDL converts for the hardware itself, so mix can rely on
    // stereo floats at kSampleRate.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
    if (device_ == 0) {
        log_error(std::string("audio: no sound device (") + SDL_GetError() + "); playing silently");
        return;
    }
    // A device opens paused; the callback starts running only from here.
    SDL_PauseAudioDevice(device_, 0);
}

AudioOutput::~AudioOutput() {
    // Closing stops the callback, which must happen before mixer_ is destroyed.
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
