// The store starting on a faulty machine or a spoiled file: a disk too full to open it for
// writing, a damaged file at the game's own path, names SQLite would read as addresses, two games
// setting one damaged file aside at once; and writes a foreign trigger refuses, alone or in a
// group. (Another program's database is in WhatIsNotAStoreFileIsLeftUntouched.)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <chrono>
#include <functional>
#include <thread>

#include "tests/platform/settings_store_fixture.h"

namespace {

using namespace store_test;

// A file size limit no larger than the store already is stands in for a full disk: the store
// can be read, but SQLite cannot make the index of its write-ahead log.
struct FullDisk {
    explicit FullDisk(const std::string& path) {
        signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &roomy);
        const rlimit tight{static_cast<rlim_t>(fs::file_size(path)), roomy.rlim_max};
        setrlimit(RLIMIT_FSIZE, &tight);
    }
    void free_space() const { setrlimit(RLIMIT_FSIZE, &roomy); }
    rlimit roomy{};
};

TEST_F(SettingsStoreTest, AStoreTooFullToWriteAtStartIsReadAndItsChangesQueuedUntilSpaceIsBack) {
    for (const bool space_comes_back : {true, false}) {
        SCOPED_TRACE(space_comes_back ? "space comes back" : "the disk stays full");
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        {
            SettingsStore store(path());
            store.set_int("level1stars", 3);
            store.set_int("totalLevels", 2);
        }
        errors_.clear();
        const int code = in_child([&] {
            const FullDisk disk(path());
            {
                SettingsStore store(path());
                if (store.get_int("level1stars") != 3 || store.get_int("totalLevels") != 2) return 2;  // not hidden
                store.set_int("level2stars", 2);
                store.set_int("totalLevels", 3);
                if (store.unsaved_count() != 2 || errors_.size() != 1) return 3;
                if (errors_[0].find("cannot write to " + path()) == std::string::npos) return 4;
                if (space_comes_back) {
                    disk.free_space();
                    store.set_int("UserCash", 500);
                    if (store.unsaved_count() != 0 || !has_line(errors_, "writing to " + path() + " again")) return 5;
                }
            }
            const bool named = has_line(errors_, "not saved to " + path()) && has_line(errors_, "level2stars");
            return named == !space_comes_back ? 0 : 6;
        });
        ASSERT_EQ(code, 0);
        SettingsStore reopened(path());
        EXPECT_EQ(reopened.get_int("level1stars"), 3);
        EXPECT_EQ(reopened.get_int("level2stars", -1), space_comes_back ? 2 : -1);
        EXPECT_EQ(reopened.get_int("totalLevels"), space_comes_back ? 3 : 2);
    }
}

