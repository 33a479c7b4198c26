/*
 * Looks up values that other classes register under a kind name and a value name, afresh on each
 * call. The reads share one helper that logs a missing value and hands back a fallback. The one
 * write goes through the found pointer, and only logs when there is none.
 */
#include "game/shared_values.h"

#include <string>

#include "platform/behaviour.h"
#include "platform/log.h"

namespace {
// The fallback also picks the type looked up: 0.0f searches for a float, false for a bool.
template <class V>
V read_shared(const char* kind_name, const char* value_name, V fallback) {
    if (const V* value = find_shared<V>(kind_name, value_name)) return *value;
    std::string line = "shared value ";
    line.append(kind_name).append(".").append(value_name).append(" is not registered; ");
    log_error(line + print_shared(fallback) + " used");
    return fallback;
}
}  // namespace

bool is_sound_on() { return read_shared("MainMenuScriptNew", "isSoundOn", false); }

float level_points() { return read_shared("playercontroller", "coinscore", 0.0f); }

void open_level_list_on_menu() {
    if (bool* open = find_shared<bool>("MainMenuScriptNew", "openLevelList")) *open = true;
    else log_error("shared value MainMenuScriptNew.openLevelList is not registered; the menu opens as usual");
}

bool is_game_started() { return read_shared("GameplayScript", "isGameStarted", false); }

bool is_game_complete() { return read_shared("GameplayScript", "isGameComplete", false); }

float points_target() { return read_shared("GameplayScript", "CoinsTarget", 0.0f); }
