#pragma once
// The game's sounds, synthesised at start-up so the repository carries no sound files. Each clip
// is mono, in -1..1, at kSampleRate. Looping clips ("engine", "music") hold a whole number of
// cycles of every tone they use, so they repeat without a click.
#include <string_view>
#include <vector>

inline constexpr int kSampleRate = 44100;

struct Clip {
    std::vector<float> samples;
};

// The clip with this name, or an empty clip for an unknown one.
Clip synthesise_clip(std::string_view name);

inline constexpr std::string_view kClipNames[] = {"click", "engine", "coin",  "blast",
                                                  "complete", "fail", "music", "horn"};
