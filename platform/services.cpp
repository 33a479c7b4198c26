#include "platform/services.h"

#include <spawn.h>
#include <sys/wait.h>

#include "platform/log.h"

extern char** environ;

namespace {
constexpr std::string_view kAllowedPrefixes[] = {"market://details?id=", "market://search?q=pub:"};

bool is_store_link(std::string_view address) {
    for (std::string_view prefix : kAllowedPrefixes)
        if (address.starts_with(prefix) && address.size() > prefix.size()) return true;
    return false;
}

// Hands the address to the desktop's opener as a single argument; no shell ever sees it.
void open_with_desktop(const std::string& address) {
    const char* argv[] = {"xdg-open", address.c_str(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, "xdg-open", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
        log_error("open address: could not start xdg-open for " + address);
}
}  // namespace

void PlatformServices::open_address(std::string_view address) {
    if (!is_store_link(address)) {
        log_error("open address: refused \"" + std::string(address) + "\" (not a store link)");
        return;
    }
    last_opened = std::string(address);
    if (opener) opener(last_opened);
    else open_with_desktop(last_opened);
}
