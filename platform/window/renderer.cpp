/*
 * Draws one frame of a scene: the sun's shadows, solid shapes, sky, see-through shapes, then
 * sprites. draw first has upload_instances sort and cull the items into one instance buffer; the
 * batches it returns are ranges of that buffer, which the shadow and surface passes replay through
 * draw_batch. Two shadow maps are kept between frames, one with still casters only and one with
 * the moving ones added, and are redrawn when the matrices behind them change. Construction,
 * drawing and destruction all need the same OpenGL context current, and some passes rely on state
 * left by earlier ones.
 */
#include "platform/window/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/type_ptr.hpp>

#include "platform/window/shaders.h"

namespace {
struct SpriteInstance {
    float centre[4];  // xyz, w = half size in metres
    float colour[4];
};

// glUniform writes to the program in use, not to `program`, so callers run glUseProgram first. A
// name the shader does not have gives location -1, which OpenGL ignores.
void set_vec3(GLuint program, const char* name, Vec3 value) {
    glUniform3fv(glGetUniformLocation(program, name), 1, glm::value_ptr(value));
}

void set_mat4(GLuint program, const char* name, const glm::mat4& value) {
    glUniformMatrix4fv(glGetUniformLocation(program, name), 1, GL_FALSE, glm::value_ptr(value));
}

void set_float(GLuint program, const char* name, float value) { glUniform1f(glGetUniformLocation(program, name), value); }

bool is_flat(Shape shape) { return shape == Shape::plane || shape == Shape::marking; }

// The radius of a visual's bounding sphere: every shape fits the unit cube.
float bounding_radius_m(const glm::mat4& model) {
    // A corner is half of each axis column added up, so half the sum of their lengths cannot be
    // exceeded. A 2 x 1 x 4 m box gets 3.5 m where its true half diagonal is about 2.3 m:
    // generous, but never too small, even for a rotated model.
    return 0.5f * (glm::length(Vec3(model[0])) + glm::length(Vec3(model[1])) + glm::length(Vec3(model[2])));
}

// Where a visual placed by `model` falls in the sun's view, in its -1..1 square: the centre and the
// radius of its bounding sphere. Depth is left to clipping.
struct LightFootprint {
    Vec2 centre;
    float reach;
};

LightFootprint light_footprint(const glm::mat4& light, const glm::mat4& model) {
    // The sun's projection is orthographic, so w stays 1 and no divide is needed. It scales
    // kShadowRadius_m to 1, so dividing the radius by that puts centre and reach in the same
    // units.
    return {Vec2(light * model[3]), bounding_radius_m(model) / Renderer::kShadowRadius_m};
}

// The six planes of the camera's view volume, pointing inwards, each scaled so that it measures metres.
std::array<Vec4, 6> view_planes(const glm::mat4& view_projection) {
    // Clip space keeps a point when x, y and z each lie in -w..w. Each of those six limits is the
    // w row plus or minus another row, dotted with the point. glm stores columns, hence the
    // transpose to get at rows.
    const glm::mat4 rows = glm::transpose(view_projection);
    std::array<Vec4, 6> planes{rows[3] + rows[0], rows[3] - rows[0], rows[3] + rows[1],
                               rows[3] - rows[1], rows[3] + rows[2], rows[3] - rows[2]};
    for (Vec4& plane : planes) plane /= glm::length(Vec3(plane));
    return planes;
}

// Whether any of a visual's bounding sphere is inside the camera's view.
bool is_in_view(const std::array<Vec4, 6>& planes, const glm::mat4& model) {
    const Vec4 centre(Vec3(model[3]), 1.0f);
    const float radius_m = bounding_radius_m(model);
    // Culled only when wholly behind one plane. A sphere near a corner of the view can be outside
    // yet pass all six; that costs a needless draw, while the opposite error would make a visible
    // shape vanish.
    for (const Vec4& plane : planes)
        if (glm::dot(plane, centre) < -radius_m) return false;
    return true;
}

bool reaches_light_box(const glm::mat4& light, const glm::mat4& model) {
    const LightFootprint at = light_footprint(light, model);
    return std::fabs(at.centre.x) <= 1.0f + at.reach && std::fabs(at.centre.y) <= 1.0f + at.reach;
}

// Opaque shapes go small things first and the ground last, so the depth test throws away most of
// the big surfaces' hidden pixels before they are shaded.
int draw_rank(Shape shape) {
    switch (shape) {
        case Shape::road: return 1;
        case Shape::plane: return 2;
        // Comes after the plane, which gets the same depth offset in draw_surfaces: under
        // GL_LEQUAL the later of two equal depths wins, so the marking stays on top.
        case Shape::marking: return 3;
        default: return 0;
    }
}
}  // namespace

