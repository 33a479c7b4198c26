#pragma once
// Small helpers for the front-end tests: find objects whether shown or not, press buttons the
// way a player does, and read what the player would see.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "frontend/game_constants.h"
#include "frontend/main_menu_script_new.h"
#include "platform/components.h"
#include "platform/engine.h"
#include "tests/support/test_support.h"

// The first live object named `name`, shown or hidden.
inline SceneObject* object_named(Engine& engine, std::string_view name) {
    SceneObject* found = nullptr;
    engine.for_each_object([&](SceneObject& object) {
        if (!found && object.name() == name) found = &object;
    });
    return found;
}

inline bool is_shown(Engine& engine, std::string_view name) {
    SceneObject* object = object_named(engine, name);
    EXPECT_NE(object, nullptr) << "no object named " << name;
    return object && object->is_shown();
}

// True when the button was there, visible and pressable.
inline bool press(Engine& engine, std::string_view name) {
    SceneObject* object = object_named(engine, name);
    EXPECT_NE(object, nullptr) << "no button named " << name;
    return object && engine.press_button(*object);
}

inline std::string text_of(Engine& engine, std::string_view name) {
    SceneObject* object = object_named(engine, name);
    UiText* text = object ? object->get<UiText>() : nullptr;
    EXPECT_NE(text, nullptr) << "no text named " << name;
    return text ? text->text : std::string();
}

inline uint64_t clicks(Engine& engine) {
    SceneObject* object = object_named(engine, "buttonclick");
    AudioSource* source = object ? object->get<AudioSource>() : nullptr;
    return source ? source->play_count() : 0;
}

// Store links recorded, not opened. (A new engine has already reset the shared values.)
inline void reset_run(Engine& engine) { engine.services().opener = [](const std::string&) {}; }

// A fresh engine on a fresh store, as on a fresh install.
class FrontendTest : public ::testing::Test {
protected:
    FrontendTest() { reset_run(engine); }
    void start(const char* scene, int frames = 1) {
        engine.load_scene_now(scene);
        step_frames(engine, frames);
    }
    Engine engine;
};
