#pragma once
// How much the renderer spends on looks. A software renderer (Mesa's llvmpipe and friends) draws
// every pixel on the CPU, where multisampled edges and a large shadow map cost more than the
// whole rest of a frame, so "auto" picks the low setting there and the high one on a real GPU.
// The choice comes from the command line, else the BUSDRIVE_QUALITY environment variable, else
// "auto"; F8 in the window switches between low and high while playing.
#include <optional>
#include <string_view>

enum class RenderQuality { low, high };
enum class QualityChoice { automatic, low, high };

inline constexpr const char* kQualityEnvironmentVariable = "BUSDRIVE_QUALITY";

// "low", "high" or "auto"; anything else is nullopt.
std::optional<QualityChoice> parse_quality(std::string_view text);
// The environment variable's choice; an unknown value logs one line and counts as unset.
std::optional<QualityChoice> quality_from_environment();
// True for the GL_RENDERER strings of Mesa's CPU renderers.
bool is_software_renderer(std::string_view gl_renderer);
RenderQuality resolve_quality(QualityChoice choice, std::string_view gl_renderer);
const char* quality_name(RenderQuality quality);

struct QualitySettings {
    int samples = 4;                // multisampling of the scene and the interface; 0 = none
    int shadow_map_size = 2048;     // texels along a side of the sun's shadow map
};
QualitySettings settings_for(RenderQuality quality);