Renderer::Renderer(int shadow_map_size) : shadow_map_size_(std::max(64, shadow_map_size)) {
    scene_program_ = build_program(kSceneVertexShader, kSceneFragmentShader, "scene");
    shadow_program_ = build_program(kShadowVertexShader, kShadowFragmentShader, "shadow");
    sky_program_ = build_program(kSkyVertexShader, kSkyFragmentShader, "sky");
    sprite_program_ = build_program(kSpriteVertexShader, kSpriteFragmentShader, "sprite");
    ready_ = scene_program_ && shadow_program_ && sky_program_ && sprite_program_;
    glGenBuffers(1, &instance_buffer_);
    create_meshes();
    create_shadow_map();
    create_sprite_buffers();
    glGenVertexArrays(1, &sky_vao_);
}

Renderer::~Renderer() {
    for (ShapeMesh& mesh : meshes_) {
        glDeleteVertexArrays(1, &mesh.vao);
        glDeleteBuffers(1, &mesh.vertices);
        glDeleteBuffers(1, &mesh.indices);
    }
    const GLuint buffers[] = {instance_buffer_, sprite_corners_, sprite_instances_};
    glDeleteBuffers(3, buffers);
    const GLuint arrays[] = {sky_vao_, sprite_vao_};
    glDeleteVertexArrays(2, arrays);
    delete_shadow_map();
    for (GLuint program : {scene_program_, shadow_program_, sky_program_, sprite_program_}) glDeleteProgram(program);
}

void Renderer::create_meshes() {
    for (Shape shape : kAllShapes) {
        const Mesh mesh = make_mesh(shape);
        ShapeMesh& gpu = meshes_[static_cast<size_t>(shape)];
        glGenVertexArrays(1, &gpu.vao);
        glBindVertexArray(gpu.vao);
        glGenBuffers(1, &gpu.vertices);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.vertices.size() * sizeof(MeshVertex)), mesh.vertices.data(),
                     GL_STATIC_DRAW);
        const GLsizei stride = sizeof(MeshVertex);
        glEnableVertexAttribArray(attribute::kPosition);
        glVertexAttribPointer(attribute::kPosition, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(MeshVertex, position));
        glEnableVertexAttribArray(attribute::kNormal);
        glVertexAttribPointer(attribute::kNormal, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(MeshVertex, normal));
        glEnableVertexAttribArray(attribute::kColour);
        glVertexAttribPointer(attribute::kColour, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(MeshVertex, colour));
        glEnableVertexAttribArray(attribute::kTint);
        glVertexAttribPointer(attribute::kTint, 1, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(MeshVertex, tint));
        glGenBuffers(1, &gpu.indices);
        // The vertex array object records the element buffer bound while it is bound, so
        // draw_batch needs no index binding of its own.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(uint32_t)), mesh.indices.data(),
                     GL_STATIC_DRAW);
        gpu.index_count = GLsizei(mesh.indices.size());
        // Instance attributes are switched on here but get no address until bind_instances, which
        // must run before each draw. The loop relies on their locations being consecutive from
        // kModel to kInstanceEmission. A divisor of 1 steps them once per instance, not per
        // vertex.
        for (GLuint a = attribute::kModel; a <= attribute::kInstanceEmission; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
    }
    glBindVertexArray(0);
}

// A change of size leaves framebuffer 0 bound, because create_shadow_layer does so when it
// finishes; a caller drawing elsewhere must bind its target again.
void Renderer::set_shadow_map_size(int texels) {
    texels = std::max(64, texels);
    if (texels == shadow_map_size_) return;
    delete_shadow_map();
    shadow_map_size_ = texels;
    create_shadow_map();
}

