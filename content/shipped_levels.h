#pragma once
// The game's ten level files, found beside the binary ("levels/" in the build folder, or
// "../share/busdrive/levels/" once installed) and loaded once per run. A level whose file is
// missing or has any problem cannot be played: its error lines go to the log when it is loaded
// and its button on the level list is disabled; the other levels play on.
//
// A designer can play one file in place of all ten (`busdrive --level FILE`): every level index
// then builds that file's level.
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "content/level_file.h"

// The folder holding level01.toml ... level10.toml, or nullopt (logged once) when none is found.
std::optional<std::filesystem::path> levels_folder();
// Entry i is level index i ("levelNN.toml" with NN = i + 1).
const std::vector<LevelLoad>& shipped_levels();
// True when level index `level_index` cannot be played.
bool is_level_broken(int level_index);

// From now on every level index plays `plan` instead of the shipped levels; a null plan (a file
// with problems) plays an empty level until a good one is given.
void play_level_file(std::shared_ptr<const LevelPlan> plan);
void play_shipped_levels();

// What the gameplay scene's controller needs per level index: its template and start placement.
// A level that cannot be played builds an empty root named like the others and logs one line.
// Each level's pieces are built into the parts `scene` gives when the level is instantiated.
struct LevelSet {
    std::vector<Template> templates;
    std::vector<Vec3> start_positions;
    std::vector<Vec3> start_rotations;
};
LevelSet playable_levels(std::function<LevelScene()> scene);

// What the pieces of a level may use of the gameplay scene of `controller`, whose chase camera
// is on `camera`: read when the level is built, after the controller has chosen the bus and put
// the camera on it.
LevelScene played_level_scene(GameplayScript& controller, SceneObject& camera);
