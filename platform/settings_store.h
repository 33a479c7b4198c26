#pragma once
// The persistent settings store: 32-bit ints and 32-bit floats by key, kept apart (an int and a
// float may share a key without touching each other). Every read names its own default and comes
// from an in-memory copy, so a read always sees the last write at once.
//
// On disk, a write is committed before set_* returns, so a process killed at any moment keeps it,
// except for keys the game marks as written behind (values it rewrites every frame): those are
// batched on a background thread a few times a second, and at flush() and on closing. A write that
// cannot reach the disk (a full disk, a lock held elsewhere) never waits and is never dropped: the
// value stays queued and is written once the disk takes writes again.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class SettingsStore {
public:
    struct Entry {
        std::string key;
        bool is_float = false;
        int32_t int_value = 0;
        float float_value = 0.0f;
    };

    // The path of a throw-away store that lives in memory and never touches the disk.
    static constexpr const char* kInMemory = ":memory:";

    // Opens (or creates) the store file. Only a regular file is opened: anything else at the path
    // (a folder, a FIFO, a file that is not a settings store, another program's database) is left
    // untouched and the store lives in memory; at the game's own path (default_path()) a file that
    // is not a store is a damaged store. A damaged store gives up the values that can still be
    // read, is renamed aside (never deleted, never over an earlier kept file) and replaced. A
    // read-only store, or one another instance of the game holds, is read and used with changes
    // kept in memory; one that can be read but not written now (a full disk) is read and its
    // changes queued as for any refused write. Each of these says so in one line.
    explicit SettingsStore(std::string path);
    // Writes every queued value; one line names any that still could not be saved.
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    int32_t get_int(std::string_view key, int32_t default_value = 0) const;
    float get_float(std::string_view key, float default_value = 0.0f) const;
    void set_int(std::string_view key, int32_t value);
    void set_float(std::string_view key, float value);
    bool has_int(std::string_view key) const;
    bool has_float(std::string_view key) const;

    // While one lives, the store's writes are held back; when the last one ends they are written
    // as one transaction, so a kill, a full disk or a refused key keeps all of them or none.
    // Readers see each write at once, as always.
    class Together {
    public:
        explicit Together(SettingsStore& store);
        ~Together();
        Together(const Together&) = delete;
        Together& operator=(const Together&) = delete;

    private:
        SettingsStore& store_;
    };

    // Marks a key (int and float alike) as rewritten every frame: its writes go to disk behind.
    void write_behind(std::string_view key);
    // Writes every queued value now, without waiting for a lock (pause, scene change, focus loss).
    void flush();
    // How many values are not on disk yet (queued behind, or waiting for the disk to take writes).
    size_t unsaved_count() const;

    // Every stored value, sorted by key, ints before floats on a shared key.
    std::vector<Entry> entries() const;
    const std::string& path() const { return path_; }

    // Where the game keeps its store unless told otherwise: $XDG_DATA_HOME/busdrive/settings.db,
    // falling back to ~/.local/share/busdrive/settings.db.
    static std::string default_path();

private:
    struct Impl;
    std::string path_;
    std::unique_ptr<Impl> impl_;
};
