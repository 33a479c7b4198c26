#pragma once
// Why the running level failed, in a few words for the fail dialog ("Time is up!", "A mine blew
// up the bus"). Whatever ends a level in failure sets it first; the level's setup clears it, and
// the fail dialog shows its own default line when nothing set one.
#include <string>

struct FailReason {
    static inline std::string text;
};
