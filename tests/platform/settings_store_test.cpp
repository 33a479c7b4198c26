/*
 * Runs SettingsStore against real files on disk and checks what a program reading its settings
 * back would see. Most tests write through one store in an inner block, let it close, then open a
 * second one on the same path(), so the values checked must have come from the file. Other tests
 * first put a damaged, foreign or unopenable thing at the path and check what the store recovers,
 * moves aside or reports. The reports arrive in errors_, which a test clears when its own
 * preparation or an earlier case could have added to it. The last test needs no file and checks
 * only how the default path follows the environment.
 */
#include "platform/settings_store.h"
#include "tests/platform/settings_store_fixture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>

#include "platform/log.h"

namespace {

using namespace store_test;

// Sets an environment variable (or unsets it for nullopt) for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        // The old value is copied before setenv runs, because the pointer getenv returns may stop
        // being valid once the environment changes.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value->c_str(), 1);
        else unsetenv(name);
    }
    // A variable that did not exist before is unset again rather than left as an empty string,
    // since code reading it can tell the two apart.
    ~ScopedEnv() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    // Held as a bare pointer and used again in the destructor, so the name must outlive this
    // object; the string literals passed here do.
    const char* name_;
    // Empty when the variable was not set at construction, which differs from holding an empty
    // string.
    std::optional<std::string> old_;
};

TEST_F(SettingsStoreTest, MissingKeysReturnEachReadsOwnDefault) {
    SettingsStore store(path());
    store.set_int("shared", 5);
    store.set_float("only_float", 1.5f);

    EXPECT_EQ(store.get_int("absent"), 0);
    // Three reads of one absent key with different defaults show that no earlier default was
    // remembered for it.
    EXPECT_EQ(store.get_int("absent", -7), -7);
    EXPECT_EQ(store.get_int("absent", 42), 42);
    EXPECT_EQ(store.get_float("absent"), 0.0f);
    EXPECT_EQ(store.get_float("absent", -2.5f), -2.5f);
    // A value of the other kind on the key is not a value of this kind.
    EXPECT_EQ(store.get_float("shared", 9.0f), 9.0f);
    EXPECT_EQ(store.get_int("only_float", 9), 9);
    EXPECT_FALSE(store.has_float("shared"));
    EXPECT_FALSE(store.has_int("only_float"));
    // Reading a default does not store it.
    EXPECT_EQ(store.entries().size(), 2u);
    // A missing key is an ordinary outcome and must not be reported as an error.
    EXPECT_TRUE(errors_.empty());
}

TEST_F(SettingsStoreTest, IntAndFloatOnOneKeyStayApartAcrossReopen) {
    {
        SettingsStore store(path());
        store.set_int("k", 7);
        store.set_float("k", 2.5f);
        // The second int write comes after the float write, so replacing an int must leave the
        // float under the same key alone.
        store.set_int("k", 8);
        EXPECT_EQ(store.get_float("k"), 2.5f);
    }
    SettingsStore store(path());
    EXPECT_EQ(store.get_int("k"), 8);
    EXPECT_EQ(store.get_float("k"), 2.5f);
    EXPECT_TRUE(store.has_int("k"));
    EXPECT_TRUE(store.has_float("k"));
}

TEST_F(SettingsStoreTest, KeysAreExactAndCaseSensitive) {
    // The names differ only in case, in spaces at either end or in odd bytes, with the empty key
    // among them. The last one needs its explicit length of 7, because without it the string would
    // stop at the NUL and become "vol".
    const std::string keys[] = {"volume", "Volume", "VOLUME", "volume ", " volume", "", "vol\xc3\xbcme",
                                std::string("vol\0ume", 7)};
    {
        SettingsStore store(path());
        // Values run from 1 to 8, so a lost key, which would read as the default 0, cannot pass
        // for a stored one.
        for (size_t i = 0; i < std::size(keys); ++i) store.set_int(keys[i], static_cast<int32_t>(i + 1));
    }
    SettingsStore store(path());
    for (size_t i = 0; i < std::size(keys); ++i) {
        EXPECT_EQ(store.get_int(keys[i]), static_cast<int32_t>(i + 1)) << "key '" << keys[i] << "'";
    }
    // An equal count shows that no two keys were folded into one row and no extra ones appeared.
    EXPECT_EQ(store.entries().size(), std::size(keys));
}