void Renderer::delete_shadow_map() {
    for (ShadowLayer* layer : {&still_shadow_, &full_shadow_}) {
        glDeleteFramebuffers(1, &layer->framebuffer);
        glDeleteTextures(1, &layer->texture);
        *layer = {};
    }
    sampled_shadow_ = 0;
}

void Renderer::create_shadow_map() {
    create_shadow_layer(still_shadow_);
    create_shadow_layer(full_shadow_);
}

void Renderer::create_shadow_layer(ShadowLayer& layer) {
    glGenTextures(1, &layer.texture);
    glBindTexture(GL_TEXTURE_2D, layer.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadow_map_size_, shadow_map_size_, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &layer.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, layer.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, layer.texture, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Renderer::create_sprite_buffers() {
    const float corners[] = {-1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};
    glGenVertexArrays(1, &sprite_vao_);
    glBindVertexArray(sprite_vao_);
    glGenBuffers(1, &sprite_corners_);
    glBindBuffer(GL_ARRAY_BUFFER, sprite_corners_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(attribute::kCorner);
    glVertexAttribPointer(attribute::kCorner, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glGenBuffers(1, &sprite_instances_);
    glBindBuffer(GL_ARRAY_BUFFER, sprite_instances_);
    for (GLuint a : {attribute::kSpriteCentre, attribute::kSpriteColour}) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glVertexAttribPointer(attribute::kSpriteCentre, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteInstance), nullptr);
    glVertexAttribPointer(attribute::kSpriteColour, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteInstance),
                          (void*)offsetof(SpriteInstance, colour));
    glBindVertexArray(0);
}

// One buffer holds this frame's instances: opaque ones in the camera's view by shape, the shadow
// casters inside the sun's box by shape (those that stood still, then those that moved), then
// see-through ones in view farthest first.
Renderer::Batches Renderer::upload_instances(const SceneFrame& frame, const CameraView& camera,
                                             const glm::mat4& view_projection, const glm::mat4& light) {
    std::vector<const DrawItem*> opaque, see_through;
    for (const DrawItem& item : frame.items) {
        // A model squashed to no volume has no inverse for the normal matrix below, so it is left
        // out, as is a fully transparent item. The limit of 1e-12 is the volume of a cube 0.1 mm
        // on a side.
        if (std::fabs(glm::determinant(glm::mat3(item.model))) < 1e-12f || item.colour.a <= 0.0f) continue;
        (item.colour.a < 0.999f ? see_through : opaque).push_back(&item);
    }
    const Vec3 eye = camera.eye;
    const std::array<Vec4, 6> planes = view_planes(view_projection);
    // Sorting by shape puts equal shapes side by side, so they merge into one instanced draw.
    // Being stable, it also keeps the frame's order within a shape, which draw_shadow_map needs:
    // it compares the casters' matrices in sequence, and a shuffled order would look like
    // movement.
    std::stable_sort(opaque.begin(), opaque.end(), [](auto* a, auto* b) {
        return std::pair(draw_rank(a->shape), a->shape) < std::pair(draw_rank(b->shape), b->shape);
    });
    auto distance_to = [&](const DrawItem* item) { return glm::length(Vec3(item->model[3]) - eye); };
    std::stable_sort(see_through.begin(), see_through.end(),
                     [&](auto* a, auto* b) { return distance_to(a) > distance_to(b); });

    instances_.clear();
    Batches batches;
    // A merged batch is one unbroken range of instances_, so each list must be appended in full
    // before the next begins. Three boxes then a cone, starting from an empty buffer, become {box,
    // 0, 3} and {cone, 3, 1}.
    auto append = [&](const DrawItem& item, std::vector<Batch>& into, bool merge) {
        if (merge && !into.empty() && into.back().shape == item.shape) ++into.back().count;
        else into.push_back({item.shape, instances_.size(), 1});
        Instance instance;
        std::memcpy(instance.model, glm::value_ptr(item.model), sizeof instance.model);
        const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(item.model)));
        std::memcpy(instance.normal, glm::value_ptr(normal), sizeof instance.normal);
        std::memcpy(instance.colour, glm::value_ptr(item.colour), sizeof instance.colour);
        std::memcpy(instance.emission, glm::value_ptr(item.emission), sizeof instance.emission);
        instances_.push_back(instance);
    };
    for (const DrawItem* item : opaque)
        if (is_in_view(planes, item->model)) append(*item, batches.opaque, true);
    // Casters are tested against the sun's box, not the camera's view, since something behind the
    // camera can throw a shadow into sight. An item may therefore be in the buffer twice.
    // See-through items are not in `opaque`, so they cast no shadow.
    for (bool moving : {false, true})
        for (const DrawItem* item : opaque)
            if (item->casts_shadow && item->moving == moving && reaches_light_box(light, item->model))
                append(*item, moving ? batches.moving_casters : batches.still_casters, true);
    for (const DrawItem* item : see_through)
        if (is_in_view(planes, item->model)) append(*item, batches.see_through, false);
    glBindBuffer(GL_ARRAY_BUFFER, instance_buffer_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances_.size() * sizeof(Instance)), instances_.data(), GL_STREAM_DRAW);
    return batches;
}

