/*
 * Turns a 1-based bus number into a 0-based index: of 5 buses, number 5 gives 4, and 0 or 6 gives
 * 0.
 */
#include "game/selected_bus.h"

#include <string>

#include "platform/log.h"

size_t selected_bus_index(int bus_number, size_t bus_count, std::string_view reader) {
    // The lower bound is tested first, so a negative number never reaches the cast to size_t,
    // where it would become huge.
    if (bus_number >= 1 && static_cast<size_t>(bus_number) <= bus_count) return static_cast<size_t>(bus_number - 1);
    log_error(std::string(reader) + ": \"SelectedBus\" " + std::to_string(bus_number) + " is not a bus number 1.." +
              std::to_string(bus_count) + "; bus 1 is used");
    return 0;
}
