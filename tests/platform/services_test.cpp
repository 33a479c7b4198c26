// Only the game's own store links leave the game, and they leave as one argument.
#include <gtest/gtest.h>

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

}  // namespace
