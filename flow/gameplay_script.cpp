/*
 * Runs a level from setup to ending. Scene start reads the level and bus numbers from the settings
 * store, shows the bus, creates the level content and applies the table row that sets the clock
 * and star limits. The clock then waits for isGameStarted, which is set from outside, and on_frame
 * counts it down and fails the level at zero. Endings meet in ShowGameComplete or ShowGameOver,
 * called directly or by name after a delay, and both set isGameComplete, which stops the clock.
 */
#include "flow/gameplay_script.h"

#include <algorithm>
#include <cstdint>

#include "game/fail_reason.h"
#include "game/game_keys.h"
#include "flow/level_table.h"
#include "flow/pause_menu_script.h"
#include "game/scene_lookup.h"
#include "flow/star_class.h"
#include "game/field_steps.h"
#include "frontend/main_menu_script_new.h"
#include "platform/log.h"
#include "platform/math.h"
#include "platform/physics.h"
#include "platform/vehicle_kit.h"
#include "game/bus_freeze.h"
#include "courses/playercontroller.h"
#include "game/selected_bus.h"

BUSDRIVE_REGISTER_BEHAVIOUR(GameplayScript);

namespace {
// The timed endings: banner first, then the advert, the waiting image and the dialog.
constexpr float kAdsDelay_s = 2.0f;
constexpr float kPleaseWaitDelay_s = 2.3f;
// All three delays count from the same call and are not chained, so the waiting image is up for
// about 2.6 - 2.3 = 0.3 s.
constexpr float kEndingDelay_s = 2.6f;
}  // namespace

void GameplayScript::describe(Kind<GameplayScript>& kind) {
    kind.wants(Callback::scene_start | Callback::frame);
    kind.op("HideGameButtons", &GameplayScript::HideGameButtons);
    kind.op("ShowGameButtons", &GameplayScript::ShowGameButtons);
    kind.op("GameCompleteForAdsCalling", &GameplayScript::GameCompleteForAdsCalling);
    kind.op("GameFailForAdsCalling", &GameplayScript::GameFailForAdsCalling);
    // The timed endings invoke this and the three entries below by name, so a rename here must be
    // made in those calls too.
    kind.op("AdsCalling", &GameplayScript::AdsCalling);
    kind.op("pleasewaitImage", &GameplayScript::pleasewaitImage);
    kind.op("ShowGameComplete", &GameplayScript::ShowGameComplete);
    kind.op("ShowGameOver", &GameplayScript::ShowGameOver);
    kind.op("pausebuttonclicked", &GameplayScript::pausebuttonclicked);
    kind.shared("isGameStarted", &isGameStarted);
    kind.shared("isGameComplete", &isGameComplete);
    kind.shared("CoinsTarget", &CoinsTarget);
}

std::string GameplayScript::ToMinuteSeconds(float time) {
    const int32_t t = truncate_for_display(time);
    const int32_t minutes = t / 60;
    const int32_t seconds = t % 60;  // takes the sign of t
    // Pads below ten: 69 gives "1 : 09" and 70 gives "1 : 10".
    return std::to_string(minutes) + (seconds > 9 ? " : " : " : 0") + std::to_string(seconds);
}

void GameplayScript::on_start() {
    report_missing_fields();
    SettingsStore& store = engine().store();
    const int level_index = store.get_int(keys::kCurrentLevel, 0);
    log_debug("currentlevel=" + std::to_string(level_index));
    selectedball = store.get_int(keys::kSelectedBus, 0);
    log_debug(std::to_string(selectedball));

    show_field(Bike, "GameplayScript.Bike");
    // These flags are static and outlive the scene; without the reset a replayed level would begin
    // as already started and finished. The fail reason is cleared for the same cause, as the clock
    // keeps any text it finds.
    isGameStarted = false;
    isGameComplete = false;
    FailReason::text.clear();
    // driven_bus picks the child from selectedball, so the stored bus number has to be read before
    // this point.
    if (SceneObject* bus = driven_bus()) {
        bus->show();
        if (auto* camera = engine().find_first<ChaseCamera>()) camera->target = bus;
    }
    // The buttons stay hidden until the objective dialog's OK button shows them.
    HideGameButtons();
    // Mind the negation: the object is shown while isSoundOn is false.
    set_field_shown(GPsound, !MainMenuScriptNew::isSoundOn, "GameplayScript.GPsound");

    // The template list is sized by the scene content and the table by kLevelCount, so each has
    // its own range check.
    if (level_index >= 0 && level_index < static_cast<int>(LevelsPrefab.size()))
        engine().instantiate(LevelsPrefab[level_index]);
    else
        log_error("GameplayScript: no level template for level index " + std::to_string(level_index) +
                  "; the level has no content");
    // After the tenth level the stored index is 10, one past the last row; then no row is applied
    // and LevelTime keeps its scene value.
    if (level_index >= 0 && level_index < kLevelCount) apply_level_row(level_index);
    // Has to follow apply_level_row, which replaces LevelTime; any earlier and the clock would
    // start from the scene's value.
    currentTime = LevelTime;
}

