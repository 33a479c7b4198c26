// A see-through visual (a ghost's looks) as the renderer draws it: what stands behind it shows
// through, it still hides behind what stands before it, and it blends with neither hidden.
// Needs a display (Xvfb will do); without one these tests are skipped.
#include <gtest/gtest.h>

#include <array>

#include "platform/components.h"
#include "platform/engine.h"
#include "platform/window/window_app.h"

namespace {
struct Layers {
    float ghost_alpha;     // the red box in the middle; 0 leaves it out
    bool has_blue_behind;  // a solid blue wall behind it
    bool has_green_before; // a solid green post before it, over the middle of the view
};

// The colour at the middle of the view, looking north at the boxes.
std::array<int, 3> middle_colour(const Layers& layers) {
    WindowOptions options;
    options.width = 320;
    options.height = 180;
    options.first_scene = "SeeThrough";
    options.on_engine_ready = [layers](Engine& engine) {
        engine.add_scene("SeeThrough", 92, [layers](Engine& e) {
            SceneObject& eye = e.create("Eye");
            eye.set_position({0.0f, 2.0f, -10.0f});
            eye.add<Camera>();
            auto box = [&e](const char* name, float z, Vec3 size, Colour colour) {
                SceneObject& object = e.create(name);
                object.set_position({0.0f, 2.0f, z});
                Visual& visual = object.add<Visual>();
                visual.size = size;
                visual.colour = colour;
                visual.emission = Colour(Vec3(colour) * 0.8f, 1.0f);  // bright whatever the light
            };
            if (layers.has_blue_behind) box("Wall", 6.0f, {12.0f, 8.0f, 0.5f}, {0.0f, 0.0f, 1.0f, 1.0f});
            if (layers.ghost_alpha > 0.0f) box("Ghost", 0.0f, {3.0f, 3.0f, 0.5f}, {1.0f, 0.0f, 0.0f, layers.ghost_alpha});
            if (layers.has_green_before) box("Post", -4.0f, {0.6f, 6.0f, 0.3f}, {0.0f, 1.0f, 0.0f, 1.0f});
        });
    };
    auto game = WindowedGame::open(options, WindowedGame::Mode::off_screen);
    if (!game) return {-1, -1, -1};
    game->frame(1.0f / 60.0f);
    const Image image = game->capture();
    const uint8_t* p = &image.pixels[(size_t(image.height / 2) * image.width + image.width / 2) * image.channels];
    return {p[0], p[1], p[2]};
}

TEST(SeeThroughRender, ShowsWhatIsBehindAndHidesBehindWhatIsBefore) {
    const std::array<int, 3> wall = middle_colour({0.0f, true, false});
    if (wall[0] < 0) GTEST_SKIP() << "no display";
    const std::array<int, 3> solid = middle_colour({1.0f, true, false});
    const std::array<int, 3> ghost = middle_colour({0.5f, true, false});
    const std::array<int, 3> covered = middle_colour({0.5f, true, true});
    EXPECT_GT(wall[2], 150);
    EXPECT_LT(solid[2], 40) << "a solid box hides the wall";
    EXPECT_GT(ghost[0], solid[0] / 3) << "red of the see-through box";
    EXPECT_GT(ghost[2], wall[2] / 3) << "the wall shows through it";
    EXPECT_LT(ghost[0], solid[0]) << "blended, not solid";
    EXPECT_GT(covered[1], 150) << "the post before it stays in front";
    EXPECT_LT(covered[0], 40) << "with no red of the box behind it drawn over";
}
}  // namespace