void Renderer::bind_instances(const ShapeMesh& mesh, size_t first_instance) {
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instance_buffer_);
    const GLsizei stride = sizeof(Instance);
    // The draw call has no first-instance argument, so a batch's start is folded into the
    // attribute addresses, which are set again for each batch.
    const size_t base = first_instance * sizeof(Instance);
    for (GLuint column = 0; column < 4; ++column)
        glVertexAttribPointer(attribute::kModel + column, 4, GL_FLOAT, GL_FALSE, stride,
                              (void*)(base + offsetof(Instance, model) + column * 4 * sizeof(float)));
    for (GLuint column = 0; column < 3; ++column)
        glVertexAttribPointer(attribute::kNormalRow + column, 3, GL_FLOAT, GL_FALSE, stride,
                              (void*)(base + offsetof(Instance, normal) + column * 3 * sizeof(float)));
    glVertexAttribPointer(attribute::kInstanceColour, 4, GL_FLOAT, GL_FALSE, stride,
                          (void*)(base + offsetof(Instance, colour)));
    glVertexAttribPointer(attribute::kInstanceEmission, 3, GL_FLOAT, GL_FALSE, stride,
                          (void*)(base + offsetof(Instance, emission)));
}

void Renderer::draw_batch(const Batch& batch) {
    const ShapeMesh& mesh = meshes_[static_cast<size_t>(batch.shape)];
    bind_instances(mesh, batch.first);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.index_count, GL_UNSIGNED_INT, nullptr, GLsizei(batch.count));
}

// An orthographic sun view of the ground the camera looks at. The box moves in steps of whole
// shadow-map texels, kShadowStep_m or so long, along the sun's own axes: the map stays as it is
// while the camera moves within a step, and the shadows' edges do not crawl.
glm::mat4 Renderer::light_matrix(const CameraView& camera) const {
    // lookAt crosses the view direction with `up`, and that product shrinks to nothing when the
    // sun is almost overhead, so another axis is used there.
    const Vec3 up = std::fabs(sky.to_sun.y) > 0.99f ? kForward : kUp;
    const glm::mat4 turn = glm::lookAtLH(Vec3(0.0f), -sky.to_sun, up);
    const float texel_m = 2.0f * kShadowRadius_m / float(shadow_map_size_);
    // A whole number of texels, and at least one so that the division below is never by zero. If
    // the step were 1 m and a texel 0.3 m, 3.33 would round to 3 texels, or 0.9 m.
    const float step_m = std::max(1.0f, std::round(kShadowStep_m / texel_m)) * texel_m;
    const Vec3 focus = camera.eye + camera.forward * (kShadowRadius_m * 0.55f);
    const Vec3 snapped = glm::round(Vec3(turn * Vec4(focus, 1.0f)) / step_m) * step_m;
    // The sun's eye stands 150 m from the snapped focus, towards the sun.
    const glm::mat4 view = glm::translate(glm::mat4(1.0f), Vec3(0.0f, 0.0f, 150.0f) - snapped) * turn;
    // With the focus at depth 150, the range from 1 to 320 covers casters up to 149 m nearer the
    // sun and 170 m beyond.
    const glm::mat4 projection =
        glm::orthoLH_NO(-kShadowRadius_m, kShadowRadius_m, -kShadowRadius_m, kShadowRadius_m, 1.0f, 320.0f);
    return projection * view;
}

