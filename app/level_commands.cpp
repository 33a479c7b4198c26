/*
 * Plays a single level file or draws its map to a PNG. start() creates one LevelFileWatch, and the
 * hooks handed to the run share ownership of it, so they outlive the LevelPlay if need be and work
 * on the file that start() loaded. Call start() before asking for the hooks, since without a watch
 * they are empty.
 */
#include "app/level_commands.h"

#include <filesystem>
#include <iostream>

#include "content/level_file.h"
#include "content/level_file_watch.h"
#include "content/level_map.h"
#include "platform/engine.h"
#include "platform/log.h"

#ifdef BUSDRIVE_HAS_WINDOW
#include "platform/window/png_writer.h"
#endif

LevelPlay::LevelPlay(std::string file) : file_(std::move(file)) {}

bool LevelPlay::start(bool headless) {
    if (file_.empty()) return true;
    watch_ = std::make_shared<LevelFileWatch>(file_);
    return watch_->load() || !headless;
}

std::function<void(Engine&)> LevelPlay::on_engine_ready() const {
    if (!watch_) return {};
    return [watch = watch_](Engine& engine) { watch->prepare_store(engine.store()); };
}

std::function<void(Engine&)> LevelPlay::before_frame() const {
    if (!watch_) return {};
    return [watch = watch_](Engine& engine) { watch->poll(engine); };
}

int draw_level_map_command(const std::string& level_file, const std::string& png_path) {
    if (png_path.empty()) {
        std::cerr << "busdrive: --map needs --out PNG\n";
        return 2;
    }
    // The picture usually doesn't exist yet, which equivalent reports as an error along with
    // false. That case is fine here, so the error is dropped and the drawing goes on.
    std::error_code ignored;
    if (std::filesystem::equivalent(level_file, png_path, ignored)) {
        std::cerr << "busdrive: --out " << escape_text(png_path) << " is the level file itself; nothing written\n";
        return 2;
    }
    const LevelLoad load = load_level_file(level_file);
    for (const std::string& line : load.error_lines()) log_error(line);
    if (!load.plan) return 1;
#ifdef BUSDRIVE_HAS_WINDOW
    const MapPicture map = draw_level_map(*load.plan);
    if (!write_png(png_path, Image{map.width, map.height, 3, map.rgb})) return 1;
    std::cout << "map: " << escape_text(png_path) << " (" << map.width << "x" << map.height << ")\n";
    return 0;
#else
    log_error("busdrive: built without a window, so without the PNG writer; --map cannot save");
    return 1;
#endif
}
