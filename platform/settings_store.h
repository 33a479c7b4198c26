#pragma once
// The persistent settings store: 32-bit ints and 32-bit floats by key, kept apart (an int and a
// float may share a key without touching each other). Every read names its own default. A write
// is committed before set_* returns, so a process killed at any moment keeps every completed write.
// Reads come from an in-memory copy, so a per-frame read or write never waits on the disk for long.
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

    // Opens (or creates) the store file. A file that cannot be opened or fails its integrity check
    // is reported in one error line, renamed aside (never deleted) and replaced by a fresh store.
    explicit SettingsStore(std::string path);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    int32_t get_int(std::string_view key, int32_t default_value = 0) const;
    float get_float(std::string_view key, float default_value = 0.0f) const;
    void set_int(std::string_view key, int32_t value);
    void set_float(std::string_view key, float value);
    bool has_int(std::string_view key) const;
    bool has_float(std::string_view key) const;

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
