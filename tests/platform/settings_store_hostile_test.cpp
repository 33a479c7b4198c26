// The store against a disk that refuses writes, stores it may only read, things at its path that
// are not stores, a second game on the same file, and keys written behind.
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <thread>

#include "tests/platform/settings_store_fixture.h"

namespace {

using namespace store_test;
using Clock = std::chrono::steady_clock;

TEST_F(SettingsStoreTest, KeysWrittenBehindReachTheDiskSoonOnFlushAndOnClose) {
    {
        SettingsStore store(path());
        store.write_behind("Time");
        store.set_float("Time", 1.5f);
        EXPECT_EQ(store.get_float("Time"), 1.5f);  // readers see it at once
        store.flush();
        EXPECT_EQ(store.unsaved_count(), 0u);
        EXPECT_EQ(ForeignConnection(path()).value("floats", "Time"), 1.5);

        store.set_float("Time", 2.5f);
        // The background writer takes it within a quarter second; the queue can empty a moment
        // before its transaction commits, so the disk itself is what is watched.
        const auto deadline = Clock::now() + std::chrono::seconds(5);
        while (ForeignConnection(path()).value("floats", "Time") != 2.5 && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_EQ(ForeignConnection(path()).value("floats", "Time"), 2.5) << "the background writer took it";
        EXPECT_EQ(store.unsaved_count(), 0u);

        store.set_float("Time", 3.5f);
    }
    EXPECT_EQ(SettingsStore(path()).get_float("Time"), 3.5f);
    EXPECT_TRUE(errors_.empty());
}

// A progress write that finds the file locked or refused goes on in memory at once, and every
// value (the same one written again included) reaches the disk with the first write that works.
TEST_F(SettingsStoreTest, RefusedWritesAreKeptAndWrittenOnceTheStoreTakesWritesAgain) {
    struct Case {
        const char* name;
        const char* refuse;
        const char* allow;
    };
    const Case cases[] = {
        {"another program holds the write lock", "BEGIN IMMEDIATE", "COMMIT"},
        {"a trigger refuses every change",
         "CREATE TRIGGER no_ints BEFORE INSERT ON ints BEGIN SELECT RAISE(ABORT, 'refused'); END;"
         "CREATE TRIGGER no_int_updates BEFORE UPDATE ON ints BEGIN SELECT RAISE(ABORT, 'refused'); END",
         "DROP TRIGGER no_ints; DROP TRIGGER no_int_updates"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(path());
        errors_.clear();
        {
            SettingsStore store(path());
            store.set_int("level1stars", 1);
            ForeignConnection other(path());
            ASSERT_TRUE(other.exec(c.refuse));
            const auto start = Clock::now();
            store.set_int("level1stars", 3);
            store.set_int("UserCash", 750);
            store.set_int("UserCash", 750);  // the same value again: memory holds it, the queue too
            EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(100)) << "no write waits for the lock";
            EXPECT_EQ(store.get_int("level1stars"), 3);
            EXPECT_EQ(store.unsaved_count(), 2u);
            ASSERT_EQ(errors_.size(), 1u);
            EXPECT_NE(errors_[0].find("cannot write to " + path()), std::string::npos) << errors_[0];

            ASSERT_TRUE(other.exec(c.allow));
            store.set_int("Bus2Status", 1);
            EXPECT_EQ(store.unsaved_count(), 0u);
            EXPECT_TRUE(has_line(errors_, "writing to " + path() + " again"));
        }
        SettingsStore reopened(path());
        EXPECT_EQ(reopened.get_int("level1stars"), 3);
        EXPECT_EQ(reopened.get_int("UserCash"), 750);
        EXPECT_EQ(reopened.get_int("Bus2Status"), 1);
        EXPECT_EQ(errors_.size(), 2u);
    }
}

// A full disk, made by a file size limit in a child process: writes fail, nothing is lost, and
// once space is back the queue goes out.
TEST_F(SettingsStoreTest, AFullDiskLosesNothingOnceSpaceIsBack) {
    constexpr int kKeys = 300;
    const int code = in_child([&] {
        signal(SIGXFSZ, SIG_IGN);
        SettingsStore store(path());
        store.set_int("seed", 1);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        const rlimit tight{static_cast<rlim_t>(fs::file_size(path()) + 8192), limit.rlim_max};
        setrlimit(RLIMIT_FSIZE, &tight);
        for (int i = 0; i < kKeys; ++i) store.set_int("level" + std::string(200, 'x') + std::to_string(i), i);
        if (store.unsaved_count() == 0 || errors_.size() != 1) return 2;  // the limit must have bitten, said once
        setrlimit(RLIMIT_FSIZE, &limit);
        store.flush();
        return store.unsaved_count() == 0 ? 0 : 3;
    });
    ASSERT_EQ(code, 0);
    SettingsStore reopened(path());
    for (int i = 0; i < kKeys; ++i) EXPECT_EQ(reopened.get_int("level" + std::string(200, 'x') + std::to_string(i), -1), i);
}

// Root may write anywhere, so the read-only case runs as an unprivileged user where it can.
TEST_F(SettingsStoreTest, AReadOnlyStoreIsReadAndChangesStayInMemory) {
    {
        SettingsStore store(path());
        store.set_int("level1stars", 3);
        store.set_float("Time", 12.5f);
    }
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(path(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const std::string before = read_bytes(path());
    const int code = in_child([&] {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 4;
        SettingsStore store(path());
        if (store.get_int("level1stars") != 3 || store.get_float("Time") != 12.5f) return 2;
        store.set_int("level2stars", 1);
        if (store.get_int("level2stars") != 1) return 3;
        return errors_.size() == 1 && errors_[0].find("read-only") != std::string::npos ? 0 : 5;
    });
    fs::permissions(path(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(read_bytes(path()), before);
}

TEST_F(SettingsStoreTest, WhatIsNotAStoreFileIsLeftUntouched) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* said;
    };
    const Case cases[] = {
        {"a FIFO", [](const std::string& p) { mkfifo(p.c_str(), 0600); }, "is a FIFO"},
        {"a folder", [](const std::string& p) { fs::create_directory(p); }, "is a folder"},
        {"a text file", [](const std::string& p) { write_bytes(p, "shopping: milk, bread\n"); }, "is not a settings store"},
        {"a stub shorter than a header", [](const std::string& p) { write_bytes(p, "SQLite"); }, "is not a settings store"},
        {"another program's database",
         [](const std::string& p) {
             make_database(p, "CREATE TABLE contacts(name TEXT, phone TEXT); INSERT INTO contacts VALUES('a', '1');"
                              "CREATE TABLE ints(key TEXT PRIMARY KEY, value);");
         },
         "is another program's database (tables contacts)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(path());
        c.make(path());
        const auto type = fs::symlink_status(path()).type();
        const std::string bytes = type == fs::file_type::regular ? read_bytes(path()) : "";
        errors_.clear();
        {
            SettingsStore store(path());
            store.set_int("level1stars", 2);
            EXPECT_EQ(store.get_int("level1stars"), 2);
        }
        ASSERT_EQ(errors_.size(), 1u);
        EXPECT_NE(errors_[0].find(c.said), std::string::npos) << errors_[0];
        EXPECT_NE(errors_[0].find("in memory only"), std::string::npos) << errors_[0];
        EXPECT_EQ(fs::symlink_status(path()).type(), type);
        if (type == fs::file_type::regular) {
            EXPECT_EQ(read_bytes(path()), bytes);
        }
        EXPECT_FALSE(fs::exists(path() + ".corrupt-1"));
        EXPECT_FALSE(fs::exists(path() + "-wal"));
    }
}

// The second game on one store says so, reads it and keeps its own changes in memory; the first
// goes on saving as before.
TEST_F(SettingsStoreTest, ASecondGameOnOneStoreReadsItAndKeepsItsChangesInMemory) {
    // The second game is forked before the first opens its store: a process forked while the
    // store's writer thread runs could inherit a lock that thread held and hang.
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(go[1]);
        char byte = 0;
        if (read(go[0], &byte, 1) != 1) _exit(4);
        errors_.clear();
        SettingsStore second(path());
        if (second.get_int("level1stars") != 3) _exit(2);
        second.set_int("UserCash", 99);
        _exit(errors_.size() == 1 && errors_[0].find("in use by another running game") != std::string::npos ? 0 : 3);
    }
    close(go[0]);
    SettingsStore first(path());
    first.set_int("level1stars", 3);
    ASSERT_EQ(write(go[1], "g", 1), 1);
    close(go[1]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    first.set_int("level2stars", 2);
    EXPECT_EQ(ForeignConnection(path()).value("ints", "level2stars"), 2.0);
    EXPECT_EQ(ForeignConnection(path()).value("ints", "UserCash"), std::nullopt);
}

TEST_F(SettingsStoreTest, ValuesNeverSavedAreNamedInOneLineOnClosing) {
    std::optional<ForeignConnection> other;  // outlives the store, so the lock is still held on closing
    {
        SettingsStore store(path());
        other.emplace(path());
        ASSERT_TRUE(other->exec("BEGIN IMMEDIATE"));
        store.set_int("level1stars", 3);
        store.set_int("line\nbreak", 1);
    }
    ASSERT_EQ(errors_.size(), 2u);
    EXPECT_NE(errors_[1].find("2 change(s) not saved to " + path()), std::string::npos) << errors_[1];
    EXPECT_NE(errors_[1].find("level1stars"), std::string::npos) << errors_[1];
    EXPECT_NE(errors_[1].find("line\\nbreak"), std::string::npos) << errors_[1];
}

TEST_F(SettingsStoreTest, TheWalStaysSmallUnderManyWrites) {
    SettingsStore store(path());
    for (int i = 0; i < 20000; ++i) store.set_int("key" + std::to_string(i % 500), i);
    std::this_thread::sleep_for(std::chrono::milliseconds(600));  // two writer rounds, one checkpoint
    store.set_int("after", 1);
    EXPECT_LT(fs::file_size(path() + "-wal"), 20u << 20);  // bounded, never hundreds of megabytes
}

}  // namespace
