// The fixed names the game and its content agree on: every behaviour class with its operations
// and shared values, every scene at its build index, and the objects each scene must offer by
// name. Each scene must also build and run its first frames without a single error line.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/game_keys.h"
#include "platform/behaviour.h"
#include "platform/engine.h"
#include "platform/scene_registry.h"
#include "platform/settings_store.h"
#include "tests/support/test_support.h"

namespace {

// One row of the agreement for one behaviour class. The strings are compared with the registered
// names character for character, so an odd spelling such as "ShowPauseDailog" is part of the
// contract, and correcting it on one side alone makes the test fail.
struct KindContract {
    const char* kind;
    // Looked up one by one with find_operation. Only their presence is checked: none is called, so
    // a row says nothing about what an operation does.
    std::vector<const char*> operations;
    // Matched by name against the class's shared_values; neither the type nor the current value is
    // looked at.
    std::vector<const char*> shared;
};

// A class may have more than one row: "playercontroller" stands once for its shared value
// "coinscore" and once for its operation "coinanim", and each row is checked by itself. Two empty
// lists, as for "LoadingScreen", ask only that the class is registered.
const std::vector<KindContract> kKinds = {
    {"GameplayScript",
     {"HideGameButtons", "ShowGameButtons", "GameCompleteForAdsCalling", "GameFailForAdsCalling", "AdsCalling",
      "pleasewaitImage", "ShowGameComplete", "ShowGameOver", "pausebuttonclicked"},
     {"isGameStarted", "isGameComplete", "CoinsTarget"}},
    {"ObjectiveDialogScript", {"ShowObjectiveDialog", "HideObjectiveDialog", "OkButtonClicked"}, {}},
    {"GameCompleteScript", {"NextButtonClicked", "HomeButtonClicked"}, {"currentLevel"}},
    {"GameFailScript", {"RestartButtonClicked", "HomeButtonClicked"}, {}},
    {"PauseMenuScript",
     {"PauseButtonClicked", "ResumeButtonClicked", "RestartButtonClicked", "HomeButtonClicked", "ShowPauseDailog",
      "HidePauseDialog"},
     {"isGamePaused"}},
    {"logo", {"next"}, {}},
    {"MainMenuScriptNew",
     {"PlayButtonClicked", "BackButtonClicked", "ShowRateDialog", "LikeButtonClicked", "LaterButtonClicked",
      "ShowExitDialog", "QuitButtonClicked", "YesButtonClicked", "NoButtonClicked", "MoreAppsButtonClicked",
      "SettingButtonClicked", "ONButtonClicked", "OFFButtonClicked", "LogoDisabled", "mainbtnenabled"},
     {"isSoundOn"}},
    {"BackGroundMusic", {}, {}},
    {"MainMenuAnimationScript", {"playAnimation"}, {}},
    {"LevelSelectionScript", {"LevelButtonClicked"}, {}},
    {"LoadingScreen", {}, {}},
    {"ModeSelectionScript", {"FreeModeClicked", "TimeTrialModeClicked", "ArcadeModeClicked", "backbuttonclicked"}, {}},
    {"LevelSelectionScriptScroll", {"LevelButtonClicked", "BackButtonClicked"}, {}},
    {"EnvironmentHandler", {"EnvironmentButtonClicked", "BackButtonClicked"}, {}},
    {"GameConstants", {}, {"enviormentNo"}},
    {"BusSelectionScriptNew", {"BuyButtonClicked", "SelectButtonClicked", "YesButtonClickedBuyDialog", "showAd", "loadLevel"}, {}},
    {"VehicleManagerScript", {}, {"car_no", "SelectedCar"}},
    {"playercontroller", {}, {"coinscore"}},
    {"ParkingPositionScript", {}, {"PassengerCount"}},
    {"FinalPositionScript", {}, {"PassengerCount"}},
    {"TrafficStop", {"StopCarClicked", "WheelRotationFalse", "WheelRotationTrue"}, {"TrafficCar"}},
    {"carsstop", {}, {}},
    {"wheelrotation", {}, {}},
    {"ChallanPositionScript", {"DialougeBoxFalse"}, {}},
    {"EnableTrafficColliders", {"EnableBoxCollidersOfTrafficCars"}, {}},
    {"HotelParkingScript", {"PlayerParkingPostionTransform", "OKhotelparkingobjectivedialougeclicked"}, {}},
    {"ParkingboyScript", {"parkingboyokbuttonclicked", "parkingboyscripthandler"}, {}},
    {"Hotelfinallparking", {"ShowgameComplete"}, {}},
    {"PlayerSitInCar", {"EnterButtonClicked"}, {}},
    {"CheckPointScript", {"enableNextCheckPoint"}, {"checkpointcount"}},
    {"TimeTrialScript", {"showgameover"}, {"currenttime"}},
    {"StuntFinalPosition", {"gamecomplete", "disabletext"}, {"isOver"}},
    {"HammerScript", {"ShakeDisable"}, {}},
    {"TimeLord", {"startReverse", "ClearTargetMovements"}, {}},
    {"playercontroller", {"coinanim"}, {}},
    {"RotatingPanel", {"changeDirection"}, {}},
    {"starcolor", {"SetColor"}, {}},
    {"BallMoveScript", {"forwardButtonDown", "forwardButtonUp", "rightButtonDown", "rightButtonUp"}, {}},
    {"TestScript", {"buttonClicked"}, {}},
};

// Classes checked for their registration alone, with no operation or shared value promised.
// Together with kKinds this makes the full list that the last test compares with the registry, so
// a new class needs an entry in one of the two.
const std::vector<const char*> kOtherKinds = {
    "GameConstant", "LevelManagerScript", "BusRotation", "CarPointerScript", "SpeedMeter", "smoothcamera",
    "Cameracontroller", "CamTransformScript", "CameraAngleScript", "CameraSettingScript", "OffRoundAngle",
    "PassengerEndPosition", "PassengerEndPositionFinalPosition", "ChaseCamera", "TrafficLight", "TrafficFollow",
    "PassengerBoarding", "PullOutGoal", "StartLine", "CoinScript", "StuntFailScript", "HammerSwing", "PopUpText", "CoinSpin",
    "LensFlayerHandlerScript", "EmissionScript", "EmissionScriptRoad", "FlameAnimation", "rotate", "buttonRotate",
    "testanimator", "slowmotiontest", "CollisionDetection", "CheckpointCourse", "Autopilot", "BackKeyScript",
    "BusDriver", "DriverDoorScript", "GuideArrowScript", "LockedLevelHint", "MiniMapScript", "OnScreenJoystick",
    "ParkingMeterDisplay", "PathMover", "PauseKeyScript", "ReverseIndicator", "RoadRecovery", "SoundButtonLabel",
    "VehicleController", "WalkerAutopilot", "WalkingPlayer", "GearButtonLabel", "BayOutline", "WalkGoalMarker",
    "LevelChecklistScript", "StarTimesText", "ResultTimeText", "CourseClockReadout", "PointsTargetText", "MineHitNotice", "WaterSplash",
    "SettingsPanelScript", "OnScreenWheel", "TouchSteeringChoice", "ValetRoofSign", "BusPathRecorder",
    "BestRunKeeper", "GhostBus", "GhostSwitch", "BestTimeLabels"};

// Asks the registry only; no engine or scene is built, so a failure here points to a class's
// registration and not to the content that uses it.
TEST(Contract, EveryBehaviourClassOffersItsOperationsAndSharedValues) {
    for (const auto& contract : kKinds) {
        const KindInfo* kind = find_kind(contract.kind);
        // An ASSERT, because the checks below read through the pointer. The first unknown class
        // therefore ends the whole test and leaves later rows unchecked, while a missing operation
        // or shared value is reported and the loop goes on.
        ASSERT_NE(kind, nullptr) << contract.kind;
        for (const char* op : contract.operations) EXPECT_NE(kind->find_operation(op), nullptr) << contract.kind << "." << op;
        for (const char* shared : contract.shared) {
            // Shared values are searched by hand through the list the class registered; a class
            // that registered none gives false for every name asked.
            const bool found = std::any_of(kind->shared_values.begin(), kind->shared_values.end(),
                                           [&](const SharedValue& value) { return value.name == shared; });
            EXPECT_TRUE(found) << contract.kind << "." << shared;
        }
    }
    // Nothing is read through the result, so an EXPECT is enough, and one run reports every
    // missing name in this list.
    for (const char* name : kOtherKinds) EXPECT_NE(find_kind(name), nullptr) << name;
}

// One row for a scene: the name it is loaded by, the index it must be registered under, and
// objects that must be found by name after its first frames.
struct SceneContract {
    const char* name;
    int build_index;
    std::vector<const char*> named_objects;  // shown once the scene has started
};

// Level1 has two rows with different object names, so it is built twice, each time in a new
// engine. A scene with an empty object list still has its index, its staying loaded and its error
// log checked.
const std::vector<SceneContract> kScenes = {
    {scenes::kSplash, scenes::kSplashIndex, {}},
    {scenes::kBusSelection, scenes::kBusSelectionIndex, {"buttonclick"}},
    {scenes::kLevel1, scenes::kLevel1Index,
     {"buttonclick", "please wait", "GPSound", "LevelCompleteSound", "LevelFailsound", "LevelEnd", "LevelFailed", "Cars"}},
    {scenes::kMainMenu1, scenes::kMainMenu1Index, {"buttonclick"}},
    {scenes::kMainMenu, scenes::kMainMenuIndex, {}},
    {scenes::kLevelSelection, scenes::kLevelSelectionIndex, {}},
    {scenes::kEnvironmentSelection, scenes::kEnvironmentSelectionIndex, {}},
    {scenes::kLevel1, scenes::kLevel1Index, {"coinspick", "MineSound", "NotEnoughPoints"}},
};

TEST(Contract, EverySceneSitsAtItsBuildIndexAndStartsWithoutErrors) {
    for (const auto& contract : kScenes) {
        // Made before the engine, so it is there while the engine is constructed and goes away
        // after it. Both are new for each row, which keeps one scene's errors and stored settings
        // out of the next.
        LogCapture log;
        Engine engine;
        // The choices are stored before the scene loads, so that a scene that reads them while
        // being built finds them. Levels count from 0 and buses from 1.
        engine.store().set_int(keys::kCurrentLevel, 0);
        engine.store().set_int(keys::kSelectedBus, 1);
        const SceneInfo* info = engine.scene_info(contract.name);
        ASSERT_NE(info, nullptr) << contract.name;
        EXPECT_EQ(info->build_index, contract.build_index) << contract.name;
        engine.load_scene_now(contract.name);
        // The frames must run before the checks below: the object names are promised for a started
        // scene, and errors from the first updates have to reach the log first.
        step_frames(engine, 3);
        EXPECT_EQ(engine.scene_name(), contract.name) << "a scene must not leave on its own within 3 frames";
        for (const char* name : contract.named_objects)
            EXPECT_NE(engine.find_by_name_quiet(name), nullptr) << contract.name << ": \"" << name << "\"";
        EXPECT_TRUE(log.errors.empty()) << contract.name << ": " << (log.errors.empty() ? "" : log.errors.front());
    }
}

// The scene table above builds Level1 with level index 0 only; this runs the same start for each
// index from 0 to kLevelCount - 1.
TEST(Contract, EveryLevelIndexBuildsAWholeLevel) {
    for (int level = 0; level < kLevelCount; ++level) {
        LogCapture log;
        Engine engine;
        engine.store().set_int(keys::kCurrentLevel, level);
        // Goes round the buses as the levels go up, so different buses get built without trying
        // every pairing: index 0 takes bus 1, index kBusCount - 1 takes bus kBusCount, and index
        // kBusCount starts again at bus 1.
        engine.store().set_int(keys::kSelectedBus, 1 + level % kBusCount);
        engine.load_scene_now(scenes::kLevel1);
        step_frames(engine, 3);
        // Shows that the stored choice reached the level: index 3 must have logged
        // "currentLEVEL3". Without it, a scene that ignored the choice and built the same level
        // each time could still pass the error check.
        EXPECT_TRUE(log.has_debug("currentLEVEL" + std::to_string(level))) << level;
        EXPECT_TRUE(log.errors.empty()) << "level index " << level << ": " << (log.errors.empty() ? "" : log.errors.front());
    }
}

// The classes of the behaviours on a scene's objects, shown or waiting to be shown.
std::set<std::string> kinds_carried_in(Engine& engine) {
    // A set, since the callers ask only whether a class occurs, not on how many objects.
    std::set<std::string> kinds;
    engine.for_each_object([&](SceneObject& object) {
        // An object's components are of mixed types; the cast gives null for those that are not
        // behaviours, and they are skipped.
        for (const auto& component : object.components())
            if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) kinds.insert(behaviour->kind().name);
    });
    return kinds;
}

