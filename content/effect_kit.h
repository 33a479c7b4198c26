#pragma once
// Builders for the game's light and colour effects, shared by the buses, the effect pieces and any
// other content that wants them: a blinking police light bar, a yellow glow on an object, a
// flickering flame standing in the world.
#include <string>

#include "content/level_piece.h"
#include "platform/components.h"
#include "platform/engine.h"

struct PoliceLightBar {
    SceneObject* bar = nullptr;    // carries the blinking routine; keep it shown
    SceneObject* lamps = nullptr;  // the two lamps' glows; hide this to switch the light off
};

// A light bar `width_m` wide centred on `at` (parent space) with a blue lamp on the left and a red
// one on the right, blinking in turn.
PoliceLightBar build_police_light_bar(Engine& engine, SceneObject& parent, Vec3 at, float width_m);
// Blinking blue and red glows at `blue_at` and `red_at` (bar space) on a light bar of any make;
// returns their group, "PoliceLamps".
SceneObject& add_blinking_lamps(Engine& engine, SceneObject& bar, Vec3 blue_at, Vec3 red_at);

// Makes `object` glow yellow: the first visual on it takes a yellow emission every frame. For
// coins, checkpoint gates and markers.
void add_glow(SceneObject& object);

// A flame `height_m` tall whose foot is at `at` (parent space), flickering through four frames.
SceneObject& build_flame(Engine& engine, SceneObject& parent, Vec3 at, float height_m);

// A film camera looking along `head`'s forward (+z): body, lens and red recording light, `scale`
// times the size of one on a post.
void build_camera_body(Engine& engine, SceneObject& head, float scale);

// A piece's own root under the level root, at its site and facing along its heading.
SceneObject& piece_root(PieceContext& ctx, std::string name);
// +1 when the site lies right of the road's centre line (or on it), -1 when left of it.
float side_of_road(const Road& road, const PieceSite& site);