// Fields that setup itself does not touch are checked once here, so a content fault shows at
// scene start rather than at the level's end, or every frame for the clock.
void GameplayScript::report_missing_fields() const {
    check_field(static_cast<bool>(TimeText), "GameplayScript.TimeText");
    check_field(static_cast<bool>(GameCompleteDialog), "GameplayScript.GameCompleteDialog");
    check_field(static_cast<bool>(GameFailDialog), "GameplayScript.GameFailDialog");
    for (size_t i = 0; i < GameButtons.size(); ++i)
        check_field(static_cast<bool>(GameButtons[i]), "GameplayScript.GameButtons[" + std::to_string(i) + "]");
}

// The caller must ensure 0 <= level_index < kLevelCount, since the row is fetched without a
// further check.
void GameplayScript::apply_level_row(int level_index) {
    const LevelRow& row = level_table()[level_index];
    set_field_text(leveltext, std::string(row.title), "GameplayScript.leveltext");
    log_debug("currentLEVEL" + std::to_string(level_index));
    place_bike(level_index);
    set_field_text(objectivetext, std::string(row.objective), "GameplayScript.objectivetext");
    CoinsTarget = row.coins_target;
    set_field_text(Coinstargettext, format_float(CoinsTarget), "GameplayScript.Coinstargettext");
    LevelTime = row.level_time_s;
    star1 = row.star1_s;
    star2 = row.star2_s;
    star3 = row.star3_s;
}

// Position and rotation are checked apart, so a short list costs only its own step: with 10
// positions and 8 rotations, index 9 is moved but not turned.
void GameplayScript::place_bike(int level_index) {
    SceneObject* bike = Bike.get();
    if (!bike) return;  // named at scene start
    const size_t index = static_cast<size_t>(level_index);
    if (index < Levelballposition.size()) bike->set_position(Levelballposition[index]);
    else log_error("GameplayScript: Levelballposition has no entry " + std::to_string(level_index) + "; step skipped");
    if (index < Levelballrotation.size()) bike->set_euler_deg(Levelballrotation[index]);
    else log_error("GameplayScript: Levelballrotation has no entry " + std::to_string(level_index) + "; step skipped");
}

// Child (selectedball - 1) of Bike. A bus number outside the buses present falls back to bus 1
// rather than reaching past the container.
SceneObject* GameplayScript::driven_bus() const {
    // Found afresh on each call rather than kept as a pointer. Callers must accept null, which
    // means there is no container or it is empty.
    SceneObject* bike = Bike.get();
    if (!bike || bike->child_count() == 0) {
        log_error("GameplayScript: Bike holds no buses; step skipped");
        return nullptr;
    }
    return bike->child(selected_bus_index(selectedball, bike->child_count(), "GameplayScript"));
}

void GameplayScript::on_frame() {
    // Written ahead of the early returns, so "Time" keeps being updated before the level starts
    // and after it ends.
    engine().store().set_float(keys::kTime, static_cast<float>(engine().time().physics_time));
    if (!isGameStarted) return;
    // A finished level's clock stands still for good: the complete and fail dialogs show the time
    // the level ended with. A timed ending has not finished the level yet, so its clock still runs.
    if (isGameComplete) return;
    const bool paused = PauseMenuScript::isGamePaused;
    if (currentTime > 0.0f && !paused) {
        currentTime -= engine().time().dt;
        if (UiText* clock = TimeText.get()) clock->text = ToMinuteSeconds(currentTime);
        // The frame that crosses zero only updates the text: 0.01 s left less a 0.02 s frame gives
        // -0.01, and the level fails on the next unpaused frame.
        return;
    }
    if (!isGameComplete && currentTime <= 0.0f && !paused) {
        // A reason set earlier by other code is kept; the time-out text only fills an empty one.
        if (FailReason::text.empty()) FailReason::text = "Time is up!";
        // This sets isGameComplete, so later frames return above and the time-out fires once.
        ShowGameOver();
    }
}

void GameplayScript::HideGameButtons() {
    for (const Ref<>& button : GameButtons)
        if (SceneObject* object = button.get()) object->hide();
    // Kept in step with the buttons; change the flag and their visibility together, here and in
    // ShowGameButtons.
    engine().services().driving_controls_up = false;
}

void GameplayScript::ShowGameButtons() {
    for (const Ref<>& button : GameButtons)
        if (SceneObject* object = button.get()) object->show();
    engine().services().driving_controls_up = true;
}