// Builds the scene in an engine of its own, which is destroyed on return. The result holds copies
// of the names as strings, so it stays valid after that.
std::set<std::string> kinds_carried_in_scene(const std::string& scene, int level_index) {
    Engine engine;
    start_scene(engine, scene, level_index);
    return kinds_carried_in(engine);
}

// Every effect class has a place a player meets: a shipped scene, or a level (built in "Level1"
// with that level chosen), carries at least one object with it, shown or waiting to be shown.
struct EffectCarrier {
    const char* kind;
    const char* scene;
    int level_index;  // for "Level1": the level chosen
};

// The indices count from 0, so index 1 is the second level. Moving an effect to another level
// means changing its row here, as the first loop below looks only in the scene and level named.
const std::vector<EffectCarrier> kEffectCarriers = {
    {"LensFlayerHandlerScript", scenes::kLevel1, 0},  // every bus's light bar
    {"buttonRotate", scenes::kLevel1, 0},             // the complete dialog's shine button
    {"starcolor", scenes::kLevel1, 0},                // the complete dialog's stars
    {"slowmotiontest", scenes::kBusSelection, 0},     // the garage's waiting area
    {"BallMoveScript", scenes::kBusSelection, 0},
    {"CollisionDetection", scenes::kLevel1, 0},        // the police car by the first level's start
    {"FlameAnimation", scenes::kLevel1, 0},            // a fire barrel
    {"TestScript", scenes::kLevel1, 0},                // the "Route" button
    {"EmissionScript", scenes::kLevel1, 0},            // glowing posts before the first bend
    {"testanimator", scenes::kLevel1, 1},              // a slowed flag and a cheering crowd
    {"rotate", scenes::kLevel1, 1},                    // a windmill
    {"RotatingPanel", scenes::kLevel1, 2},             // a swinging barrier
    {"EmissionScriptRoad", scenes::kLevel1, 3},        // a glowing stretch of the course
    {"WaterSplash", scenes::kLevel1, 5},               // the lake beside the hazard course
};

