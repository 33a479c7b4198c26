#pragma once
// Plays the scene's audio sources through the sound card. Each frame the window hands the mixer
// the sources that should sound (playing, on objects shown in the scene); the device's callback
// thread mixes them. A source that was played again (its play count moved) restarts from the top.
// Without a sound device (CI, SDL_AUDIODRIVER=dummy) the mixer still runs and nothing is heard.
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/scene_object.h"
#include "platform/window/synth.h"

class Engine;
class AudioSource;

// What should sound this frame, one per playing source.
struct VoiceRequest {
    ObjectId object;
    const AudioSource* source = nullptr;  // identity only; never read on the audio thread
    std::string clip;
    bool loop = false;
    float volume = 1.0f;
    float pitch = 1.0f;
    uint64_t play_count = 0;
};

class AudioMixer {
public:
    AudioMixer();

    // Frame thread: replaces the set of sounding voices.
    void set_voices(const std::vector<VoiceRequest>& requests);
    // Audio thread: adds the voices into `frames` stereo frames (interleaved, -1..1).
    void mix(float* out, int frames);
    size_t sounding_voices() const;

private:
    struct Key {
        ObjectId object;
        const AudioSource* source;
        bool operator<(const Key& o) const {
            if (object.index != o.object.index) return object.index < o.object.index;
            if (object.generation != o.object.generation) return object.generation < o.object.generation;
            return source < o.source;
        }
    };
    struct Voice {
        const Clip* clip = nullptr;
        double position = 0.0;  // in samples, fractional when pitched
        float volume = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
        uint64_t play_count = 0;
        bool finished = false;
    };

    const Clip* clip_named(const std::string& name);

    std::map<std::string, Clip, std::less<>> clips_;
    std::map<Key, Voice> voices_;
    mutable std::mutex mutex_;
};

// The voices this frame's scene asks for. The "engine" clip's pitch follows the driven speed the
// game publishes (PlatformServices::driven_speed_mps).
std::vector<VoiceRequest> voice_requests(const Engine& engine);

// The SDL sound device feeding an AudioMixer.
class AudioOutput {
public:
    AudioOutput();
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    void update(const Engine& engine) { mixer_.set_voices(voice_requests(engine)); }
    bool has_device() const { return device_ != 0; }

private:
    AudioMixer mixer_;
    uint32_t device_ = 0;
};
