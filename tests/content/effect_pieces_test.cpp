// The effect pieces a level file places: each builds its props with the effect it carries, keeps
// clear of the road where it must, and reports bad settings with their key.
#include <gtest/gtest.h>

#include <toml++/toml.h>

#include "content/level_piece.h"
#include "effects/rotating_panel.h"
#include "effects/test_script.h"
#include "tests/support/test_support.h"

namespace {

constexpr float kRoadWidth_m = 12.0f;

// A road north 200 m, then east 200 m.
Road bent_road() { return Road({{0, 0, 0}, {0, 0, 200}, {200, 0, 200}}, kRoadWidth_m); }

// Does a level loader's work for a single piece: parse reads the settings, build runs the
// resulting plan under root, and errors and log gather over all calls in one test. Members are
// made in declaration order, so engine must stay above root, which it creates.
class EffectPieceTest : public ::testing::Test {
protected:
    // Parses `settings` (TOML keys of one piece) for `kind` and builds it at `site`.
    PiecePlan parse(const std::string& kind, const std::string& settings, const PieceSite& site) {
        // PieceSettings is given a pointer to the table, so the table lives in the fixture and
        // outlasts this call.
        table = toml::parse(settings);
        PieceSettings piece(&table, "level.toml", "piece[0]", errors);
        const PieceParser* parser = find_piece_kind(kind);
        EXPECT_NE(parser, nullptr) << kind;
        // An unknown kind gives an empty plan, which build skips by testing plan.build.
        if (!parser) return {};
        PiecePlan plan = (*parser)(piece, site, road);
        // Has to follow the parser: a key is reported as unknown when nothing has read it by now.
        piece.report_unread();
        return plan;
    }
    SceneObject& build(const std::string& kind, const std::string& settings, const PieceSite& site) {
        PiecePlan plan = parse(kind, settings, site);
        PieceContext ctx(engine, root, road, site);
        if (plan.build) plan.build(ctx);
        return root;
    }
    // A site `offset_m` right of the centre line (negative: left), `along_m` up the road.
    PieceSite beside(float along_m, float offset_m) const {
        return {road.lane_point(along_m, offset_m), road.heading_deg_at(along_m), along_m};
    }
    // Searches the whole engine, not just root, and compares registered names, so props left from
    // an earlier build would count too.
    bool carries(const std::string& kind_name) const {
        bool found = false;
        engine.for_each_object([&](SceneObject& object) {
            for (const auto& component : object.components())
                if (auto* behaviour = dynamic_cast<Behaviour*>(component.get()))
                    found |= behaviour->kind().name == kind_name;
        });
        return found;
    }

    LogCapture log;
    Engine engine;
    SceneObject& root = engine.create("Level");
    Road road = bent_road();
    toml::table table;
    std::vector<LevelFileError> errors;
};

TEST_F(EffectPieceTest, EveryKindBuildsWithItsEffectAndRunsWithoutAnError) {
    const std::pair<const char*, std::vector<const char*>> kinds[] = {
        {"police_car", {"LensFlayerHandlerScript", "CollisionDetection"}},
        {"glow_posts", {"EmissionScript"}},
        {"glow_road", {"EmissionScriptRoad"}},
        {"fire_barrel", {"FlameAnimation"}},
        {"swing_barrier", {"RotatingPanel"}},
        {"windmill", {"rotate"}},
        {"spin_sign", {"rotate"}},
        {"flag", {"testanimator"}},
        {"crowd", {"testanimator"}},
        {"show_route", {"TestScript"}},
    };
    for (const auto& [kind, effects] : kinds) {
        SCOPED_TRACE(kind);
        // windmill and spin_sign share an effect, as do flag and crowd, so the old props must go
        // first or a kind could pass on the effect of the one before.
        for (SceneObject* child : root.children()) child->destroy();
        step_frames(engine, 1);
        // With no settings given, each kind must build from its defaults alone. At 10 m to the
        // right the site is 4 m outside the road's edge.
        build(kind, "", beside(60.0f, 10.0f));
        step_seconds(engine, 2.0f);
        for (const char* effect : effects) EXPECT_TRUE(carries(effect)) << effect;
        EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front().text());
        EXPECT_TRUE(log.errors.empty()) << (log.errors.empty() ? "" : log.errors.front());
    }
}

TEST_F(EffectPieceTest, TheSwingingBarrierStaysOffTheRoadOnEitherSide) {
    for (float offset_m : {8.0f, -8.0f}) {
        SCOPED_TRACE(offset_m);
        for (SceneObject* child : root.children()) child->destroy();
        step_frames(engine, 1);
        // The site is 2 m outside the road's edge and the checked tip is 5 m along the arm, so an
        // arm swung straight at the road would reach to 3 m from the centre line. The arm
        // therefore has to turn a different way on each side.
        build("swing_barrier", "angle_deg = 170\nspeed = 5", beside(100.0f, offset_m));
        SceneObject* arm = engine.find_first<RotatingPanel>() ? &engine.find_first<RotatingPanel>()->object() : nullptr;
        ASSERT_NE(arm, nullptr);
        // Samples every third frame over 600 frames, so the whole movement is watched and not just
        // where the arm comes to rest.
        for (int i = 0; i < 200; ++i) {
            step_frames(engine, 3);
            const Vec3 tip = arm->transform_point({0, 0, 5.0f});
            ASSERT_GT(road.distance_to(tip), kRoadWidth_m * 0.5f) << "frame " << 3 * i;
        }
    }
}

TEST_F(EffectPieceTest, TheGlowingRoadFollowsTheRoadRoundItsBend) {
    // Starting at 170 m, the 60 m strip passes the corner at 200 m; patches laid straight ahead
    // would run on north and leave the road.
    build("glow_road", "length_m = 60", beside(170.0f, 0.0f));
    int patches = 0;
    engine.for_each_object([&](SceneObject& object) {
        if (object.name() != "GlowPatch") return;
        ++patches;
        EXPECT_LT(road.distance_to(object.position()), 1.0f) << object.position().x << ", " << object.position().z;
    });
    // One patch for each 10 m. The count also proves that the distance check above ran.
    EXPECT_EQ(patches, 6);
}

TEST_F(EffectPieceTest, TheRouteButtonRevealsTheArrowsAhead) {
    build("show_route", "length_m = 40", beside(20.0f, 0.0f));
    SceneObject* path = root.child("RoutePath");
    ASSERT_NE(path, nullptr);
    EXPECT_FALSE(path->is_shown());
    EXPECT_EQ(path->child_count(), 6u);
    step_frames(engine, 1);
    engine.press_button(*engine.find_by_name("ShowRouteButton"));
    EXPECT_TRUE(path->is_shown());
}

TEST_F(EffectPieceTest, BadSettingsAreReportedWithTheirKey) {
    // 9000 is refused while the parser reads it, and sails is found only by report_unread
    // afterwards, which fixes the order of the two errors.
    parse("windmill", "speed_deg = 9000\nsails = 4", beside(10.0f, 10.0f));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].text().find("piece[0].speed_deg"), std::string::npos) << errors[0].text();
    EXPECT_NE(errors[1].text().find("piece[0].sails: unknown key"), std::string::npos) << errors[1].text();
}

}  // namespace
