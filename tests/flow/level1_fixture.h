#pragma once
// A gameplay scene "Level1" on the headless engine, started for a chosen level and bus, with the
// class-level values reset as an app start would leave them. "MainMenu 1" is replaced by an empty
// stand-in so the tests see the hand-over without running the menu.
#include <gtest/gtest.h>

#include "game/game_keys.h"
#include "flow/gameplay_script.h"
#include "flow/pause_menu_script.h"
#include "frontend/main_menu_script_new.h"
#include "platform/components.h"
#include "tests/support/test_support.h"
#include "courses/playercontroller.h"

class Level1Test : public ::testing::Test {
protected:
    static constexpr float kDt_s = 1.0f / 60.0f;

    void SetUp() override {
        MainMenuScriptNew::isSoundOn = false;
        PauseMenuScript::isGamePaused = false;
        GameplayScript::isGameStarted = false;
        GameplayScript::isGameComplete = false;
        playercontroller::coinscore = 0.0f;
        engine.add_scene(scenes::kMainMenu1, scenes::kMainMenu1Index, [](Engine& e) { e.create("Menu Stand-in"); });
    }

    // Loads the scene for level index `level` with bus `bus` and runs its scene-start frame.
    void start_level(int level, int bus = 1) {
        engine.store().set_int(keys::kCurrentLevel, level);
        engine.store().set_int(keys::kSelectedBus, bus);
        engine.load_scene_now(scenes::kLevel1);
        step_frames(engine, 1, kDt_s);
    }

    void press(std::string_view name) {
        SceneObject* button = engine.find_by_name_quiet(name);
        ASSERT_NE(button, nullptr) << "no shown button " << name;
        ASSERT_TRUE(engine.press_button(*button)) << name;
    }
    void confirm_objective() { press("OkButton"); }

    void run_s(float seconds) { step_seconds(engine, seconds, kDt_s); }

    GameplayScript& controller() { return *engine.find_first<GameplayScript>(); }
    // Found by name among shown objects only, as the game's lookups are.
    bool is_shown(std::string_view name) const { return engine.find_by_name_quiet(name) != nullptr; }
    SceneObject& object(std::string_view name) {
        SceneObject* found = nullptr;
        engine.for_each_object([&](SceneObject& o) {
            if (!found && o.name() == name) found = &o;
        });
        EXPECT_NE(found, nullptr) << "no object " << name;
        return *found;
    }
    std::string text_of(std::string_view name) { return object(name).get<UiText>()->text; }
    std::string clock() { return text_of("TimeText"); }
    int plays_of(std::string_view name) { return static_cast<int>(object(name).get<AudioSource>()->play_count()); }
    int stored(const std::string& key, int fallback = -1) { return engine.store().get_int(key, fallback); }

    Engine engine;
    LogCapture log;
};
