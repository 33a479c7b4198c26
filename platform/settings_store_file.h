#pragma once
// The settings store's file: deciding whether a path may be opened, opening it (setting a damaged
// one aside), loading it, and writing batches of values. Only SettingsStore uses this.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

struct sqlite3;

// Values by key, ints and floats apart, as the store keeps them.
struct StoreValues {
    std::map<std::string, int32_t, std::less<>> ints;
    std::map<std::string, float, std::less<>> floats;

    bool empty() const { return ints.empty() && floats.empty(); }
    size_t size() const { return ints.size() + floats.size(); }
    // Adds `older` beneath these values: a key present here keeps its own, newer value.
    void add_older(StoreValues&& older);
    // Up to `most` keys, comma separated, "..." after the rest.
    std::string key_list(size_t most) const;
};

class StoreFile {
public:
    enum class Access { read_write, read_only };

    // Opens the file at `path` and loads what it holds into `loaded`. Null when the store must live
    // in memory (already said in one line). Every other outcome worth a line is also said here.
    static std::unique_ptr<StoreFile> open(const std::string& path, StoreValues& loaded);
    ~StoreFile();
    StoreFile(const StoreFile&) = delete;
    StoreFile& operator=(const StoreFile&) = delete;

    Access access() const { return access_; }
    // Writes every value in one transaction. With wait_ms 0 a lock held elsewhere fails at once.
    // False, with SQLite's reason, when nothing was written. Safe from any thread.
    bool write(const StoreValues& values, int wait_ms, std::string& error);
    // WAL pages written since the last checkpoint rewound it.
    int wal_pages() const { return wal_pages_; }
    // Called (on the writing thread) once the WAL holds enough pages to be worth copying back.
    void on_wal_growth(std::function<void()> call) { on_wal_growth_ = std::move(call); }
    // Copies the WAL back into the database on a connection of its own, without taking the write
    // lock, so a writer never waits for it. For the background thread only.
    void checkpoint();

private:
    struct Connection;
    StoreFile(std::string path, int lock_fd, Access access);
    static std::unique_ptr<StoreFile> open_checked(const std::string& path, StoreValues& loaded, bool may_set_aside);
    static std::unique_ptr<StoreFile> replace_damaged(const std::string& path, const std::string& damaged,
                                                      const StoreValues& carried);
    bool connect(std::string& reason, bool& is_damaged);
    bool connect_as(int flags, const std::string& name, std::string& reason, bool& is_damaged);
    bool check_existing_tables(std::string& reason, bool& is_damaged);
    bool load(StoreValues& into, std::string& reason, bool& is_damaged);
    bool has_connection() const;
    void drop_without_checkpoint();

    std::string path_;
    int lock_fd_ = -1;  // held with flock for as long as the store is open
    Access access_;
    std::mutex mutex_;  // one transaction at a time on the connection
    std::unique_ptr<Connection> connection_;
    sqlite3* checkpoint_db_ = nullptr;
    std::atomic<int> wal_pages_{0};
    std::function<void()> on_wal_growth_;
};
