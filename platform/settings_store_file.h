#pragma once
// The settings store's file: deciding whether a path may be opened, opening it (setting a damaged
// one aside), loading it, and writing batches of values. Only SettingsStore uses this.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

struct sqlite3;

// Values by key, ints and floats apart, as the store keeps them. Values written together carry
// the same group number (0: written alone), so a refusal of one holds back all of them.
struct StoreValues {
    std::map<std::string, int32_t, std::less<>> ints;
    std::map<std::string, float, std::less<>> floats;
    std::map<std::string, uint32_t, std::less<>> int_groups;
    std::map<std::string, uint32_t, std::less<>> float_groups;

    bool empty() const { return ints.empty() && floats.empty(); }
    size_t size() const { return ints.size() + floats.size(); }
    // Adds `older` beneath these values: a key present here keeps its own, newer value and group.
    void add_older(StoreValues&& older);
    // Every key in this group number.
    void set_group(uint32_t group);
    // Copies the key (an int when `is_float` is false) and every value of its group into `into`.
    void copy_with_group(bool is_float, const std::string& key, StoreValues& into) const;
    // Up to `most` keys, comma separated, "..." after the rest.
    std::string key_list(size_t most) const;
};

class StoreFile {
public:
    enum class Access { read_write, read_only };

    // Opens the file at `path` and loads what it holds into `loaded`. Null when the store must live
    // in memory (already said in one line). Every other outcome worth a line is also said here.
    // At the game's own store path (`is_own_path`) a file that is not a store is damage to set
    // aside; anywhere else it belongs to someone else and is left alone.
    static std::unique_ptr<StoreFile> open(const std::string& path, StoreValues& loaded, bool is_own_path);
    ~StoreFile();
    StoreFile(const StoreFile&) = delete;
    StoreFile& operator=(const StoreFile&) = delete;

    Access access() const { return access_; }
    // True while a store that could only be read at start has not taken a write yet; `reason`
    // says why it could not be written.
    bool is_write_pending() const { return is_write_pending_; }
    const std::string& pending_reason() const { return pending_reason_; }
    // Writes the values in one transaction. With wait_ms 0 a lock held by another program fails
    // at once; the moment our own checkpoint holds the WAL's write lock is waited out.
    // A value the file refuses (a foreign trigger or constraint) is left out with its group and
    // handed back in `refused`; the rest is committed. False, with SQLite's reason, when nothing
    // was written. Safe from any thread.
    bool write(const StoreValues& values, int wait_ms, std::string& error, StoreValues& refused);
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
    static std::unique_ptr<StoreFile> open_checked(const std::string& path, StoreValues& loaded, bool may_set_aside,
                                                   bool is_own_path);
    static std::unique_ptr<StoreFile> open_unwritable(std::unique_ptr<StoreFile> file, const std::string& shown,
                                                      const std::string& reason, StoreValues& loaded);
    static std::unique_ptr<StoreFile> replace_damaged(const std::string& path, const std::string& damaged,
                                                      const StoreValues& carried);
    // Reads what a file that cannot be written now holds, and keeps it open for later writes.
    bool open_for_reading_first(StoreValues& loaded, const std::string& reason);
    bool connect(std::string& reason, bool& is_damaged);
    bool connect_as(int flags, const std::string& uri, std::string& reason, bool& is_damaged);
    bool connect_for_writing(std::string& reason, bool& is_damaged);
    bool check_existing_tables(std::string& reason, bool& is_damaged);
    bool put_all(const StoreValues& values, const StoreValues& skipped, int& code, bool& is_float, std::string& key);
    bool load(StoreValues& into, std::string& reason, bool& is_damaged);
    bool has_connection() const;
    void drop_without_checkpoint();
    static int on_busy(void* self, int attempts);

    std::string path_;
    int lock_fd_ = -1;  // held with flock for as long as the store is open
    Access access_;
    bool is_foreign_ = false;  // another program's database: never written
    std::atomic<bool> is_write_pending_{false};
    std::string pending_reason_;
    std::mutex mutex_;  // one transaction at a time on the connection
    std::unique_ptr<Connection> connection_;
    sqlite3* checkpoint_db_ = nullptr;
    std::atomic<int> wal_pages_{0};
    std::atomic<bool> is_checkpointing_{false};  // the checkpoint connection is at work
    std::chrono::steady_clock::time_point busy_deadline_;  // of the write in progress, under mutex_
    std::function<void()> on_wal_growth_;
};
