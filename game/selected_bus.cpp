/*
 * Checks a 1-based bus number against its range and falls back to bus 1, with an error line or
 * silently.
 */
#include "game/selected_bus.h"

#include <string>

#include "game/game_keys.h"
#include "platform/log.h"
#include "platform/settings_store.h"

size_t selected_bus_index(int bus_number, size_t bus_count, std::string_view reader) {
    // The lower bound is tested first, so no negative number reaches the cast; 3 of 5 gives index
    // 2.
    if (bus_number >= 1 && static_cast<size_t>(bus_number) <= bus_count) return static_cast<size_t>(bus_number - 1);
    log_error(std::string(reader) + ": \"SelectedBus\" " + std::to_string(bus_number) + " is not a bus number 1.." +
              std::to_string(bus_count) + "; bus 1 is used");
    // Also the answer for a count of 0, so callers must rule out an empty container themselves.
    return 0;
}

int driven_bus_number(const SettingsStore& store) {
    const int bus_number = store.get_int(keys::kSelectedBus, 0);
    return bus_number >= 1 && bus_number <= kBusCount ? bus_number : 1;
}
