// A piece builder takes the scene's parts from its context: in a played level a part the scene
// lacks is one error line naming the piece and the part, and the piece is built without it; a
// level built only to be looked at reports nothing.
#include <gtest/gtest.h>

#include <toml++/toml.h>

#include "content/level_piece.h"
#include "tests/support/test_support.h"

namespace {

struct NeedCase {
    const char* kind;
    const char* settings;
    std::vector<const char*> needs;  // every part the builder asks for, in asking order
};

class PieceNeeds : public ::testing::TestWithParam<NeedCase> {
protected:
    void build(const LevelScene& scene) {
        table = toml::parse(GetParam().settings);
        std::vector<LevelFileError> errors;
        PieceSettings settings(&table, "level.toml", "piece[0]", errors);
        const PieceSite site{road.lane_point(60.0f), road.heading_deg_at(60.0f), 60.0f};
        const PieceParser* parse = find_piece_kind(GetParam().kind);
        ASSERT_NE(parse, nullptr);
        PiecePlan plan = (*parse)(settings, site, road);
        ASSERT_TRUE(errors.empty()) << errors.front().text();
        PieceContext ctx(engine, root, road, site, scene, "level.toml: piece[0] (" + std::string(GetParam().kind) + ")");
        plan.build(ctx);
    }

    LogCapture log;
    Engine engine;
    SceneObject& root = engine.create("Level");
    Road road{{{0, 0, 0}, {0, 0, 200}}, 12.0f};
    toml::table table;
};

TEST_P(PieceNeeds, APlayedLevelLackingAPartSaysSoOnceAndALookedAtOneSaysNothing) {
    build(LevelScene{.is_played = true});
    ASSERT_EQ(log.errors.size(), GetParam().needs.size());
    for (size_t i = 0; i < log.errors.size(); ++i) {
        EXPECT_EQ(log.errors[i], "level.toml: piece[0] (" + std::string(GetParam().kind) + ") needs " +
                                     GetParam().needs[i] + ", which the scene building the level lacks; built without it");
    }
    log.errors.clear();
    build(LevelScene{});
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PieceNeeds,
    ::testing::Values(NeedCase{"mine", "", {"the driven bus"}},
                      NeedCase{"checkpoints", "next_gates_at_m = [100.0]", {"the checkpoint pop-up", "the course clock"}},
                      NeedCase{"hammer", "", {"the chase camera"}},
                      NeedCase{"rewind", "", {"the driven bus", "the level controller"}},
                      NeedCase{"show_route", "", {"the level controller"}},
                      NeedCase{"terminal_bay", "", {"the buses", "the chase camera"}},
                      NeedCase{"windmill", "side = \"left\"\noffset_m = 14.0", {}}),
    [](const auto& info) { return std::string(info.param.kind); });

}  // namespace