// At the game's own path nobody else keeps a file of that name: one that does not start as a
// store is a store damaged past its header, kept aside while a fresh store starts. A file named
// on the command line is the user's and stays as it is (WhatIsNotAStoreFileIsLeftUntouched).
TEST_F(SettingsStoreTest, AFileWithoutAStoresHeaderAtTheOwnPathIsSetAsideAndAFreshStoreStarted) {
    const char* previous = std::getenv("XDG_DATA_HOME");
    const std::string previous_value = previous ? previous : "";
    setenv("XDG_DATA_HOME", dir_.c_str(), 1);
    const std::string own = SettingsStore::default_path();
    struct Case {
        const char* name;
        std::function<void()> spoil;
    };
    const Case cases[] = {
        {"the first 100 bytes overwritten", [&] { patch_bytes(own, 0, garbage(100, 'h')); }},
        {"truncated to 10 bytes", [&] { fs::resize_file(own, 10); }},
        {"a text file", [&] { write_bytes(own, "not a store at all\n"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_ + "/busdrive");
        SettingsStore(own).set_int("level1stars", 3);
        c.spoil();
        const std::string damaged = read_bytes(own);
        errors_.clear();
        SettingsStore(own).set_int("level2stars", 1);
        ASSERT_EQ(errors_.size(), 1u);
        EXPECT_NE(errors_[0].find("is damaged"), std::string::npos) << errors_[0];
        EXPECT_TRUE(read_bytes(own + ".corrupt-1") == damaged);
        EXPECT_EQ(SettingsStore(own).get_int("level2stars"), 1) << "the fresh store saves again";
    }
    if (previous) setenv("XDG_DATA_HOME", previous_value.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
}

// A name that reads as an SQLite address is only ever a file name.
TEST_F(SettingsStoreTest, ANameThatLooksLikeAnAddressIsAFileOfThatName) {
    make_database(dir_ + "/important.sqlite", "CREATE TABLE notes(text); INSERT INTO notes VALUES('keep me');");
    const std::string important = read_bytes(dir_ + "/important.sqlite");
    const char* names[] = {"file:important.sqlite", "file:x.db?mode=memory", "file:y.db#part"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const int code = in_child([&] {
            if (chdir(dir_.c_str()) != 0) return 2;
            { SettingsStore(name).set_int("level1stars", 2); }
            return SettingsStore(name).get_int("level1stars") == 2 ? 0 : 3;
        });
        EXPECT_EQ(code, 0);
        EXPECT_TRUE(fs::is_regular_file(dir_ + "/" + name));
    }
    EXPECT_EQ(read_bytes(dir_ + "/important.sqlite"), important);
}

// Two games start at once on one damaged store, the second a little later each round so its
// start sweeps across the first one's setting aside. The damaged bytes are kept, once, and
// nothing either game writes ever lands in a kept file.
TEST_F(SettingsStoreTest, TwoGamesStartingOnOneDamagedStoreKeepItOnceAndWriteOnlyTheFreshStore) {
    const std::string damaged = std::string("SQLite format 3", 16) + garbage(6000, 'r');
    for (int round = 0; round < 80; ++round) {
        SCOPED_TRACE(round);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        write_bytes(path(), damaged);
        int gate[2];
        ASSERT_EQ(pipe(gate), 0);
        pid_t games[2];
        for (int g = 0; g < 2; ++g) {
            games[g] = fork();
            if (games[g] == 0) {
                close(gate[1]);
                char byte;
                (void)!read(gate[0], &byte, 1);  // both go when the gate closes
                if (g == 1) std::this_thread::sleep_for(std::chrono::microseconds(25 * round));
                SettingsStore store(path());
                store.set_int("game" + std::to_string(g), 1);
                _exit(0);
            }
        }
        close(gate[0]);
        close(gate[1]);
        for (pid_t game : games) waitpid(game, nullptr, 0);
        int kept = 0;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            const std::string name = entry.path().filename().string();
            if (name.find(".corrupt-") == std::string::npos || name.ends_with("-shm")) continue;
            EXPECT_TRUE(read_bytes(entry.path().string()) == (name.ends_with("-wal") ? "" : damaged)) << name;
            kept += name.ends_with("-wal") ? 0 : 1;
        }
        EXPECT_EQ(kept, 1);
        SettingsStore fresh(path());
        int written = 0;
        for (int g = 0; g < 2; ++g) written += fresh.get_int("game" + std::to_string(g));
        EXPECT_EQ(static_cast<size_t>(written), fresh.entries().size()) << "only the games' own keys";
    }
}

// A foreign trigger that refuses one key: that key waits (and is named on closing), every other
// key is written, however the trigger ends the statement.
TEST_F(SettingsStoreTest, ARefusedKeyWaitsAloneWhileTheOthersAreWritten) {
    for (const char* how : {"ABORT", "ROLLBACK", "FAIL"}) {
        SCOPED_TRACE(how);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        errors_.clear();
        {
            SettingsStore store(path());
            store.set_int("level1stars", 1);
            ForeignConnection other(path());
            for (const char* event : {"INSERT", "UPDATE"})
                ASSERT_TRUE(other.exec(std::string("CREATE TRIGGER no_cash_") + event + " BEFORE " + event +
                                       " ON ints WHEN NEW.key = 'UserCash' BEGIN SELECT RAISE(" + how +
                                       ", 'no cash'); END"));
            store.set_int("UserCash", 500);
            store.set_int("level1stars", 3);
            store.set_int("level2stars", 2);
            EXPECT_EQ(store.unsaved_count(), 1u);
            EXPECT_EQ(other.value("ints", "level1stars"), 3.0);
            EXPECT_EQ(other.value("ints", "level2stars"), 2.0);
            EXPECT_EQ(other.value("ints", "UserCash"), std::nullopt);
        }
        EXPECT_TRUE(has_line(errors_, "1 change(s) not saved to " + path() + " (no cash): UserCash"));
    }
}

// Values written together are held back together: a refusal of one keeps all of them off the
// disk until the file takes the whole group.
TEST_F(SettingsStoreTest, ValuesWrittenTogetherReachTheDiskTogetherOrNotAtAll) {
    SettingsStore store(path());
    store.set_int("UserCash", 900);
    ForeignConnection other(path());
    ASSERT_TRUE(other.exec("CREATE TRIGGER no_cash BEFORE UPDATE ON ints WHEN NEW.key = 'UserCash' "
                           "BEGIN SELECT RAISE(ABORT, 'no cash'); END"));
    {
        const SettingsStore::Together purchase(store);
        store.set_int("Bus2Status", 1);
        store.set_int("UserCash", 400);
        EXPECT_EQ(other.value("ints", "Bus2Status"), std::nullopt) << "nothing goes out before the group ends";
        EXPECT_EQ(store.get_int("Bus2Status"), 1) << "readers see it at once";
    }
    store.set_int("level1stars", 2);  // a value of its own still goes out
    EXPECT_EQ(other.value("ints", "level1stars"), 2.0);
    EXPECT_EQ(other.value("ints", "Bus2Status"), std::nullopt);
    EXPECT_EQ(other.value("ints", "UserCash"), 900.0);
    EXPECT_EQ(store.unsaved_count(), 2u);

    ASSERT_TRUE(other.exec("DROP TRIGGER no_cash"));
    store.flush();
    EXPECT_EQ(other.value("ints", "Bus2Status"), 1.0);
    EXPECT_EQ(other.value("ints", "UserCash"), 400.0);
    EXPECT_EQ(store.unsaved_count(), 0u);
}

}  // namespace