TEST(Contract, EveryEffectClassIsCarriedByAShippedSceneOrLevel) {
    // Each row starts its scene afresh, even when the row before used the same one, so a row's
    // result does not depend on its place in the table.
    for (const auto& carrier : kEffectCarriers) {
        EXPECT_TRUE(kinds_carried_in_scene(carrier.scene, carrier.level_index).count(carrier.kind))
            << carrier.kind << " in " << carrier.scene << " (level index " << carrier.level_index << ")";
    }
    // These names are written out a second time on purpose of the check: the loop above tests only
    // the rows that exist, so a deleted row would go unnoticed there, but its name is still asked
    // for here.
    for (const char* kind : {"LensFlayerHandlerScript", "EmissionScript", "EmissionScriptRoad", "FlameAnimation",
                             "RotatingPanel", "rotate", "buttonRotate", "starcolor", "testanimator", "slowmotiontest",
                             "BallMoveScript", "TestScript", "CollisionDetection"}) {
        // The string_view makes this compare the characters; two plain char pointers would be
        // compared by address.
        const bool listed = std::any_of(kEffectCarriers.begin(), kEffectCarriers.end(),
                                        [&](const EffectCarrier& c) { return std::string_view(c.kind) == kind; });
        EXPECT_TRUE(listed) << kind << " has no place in the game";
    }
}

