/*
 * Holds the GLSL sources for drawing surfaces, their shadow depth, the sky and glowing sprites,
 * and turns a vertex and fragment pair into a linked GL program. The shadow pair draws depth as
 * seen along u_light_matrix, and the scene pair projects its surfaces with a matrix of the same
 * name to look that depth up, so both need the same value for a frame. Within a pair the out and
 * in variables must agree in name and type, or the link fails. build_program sends each source
 * through compile, needs a current GL context, and hands back a program the caller owns, or 0.
 */
#include "platform/window/shaders.h"

#include <string>

#include "platform/log.h"

// Lit, shadowed, fogged low-poly surfaces, one instance per Visual.
const char* const kSceneVertexShader = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec3 a_colour;
layout(location = 3) in float a_tint;
layout(location = 4) in mat4 i_model;
layout(location = 8) in mat3 i_normal_matrix;
layout(location = 11) in vec4 i_colour;
layout(location = 12) in vec3 i_emission;
uniform mat4 u_view_projection;
uniform mat4 u_light_matrix;
out vec3 v_world;
out vec3 v_normal;
out vec4 v_albedo;
out vec3 v_emission;
out vec4 v_light_space;
void main() {
    vec4 world = i_model * vec4(a_position, 1.0);
    v_world = world.xyz;
    v_normal = i_normal_matrix * a_normal;
    v_albedo = vec4(mix(a_colour, i_colour.rgb, a_tint), i_colour.a);
    v_emission = i_emission * a_tint;
    v_light_space = u_light_matrix * world;
    gl_Position = u_view_projection * world;
}
)";

// Points outside the shadow map count as sunlit, so ground beyond its edge does not go dark. The
// depth bias grows from 0.0008 facing the sun to 0.0033 edge-on, because slanted surfaces would
// otherwise shadow themselves. Faces turned away skip the lookup, as their diffuse term is already
// zero. An emission of (2, 1, 0) has strength 2, so it hides the surface fully and shows as (1,
// 0.5, 0). Fog follows the squared depth: where distance times density is 1, it covers about 63
// percent.
const char* const kSceneFragmentShader = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec3 v_world;
in vec3 v_normal;
in vec4 v_albedo;
in vec3 v_emission;
in vec4 v_light_space;
uniform vec3 u_to_sun;
uniform vec3 u_sun_colour;
uniform vec3 u_sky_ambient;
uniform vec3 u_ground_ambient;
uniform vec3 u_camera_position;
uniform vec3 u_fog_colour;
uniform float u_fog_density;
uniform sampler2DShadow u_shadow_map;
out vec4 out_colour;

float sunlight(vec3 n) {
    vec3 p = v_light_space.xyz / v_light_space.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float slope = 1.0 - max(dot(n, u_to_sun), 0.0);
    float compare_depth = p.z - (0.0008 + 0.0025 * slope);
    return texture(u_shadow_map, vec3(p.xy, compare_depth));  // the filtered compare softens the edge
}

void main() {
    vec3 n = normalize(v_normal);
    float diffuse = max(dot(n, u_to_sun), 0.0);
    float lit = diffuse > 0.0 ? sunlight(n) : 1.0;
    vec3 ambient = mix(u_ground_ambient, u_sky_ambient, n.y * 0.5 + 0.5);
    vec3 eye_offset = u_camera_position - v_world;
    float distance_m = length(eye_offset);
    float facing = 1.0 - max(dot(n, eye_offset / max(distance_m, 1e-6)), 0.0);
    float rim = facing * facing * facing * 0.12;
    vec3 surface = v_albedo.rgb * (ambient + u_sun_colour * diffuse * lit) + rim * u_sky_ambient;
    // A glow covers the lit surface as strongly as its brightest channel, and one brighter than
    // the screen can show keeps its hue instead of washing out to white.
    float glow_strength = max(v_emission.r, max(v_emission.g, v_emission.b));
    vec3 glow = v_emission / max(glow_strength, 1.0);
    vec3 colour = surface * (1.0 - clamp(glow_strength, 0.0, 1.0)) + glow;
    float fog_depth = distance_m * u_fog_density;
    float fog = 1.0 - exp(-fog_depth * fog_depth);
    out_colour = vec4(mix(colour, u_fog_colour, clamp(fog, 0.0, 1.0)), v_albedo.a);
}
)";

// Transforms the position by the same matrices as v_light_space in the scene shader; if one
// changes without the other, stored and compared depths no longer agree.
const char* const kShadowVertexShader = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 4) in mat4 i_model;
uniform mat4 u_light_matrix;
void main() { gl_Position = u_light_matrix * i_model * vec4(a_position, 1.0); }
)";

