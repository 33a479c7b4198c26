#include "content/level_file_watch.h"

#include <algorithm>
#include <regex>
#include <system_error>

#include "content/level_file.h"
#include "content/shipped_levels.h"
#include "content/ui_kit.h"
#include "game/game_keys.h"
#include "platform/log.h"

LevelFileWatch::LevelFileWatch(std::filesystem::path file) : file_(std::move(file)) {}

std::shared_ptr<const LevelPlan> LevelFileWatch::read() {
    std::error_code error;
    stamp_ = std::filesystem::last_write_time(file_, error);
    const LevelLoad load = load_level_file(file_);
    for (const std::string& line : load.error_lines()) log_error(line);
    error_line_.clear();
    if (!load.errors.empty()) {
        error_line_ = load.errors.front().text();
        if (load.errors.size() > 1)
            error_line_ += " (and " + std::to_string(load.errors.size() - 1) + " more in the log)";
    }
    return load.plan;
}

bool LevelFileWatch::load() {
    std::shared_ptr<const LevelPlan> plan = read();
    play_level_file(plan);
    return static_cast<bool>(plan);
}

void LevelFileWatch::prepare_store(SettingsStore& store) {
    std::smatch number;
    const std::string name = file_.filename().string();
    int level_index = -1;
    if (std::regex_match(name, number, std::regex(R"(level(\d\d)\.toml)"))) level_index = std::stoi(number[1]) - 1;
    if (level_index < 0 || level_index >= kLevelCount) level_index = std::max(store.get_int(keys::kCurrentLevel, 0), 0);
    level_index_ = std::min(level_index, kLevelCount - 1);
    store.set_int(keys::kCurrentLevel, level_index_);
    if (store.get_int(keys::kSelectedBus, 0) == 0) store.set_int(keys::kSelectedBus, 1);
}

void LevelFileWatch::poll(Engine& engine) {
    std::error_code error;
    const std::filesystem::file_time_type stamp = std::filesystem::last_write_time(file_, error);
    // A file being replaced may be missing for a moment: the next frame looks again.
    if (!error && stamp != stamp_) {
        // A bad save leaves the last good plan playing, so a restart still builds that level.
        if (std::shared_ptr<const LevelPlan> plan = read()) {
            play_level_file(std::move(plan));
            log_debug("level file: " + file_.filename().string() + " reloaded");
            // Played again from its objective dialog, unpaused, as the same level even after a
            // completion moved "CurrentLevel" on.
            engine.store().set_int(keys::kCurrentLevel, level_index_);
            engine.set_time_scale(1.0f);
            engine.load_scene(scenes::kLevel1);
        }
    }
    show_error(engine);
}

void LevelFileWatch::show_error(Engine& engine) const {
    SceneObject* shown = engine.find_by_name_quiet(kErrorTextName);
    if (error_line_.empty()) {
        if (shown) shown->parent()->destroy();
        return;
    }
    if (!shown) {
        // Between the clock and the objective dialog, on a dark strip so it reads over any sky.
        const UiRect strip = ui_rect(0.5f, 0.0f, 0.0f, 102.0f, 1260.0f, 34.0f);
        SceneObject& panel = ui_panel(engine, nullptr, "LevelFileErrorStrip", strip, Colour{0.0f, 0.0f, 0.0f, 0.75f});
        shown = &ui_text(engine, &panel, kErrorTextName, "", strip, 20.0f, Colour{1.0f, 0.5f, 0.45f, 1.0f}).object();
    }
    shown->get<UiText>()->text = error_line_;
}
