#pragma once
// Draws a SceneFrame with OpenGL ES 3: every visual instanced by shape, lit by one sun with a
// shadow map and faded into fog; the sky gradient wherever no surface covers it; see-through
// visuals back to front; then smoke and additive glows. Needs a current GL context for its whole life.
#include <GLES3/gl3.h>

#include <array>
#include <bitset>
#include <vector>

#include "platform/window/meshes.h"
#include "platform/window/scene_reader.h"

struct Sky {
    Vec3 zenith{0.30f, 0.56f, 0.92f};
    Vec3 horizon{0.80f, 0.89f, 0.97f};
    Vec3 ground{0.70f, 0.80f, 0.84f};  // below the horizon: close to the fog, so the world's edge fades out
    Vec3 to_sun = glm::normalize(Vec3(-0.45f, 0.85f, -0.35f));
    Vec3 sun_colour{0.78f, 0.74f, 0.66f};
    Vec3 sky_ambient{0.44f, 0.48f, 0.56f};
    Vec3 ground_ambient{0.30f, 0.28f, 0.25f};
    float fog_density_per_m = 0.0052f;
};

// How often the shadow map of what stands still was drawn anew, and how often the moving casters
// were drawn over a copy of it, since the renderer was made.
struct ShadowRedraws {
    int still = 0;
    int moving = 0;
};

class Renderer {
public:
    static constexpr float kShadowRadius_m = 45.0f;
    static constexpr float kShadowStep_m = 4.0f;  // how far the sun's box moves at a time

    explicit Renderer(int shadow_map_size = 2048);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // False when a program failed to build (already logged); draw() then only clears.
    bool is_ready() const { return ready_; }
    // Draws into the bound framebuffer, `drawable_px` in size.
    void draw(const SceneFrame& frame, glm::ivec2 drawable_px);
    // Texels along a side of the sun's shadow map; a change makes a new map.
    int shadow_map_size() const { return shadow_map_size_; }
    void set_shadow_map_size(int texels);
    ShadowRedraws shadow_redraws() const { return redraws_; }

    Sky sky;

private:
    struct Instance {
        float model[16];
        float normal[9];
        float colour[4];
        float emission[3];
    };
    struct ShapeMesh {
        GLuint vao = 0;
        GLuint vertices = 0;
        GLuint indices = 0;
        GLsizei index_count = 0;
    };
    struct Batch {
        Shape shape;
        size_t first;
        size_t count;
    };
    struct Batches {
        std::vector<Batch> opaque, still_casters, moving_casters, see_through;
    };
    // The shadow map in kShadowTiles x kShadowTiles tiles, a bit for each: where moving casters fall.
    static constexpr int kShadowTiles = 16;
    using ShadowTiles = std::bitset<kShadowTiles * kShadowTiles>;
    // A depth map of the sun's view, the casters' matrices it was drawn from, and (for the map
    // with the moving casters) the tiles where they were drawn over the still map's depth.
    struct ShadowLayer {
        GLuint texture = 0, framebuffer = 0;
        std::vector<glm::mat4> drawn_from;
        ShadowTiles tiles;
        bool valid = false;
    };

    void create_meshes();
    void create_shadow_map();
    void create_shadow_layer(ShadowLayer& layer);
    void create_sprite_buffers();
    Batches upload_instances(const SceneFrame& frame, const CameraView& camera, const glm::mat4& view_projection,
                             const glm::mat4& light);
    void bind_instances(const ShapeMesh& mesh, size_t first_instance);
    void draw_batch(const Batch& batch);
    glm::mat4 light_matrix(const CameraView& camera) const;
    void draw_shadow_map(const Batches& batches, const glm::mat4& light);
    std::vector<glm::mat4> caster_matrices(const std::vector<Batch>& casters) const;
    void begin_shadow_pass(const ShadowLayer& layer, const glm::mat4& light);
    ShadowTiles tiles_under(const std::vector<Batch>& casters, const glm::mat4& light) const;
    void copy_still_depth(const ShadowTiles& tiles);
    void delete_shadow_map();
    void draw_sky(const CameraView& camera, float aspect);
    void use_scene_program(const CameraView& camera, const glm::mat4& view_projection, const glm::mat4& light);
    void draw_surfaces(const std::vector<Batch>& batches, bool see_through);
    void draw_sprites(const SceneFrame& frame, const glm::mat4& view, const glm::mat4& projection);

    bool ready_ = false;
    GLuint scene_program_ = 0, shadow_program_ = 0, sky_program_ = 0, sprite_program_ = 0;
    std::array<ShapeMesh, std::size(kAllShapes)> meshes_{};
    GLuint instance_buffer_ = 0;
    std::vector<Instance> instances_;
    int shadow_map_size_ = 2048;
    // The casters that stood still this frame are drawn into `still_shadow_`, kept for as long as
    // the sun's view and those casters stay as they are; the moving ones are drawn each frame they
    // move over a copy of it in `full_shadow_`. The scene samples whichever holds every caster.
    ShadowLayer still_shadow_, full_shadow_;
    glm::mat4 shadow_light_{0.0f};
    GLuint sampled_shadow_ = 0;
    ShadowRedraws redraws_;
    GLuint sky_vao_ = 0;
    GLuint sprite_vao_ = 0, sprite_corners_ = 0, sprite_instances_ = 0;
};