std::vector<glm::mat4> Renderer::caster_matrices(const std::vector<Batch>& casters) const {
    // Reads the copies in instances_, so the batches must come from the latest upload_instances.
    // draw_shadow_map compares the list with the last one drawn, then keeps it as the new record.
    std::vector<glm::mat4> matrices;
    for (const Batch& batch : casters)
        for (size_t i = batch.first; i < batch.first + batch.count; ++i)
            matrices.push_back(glm::make_mat4(instances_[i].model));
    return matrices;
}

// Leaves clearing to the caller: the still map is cleared, while the full map must keep the depth
// just copied into it. The caller also switches the polygon offset off again.
void Renderer::begin_shadow_pass(const ShadowLayer& layer, const glm::mat4& light) {
    glBindFramebuffer(GL_FRAMEBUFFER, layer.framebuffer);
    glViewport(0, 0, shadow_map_size_, shadow_map_size_);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    glUseProgram(shadow_program_);
    set_mat4(shadow_program_, "u_light_matrix", light);
}

// The tiles a caster's bounding sphere covers (slightly more: a tile's edge is a sampled texel too).
Renderer::ShadowTiles Renderer::tiles_under(const std::vector<Batch>& casters, const glm::mat4& light) const {
    ShadowTiles tiles;
    // Maps -1..1 to a tile number: if kShadowTiles were 8, 0.3 would give 1.3 * 0.5 * 8 = 5.2, so
    // tile 5. The clamp handles spheres that stick out of the box.
    auto tile = [](float ndc) { return std::clamp(int(std::floor((ndc + 1.0f) * 0.5f * kShadowTiles)), 0, kShadowTiles - 1); };
    const float texel = 2.0f / float(shadow_map_size_);
    for (const Batch& batch : casters)
        for (size_t i = batch.first; i < batch.first + batch.count; ++i) {
            const LightFootprint at = light_footprint(light, glm::make_mat4(instances_[i].model));
            const float reach = at.reach + 2.0f * texel;
            for (int y = tile(at.centre.y - reach); y <= tile(at.centre.y + reach); ++y)
                for (int x = tile(at.centre.x - reach); x <= tile(at.centre.x + reach); ++x)
                    tiles.set(size_t(y * kShadowTiles + x));
        }
    return tiles;
}

// The still map's depth, exactly, into the map with the moving casters: in the given tiles, each
// row's run of neighbouring tiles in one copy.
void Renderer::copy_still_depth(const ShadowTiles& tiles) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, still_shadow_.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, full_shadow_.framebuffer);
    // Neighbouring tiles compute the same shared edge, so there is no gap or overlap even when the
    // size does not divide evenly: 100 texels over 8 tiles would give edges 0, 12, 25, 37 and so
    // on. The product is taken in 64 bits so that it cannot overflow.
    auto edge = [&](int tile) { return GLint(int64_t(tile) * shadow_map_size_ / kShadowTiles); };
    for (int y = 0; y < kShadowTiles; ++y)
        for (int x = 0; x < kShadowTiles;) {
            if (!tiles.test(size_t(y * kShadowTiles + x))) {
                ++x;
                continue;
            }
            const int first = x;
            while (x < kShadowTiles && tiles.test(size_t(y * kShadowTiles + x))) ++x;
            glBlitFramebuffer(edge(first), edge(y), edge(x), edge(y + 1), edge(first), edge(y), edge(x), edge(y + 1),
                              GL_DEPTH_BUFFER_BIT, GL_NEAREST);
        }
}

