#pragma once
// The level clock as the game shows it.
#include <string>

// Whole minutes, " : " (or " : 0" below ten seconds), whole seconds: 65.9 reads "1 : 05".
std::string minute_seconds_text(float time_s);