// Nothing is recorded until ShowGameComplete runs 2.6 s later, and the clock goes on meanwhile: 40
// s left at this call is rated as about 37.4 s.
void GameplayScript::GameCompleteForAdsCalling() {
    set_named_text_enabled(engine(), names::kLevelEnd, true);
    if (SceneObject* bus = driven_bus()) set_bus_frozen(*bus, true);
    invoke("AdsCalling", kAdsDelay_s);
    invoke("pleasewaitImage", kPleaseWaitDelay_s);
    invoke("ShowGameComplete", kEndingDelay_s);
}

// Follows the same schedule as the completion ending, but finishes in ShowGameOver and does not
// freeze the bus.
void GameplayScript::GameFailForAdsCalling() {
    set_named_text_enabled(engine(), names::kLevelFailed, true);
    invoke("AdsCalling", kAdsDelay_s);
    invoke("pleasewaitImage", kPleaseWaitDelay_s);
    invoke("ShowGameOver", kEndingDelay_s);
}

// Serves both endings, so it clears both banners without needing to know which one was shown.
void GameplayScript::AdsCalling() {
    set_named_text_enabled(engine(), names::kLevelEnd, false);
    set_named_text_enabled(engine(), names::kLevelFailed, false);
    show_interstitial_if_ready(engine());
}

void GameplayScript::pleasewaitImage() { set_please_wait_shown(true); }

// The image and its first child, the waiting indicator, show and hide together.
void GameplayScript::set_please_wait_shown(bool shown) {
    auto* image = named_component<UiImage>(engine(), names::kPleaseWait, "image");
    if (!image) return;
    image->set_enabled(shown);
    if (SceneObject* indicator = image->object().child(0)) indicator->set_shown(shown);
}

void GameplayScript::ShowGameComplete() {
    // An ending called directly never raised the image; hiding it here covers both routes.
    set_please_wait_shown(false);
    // Must come before the dialog is shown: the dialog's start reads the stored level number and
    // star count, and would otherwise show those of the level before.
    record_completion();
    isGameComplete = true;
    HideGameButtons();
    show_field(GameCompleteDialog, "GameplayScript.GameCompleteDialog");
    // With sound off the music object is hidden, so this lookup logs its line and is skipped.
    stop_named_sound(engine(), names::kGPSound);
    play_named_sound(engine(), names::kLevelCompleteSound);
    log_debug(format_float(engine().store().get_float(keys::kTime, 0.0f)));
}

// Advances "CurrentLevel", rates the time left and opens the next level when the completed one
// was the highest open level.
void GameplayScript::record_completion() {
    SettingsStore& store = engine().store();
    // Stored numbers are clamped to what the game can hold: levels 0..10 played, 1..11 open.
    const int total = std::clamp(store.get_int(keys::kTotalLevels, 1), 1, kLevelCount + 1);
    // Turns the level index into the completed level's number: 0 becomes 1, while 9 and 10 both
    // become 10, so replays at the end cannot run past the last level.
    const int next = std::clamp(store.get_int(keys::kCurrentLevel, 1), 0, kLevelCount - 1) + 1;
    store.set_int(keys::kCurrentLevel, next);
    set_field_text(RewardText, format_float(playercontroller::coinscore), "GameplayScript.RewardText");
    // Stars are filed under the completed level's number, not its index, and are rated by the
    // seconds still on the clock.
    StarClass::SetStars(engine(), next, currentTime, star1, star2, star3);
    log_debug("here Web are total levels" + std::to_string(total));
    log_debug("here Web are current level" + std::to_string(next));
    // Only the highest open level opens another: with 4 open, finishing level 4 stores 5, while
    // replaying level 2 changes nothing. Finishing level 10 with 10 open stores 11, the upper
    // bound of the clamp above.
    if (next == total) store.set_int(keys::kTotalLevels, next + 1);
}

// Writes no progress, so "CurrentLevel" still points at the failed level and reloading the scene
// plays it again.
void GameplayScript::ShowGameOver() {
    set_please_wait_shown(false);
    isGameComplete = true;
    HideGameButtons();
    stop_named_sound(engine(), names::kGPSound);
    play_named_sound(engine(), names::kLevelFailsound);
    // The dialog reads FailReason::text once, when it starts, so the reason must be set before
    // this line.
    show_field(GameFailDialog, "GameplayScript.GameFailDialog");
}

void GameplayScript::pausebuttonclicked() {
    show_field(pausedialouge, "GameplayScript.pausedialouge");
    show_interstitial_if_ready(engine());
    // Leaves PauseMenuScript::isGamePaused alone; it is the zero time scale that holds the game
    // here.
    engine().set_time_scale(0.0f);
}
