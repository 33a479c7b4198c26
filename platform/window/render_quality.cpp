/*
 * Turns a quality word into a choice, the choice into low or high, and that level into the
 * renderer's numbers. Automatic stays a choice of its own until resolve_quality() settles it from
 * the GL_RENDERER string, so parsing needs no GL context.
 */
#include "platform/window/render_quality.h"

#include <cstdlib>
#include <string>

#include "platform/log.h"

std::optional<QualityChoice> parse_quality(std::string_view text) {
    if (text == "low") return QualityChoice::low;
    if (text == "high") return QualityChoice::high;
    if (text == "auto") return QualityChoice::automatic;
    return std::nullopt;
}

std::optional<QualityChoice> quality_from_environment() {
    const char* value = std::getenv(kQualityEnvironmentVariable);
    // A variable set to nothing counts as unset, without a log line.
    if (!value || !*value) return std::nullopt;
    const auto choice = parse_quality(value);
    if (!choice)
        log_error(std::string("window: ") + kQualityEnvironmentVariable + "=" + value +
                  " is not low, high or auto; choosing by the renderer");
    return choice;
}

bool is_software_renderer(std::string_view gl_renderer) {
    // A case-sensitive substring match, since the name may sit inside a longer string.
    for (std::string_view name : {"llvmpipe", "softpipe", "swrast"})
        if (gl_renderer.find(name) != std::string_view::npos) return true;
    return false;
}

RenderQuality resolve_quality(QualityChoice choice, std::string_view gl_renderer) {
    switch (choice) {
        case QualityChoice::low: return RenderQuality::low;
        case QualityChoice::high: return RenderQuality::high;
        case QualityChoice::automatic: break;
    }
    return is_software_renderer(gl_renderer) ? RenderQuality::low : RenderQuality::high;
}

const char* quality_name(RenderQuality quality) { return quality == RenderQuality::low ? "low" : "high"; }

QualitySettings settings_for(RenderQuality quality) {
    // Samples, then shadow map side: 1024 x 1024 has a quarter of the texels of 2048 x 2048.
    if (quality == RenderQuality::low) return {0, 1024};
    return {4, 2048};
}
