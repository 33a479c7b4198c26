/*
 * Plays one course on autopilot for each of five buses and prints how the run went, with no pass
 * criteria of its own. The loop steps the level until it fails, completes or runs out of frames,
 * printing each health-bar change, and a last pass lists the coins left over.
 */
#include "platform/autopilot.h"
#include "courses/playercontroller.h"
#include "content/course_ui.h"
#include "game/fail_reason.h"
#include "tests/flow/level1_fixture.h"

namespace {
class Probe : public Level1Test, public ::testing::WithParamInterface<int> {};
TEST_P(Probe, Drive) {
    const char* lv = getenv("PROBE_LEVEL");
    start_level(lv ? atoi(lv) : 5, GetParam());
    confirm_objective();
    engine.services().autopilot_on = true;
    SceneObject& b = *object(names::kCars).child(GetParam() - 1);
    std::vector<SceneObject*> coins;
    engine.for_each_object([&](SceneObject& o) { if (o.tag() == tags::kCoins) coins.push_back(&o); });
    float health = 1;
    int i = 0;
    // At 60 frames a second this allows 270 s of play, 16200 frames.
    for (; i < 60 * 270; ++i) {
        step_frames(engine, 1, kDt_s);
        float h = object(course_ui::kHealthBar).local_scale().x;
        if (h != health) { printf("  mine hit at t=%.1f x=%.1f z=%.1f\n", i / 60.0, b.position().x, b.position().z); health = h; }
        if (!FailReason::text.empty() || controller().isGameComplete) break;
    }
    int missed = 0;
    // A coin whose collider is still enabled counts as missed.
    for (auto* c : coins) if (c->get<Collider>()->is_enabled()) { ++missed; printf("  missed %s at %.0f %.0f\n", c->parent()->name().c_str(), c->position().x, c->position().z); }
    printf("bus %d: t=%.1f fail=%s score=%g missed=%d\n", GetParam(), i / 60.0, FailReason::text.c_str(), playercontroller::coinscore, missed);
}
INSTANTIATE_TEST_SUITE_P(B, Probe, ::testing::Values(1, 2, 3, 4, 5));
}  // namespace
