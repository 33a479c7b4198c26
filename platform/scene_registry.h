#pragma once
// What content needs to describe scenes and templates without the whole engine: templates that
// build objects, scenes registered at program start, and the handle of a background load.
#include <functional>
#include <string>
#include <vector>

class Engine;
class SceneObject;

// Content that can be copied into the scene: a function that builds the objects, returning the
// root it made. The root keeps the placement the builder gave it.
struct Template {
    std::string name;
    std::function<SceneObject&(Engine&, SceneObject* parent)> build;
    explicit operator bool() const { return static_cast<bool>(build); }
};

using SceneBuilder = std::function<void(Engine&)>;

struct SceneInfo {
    std::string name;
    int build_index = -1;
    SceneBuilder build;
};

// Scenes that content registers at program start.
void register_scene(std::string name, int build_index, SceneBuilder build);
const std::vector<SceneInfo>& registered_scenes();

#define BUSDRIVE_REGISTER_SCENE(Name, Index, Builder) \
    [[maybe_unused]] static const bool registered_scene_##Builder = (register_scene(Name, Index, Builder), true)

// A scene load in the background. It reaches exactly 0.9 once everything but activation is done
// and holds there until `allow_activation` is set; then the scene switches at the end of a frame
// and progress is 1.
class AsyncLoad {
public:
    static constexpr float kProgressPerFrame = 0.15f;
    static constexpr float kHeldProgress = 0.9f;
    float progress() const { return progress_; }
    bool is_done() const { return done_; }
    int build_index() const { return build_index_; }
    bool allow_activation = true;

private:
    friend class Engine;
    int build_index_ = -1;
    float progress_ = 0.0f;
    bool done_ = false;
};
