// The level's clock runs out while a mission's dialog is open (the hotel's, the valet's, the
// ticket): in the window's layout the fail dialog is then the one drawn on top and the one a press
// reaches, its "Time is up!" readable at once, and the mission's dialog is closed.
#include <gtest/gtest.h>

#include <algorithm>

#include "flow/level_table.h"
#include "platform/window/ui_layout.h"
#include "tests/flow/level1_fixture.h"

namespace {
struct OpenDialog {
    int level_index;
    const char* dialog;
};

class EndingDialogs : public Level1Test, public ::testing::WithParamInterface<OpenDialog> {};

TEST_P(EndingDialogs, TheFailDialogOpensAboveAndClosesTheMissionsDialog) {
    const OpenDialog open = GetParam();
    start_level(open.level_index);
    engine.services().autopilot_on = true;
    confirm_objective();
    const float limit_s = level_table()[open.level_index].level_time_s;
    for (int frame = 0; frame < static_cast<int>(limit_s * 60.0f) && !is_shown(open.dialog); ++frame)
        step_frames(engine, 1, kDt_s);
    ASSERT_TRUE(is_shown(open.dialog)) << "the autopilot brings the mission to its dialog";
    engine.services().autopilot_on = false;  // the player leaves it open
    run_s(limit_s + 1.0f);

    ASSERT_TRUE(is_shown("GameFailDialog"));
    EXPECT_FALSE(is_shown(open.dialog)) << "the level's end closed it";
    EXPECT_EQ(text_of("FailMessage"), "Time is up!");
    const UiLayout layout = UiLayout::for_window({1280, 720}, 56.0f);
    for (const char* button : {"FailRestartButton", "FailHomeButton"}) {
        const Vec2 centre = layout.place(object(button).get<UiButton>()->rect).centre();
        const UiButton* hit = button_at(engine, layout, centre);
        ASSERT_NE(hit, nullptr) << button;
        EXPECT_EQ(hit->object().name(), button) << "a press reaches the fail dialog";
    }
    const std::vector<UiElement*> drawn = visible_ui_elements(engine);
    const auto fail_panel = std::find_if(drawn.begin(), drawn.end(), [](UiElement* e) { return e->object().name() == "GameFailDialog"; });
    ASSERT_NE(fail_panel, drawn.end());
    for (auto above = fail_panel; above != drawn.end(); ++above) {
        const SceneObject* at = &(*above)->object();
        while (at && at->name() != "GameFailDialog") at = at->parent();
        EXPECT_NE(at, nullptr) << (*above)->object().name() << " draws over the fail dialog";
    }
}

INSTANTIATE_TEST_SUITE_P(MissionDialogs, EndingDialogs,
                         ::testing::Values(OpenDialog{2, "ChallanDialog"}, OpenDialog{6, "ChallanDialog"},
                                           OpenDialog{4, "HotelObjectiveDialog"}, OpenDialog{8, "HotelObjectiveDialog"}),
                         [](const auto& info) {
                             return std::string(info.param.dialog) + "OnLevel" + std::to_string(info.param.level_index + 1);
                         });
}  // namespace
