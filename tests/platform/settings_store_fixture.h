#pragma once
// A store in a fresh folder of its own with its error lines caught, and helpers that build or
// spoil store files byte by byte, for the settings store's suites.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/settings_store.h"

namespace store_test {

namespace fs = std::filesystem;

inline std::string read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void write_bytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Overwrites part of an existing file without truncating it.
inline void patch_bytes(const std::string& path, std::streamoff offset, const std::string& bytes) {
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(offset);
    file << bytes;
}

// Builds a database file directly, to stand in for files the store did not write itself.
inline void make_database(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}

inline std::string garbage(size_t size, char seed) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(seed + i * 31);
    return bytes;
}

// Runs `body` in a child process and returns its exit code (the body's own, or 100 + a signal).
inline int in_child(const std::function<int()>& body) {
    const pid_t child = fork();
    if (child == 0) _exit(body());
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

inline bool has_line(const std::vector<std::string>& lines, const std::string& text) {
    for (const auto& line : lines)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

inline uint32_t bits(float value) { return std::bit_cast<uint32_t>(value); }

// A second connection to the store file, as another program would hold it.
class ForeignConnection {
public:
    explicit ForeignConnection(const std::string& path) { sqlite3_open(path.c_str(), &db_); }
    ~ForeignConnection() { sqlite3_close(db_); }
    bool exec(const std::string& sql) { return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK; }
    // The value on disk, or nullopt.
    std::optional<double> value(const char* table, const std::string& key) {
        sqlite3_stmt* select = nullptr;
        const std::string sql = std::string("SELECT value FROM ") + table + " WHERE key = ?1";
        sqlite3_prepare_v2(db_, sql.c_str(), -1, &select, nullptr);
        sqlite3_bind_text(select, 1, key.c_str(), -1, SQLITE_STATIC);
        std::optional<double> found;
        if (sqlite3_step(select) == SQLITE_ROW) found = sqlite3_column_double(select, 0);
        sqlite3_finalize(select);
        return found;
    }

private:
    sqlite3* db_ = nullptr;
};

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "settings_store_test.XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        previous_sink_ = set_error_sink([this](std::string_view line) { errors_.emplace_back(line); });
    }
    void TearDown() override {
        set_error_sink(std::move(previous_sink_));
        fs::remove_all(dir_);
    }
    std::string path() const { return dir_ + "/settings.db"; }

    std::string dir_;
    std::vector<std::string> errors_;
    LogSink previous_sink_;
};

}  // namespace store_test
