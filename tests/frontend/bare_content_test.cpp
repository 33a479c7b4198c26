// Front-end behaviours placed with none of their fields wired: every operation and a few frames
// must get through, each missing piece reported in an error line, nothing crashing.
#include <algorithm>
#include <string>

#include "game/game_keys.h"
#include "frontend/bus_selection_script_new.h"
#include "frontend/level_selection_script.h"
#include "frontend/loading_screen.h"
#include "frontend/main_menu_animation_script.h"
#include "frontend/main_menu_script_new.h"
#include "tests/frontend/frontend_test_kit.h"

namespace {

void build_bare(Engine& engine) {
    SceneObject& holder = engine.create("Bare");
    holder.add<MainMenuScriptNew>();
    holder.add<MainMenuAnimationScript>();
    holder.add<LevelSelectionScript>();
    holder.add<LoadingScreen>();
    holder.add<BusSelectionScriptNew>();
}

TEST(BareContent, EveryOperationReportsWhatIsMissingAndTheGameGoesOn) {
    Engine engine;
    reset_run(engine);
    engine.add_scene("Bare", 90, build_bare);
    LogCapture log;
    engine.load_scene_now("Bare");
    step_frames(engine, 2);
    EXPECT_TRUE(log.has_error("MainMenuScriptNew.MainMenuButtons is not set"));
    EXPECT_TRUE(log.has_error("BusSelectionScriptNew.mycamera is not set"));
    EXPECT_TRUE(log.has_error("LevelSelectionScript.Locks is not set"));
    // The unset level list is reported once, not once per level button.
    EXPECT_EQ(std::count_if(log.errors.begin(), log.errors.end(),
                            [](const std::string& line) { return line.find("LevelSelectionScript.LevelParent") != std::string::npos; }),
              1);

    // Each operation on a freshly loaded bare scene: several of them move on to another scene.
    for (const char* kind_name : {"MainMenuScriptNew", "MainMenuAnimationScript", "LevelSelectionScript", "LoadingScreen",
                                  "BusSelectionScriptNew"}) {
        for (const auto& [name, operation] : find_kind(kind_name)->operations) {
            if (name == "YesButtonClicked") continue;  // quits
            SCOPED_TRACE(std::string(kind_name) + "." + name);
            engine.load_scene_now("Bare");
            step_frames(engine, 1);
            const size_t errors_before = log.errors.size();
            operation.run(*engine.find_first_of_kind(kind_name), 0);
            step_frames(engine, 3);
            for (size_t i = errors_before; i < log.errors.size(); ++i)
                EXPECT_TRUE(log.errors[i].find("skipped") != std::string::npos) << log.errors[i];
        }
    }
    EXPECT_TRUE(log.has_error("no shown object named \"buttonclick\""));
    EXPECT_TRUE(log.has_error("no price for bus 1"));
}

}  // namespace
