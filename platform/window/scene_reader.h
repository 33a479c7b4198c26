#pragma once
// Reads what the renderer needs out of the scene each frame, without touching the GPU: every
// visual to draw with its final matrix, the active camera (with any shake), glowing sprites
// (lens flares, particle bursts) and world text. Runs after engine.step(), so placements are
// this frame's.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/components.h"
#include "platform/math.h"

class Engine;

struct DrawItem {
    glm::mat4 model{1.0f};
    Shape shape = Shape::box;
    Colour colour{1.0f};
    Vec3 emission{0.0f};
    bool casts_shadow = true;
    bool moving = false;  // moved lately (see SceneReader::kStillAfterFrames), or posed by a playing clip
};

struct CameraView {
    Vec3 eye{0.0f};
    Vec3 forward = kForward;
    Vec3 up = kUp;
    float fov_deg = 60.0f;
    float near_m = 0.3f;
    float far_m = 1000.0f;

    glm::mat4 view() const;
    glm::mat4 projection(float aspect) const;
};

// A camera-facing glow. Additive sprites light up what is behind them; smoke sprites cover it.
struct Sprite {
    Vec3 centre{0.0f};
    float half_size_m = 0.5f;
    Colour colour{1.0f};
};

struct WorldText {
    Vec3 position{0.0f};
    std::string text;
    float size_m = 1.0f;
    Colour colour{1.0f};
    Vec3 facing{0.0f};  // a one-sided text's front; zero for text seen from everywhere
};

// An interface image standing in the world (a flame over a fire barrel).
struct WorldImage {
    Vec3 position{0.0f};
    std::string sprite;
    Vec2 size_m{1.0f};
    Colour colour{1.0f};
};

struct SceneFrame {
    std::vector<DrawItem> items;
    std::optional<CameraView> camera;
    std::vector<Sprite> glows;
    std::vector<Sprite> smoke;
    std::vector<WorldText> texts;
    std::vector<WorldImage> images;
};

// Keeps the little state that reading needs across frames: when each camera shake started, so
// its amplitude can fade by decay_per_s, and when each object last moved.
class SceneReader {
public:
    // An object counts as moving until it has stood this many frames: a body settling on its
    // springs moves a hair on some frames and not on others, and should not flip between the two.
    static constexpr uint64_t kStillAfterFrames = 30;

    // Also stamps each particle effect seen for the first time with the game clock, and plays
    // each animator's clip on by this frame's time.
    SceneFrame read(Engine& engine);

private:
    std::optional<CameraView> active_camera(Engine& engine);
    Vec3 shake_offset(const Engine& engine, const SceneObject& camera_object);
    static void drop_hidden_texts(Engine& engine, const CameraView& camera, std::vector<WorldText>& texts);
    bool is_moving(const SceneObject& object, uint64_t moved_after, uint64_t frame);
    std::map<uint64_t, double> shake_started_at_s_;
    uint64_t last_read_frame_ = ~0ull;
    uint64_t placement_version_at_last_read_ = ~0ull;  // ~0: no read yet, so nothing counts as moving
    struct LastMove {
        uint32_t generation = 0;
        uint64_t moving_until_frame = 0;
    };
    std::vector<LastMove> last_moves_;  // by object index
};

glm::mat4 visual_matrix(const SceneObject& object, const Visual& visual);
// Where an animator's clip puts the `index`-th visual of its object, in the object's own frame.
glm::mat4 clip_pose(const Animator& animator, size_t index);
