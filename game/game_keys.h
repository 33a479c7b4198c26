#pragma once
// Every settings-store key, scene name and scene-contract name the screens share, in one place.
// The composed key families are built by the two functions below. The scene-contract names are
// what the code finds by name, tests on colliders, looks up among children or sets on animators;
// scene content must provide them exactly.
#include <string>

namespace keys {
inline constexpr const char* kCurrentLevel = "CurrentLevel";
inline constexpr const char* kTotalLevels = "totalLevels";
inline constexpr const char* kSelectedBus = "SelectedBus";
inline constexpr const char* kUserCash = "UserCash";
inline constexpr const char* kMain = "main";
inline constexpr const char* kShowRateDialog = "ShowRateDialog";
inline constexpr const char* kAlreadyRated = "AlreadyRated";
inline constexpr const char* kSelectedMode = "SelectedMode";
inline constexpr const char* kTime = "Time";
inline constexpr const char* kBusSpeed = "BusSpeed";
inline constexpr const char* kJoyStickValX = "JoyStickValX";
inline constexpr const char* kJoyStickValY = "JoyStickValY";

// 1 (or missing) shows the ghost of the kept best run in a level, 0 hides it: the pause menu's switch.
inline constexpr const char* kGhostShown = "GhostShown";

// "level" + n + "stars", n the level number 1..10.
inline std::string level_stars(int level_number) { return "level" + std::to_string(level_number) + "stars"; }
// The best completed run of level number n with bus b, one key per value: "level" + n + "bus" + b +
// "best" + `what` ("stars", "secondsleft", "points").
inline std::string best_run(int level_number, int bus_number, const char* what) {
    return "level" + std::to_string(level_number) + "bus" + std::to_string(bus_number) + "best" + what;
}
// "Bus" + n + "Status", n the bus number 2..5 (bus 1 is always owned).
inline std::string bus_status(int bus_number) { return "Bus" + std::to_string(bus_number) + "Status"; }
}  // namespace keys

namespace scenes {
inline constexpr const char* kSplash = "Splash";
inline constexpr const char* kMainMenu1 = "MainMenu 1";
inline constexpr const char* kMainMenu = "MainMenu";
inline constexpr const char* kLevelSelection = "LevelSelection";
inline constexpr const char* kEnvironmentSelection = "Environment Selection";
inline constexpr const char* kBusSelection = "BusSelection";
inline constexpr const char* kLevel1 = "Level1";

// Build indices: the loading screens load the garage and the gameplay scene by index.
inline constexpr int kSplashIndex = 0;
inline constexpr int kBusSelectionIndex = 1;
inline constexpr int kLevel1Index = 2;
inline constexpr int kMainMenu1Index = 3;
inline constexpr int kMainMenuIndex = 4;
inline constexpr int kLevelSelectionIndex = 5;
inline constexpr int kEnvironmentSelectionIndex = 6;
}  // namespace scenes

inline constexpr int kLevelCount = 10;
inline constexpr int kBusCount = 5;

// Objects found by global name: the first shown object with exactly this name.
namespace names {
inline constexpr const char* kButtonClick = "buttonclick";
inline constexpr const char* kPleaseWait = "please wait";
inline constexpr const char* kGPSound = "GPSound";
inline constexpr const char* kLevelCompleteSound = "LevelCompleteSound";
inline constexpr const char* kLevelFailsound = "LevelFailsound";
inline constexpr const char* kLevelEnd = "LevelEnd";
inline constexpr const char* kLevelFailed = "LevelFailed";
inline constexpr const char* kCars = "Cars";
inline constexpr const char* kLevels = "Levels";
inline constexpr const char* kCheckpoints = "checkpoints";
inline constexpr const char* kCoinsPick = "coinspick";
inline constexpr const char* kMineSound = "MineSound";
inline constexpr const char* kNotEnoughPoints = "NotEnoughPoints";
inline constexpr const char* kLoading = "Loading";
inline constexpr const char* kObjectiveOk = "OkButton";  // confirms the objective: the level starts
}  // namespace names

// Children found by name under a given parent.
namespace child_names {
inline constexpr const char* kCharacters = "Characters";
inline constexpr const char* kArrow = "arrow";
inline constexpr const char* kParkingPath = "parking path";
inline constexpr const char* kParkingPathParent = "parking pathParent";
}  // namespace child_names

// Tags tested on the colliders that enter trigger volumes.
namespace tags {
inline constexpr const char* kPlayer = "Player";
inline constexpr const char* kSitcar = "sitcar";
inline constexpr const char* kPassengers = "passengers";
inline constexpr const char* kChallan = "challan";
inline constexpr const char* kParkingboy = "parkingboy";
inline constexpr const char* kTrafficstop = "trafficstop";
inline constexpr const char* kCoins = "Coins";
inline constexpr const char* kMine = "mine";
inline constexpr const char* kWater = "water";
inline constexpr const char* kMusic = "music";
}  // namespace tags

// Boolean animation flags set by name.
namespace anim_flags {
inline constexpr const char* kWalk = "walk";
inline constexpr const char* kIsCoin = "isCoin";
}  // namespace anim_flags
