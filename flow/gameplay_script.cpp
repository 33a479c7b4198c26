#include "flow/gameplay_script.h"

#include <algorithm>
#include <cstdint>

#include "flow/level_table.h"
#include "flow/pause_menu_script.h"
#include "flow/star_class.h"
#include "game/bus_freeze.h"
#include "game/clock_text.h"
#include "game/field_steps.h"
#include "game/game_keys.h"
#include "game/mission_dialog.h"
#include "game/scene_lookup.h"
#include "game/selected_bus.h"
#include "game/shared_values.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/math.h"
#include "platform/physics.h"
#include "platform/settings_store.h"
#include "platform/vehicle_kit.h"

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
    kind.wants(Callback::scene_start_first | Callback::scene_start | Callback::frame);
    kind.op("HideGameButtons", &GameplayScript::HideGameButtons);
    kind.op("ShowGameButtons", &GameplayScript::ShowGameButtons);
    kind.op("GameCompleteForAdsCalling", &GameplayScript::GameCompleteForAdsCalling);
    kind.op("GameFailForAdsCalling", &GameplayScript::GameFailForAdsCalling);
    kind.op("AdsCalling", &GameplayScript::AdsCalling);
    kind.op("pleasewaitImage", &GameplayScript::pleasewaitImage);
    kind.op("ShowGameComplete", &GameplayScript::ShowGameComplete);
    kind.op("ShowGameOver", &GameplayScript::ShowGameOver);
    kind.op("pausebuttonclicked", &GameplayScript::pausebuttonclicked);
    kind.shared("isGameStarted", &isGameStarted);
    kind.shared("isGameComplete", &isGameComplete);
    kind.shared("CoinsTarget", &CoinsTarget);
    kind.field("GameButtons", &GameplayScript::GameButtons);
    kind.field("TimeText", &GameplayScript::TimeText);
    kind.field("LevelTime", &GameplayScript::LevelTime);
    kind.field("leveltext", &GameplayScript::leveltext);
    kind.field("objectivetext", &GameplayScript::objectivetext);
    kind.field("Coinstargettext", &GameplayScript::Coinstargettext);
    kind.field("RewardText", &GameplayScript::RewardText);
    kind.field("GameCompleteDialog", &GameplayScript::GameCompleteDialog);
    kind.field("GameFailDialog", &GameplayScript::GameFailDialog);
    kind.field("pausedialouge", &GameplayScript::pausedialouge);
    kind.field("GPsound", &GameplayScript::GPsound);
    kind.field("Bike", &GameplayScript::Bike);
    kind.field("Levelballposition", &GameplayScript::Levelballposition);
    kind.field("Levelballrotation", &GameplayScript::Levelballrotation);
    kind.field("LevelsPrefab", &GameplayScript::LevelsPrefab);
    kind.field("star1", &GameplayScript::star1);
    kind.field("star2", &GameplayScript::star2);
    kind.field("star3", &GameplayScript::star3);
}

std::string GameplayScript::ToMinuteSeconds(float time) { return minute_seconds_text(time); }

void GameplayScript::on_start_first() { engine().provide<LevelControl>(*this, *this); }

void GameplayScript::on_start() {
    SettingsStore& store = engine().store();
    const int level_index = store.get_int(keys::kCurrentLevel, 0);
    level_index_ = level_index;
    log_debug("currentlevel=" + std::to_string(level_index));
    selectedball = store.get_int(keys::kSelectedBus, 0);
    log_debug(std::to_string(selectedball));

    show_field(Bike, field_label(*this, &GameplayScript::Bike));
    isGameStarted = false;
    isGameComplete = false;
    engine().services().play_over = false;
    fail_reason_ = FailReason::none;
    if (SceneObject* bus = driven_bus()) {
        driven_ = bus;
        bus->show();
        if (auto* camera = engine().find_first<ChaseCamera>()) camera->target = bus;
    }
    HideGameButtons();
    set_field_shown(GPsound, !is_sound_on(), field_label(*this, &GameplayScript::GPsound));

    if (level_index >= 0 && level_index < static_cast<int>(LevelsPrefab.size()))
        engine().instantiate(LevelsPrefab[level_index]);
    else
        log_error("GameplayScript: no level template for level index " + std::to_string(level_index) +
                  "; the level has no content");
    if (level_index >= 0 && level_index < kLevelCount) apply_level_row(level_index);
    currentTime = LevelTime;
}

