#include "platform/services.h"

#include <spawn.h>
#include <sys/wait.h>

#include <vector>

#include "platform/log.h"

extern char** environ;

namespace {
constexpr std::string_view kAllowedPrefixes[] = {"market://details?id=", "market://search?q=pub:"};

bool is_store_link(std::string_view address) {
    for (std::string_view prefix : kAllowedPrefixes)
        if (address.starts_with(prefix) && address.size() > prefix.size()) return true;
    return false;
}

// Openers started earlier and not yet reaped; each is collected once it has finished, so none
// lingers as a zombie.
std::vector<pid_t>& running_openers() {
    static std::vector<pid_t> openers;
    return openers;
}

constexpr const char* kCannotOpenNotice = "No app on this computer opens store pages";

// Hands the address to the desktop's opener as a single argument; no shell ever sees it.
bool open_with_desktop(const std::string& address) {
    const char* argv[] = {"xdg-open", address.c_str(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, "xdg-open", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
        log_error("open address: could not start xdg-open for " + address);
        return false;
    }
    running_openers().push_back(child);
    return true;
}
}  // namespace

void PlatformServices::poll_openers() {
    std::erase_if(running_openers(), [this](pid_t opener) {
        int status = 0;
        if (waitpid(opener, &status, WNOHANG) == 0) return false;  // still running
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            log_error("open address: xdg-open could not open the store link");
            post_notice(kCannotOpenNotice);
        }
        return true;
    });
}

void PlatformServices::open_address(std::string_view address) {
    if (!is_store_link(address)) {
        log_error("open address: refused \"" + std::string(address) + "\" (not a store link)");
        return;
    }
    last_opened = std::string(address);
    if (opener) opener(last_opened);
    else if (!open_with_desktop(last_opened)) post_notice(kCannotOpenNotice);
}