// Every behaviour class has a place a player meets: some shipped scene, or some level (built in
// "Level1" with that level chosen), carries at least one object with it. The lists above name
// every class, so a class added without a place, or without a line there, fails here.
TEST(Contract, EveryBehaviourClassIsCarriedByAShippedSceneOrLevel) {
    // Gathers the classes over all scenes and levels before anything is checked, because a class
    // needs to turn up in just one of them.
    std::set<std::string> carried;
    for (const SceneInfo& scene : registered_scenes()) {
        // Level1 is built once for each level, as its content depends on the level chosen; any
        // other scene is built once, with index 0.
        const int levels = scene.name == scenes::kLevel1 ? kLevelCount : 1;
        // merge moves over the names not yet in the set and leaves the repeats in the temporary,
        // which is then dropped.
        for (int level = 0; level < levels; ++level) carried.merge(kinds_carried_in_scene(scene.name, level));
    }
    // Being a set, it takes a class that has two rows in kKinds as one name.
    std::set<std::string> listed(kOtherKinds.begin(), kOtherKinds.end());
    for (const auto& contract : kKinds) listed.insert(contract.kind);
    // Runs from the registry to the lists and scenes: a registered class must be both listed and
    // carried. The loop after it runs the other way, so the lists and the registry must hold
    // exactly the same names.
    for (const auto& [name, kind] : kind_table()) {
        EXPECT_TRUE(listed.count(name)) << name << " is missing from this test's list of classes";
        EXPECT_TRUE(carried.count(name)) << name << " has no place in the game";
    }
    // Catches a name left in the lists after its class was renamed or removed, which the loop over
    // the registry cannot see.
    for (const std::string& name : listed) EXPECT_TRUE(kind_table().count(name)) << name << " is not registered";
}

}  // namespace
