#include "game/shared_values.h"

#include <string>

#include "platform/behaviour.h"
#include "platform/log.h"

namespace {
template <class V>
V read_shared(const char* kind_name, const char* value_name, V fallback) {
    if (const V* value = find_shared<V>(kind_name, value_name)) return *value;
    log_error(std::string("shared value ") + kind_name + "." + value_name + " is not registered; " +
              print_shared(fallback) + " used");
    return fallback;
}
}  // namespace

bool is_sound_on() { return read_shared("MainMenuScriptNew", "isSoundOn", false); }

float level_points() { return read_shared("playercontroller", "coinscore", 0.0f); }