// Empty because only depth is wanted, which the pipeline writes by itself; OpenGL ES still needs a
// fragment stage to link.
const char* const kShadowFragmentShader = R"(#version 300 es
precision mediump float;
void main() {}
)";

// A triangle over the whole screen on the far plane, drawn after the surfaces so only the pixels
// nothing covers pay for it. Each corner carries its view ray, which interpolates exactly.
const char* const kSkyVertexShader = R"(#version 300 es
uniform vec3 u_forward;
uniform vec3 u_right;  // scaled to the screen's half width at unit distance
uniform vec3 u_up;     // scaled to the screen's half height at unit distance
out vec3 v_ray;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    v_ray = u_forward + p.x * u_right + p.y * u_up;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The ray is normalised per pixel because interpolation does not keep its length. Testing the sign
// of dir.y first keeps the base of pow from going negative. Exponents below 1 make the colour
// leave the horizon quickly: at dir.y 0.25 it is already about 47 percent zenith. The power of 900
// gives the small sun disc and the power of 16 its wide halo.
const char* const kSkyFragmentShader = R"(#version 300 es
precision highp float;
in vec3 v_ray;
uniform vec3 u_to_sun;
uniform vec3 u_sun_colour;
uniform vec3 u_zenith;
uniform vec3 u_horizon;
uniform vec3 u_ground;
out vec4 out_colour;
void main() {
    vec3 dir = normalize(v_ray);
    vec3 sky = dir.y >= 0.0 ? mix(u_horizon, u_zenith, pow(dir.y, 0.55)) : mix(u_horizon, u_ground, pow(-dir.y, 0.35));
    float sun = max(dot(dir, u_to_sun), 0.0);
    sky += u_sun_colour * (pow(sun, 900.0) * 1.2 + pow(sun, 16.0) * 0.18);
    out_colour = vec4(sky, 1.0);
}
)";

// Camera-facing glows: lens flares, fire, sparkles and smoke puffs.
const char* const kSpriteVertexShader = R"(#version 300 es
layout(location = 0) in vec2 a_corner;
layout(location = 1) in vec4 i_centre;
layout(location = 2) in vec4 i_colour;
uniform mat4 u_view;
uniform mat4 u_projection;
out vec2 v_corner;
out vec4 v_colour;
void main() {
    vec4 view_position = u_view * vec4(i_centre.xyz, 1.0);
    view_position.xy += a_corner * i_centre.w;
    view_position.z = max(view_position.z - i_centre.w, min(view_position.z, 0.35));  // in front of what it glows on
    gl_Position = u_projection * view_position;
    v_corner = a_corner;
    v_colour = i_colour;
}
)";

// Cuts the quad down to a disc of radius 1 in corner units. The colour leaves already multiplied
// by strength, so a blend that multiplied by alpha again would dim it twice.
const char* const kSpriteFragmentShader = R"(#version 300 es
precision mediump float;
in vec2 v_corner;
in vec4 v_colour;
out vec4 out_colour;
void main() {
    float r2 = dot(v_corner, v_corner);
    if (r2 >= 1.0) discard;
    float glow = exp(-r2 * 4.0) + 0.6 * smoothstep(0.12, 0.0, r2);
    float strength = glow * v_colour.a;
    out_colour = vec4(v_colour.rgb * strength, strength);
}
)";

namespace {
// Returns a shader the caller must delete, or 0 after logging the reason; nothing is left
// allocated on failure.
GLuint compile(GLenum type, const char* source, const char* what) {
    GLuint shader = glCreateShader(type);
    // The null length array tells GL that the source ends at its terminating zero.
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // Zero-filled so the text is a valid string even if the driver writes nothing; a longer
        // log is cut to fit.
        char message[1024] = {};
        glGetShaderInfoLog(shader, sizeof message, nullptr, message);
        log_error(std::string("renderer: the ") + what + (type == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                  " shader does not compile: " + message);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
}  // namespace

// Both stages are compiled before either is checked, so when both are broken one run logs both
// errors.
GLuint build_program(const char* vertex_source, const char* fragment_source, const char* what) {
    const GLuint vertex = compile(GL_VERTEX_SHADER, vertex_source, what);
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, fragment_source, what);
    if (!vertex || !fragment) {
        // One stage may have compiled although the other failed, and it would leak here.
        if (vertex) glDeleteShader(vertex);
        if (fragment) glDeleteShader(fragment);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // GL only marks an attached shader for deletion and frees it along with the program, so this
    // is right whether or not the link succeeded.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char message[1024] = {};
        glGetProgramInfoLog(program, sizeof message, nullptr, message);
        log_error(std::string("renderer: the ") + what + " program does not link: " + message);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}