// Only what changed is drawn: the still casters when the sun's box or any of them changed, the
// moving ones when any of them moved, over an exact copy of the still map's depth where they
// fall now and where they fell before.
void Renderer::draw_shadow_map(const Batches& batches, const glm::mat4& light) {
    std::vector<glm::mat4> still = caster_matrices(batches.still_casters);
    if (!still_shadow_.valid || light != shadow_light_ || still != still_shadow_.drawn_from) {
        begin_shadow_pass(still_shadow_, light);
        glClear(GL_DEPTH_BUFFER_BIT);
        for (const Batch& batch : batches.still_casters) draw_batch(batch);
        glDisable(GL_POLYGON_OFFSET_FILL);
        still_shadow_.drawn_from = std::move(still);
        still_shadow_.valid = true;
        shadow_light_ = light;
        // The full map contains a copy of the old still depth, so it has to be rebuilt from all
        // tiles the next time it is needed.
        full_shadow_.valid = false;
        ++redraws_.still;
    }
    sampled_shadow_ = still_shadow_.texture;
    // The full map keeps its record while unused: if movers return and the still map has not
    // changed, its old tiles still tell which parts need wiping.
    if (batches.moving_casters.empty()) return;
    std::vector<glm::mat4> moving = caster_matrices(batches.moving_casters);
    if (!full_shadow_.valid || moving != full_shadow_.drawn_from) {
        const ShadowTiles tiles = tiles_under(batches.moving_casters, light);
        // The tiles of the previous draw are included to wipe the movers' old depth, which would
        // otherwise remain as shadows where nothing stands. When the full map is not valid,
        // ShadowTiles().set() marks all tiles.
        copy_still_depth(full_shadow_.valid ? tiles | full_shadow_.tiles : ShadowTiles().set());
        full_shadow_.tiles = tiles;
        begin_shadow_pass(full_shadow_, light);
        // The depth test keeps whichever is nearer the sun, the copied depth or the mover. All
        // movers are drawn even if just one moved, since the copy may have erased parts of the
        // others.
        for (const Batch& batch : batches.moving_casters) draw_batch(batch);
        glDisable(GL_POLYGON_OFFSET_FILL);
        full_shadow_.drawn_from = std::move(moving);
        full_shadow_.valid = true;
        ++redraws_.moving;
    }
    sampled_shadow_ = full_shadow_.texture;
}

void Renderer::draw_sky(const CameraView& camera, float aspect) {
    glEnable(GL_DEPTH_TEST);
    // GL_LEQUAL lets a fragment at the cleared far depth through, where GL_LESS would reject it.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glUseProgram(sky_program_);
    // Half the view's height at distance 1: a field of view of 60 degrees gives tan 30 = 0.577.
    // Scaled by it, u_right and u_up reach from the view's centre to its edges, and aspect widens
    // only the first.
    const float half_height = std::tan(glm::radians(camera.fov_deg) * 0.5f);
    const Vec3 right = glm::normalize(glm::cross(camera.up, camera.forward));
    set_vec3(sky_program_, "u_forward", camera.forward);
    set_vec3(sky_program_, "u_right", right * half_height * aspect);
    set_vec3(sky_program_, "u_up", glm::cross(camera.forward, right) * half_height);
    set_vec3(sky_program_, "u_to_sun", sky.to_sun);
    set_vec3(sky_program_, "u_sun_colour", sky.sun_colour);
    set_vec3(sky_program_, "u_zenith", sky.zenith);
    set_vec3(sky_program_, "u_horizon", sky.horizon);
    set_vec3(sky_program_, "u_ground", sky.ground);
    // This vertex array has no attributes; core OpenGL still wants one bound, and the shader has
    // to work out its three corners from the vertex number.
    glBindVertexArray(sky_vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
}

void Renderer::use_scene_program(const CameraView& camera, const glm::mat4& view_projection, const glm::mat4& light) {
    // Must follow draw_shadow_map, which chooses sampled_shadow_, and has to run again after the
    // sky, which switches programs.
    glUseProgram(scene_program_);
    set_mat4(scene_program_, "u_view_projection", view_projection);
    set_mat4(scene_program_, "u_light_matrix", light);
    set_vec3(scene_program_, "u_to_sun", sky.to_sun);
    set_vec3(scene_program_, "u_sun_colour", sky.sun_colour);
    set_vec3(scene_program_, "u_sky_ambient", sky.sky_ambient);
    set_vec3(scene_program_, "u_ground_ambient", sky.ground_ambient);
    set_vec3(scene_program_, "u_camera_position", camera.eye);
    set_vec3(scene_program_, "u_fog_colour", sky.horizon);
    set_float(scene_program_, "u_fog_density", sky.fog_density_per_m);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sampled_shadow_);
    glUniform1i(glGetUniformLocation(scene_program_, "u_shadow_map"), 0);
}

