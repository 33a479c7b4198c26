// The level list as the window lays it out with a best time on every level: each best time lies
// inside its level's frame, clear of the level's button, its stars, its lock and its "!" mark,
// at the window shapes a player meets, with and without the advert banner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_keys.h"
#include "platform/settings_store.h"
#include "tests/frontend/frontend_test_kit.h"
#include "tests/window/inked_layout.h"

namespace {

bool inside(const ScreenRect& inner, const ScreenRect& outer) {
    return inner.min.x >= outer.min.x && inner.min.y >= outer.min.y && inner.max.x <= outer.max.x &&
           inner.max.y <= outer.max.y;
}

// Every element drawn on or under `object`, itself included.
void elements_under(const SceneObject& object, std::vector<const UiElement*>& into) {
    for (const auto& component : object.components())
        if (auto* element = dynamic_cast<const UiElement*>(component.get()); element && element->is_visible())
            into.push_back(element);
    for (const SceneObject* child : object.children()) elements_under(*child, into);
}

TEST(LevelListLayout, EveryBestTimeFitsItsTileAndCoversNothing) {
    Engine engine;
    reset_run(engine);
    // The longest time a level's clock can leave, on every level, with a lock and stars shown.
    engine.store().set_int(keys::kTotalLevels, 9);
    for (int n = 1; n <= kLevelCount; ++n) {
        engine.store().set_int(keys::level_stars(n), 3);
        engine.store().set_int(keys::best_run(n, 1, "stars"), 3);
        engine.store().set_float(keys::best_run(n, 1, "secondsleft"), 599.0f);
        engine.store().set_int(keys::best_run(n, 1, "points"), 0);
    }
    engine.load_scene_now(scenes::kMainMenu1);
    step_frames(engine, 1);
    ASSERT_TRUE(press(engine, "Play"));
    step_frames(engine, 1);

    for (const Vec2 window : {Vec2(1280, 720), Vec2(1024, 768), Vec2(2560, 1080)})
        for (const float banner_px : {56.0f, 0.0f}) {
            const UiLayout layout = UiLayout::for_window(window, banner_px);
            for (int n = 1; n <= kLevelCount; ++n) {
                const std::string level = "Level " + std::to_string(n);
                SCOPED_TRACE(level + " at " + std::to_string(int(window.x)) + "x" + std::to_string(int(window.y)) +
                             (banner_px > 0 ? " under the banner" : ""));
                const auto* label = object_named(engine, level + " Best Time")->get<UiText>();
                ASSERT_TRUE(label->is_visible());
                EXPECT_EQ(label->text, "Best 9 : 59 left");
                const ScreenRect ink = *inked_rect(*label, layout);
                SceneObject* entry = object_named(engine, level);
                EXPECT_TRUE(inside(ink, layout.place(entry->child(0)->get<UiImage>()->rect))) << "inside its frame";
                std::vector<const UiElement*> others;
                for (size_t child = 1; child < entry->child_count(); ++child) elements_under(*entry->child(child), others);
                for (const std::string& mark : {"Lock " + std::to_string(n), level + " Unplayable"})
                    if (SceneObject* found = object_named(engine, mark)) elements_under(*found, others);
                for (const UiElement* other : others) {
                    if (other == label) continue;
                    const std::optional<ScreenRect> drawn = inked_rect(*other, layout);
                    EXPECT_FALSE(drawn && overlap(ink, *drawn)) << "covers " << other->object().name();
                }
            }
        }
}

}  // namespace