TEST_F(SettingsStoreTest, LastWriteSurvivesReopen) {
    struct Case {
        const char* key;
        // Written in this order, with the last one expected back; it must not be empty, since
        // back() is called on it.
        std::vector<int32_t> writes;
    };
    const Case cases[] = {
        {"min", {std::numeric_limits<int32_t>::min()}},
        {"max", {std::numeric_limits<int32_t>::max()}},
        {"zero", {0}},
        {"overwritten", {1, 2, 3}},
        {"back_to_first", {5, 6, 5}},  // a write equal to an older value must still reach the disk
    };
    {
        SettingsStore store(path());
        for (const Case& c : cases) {
            for (int32_t value : c.writes) store.set_int(c.key, value);
        }
    }
    SettingsStore store(path());
    for (const Case& c : cases) EXPECT_EQ(store.get_int(c.key), c.writes.back()) << c.key;
}

TEST_F(SettingsStoreTest, FloatsReadBackBitExact) {
    using Limits = std::numeric_limits<float>;
    // Covers both zeros, subnormals, the limits, infinities and NaNs with different sign and
    // payload bits. 16777217 does not fit a float and is already rounded to 16777216 here, so the
    // rounded value is what must return.
    const float values[] = {
        0.0f, -0.0f, 0.1f, -12.5f, 1.0f / 3.0f, 16777217.0f, -1e-30f,
        Limits::denorm_min(), -Limits::denorm_min(), Limits::min(), -Limits::min(),
        Limits::max(), -Limits::max(), Limits::infinity(), -Limits::infinity(),
        Limits::quiet_NaN(), std::bit_cast<float>(0xffc01234u), std::bit_cast<float>(0x7f800001u),
    };
    {
        SettingsStore store(path());
        for (size_t i = 0; i < std::size(values); ++i) store.set_float(std::to_string(i), values[i]);
    }
    SettingsStore store(path());
    for (size_t i = 0; i < std::size(values); ++i) {
        // Compares bit patterns because a NaN is unequal even to itself, while 0.0 and -0.0
        // compare equal.
        EXPECT_EQ(bits(store.get_float(std::to_string(i))), bits(values[i])) << "value #" << i;
    }
}

TEST_F(SettingsStoreTest, ZeroAndNegativeZeroAreDifferentWrites) {
    {
        SettingsStore store(path());
        store.set_float("z", 0.0f);
        // The two zeros are equal under ==, so a store that skipped writes equal to the current
        // value by that test would lose this one.
        store.set_float("z", -0.0f);
    }
    // The default of 1 makes a missing value fail as clearly as a positive zero.
    EXPECT_EQ(bits(SettingsStore(path()).get_float("z", 1.0f)), bits(-0.0f));
}

TEST_F(SettingsStoreTest, KilledWriterKeepsEveryCompletedWrite) {
    constexpr int kWrites = 2500;  // past the point where the WAL is folded back into the file, twice
    // The parent opens its store only after the child is gone, as an SQLite connection must not be
    // carried across a fork.
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        SettingsStore store(path());
        for (int i = 0; i < kWrites; ++i) {
            store.set_int("int." + std::to_string(i), i);
            store.set_float("clock", static_cast<float>(i) * 0.25f);
        }
        // SIGKILL cannot be caught, so the store's destructor does not run and nothing gets a
        // chance to be flushed on closing. The _exit after it is reached only if raise fails, and
        // then the WIFSIGNALED check stops the test.
        raise(SIGKILL);
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    SettingsStore store(path());
    // The default is -1 because key "int.0" holds 0, which the usual default would hide.
    for (int i = 0; i < kWrites; ++i) EXPECT_EQ(store.get_int("int." + std::to_string(i), -1), i);
    // The last clock value is 2499 * 0.25 = 624.75, which a float holds exactly, so plain equality
    // works.
    EXPECT_EQ(store.get_float("clock"), (kWrites - 1) * 0.25f);
    // This is the parent's own copy of errors_, so it speaks for the reopening after the kill and
    // not for the child's writes.
    EXPECT_TRUE(errors_.empty());
}

