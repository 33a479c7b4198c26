#pragma once
// The real gameplay scene playing a level file that is road only, with course pieces built by
// their own parsers and builders from level-file text, and the driven bus (its "Player" and
// "sitcar" colliders both) set down by placement where a test wants it.
#include <deque>

#include <toml++/toml.h>

#include "content/level_piece.h"
#include "content/shipped_levels.h"
#include "tests/flow/level1_fixture.h"
#include "platform/physics.h"

class CourseTest : public Level1Test {
protected:
    static constexpr int kLevel = 3;
    static constexpr Vec3 kParked{-40.0f, 0.3f, -40.0f};  // off the road, clear of every piece

    static constexpr const char* kRoadOnly = "theme = \"dry_grass\"\n[road]\npoints = [[0, 0], [0, 220], [130, 220]]\n";

    void SetUp() override {
        Level1Test::SetUp();
        LevelLoad road_only = parse_level(kRoadOnly, "road_only.toml");
        ASSERT_TRUE(road_only.plan) << road_only.error_lines().front();
        road_ = road_only.plan->road;
        play_level_file(road_only.plan);
        start_level(kLevel);
        confirm_objective();
        park_bus(kParked);
        run_s(0.5f);
    }
    void TearDown() override { play_shipped_levels(); }

    // Builds piece `kind` at `along_m` on the road, `offset_m` right of the centre line, from the
    // settings in `toml_text`. Runs one frame so its objects start.
    PieceContext build_piece(const std::string& kind, const std::string& toml_text, float along_m,
                             float offset_m = Road::kLaneOffset_m) {
        const Road& road = road_;
        tables_.push_back(toml::parse(toml_text));
        std::vector<LevelFileError> errors;
        PieceSettings settings(&tables_.back(), "test.toml", "piece[0]", errors);
        const PieceSite site{road.lane_point(along_m, offset_m), road.heading_deg_at(along_m), along_m};
        const PieceParser* parse = find_piece_kind(kind);
        EXPECT_NE(parse, nullptr) << kind;
        PiecePlan plan = (*parse)(settings, site, road);
        settings.report_unread();
        for (const auto& error : errors) ADD_FAILURE() << error.text();
        PieceContext ctx(engine, level_root(), road_, site, played_level_scene(controller(), object("Main Camera")), kind);
        plan.build(ctx);
        step_frames(engine, 1, kDt_s);
        return ctx;
    }

    SceneObject& level_root() { return object("Level " + std::to_string(kLevel + 1)); }
    SceneObject& bus() { return *object(names::kCars).child(0); }
    // The bus's centre over `at` (its wheels just above the ground), facing along the road.
    void park_bus(Vec3 at) {
        bus().set_position({at.x, kParked.y, at.z});
        if (auto* body = bus().get<RigidBody>()) body->set_velocity(Vec3(0.0f));
    }
    void put_bus_on(const SceneObject& thing) { park_bus(thing.position()); }
    void frame() { step_frames(engine, 1, kDt_s); }
    // Frames at 1/60 s are shorter than a physics step: runs frames until one has stepped physics.
    void until_physics_step() {
        const double before = engine.time().physics_time;
        while (engine.time().physics_time == before) frame();
    }

    bool level_failing() { return object(names::kLevelFailed).get<UiText>()->is_enabled(); }
    bool level_completing() { return object(names::kLevelEnd).get<UiText>()->is_enabled(); }

    std::deque<toml::table> tables_;
    Road road_;
};