// Flat shapes lie on the ground or a road: they are pulled forward so they never flicker into it.
void Renderer::draw_surfaces(const std::vector<Batch>& batches, bool see_through) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // meshes wind outward in a left-handed world, which the screen sees clockwise
    if (see_through) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // See-through shapes are tested against depth but do not write it, so one cannot hide
        // another or the sprites drawn later.
        glDepthMask(GL_FALSE);
    }
    for (const Batch& batch : batches) {
        if (is_flat(batch.shape)) {
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(-1.0f, -2.0f);
        }
        draw_batch(batch);
        glDisable(GL_POLYGON_OFFSET_FILL);
    }
    // Depth writes must be on again before the next frame, because glClear leaves the depth buffer
    // alone while they are off.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void Renderer::draw_sprites(const SceneFrame& frame, const glm::mat4& view, const glm::mat4& projection) {
    if (frame.glows.empty() && frame.smoke.empty()) return;
    glUseProgram(sprite_program_);
    set_mat4(sprite_program_, "u_view", view);
    set_mat4(sprite_program_, "u_projection", projection);
    glBindVertexArray(sprite_vao_);
    glBindBuffer(GL_ARRAY_BUFFER, sprite_instances_);
    // Depth testing is still on from the passes before, so solid shapes hide the sprites behind
    // them.
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    auto draw_list = [&](const std::vector<Sprite>& sprites) {
        if (sprites.empty()) return;
        std::vector<SpriteInstance> data;
        data.reserve(sprites.size());
        for (const Sprite& s : sprites)
            data.push_back({{s.centre.x, s.centre.y, s.centre.z, s.half_size_m}, {s.colour.r, s.colour.g, s.colour.b, s.colour.a}});
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(SpriteInstance)), data.data(), GL_STREAM_DRAW);
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, GLsizei(data.size()));
    };
    // The source factor GL_ONE takes colours as already multiplied by their alpha. Smoke goes
    // first so that the glows drawn after it are not dimmed.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // smoke covers what is behind it
    draw_list(frame.smoke);
    glBlendFunc(GL_ONE, GL_ONE);  // glows add light
    draw_list(frame.glows);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void Renderer::draw(const SceneFrame& frame, glm::ivec2 drawable_px) {
    // At least one pixel each way, so a window shrunk to nothing does not cause a division by zero
    // in the aspect ratio.
    const GLint viewport[] = {0, 0, std::max(1, drawable_px.x), std::max(1, drawable_px.y)};
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    glClearColor(sky.horizon.r, sky.horizon.g, sky.horizon.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!ready_ || !frame.camera) return;
    const CameraView& camera = *frame.camera;
    const glm::mat4 view = camera.view();
    const glm::mat4 projection = camera.projection(float(viewport[2]) / float(viewport[3]));
    const glm::mat4 view_projection = projection * view;
    const glm::mat4 light = light_matrix(camera);

    const Batches batches = upload_instances(frame, camera, view_projection, light);
    // The shadow passes bind their own framebuffers and viewport, so the caller's target,
    // whichever it is, is noted here and put back after them.
    GLint target = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    draw_shadow_map(batches, light);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(target));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    use_scene_program(camera, view_projection, light);
    draw_surfaces(batches.opaque, false);
    // The sky comes after the solid shapes, so it fills only what they leave uncovered, and before
    // the see-through ones, which need it in place to blend over.
    draw_sky(camera, float(viewport[2]) / float(viewport[3]));
    if (!batches.see_through.empty()) {
        use_scene_program(camera, view_projection, light);
        draw_surfaces(batches.see_through, true);
    }
    draw_sprites(frame, view, projection);
    glBindVertexArray(0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
}