// SQLite's 100-byte file header followed by bytes that are not a database.
std::string header_then_garbage(size_t size, char seed) {
    // The literal has 15 characters, and the length of 16 takes in its closing NUL, which is part
    // of SQLite's signature. The result is therefore size + 16 bytes long, for example 5016 for a
    // size of 5000.
    std::string bytes = std::string("SQLite format 3", 16) + garbage(size, seed);
    return bytes;
}

TEST_F(SettingsStoreTest, DamagedStoreIsKeptAsideAndReplacedByAFreshStore) {
    struct Case {
        const char* name;
        // Puts the damaged file at the path; it runs on a freshly emptied folder.
        std::function<void(const std::string& path)> spoil;
        // The fewest entries the replacement store must have saved from the damaged file; 0
        // demands nothing.
        size_t salvaged_at_least;
    };
    const Case cases[] = {
        {"header then garbage", [](const std::string& p) { write_bytes(p, header_then_garbage(5000, 'x')); }, 0},
        {"header then garbage, with companions",
         [](const std::string& p) {
             write_bytes(p, header_then_garbage(4096, 'a'));
             write_bytes(p + "-wal", garbage(100, 'b'));
             write_bytes(p + "-shm", garbage(100, 'c'));
         }, 0},
        {"damaged pages",
         [](const std::string& p) {
             {
                 // The inner block closes this store before the file is patched, so the damage is
                 // not done underneath an open connection.
                 SettingsStore store(p);
                 store.set_int("level1stars", 3);  // on the first table page, before the damage
                 for (int i = 0; i < 400; ++i) {
                     store.set_float("a fairly long key #" + std::to_string(i), static_cast<float>(i));
                 }
             }
             // Overwrites 8192 bytes from offset 12288. With 4096-byte pages those are the fourth
             // and fifth, so the file header and the first pages stay readable.
             patch_bytes(p, 4096 * 3, garbage(2 * 4096, 'd'));
         }, 1},
        {"tables of another layout",
         [](const std::string& p) { make_database(p, "CREATE TABLE ints(name TEXT, amount INTEGER);"); }, 0},
        {"floats without a unique key",
         [](const std::string& p) {
             // The row itself is readable, but nothing in this table stops two rows from sharing a
             // key, and that alone must count as damage.
             make_database(p, "CREATE TABLE floats(key TEXT, value REAL);"
                              "INSERT INTO floats VALUES('a', 1);");
         }, 0},
        {"ints is an index",
         [](const std::string& p) { make_database(p, "CREATE TABLE t(x); CREATE INDEX ints ON t(x);"); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from an empty folder lets each case expect the name ".corrupt-1".
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        c.spoil(path());
        std::vector<std::pair<std::string, std::string>> before;  // suffix, bytes
        for (const char* suffix : {"", "-wal"}) {  // the -shm is SQLite's scratch index, rebuilt on open
            if (fs::exists(path() + suffix)) before.emplace_back(suffix, read_bytes(path() + suffix));
        }
        errors_.clear();  // building the damaged-pages case uses a store itself

        size_t salvaged = 0;
        {
            SettingsStore store(path());
            // Counted before "after" is written, so the reopened store must hold exactly one entry
            // more.
            salvaged = store.entries().size();
            store.set_int("after", 11);
        }
        const std::string kept = path() + ".corrupt-1";
        ASSERT_EQ(errors_.size(), 1u);
        EXPECT_NE(errors_[0].find(path() + " is damaged"), std::string::npos) << errors_[0];
        EXPECT_NE(errors_[0].find("kept it as " + kept + " and started a fresh store"), std::string::npos)
            << errors_[0];
        // The kept files must match the bytes read before the store was opened, so opening must
        // not alter or repair the damaged original.
        for (const auto& [suffix, bytes] : before) {
            EXPECT_EQ(read_bytes(kept + suffix), bytes) << "kept file " << kept + suffix;
        }
        EXPECT_GE(salvaged, c.salvaged_at_least);

        SettingsStore reopened(path());
        EXPECT_EQ(reopened.get_int("after"), 11);
        EXPECT_EQ(reopened.entries().size(), salvaged + 1);
        if (c.salvaged_at_least > 0) {
            EXPECT_EQ(reopened.get_int("level1stars"), 3);
        }
        // Still one message after the second opening: the replacement must not itself be taken for
        // damaged.
        EXPECT_EQ(errors_.size(), 1u);
    }
}

TEST_F(SettingsStoreTest, TwoCorruptionsInARowKeepBothFiles) {
    const std::string first = header_then_garbage(3000, '1');
    const std::string second = header_then_garbage(3000, '2');
    write_bytes(path(), first);
    // This temporary store lives until the end of the statement, so it has moved the first file
    // aside and closed again before the second bad file is written.
    SettingsStore(path()).set_int("lost", 1);
    write_bytes(path(), second);
    SettingsStore store(path());

    EXPECT_EQ(read_bytes(path() + ".corrupt-1"), first);
    EXPECT_EQ(read_bytes(path() + ".corrupt-2"), second);
    ASSERT_EQ(errors_.size(), 2u);
    EXPECT_NE(errors_[1].find(".corrupt-2"), std::string::npos) << errors_[1];
    store.set_int("works", 3);
    // Read through a second connection while the first store is still open, so a write must be
    // visible before its store closes.
    EXPECT_EQ(SettingsStore(path()).get_int("works"), 3);
}

TEST_F(SettingsStoreTest, UnopenablePlaceKeepsWorkingInMemoryOnly) {
    struct Case {
        const char* name;
        std::string path;
    };
    // A folder cannot be created below a regular file, so this case fails at making the parent and
    // the other at opening the database.
    write_bytes(dir_ + "/blocker", "a file where a folder should be");
    fs::create_directories(dir_ + "/is_a_folder");
    const Case cases[] = {
        {"parent is a file", dir_ + "/blocker/settings.db"},
        {"path is a folder", dir_ + "/is_a_folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        errors_.clear();
        SettingsStore store(c.path);
        store.set_int("volume", 4);
        store.set_float("clock", 1.5f);
        EXPECT_EQ(store.get_int("volume"), 4);
        EXPECT_EQ(store.get_float("clock"), 1.5f);
        EXPECT_EQ(store.entries().size(), 2u);
        // Two writes follow the failed opening, yet there is one message, so the failure is not
        // reported again for each write.
        ASSERT_EQ(errors_.size(), 1u);
        EXPECT_NE(errors_[0].find("in memory only"), std::string::npos) << errors_[0];
    }
    // Neither place was a bad store file, so nothing was moved aside.
    EXPECT_TRUE(fs::is_directory(dir_ + "/is_a_folder"));
    EXPECT_FALSE(fs::exists(dir_ + "/is_a_folder.corrupt-1"));
}

TEST_F(SettingsStoreTest, CreatesMissingParentFolders) {
    const std::string nested = dir_ + "/a/b/c/settings.db";
    SettingsStore(nested).set_float("clock", 2.0f);
    EXPECT_TRUE(fs::exists(nested));
    EXPECT_EQ(SettingsStore(nested).get_float("clock"), 2.0f);
    EXPECT_TRUE(errors_.empty());
}

TEST_F(SettingsStoreTest, ForeignRowsOfTheWrongTypeAreSkippedNotFatal) {
    // The value columns have no declared type, so SQLite keeps each value as inserted and the text
    // and the blob are not converted. 4294967296 is 2^32, which would turn into 0 if it were
    // merely cut down to 32 bits.
    make_database(path(),
                  "CREATE TABLE ints(key TEXT PRIMARY KEY, value);"
                  "INSERT INTO ints VALUES('good', 5), ('text', 'x'), ('too_big', 4294967296);"
                  "CREATE TABLE floats(key TEXT PRIMARY KEY, value);"
                  "INSERT INTO floats VALUES('half', 0.5), ('blob', x'00');");
    SettingsStore store(path());
    EXPECT_EQ(store.get_int("good"), 5);
    EXPECT_EQ(store.get_float("half"), 0.5f);
    EXPECT_FALSE(store.has_int("text"));
    EXPECT_FALSE(store.has_int("too_big"));
    EXPECT_FALSE(store.has_float("blob"));
    ASSERT_EQ(errors_.size(), 1u);
    // The three are "text", "too_big" and "blob".
    EXPECT_NE(errors_[0].find("ignored 3"), std::string::npos) << errors_[0];
    EXPECT_FALSE(fs::exists(path() + ".corrupt-1"));

    // Writing to a key whose foreign row was skipped must replace that row, although the store had
    // shown the key as absent.
    store.set_int("text", 6);
    EXPECT_EQ(SettingsStore(path()).get_int("text"), 6);
}

TEST_F(SettingsStoreTest, EntriesSortedByKeyIntsBeforeFloats) {
    struct Expected {
        std::string key;
        bool is_float;
        int32_t int_value;
        float float_value;
    };
    // Keys sort by byte value, so "B" (0x42) comes before "a" (0x61), and "a" before the longer
    // "a.b". Where both kinds share the key "a", the int comes first.
    const std::vector<Expected> expected = {
        {"", true, 0, 4.0f},   {"B", false, 2, 0.0f},  {"a", false, 1, 0.0f},
        {"a", true, 0, 1.5f},  {"a.b", false, 3, 0.0f}, {"b", true, 0, -1.0f},
    };
    {
        SettingsStore store(path());
        // Written out of order, so the sorting cannot be an accident of insertion.
        store.set_float("b", -1.0f);
        store.set_float("a", 1.5f);
        store.set_int("a.b", 3);
        store.set_int("a", 1);
        store.set_float("", 4.0f);
        store.set_int("B", 2);
    }
    std::vector<SettingsStore::Entry> got = SettingsStore(path()).entries();
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("entry #" + std::to_string(i));
        EXPECT_EQ(got[i].key, expected[i].key);
        EXPECT_EQ(got[i].is_float, expected[i].is_float);
        // Only the field for the entry's kind is compared; the other one in the table is a filler.
        if (expected[i].is_float) EXPECT_EQ(got[i].float_value, expected[i].float_value);
        else EXPECT_EQ(got[i].int_value, expected[i].int_value);
    }
}

TEST(SettingsStoreDefaultPath, FollowsXdgDataHomeThenHome) {
    struct Case {
        // nullopt means the variable is unset, as opposed to set but empty; both must fall back to
        // HOME, and so must a relative path.
        std::optional<std::string> xdg_data_home;
        std::string expected;
    };
    const Case cases[] = {
        {"/data", "/data/busdrive/settings.db"},
        {std::nullopt, "/home/driver/.local/share/busdrive/settings.db"},
        {"", "/home/driver/.local/share/busdrive/settings.db"},
        {"relative/dir", "/home/driver/.local/share/busdrive/settings.db"},
    };
    ScopedEnv home("HOME", "/home/driver");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg_data_home.value_or("(unset)"));
        // Made anew for each case and undone at the end of it, so no case sees the value of the
        // one before.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg_data_home);
        EXPECT_EQ(SettingsStore::default_path(), c.expected);
    }
}

}  // namespace
