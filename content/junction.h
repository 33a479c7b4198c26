#pragma once
// A junction (or a plain crossing of the road) with traffic lights on every approach. In the
// junction's own frame +Z is the way the level's road is driven and +X its right; the crossing
// road runs along X. Each approach has a lamp head at its kerb and a stop zone across its lane
// before the junction; the road's two approaches share one light, the crossing's two another,
// phased so that one is green while the other is red, with a moment of red on both between.
#include "missions/traffic_light.h"
#include "platform/engine.h"

struct JunctionLayout {
    float road_width_m = 12.0f;
    bool crossing = true;           // a crossing road with its own traffic and lights
    float crossing_length_m = 70.0f;  // each side of the junction
    float green_s = 9.0f;
    float amber_s = 2.0f;
    float all_red_s = 1.5f;
    float offset_s = 0.0f;           // how far into the road light's cycle the level starts
    int cross_cars = 2;
    float cross_speed_mps = 8.0f;
};

struct JunctionParts {
    SceneObject* root = nullptr;
    TrafficLight* road_light = nullptr;
    TrafficLight* cross_light = nullptr;  // null without a crossing
};

// Builds under `parent` at `centre` (parent frame), its +Z turned to `heading_deg`.
JunctionParts build_junction(Engine& engine, SceneObject& parent, Vec3 centre, float heading_deg,
                             const JunctionLayout& layout);
// Where a bus in the road's right lane stands to wait at the stop line, in the junction's frame,
// for a bus whose nose is `nose_m` ahead of its middle.
Vec3 junction_waiting_spot(const JunctionLayout& layout, float nose_m);
