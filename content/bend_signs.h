#pragma once
// A warning sign on the roadside before every sharp bend of the level's road: a yellow board on
// a post at the right-hand edge, facing the driver, with chevrons pointing the way the road turns
// and "SLOW" under them, far enough ahead to brake from cruising speed.
#include <vector>

#include "content/level_piece.h"
#include "game/road.h"

class Engine;

struct BendSignPlace {
    float along_m;      // along the road's centre line
    bool turns_right;
};

// Where the signs of `road` stand: one per bend that turns more than a gentle kink, before the
// bend's arc begins and after the previous bend's arc has ended, moved off any of the pieces'
// `taken` ground (a bus stop's shelter and its passengers) where the stretch leaves room.
std::vector<BendSignPlace> bend_sign_places(const Road& road, const std::vector<PieceContext::Clearing>& taken = {});

// Builds the signs under `parent`; each keeps a clearing free of scenery.
std::vector<PieceContext::Clearing> build_bend_signs(Engine& engine, SceneObject& parent, const Road& road,
                                                     const std::vector<PieceContext::Clearing>& taken);
