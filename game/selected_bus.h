#pragma once
// Turning the stored bus number into a place in a bus container.
#include <cstddef>
#include <string_view>

class SettingsStore;

// The 0-based index of bus `bus_number` (1-based) among `bus_count` buses. A number outside
// 1..bus_count falls back to bus 1 (index 0) with one error line naming `reader`, so no reader
// ever indexes past its buses.
size_t selected_bus_index(int bus_number, size_t bus_count, std::string_view reader);

// The number of the bus the level is driven with: "SelectedBus" when it is a bus number 1..5,
// else 1, without a line (the level controller has said so already).
int driven_bus_number(const SettingsStore& store);
