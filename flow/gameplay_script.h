#pragma once
// The level controller of the gameplay scene: sets the chosen level up from the level table,
// holds it behind the objective dialog, counts the level clock down on screen and ends the level,
// either at once (ShowGameComplete, ShowGameOver) or through a short timed ending with a banner,
// an advert and a waiting image. Missions, courses and effects reach it as the scene's LevelControl.
#include <string>
#include <vector>

#include "game/level_control.h"
#include "game/run_outcome.h"
#include "platform/behaviour.h"
#include "platform/components.h"
#include "platform/scene_registry.h"

class GameplayScript final : public Behaviour, public LevelControl {
public:
    static constexpr const char* kKindName = "GameplayScript";
    static void describe(Kind<GameplayScript>& kind);

    // Scene start: first offers itself as the level's LevelControl, then the level setup.
    // Frame: the "Time" write and the clock.
    void on_start_first() override;
    void on_start() override;
    void on_frame() override;

    void hide_driving_controls() override { HideGameButtons(); }
    void show_driving_controls() override { ShowGameButtons(); }
    void complete() override;
    void complete_now() override { ShowGameComplete(); }
    void fail(FailReason why) override;
    void fail_now(FailReason why) override;
    FailReason fail_reason() const override { return fail_reason_; }
    float points_target() const override { return CoinsTarget; }
    void stop_clock() override { is_clock_stopped_ = true; }
    bool is_over() const override;
    bool is_running() const override { return isGameStarted; }

    void HideGameButtons();
    void ShowGameButtons();
    void GameCompleteForAdsCalling();
    void GameFailForAdsCalling();
    void AdsCalling();
    void pleasewaitImage();
    void ShowGameComplete();
    void ShowGameOver();
    void pausebuttonclicked();

    // How this run of the level stands: which dialog ended it (none yet while it runs), the
    // stars its time left earns, the time left and the points.
    RunOutcome outcome() const;

    // Whole minutes, " : " (or " : 0" below ten seconds), whole seconds: 65.9 reads "1 : 05".
    static std::string ToMinuteSeconds(float time);

    // Filled in by the scene content.
    std::vector<Ref<>> GameButtons;
    Ref<UiText> TimeText;
    float LevelTime = 0.0f;  // seconds; the level table overwrites it
    Ref<UiText> leveltext;
    Ref<UiText> objectivetext;
    Ref<UiText> Coinstargettext;
    Ref<UiText> RewardText;
    Ref<> GameCompleteDialog;
    Ref<> GameFailDialog;
    Ref<> pausedialouge;
    Ref<> GPsound;
    Ref<> Bike;                            // child k is bus number k + 1
    std::vector<Vec3> Levelballposition;   // per level index: where Bike starts
    std::vector<Vec3> Levelballrotation;   // per level index: Bike's start Euler angles, degrees
    std::vector<Template> LevelsPrefab;    // per level index: the level content
    float star1 = 0.0f;                    // seconds left needed for 3, 2 and 1 stars
    float star2 = 0.0f;
    float star3 = 0.0f;

    // The clock runs only while started; once complete it no longer times out.
    static inline bool isGameStarted = false;
    static inline bool isGameComplete = false;
    static inline float CoinsTarget = 0.0f;

    float time_left_s() const { return currentTime; }  // what the star rule scores at completion

private:
    bool starts_ending();
    void apply_level_row(int level_index);
    void place_bike(int level_index);
    SceneObject* driven_bus() const;
    void set_please_wait_shown(bool shown);
    void record_completion();
    void close_mission_dialogs();

    float currentTime = 0.0f;  // seconds left on the level clock
    bool is_ending_ = false;   // a timed ending has started: a level ends one way, once
    bool is_clock_stopped_ = false;  // won, waiting for the dialog
    FailReason fail_reason_ = FailReason::none;
    int selectedball = 0;      // the bus number read from "SelectedBus"
    Ref<> driven_;             // the bus being driven, chosen at scene start
    int level_index_ = 0;      // "CurrentLevel" as the level started (completing advances the key)
    RunEnding ending_ = RunEnding::none;
};
