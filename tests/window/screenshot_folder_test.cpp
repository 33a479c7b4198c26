// Where F12 puts its pictures: the user's pictures folder as the desktop names it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/window/window_app.h"
#include "tests/support/test_support.h"

namespace {
// Sets an environment variable for the test's lifetime.
class ScopedEnv {
public:
    // A null value removes the variable for the scope. The name is kept as a bare pointer, so it
    // must outlive the object, as a string literal does.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied because setenv may invalidate what getenv returned. The flag
        // tells a variable that was set but empty from one that was not set.
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (had_) setenv(name_, old_.c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

TEST(ScreenshotFolder, FollowsTheDesktopsPicturesFolder) {
    TempDir home;
    ScopedEnv home_env("HOME", home.path().c_str());
    // With this unset, the lookup falls back to .config under the temporary home, away from the
    // real user's settings.
    ScopedEnv config_env("XDG_CONFIG_HOME", nullptr);
    {
        ScopedEnv pictures_env("XDG_PICTURES_DIR", nullptr);
        EXPECT_EQ(screenshot_folder(), std::filesystem::path(home.path()) / "Pictures" / "busdrive") << "no user-dirs file";
        std::filesystem::create_directories(home.file(".config"));
        // The unnamed stream closes at the end of this statement, so the file is complete before
        // the next lookup.
        std::ofstream(home.file(".config/user-dirs.dirs")) << "# written by the desktop\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
        EXPECT_EQ(screenshot_folder(), std::filesystem::path(home.path()) / "Bilder" / "busdrive");
    }
    // The file written above still names Bilder, so the two sources now disagree.
    ScopedEnv pictures_env("XDG_PICTURES_DIR", "/srv/shots");
    EXPECT_EQ(screenshot_folder(), std::filesystem::path("/srv/shots") / "busdrive") << "the environment wins";
}
}  // namespace