void GameplayScript::apply_level_row(int level_index) {
    const LevelRow& row = level_table()[level_index];
    set_field_text(leveltext, std::string(row.title), field_label(*this, &GameplayScript::leveltext));
    log_debug("currentLEVEL" + std::to_string(level_index));
    place_bike(level_index);
    set_field_text(objectivetext, std::string(row.objective), field_label(*this, &GameplayScript::objectivetext));
    CoinsTarget = row.coins_target;
    set_field_text(Coinstargettext, format_float(CoinsTarget), field_label(*this, &GameplayScript::Coinstargettext));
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
    engine().store().set_float(keys::kTime, static_cast<float>(engine().time().physics_time));
    engine().services().level_running = isGameStarted && !isGameComplete;
    if (!isGameStarted) return;
    // The clock stands still from the moment the level ends, a timed ending included: nothing can
    // be done during the ending's banner, so it neither costs stars nor times out a level the player
    // has just finished, and the dialogs show the time the level ended with. A mission that has won
    // the level and only waits to show it stops the clock itself.
    if (isGameComplete || is_ending_ || is_clock_stopped_) return;
    const bool paused = PauseMenuScript::isGamePaused;
    if (currentTime > 0.0f && !paused) {
        currentTime -= engine().time().dt;
        if (UiText* clock = TimeText.get()) clock->text = ToMinuteSeconds(currentTime);
        return;
    }
    if (!isGameComplete && currentTime <= 0.0f && !paused) {
        fail_now(fail_reason_ == FailReason::none ? FailReason::time_up : fail_reason_);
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

// A level ends once: a timed ending asked for while one runs, or after the level is over (a
// hazard met behind the fail dialog), does nothing.
bool GameplayScript::starts_ending() {
    if (is_ending_ || isGameComplete) return false;
    is_ending_ = true;
    return true;
}

void GameplayScript::complete() {
    HideGameButtons();
    GameCompleteForAdsCalling();
}

// A failure met once the level is ending or over keeps the first one's reason.
void GameplayScript::fail(FailReason why) {
    if (is_ending_ || isGameComplete) return;
    fail_reason_ = why;
    HideGameButtons();
    GameFailForAdsCalling();
}

void GameplayScript::fail_now(FailReason why) {
    fail_reason_ = why;
    ShowGameOver();
}

// Over from the moment an ending starts, timed or not: the same flag that holds the bus's brakes
// and stops anything more from counting.
bool GameplayScript::is_over() const { return engine().services().play_over; }

void GameplayScript::GameCompleteForAdsCalling() {
    if (!starts_ending()) return;
    engine().services().play_over = true;
    set_named_text_enabled(engine(), names::kLevelEnd, true);
    if (SceneObject* bus = driven_bus()) set_bus_frozen(*bus, true);
    invoke("AdsCalling", kAdsDelay_s);
    invoke("pleasewaitImage", kPleaseWaitDelay_s);
    invoke("ShowGameComplete", kEndingDelay_s);
}

void GameplayScript::GameFailForAdsCalling() {
    if (!starts_ending()) return;
    engine().services().play_over = true;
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

// A mission's dialog left open (the time ran out under it) would stand beside the result dialog.
void GameplayScript::close_mission_dialogs() {
    for (MissionDialog* dialog : engine().find_all<MissionDialog>()) dialog->object().hide();
}

void GameplayScript::ShowGameComplete() {
    engine().services().play_over = true;
    if (!isGameComplete) ending_ = RunEnding::complete;
    set_please_wait_shown(false);
    close_mission_dialogs();
    record_completion();
    isGameComplete = true;
    HideGameButtons();
    show_field(GameCompleteDialog, field_label(*this, &GameplayScript::GameCompleteDialog));
    // With sound off the music object is hidden, so this lookup logs its line and is skipped.
    stop_named_sound(engine(), names::kGPSound);
    play_named_sound(engine(), names::kLevelCompleteSound);
    log_debug(format_float(engine().store().get_float(keys::kTime, 0.0f)));
}

// Advances "CurrentLevel", rates the time left and opens the next level when the completed one
// was the highest open level, all in one write: a kill keeps the whole result or none of it. The
// two lines are said once it is written, so a completion that was said is never lost.
void GameplayScript::record_completion() {
    SettingsStore& store = engine().store();
    int total = 0;
    int next = 0;
    {
        const SettingsStore::Together together(store);
        // Stored numbers are clamped to what the game can hold: levels 0..10 played, 1..11 open.
        total = std::clamp(store.get_int(keys::kTotalLevels, 1), 1, kLevelCount + 1);
        next = std::clamp(store.get_int(keys::kCurrentLevel, 1), 0, kLevelCount - 1) + 1;
        store.set_int(keys::kCurrentLevel, next);
        set_field_text(RewardText, format_float(level_points()), field_label(*this, &GameplayScript::RewardText));
        StarClass::SetStars(engine(), next, currentTime, star1, star2, star3);
        if (next == total) store.set_int(keys::kTotalLevels, next + 1);
    }
    log_debug("here Web are total levels" + std::to_string(total));
    log_debug("here Web are current level" + std::to_string(next));
}

void GameplayScript::ShowGameOver() {
    engine().services().play_over = true;
    if (!isGameComplete) ending_ = RunEnding::failed;
    set_please_wait_shown(false);
    close_mission_dialogs();
    isGameComplete = true;
    HideGameButtons();
    stop_named_sound(engine(), names::kGPSound);
    play_named_sound(engine(), names::kLevelFailsound);
    show_field(GameFailDialog, field_label(*this, &GameplayScript::GameFailDialog));
}

RunOutcome GameplayScript::outcome() const {
    int stars = 0;
    if (ending_ == RunEnding::complete) stars = StarClass::StarsFor(currentTime, star1, star2, star3);
    const SceneObject* bus = driven_.get();
    // A hostile stored level number stays at the int limit rather than wrapping.
    return {ending_, saturating_add(level_index_, 1), stars, currentTime, truncate_for_display(level_points()),
            bus ? bus->position() : Vec3(0.0f)};
}

void GameplayScript::pausebuttonclicked() {
    show_field(pausedialouge, field_label(*this, &GameplayScript::pausedialouge));
    show_interstitial_if_ready(engine());
    engine().set_time_scale(0.0f);
}
