#pragma once
// The renderer's GLSL ES 3.00 programs and the helper that builds them. Attribute locations are
// fixed here so every mesh layout matches every program.
#include <GLES3/gl3.h>

namespace attribute {
inline constexpr GLuint kPosition = 0;
inline constexpr GLuint kNormal = 1;
inline constexpr GLuint kColour = 2;
inline constexpr GLuint kTint = 3;
inline constexpr GLuint kModel = 4;      // four columns: 4..7
inline constexpr GLuint kNormalRow = 8;  // three columns of the normal matrix: 8..10
inline constexpr GLuint kInstanceColour = 11;
inline constexpr GLuint kInstanceEmission = 12;
// Sprites
inline constexpr GLuint kCorner = 0;
inline constexpr GLuint kSpriteCentre = 1;  // xyz, w = size in metres
inline constexpr GLuint kSpriteColour = 2;
}  // namespace attribute

extern const char* const kSceneVertexShader;
extern const char* const kSceneFragmentShader;
extern const char* const kShadowVertexShader;
extern const char* const kShadowFragmentShader;
extern const char* const kSkyVertexShader;
extern const char* const kSkyFragmentShader;
extern const char* const kSpriteVertexShader;
extern const char* const kSpriteFragmentShader;

// Compiles and links; on failure logs the compiler's message once, naming `what`, and returns 0.
GLuint build_program(const char* vertex_source, const char* fragment_source, const char* what);
