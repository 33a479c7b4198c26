// The best time of each level on the level list, read from the kept best runs.
#include <map>
#include <string>

#include "game/game_keys.h"
#include "platform/settings_store.h"
#include "tests/frontend/frontend_test_kit.h"

namespace {

// Seeds kept runs straight into the store, opens the level list through the menu's Play button,
// and compares every level's best-time label with the case's map. Each case builds its own engine,
// so no run carries over from one row to the next. Both the presence of a label and its text are
// checked, and the store's entry count shows that drawing the list adds no entry of its own.
struct Kept {
    int level_number;
    int bus;
    int stars;
    float seconds_left;
};

struct BestTimeCase {
    const char* what;
    std::vector<Kept> kept;
    std::map<int, std::string> shown;  // level number -> label; the others show none
};

// The label keeps whole seconds: 72.4 s left reads 1 : 12 and 119.5 s reads 1 : 59, so the
// fraction is dropped, not rounded. Seconds are padded to two digits, as 7.9 s gives 0 : 07.
TEST(LevelListBestTimes, EachLevelShowsTheBestTimeLeftOverEveryBus) {
    const BestTimeCase cases[] = {
        {"nothing completed yet", {}, {}},
        {"one run", {{1, 1, 3, 72.4f}}, {{1, "Best 1 : 12 left"}}},
        {"under ten seconds", {{2, 3, 1, 7.9f}}, {{2, "Best 0 : 07 left"}}},
        {"the best of three buses, not the last", {{4, 2, 2, 31.0f}, {4, 5, 3, 65.0f}, {4, 1, 2, 40.0f}},
         {{4, "Best 1 : 05 left"}}},
        {"a record out of range is none", {{6, 1, 9, 50.0f}, {7, 1, 2, 30.0f}}, {{7, "Best 0 : 30 left"}}},
        {"all ten", {{1, 1, 3, 60}, {2, 1, 3, 61}, {3, 1, 3, 62}, {4, 1, 3, 63}, {5, 1, 3, 64}, {6, 1, 3, 65},
                     {7, 1, 3, 66}, {8, 1, 3, 67}, {9, 1, 3, 68}, {10, 1, 3, 119.5f}},
         {{1, "Best 1 : 00 left"}, {2, "Best 1 : 01 left"}, {3, "Best 1 : 02 left"}, {4, "Best 1 : 03 left"},
          {5, "Best 1 : 04 left"}, {6, "Best 1 : 05 left"}, {7, "Best 1 : 06 left"}, {8, "Best 1 : 07 left"},
          {9, "Best 1 : 08 left"}, {10, "Best 1 : 59 left"}}},
    };
    for (const BestTimeCase& c : cases) {
        SCOPED_TRACE(c.what);
        Engine engine;
        reset_run(engine);
        // With 11 stored all ten levels are open, so a missing label can't be put down to a lock.
        engine.store().set_int(keys::kTotalLevels, 11);
        for (const Kept& k : c.kept) {
            // Written as the store keeps them, range and all.
            engine.store().set_int(keys::best_run(k.level_number, k.bus, "stars"), k.stars);
            engine.store().set_float(keys::best_run(k.level_number, k.bus, "secondsleft"), k.seconds_left);
            engine.store().set_int(keys::best_run(k.level_number, k.bus, "points"), 0);
        }
        // Counted after seeding and before the menu loads, so the comparison at the end sees just
        // what the screens added.
        const size_t stored_before = engine.store().entries().size();
        engine.load_scene_now(scenes::kMainMenu1);
        step_frames(engine, 1);
        ASSERT_TRUE(press(engine, "Play"));
        step_frames(engine, 1);
        for (int n = 1; n <= kLevelCount; ++n) {
            SCOPED_TRACE("level " + std::to_string(n));
            const auto wanted = c.shown.find(n);
            const std::string label = "Level " + std::to_string(n) + " Best Time";
            EXPECT_EQ(is_shown(engine, label), wanted != c.shown.end());
            if (wanted != c.shown.end()) {
                EXPECT_EQ(text_of(engine, label), wanted->second);
            }
        }
        EXPECT_EQ(engine.store().entries().size(), stored_before + 1) << "the menu's visit counter; the list writes nothing";
    }
}

}  // namespace
