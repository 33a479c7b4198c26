// Only the game's own store links leave the game, and they leave as one argument.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "tests/support/test_support.h"

namespace {

TEST(OpenAddress, OnlyTheTwoStoreLinkSchemesReachTheOpener) {
    const std::pair<const char*, bool> cases[] = {
        {"market://details?id=com.busdrive.game", true},
        {"market://search?q=pub:Busdrive Studio", true},
        {"market://details?id=", false},  // nothing after the scheme
        {"https://example.org/", false},
        {"file:///etc/passwd", false},
        {"xdg-open; rm -rf ~", false},
        {"MARKET://details?id=x", false},
    };
    for (auto [address, allowed] : cases) {
        LogCapture log;
        PlatformServices services;
        std::vector<std::string> opened;
        services.opener = [&](const std::string& handed) { opened.push_back(handed); };
        services.open_address(address);
        if (allowed) {
            EXPECT_EQ(opened, std::vector<std::string>{address});
            EXPECT_TRUE(log.errors.empty()) << address;
        } else {
            EXPECT_TRUE(opened.empty()) << address;
            EXPECT_TRUE(log.has_error("refused")) << address;
        }
    }
}

// Where no app takes store links the player is told so on screen, not only in the log. A desktop
// opener that exits with an error and one that cannot be started both leave the notice.
TEST(OpenAddress, AStoreLinkNothingCanOpenLeavesANoticeForThePlayer) {
    TempDir dir;
    const std::string failing = dir.file("xdg-open");
    {
        std::FILE* script = std::fopen(failing.c_str(), "w");
        std::fputs("#!/bin/sh\nexit 4\n", script);
        std::fclose(script);
    }
    chmod(failing.c_str(), 0755);
    const std::string saved_path = std::getenv("PATH") ? std::getenv("PATH") : "";
    for (const std::string& path : {dir.path(), dir.path() + "/nothing-here"}) {
        LogCapture log;
        setenv("PATH", path.c_str(), 1);
        PlatformServices services;
        services.open_address("market://details?id=com.busdrive.game");
        for (int i = 0; i < 200 && log.errors.empty(); ++i) {
            services.poll_openers();
            usleep(10'000);
        }
        EXPECT_EQ(services.take_notice(), "No app on this computer opens store pages") << path;
        EXPECT_EQ(services.take_notice(), "") << "taken once";
    }
    setenv("PATH", saved_path.c_str(), 1);
}

}  // namespace
