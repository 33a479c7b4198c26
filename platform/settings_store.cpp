#include "platform/settings_store.h"

#include <pwd.h>
#include <unistd.h>

#include <atomic>
#include <bit>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <set>
#include <stop_token>
#include <thread>

#include "platform/log.h"
#include "platform/settings_store_file.h"

// Every value lives in memory first; what is not on disk yet waits in one queue, whether it is a
// value written behind or one the disk refused. A write of any other key writes the whole queue at
// once, on the calling thread; a background thread writes it a few times a second. Neither ever
// waits for a lock held elsewhere, so a locked or full store costs a frame nothing: the values stay
// queued and go out with the first write that succeeds.

namespace {

namespace fs = std::filesystem;

constexpr std::chrono::milliseconds kWriteBehindInterval{250};
constexpr int kClosingWaitMs = 250;   // on closing, a lock held elsewhere is worth a short wait
constexpr size_t kListedUnsavedKeys = 8;

std::string home_dir() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    const passwd* entry = getpwuid(getuid());
    return entry && entry->pw_dir ? entry->pw_dir : ".";
}

}  // namespace

struct SettingsStore::Impl {
    std::string path;
    StoreValues values;  // what readers see; the game's thread only
    std::set<std::string, std::less<>> behind_keys;
    std::unique_ptr<StoreFile> file;  // null when the store lives in memory only
    bool is_failure_reported = false;
    int together_depth = 0;      // open SettingsStore::Together scopes
    StoreValues together;        // what they hold back, the game's thread only
    uint32_t last_group = 0;

    // Shared with the writer thread.
    std::mutex queue_mutex;
    StoreValues queue;    // values not on disk yet
    std::string failure;  // why the last write failed
    std::atomic<bool> is_failing{false};
    std::mutex batch_mutex;  // one batch in flight, so an older value never lands after a newer one
    std::condition_variable_any wake;
    std::atomic<bool> is_checkpoint_due{false};
    std::jthread writer;  // declared last: stops and joins before the rest goes

    bool is_writable() const { return file && file->access() == StoreFile::Access::read_write; }
    template <class Value>
    void queue_write(std::map<std::string, Value, std::less<>> StoreValues::*kind, std::string_view key, Value value);
    bool write_queue(int wait_ms);
    void end_together();
    void run_writer(std::stop_token stop);
    void report_status();
    void close();
};

template <class Value>
void SettingsStore::Impl::queue_write(std::map<std::string, Value, std::less<>> StoreValues::*kind,
                                      std::string_view key, Value value) {
    if (!file) return;
    if (together_depth > 0) {
        (together.*kind).insert_or_assign(std::string(key), value);
        return;
    }
    {
        std::lock_guard lock(queue_mutex);
        (queue.*kind).insert_or_assign(std::string(key), value);
    }
    if (!is_writable()) return;
    if (!behind_keys.contains(key)) write_queue(0);
    report_status();
}

bool SettingsStore::Impl::write_queue(int wait_ms) {
    std::lock_guard batch(batch_mutex);
    StoreValues taken;
    {
        std::lock_guard lock(queue_mutex);
        std::swap(taken, queue);
    }
    if (taken.empty()) return true;
    std::string error;
    StoreValues refused;
    const bool written = file->write(taken, wait_ms, error, refused);
    if (written) std::swap(taken, refused);  // only what was refused is still to be written
    const bool whole = taken.empty();
    if (!whole) {
        std::lock_guard lock(queue_mutex);
        queue.add_older(std::move(taken));
        failure = error;
    }
    is_failing.store(!whole, std::memory_order_relaxed);
    return whole;
}

void SettingsStore::Impl::end_together() {
    if (--together_depth > 0 || together.empty()) return;
    together.set_group(++last_group);
    {
        std::lock_guard lock(queue_mutex);
        together.add_older(std::move(queue));
        queue = std::move(together);
    }
    together = {};
    if (!is_writable()) return;
    write_queue(0);
    report_status();
}

void SettingsStore::Impl::run_writer(std::stop_token stop) {
    std::mutex sleep_mutex;
    std::unique_lock lock(sleep_mutex);
    while (!stop.stop_requested()) {
        wake.wait_for(lock, stop, kWriteBehindInterval, [this] { return is_checkpoint_due.load(); });
        if (stop.stop_requested()) return;
        write_queue(0);
        if (is_checkpoint_due.exchange(false)) file->checkpoint();
    }
}

// Said from the game's thread, once when writes start failing and once when they succeed again.
void SettingsStore::Impl::report_status() {
    const bool failing = is_failing.load(std::memory_order_relaxed);
    if (failing == is_failure_reported) return;
    is_failure_reported = failing;
    if (!failing) {
        log_error("settings store: writing to " + escape_text(path) + " again; every kept change is saved");
        return;
    }
    std::lock_guard lock(queue_mutex);
    log_error("settings store: cannot write to " + escape_text(path) + " (" + failure + "); keeping " +
              std::to_string(queue.size()) + " change(s) in memory until it takes writes again");
}

void SettingsStore::Impl::close() {
    if (!is_writable()) return;
    writer.request_stop();
    if (writer.joinable()) writer.join();
    if (write_queue(0) || write_queue(kClosingWaitMs)) return;
    std::lock_guard lock(queue_mutex);
    log_error("settings store: " + std::to_string(queue.size()) + " change(s) not saved to " + escape_text(path) +
              " (" + failure + "): " + queue.key_list(kListedUnsavedKeys));
}

SettingsStore::SettingsStore(std::string path) : path_(std::move(path)), impl_(std::make_unique<Impl>()) {
    impl_->path = path_;
    if (path_ == kInMemory) return;
    const bool is_own_path = fs::path(path_).lexically_normal() == fs::path(default_path()).lexically_normal();
    impl_->file = StoreFile::open(path_, impl_->values, is_own_path);
    if (!impl_->is_writable()) return;
    if (impl_->file->is_write_pending()) {  // said already on opening; the next line is when it works
        impl_->failure = impl_->file->pending_reason();
        impl_->is_failing = true;
        impl_->is_failure_reported = true;
    }
    impl_->file->on_wal_growth([impl = impl_.get()] {
        if (!impl->is_checkpoint_due.exchange(true)) impl->wake.notify_one();
    });
    impl_->writer = std::jthread([impl = impl_.get()](std::stop_token stop) { impl->run_writer(stop); });
}

SettingsStore::~SettingsStore() { impl_->close(); }

int32_t SettingsStore::get_int(std::string_view key, int32_t default_value) const {
    auto found = impl_->values.ints.find(key);
    return found == impl_->values.ints.end() ? default_value : found->second;
}

float SettingsStore::get_float(std::string_view key, float default_value) const {
    auto found = impl_->values.floats.find(key);
    return found == impl_->values.floats.end() ? default_value : found->second;
}

bool SettingsStore::has_int(std::string_view key) const { return impl_->values.ints.contains(key); }
bool SettingsStore::has_float(std::string_view key) const { return impl_->values.floats.contains(key); }

void SettingsStore::set_int(std::string_view key, int32_t value) {
    auto& ints = impl_->values.ints;
    auto found = ints.find(key);
    if (found != ints.end() && found->second == value) return;
    if (found != ints.end()) found->second = value;
    else ints.emplace(key, value);
    impl_->queue_write(&StoreValues::ints, key, value);
}

// Same bits means same value here: -0.0 differs from 0.0, and a NaN equals itself.
void SettingsStore::set_float(std::string_view key, float value) {
    auto& floats = impl_->values.floats;
    auto found = floats.find(key);
    if (found != floats.end() && std::bit_cast<uint32_t>(found->second) == std::bit_cast<uint32_t>(value)) return;
    if (found != floats.end()) found->second = value;
    else floats.emplace(key, value);
    impl_->queue_write(&StoreValues::floats, key, value);
}

SettingsStore::Together::Together(SettingsStore& store) : store_(store) { ++store_.impl_->together_depth; }
SettingsStore::Together::~Together() { store_.impl_->end_together(); }

void SettingsStore::write_behind(std::string_view key) { impl_->behind_keys.emplace(key); }

void SettingsStore::flush() {
    if (!impl_->is_writable()) return;
    impl_->write_queue(0);
    impl_->report_status();
}

size_t SettingsStore::unsaved_count() const {
    std::lock_guard lock(impl_->queue_mutex);
    return impl_->queue.size();
}

std::vector<SettingsStore::Entry> SettingsStore::entries() const {
    const auto& ints = impl_->values.ints;
    const auto& floats = impl_->values.floats;
    std::vector<Entry> out;
    out.reserve(ints.size() + floats.size());
    auto next_int = ints.begin();
    auto next_float = floats.begin();
    while (next_int != ints.end() || next_float != floats.end()) {
        bool take_int = next_float == floats.end() || (next_int != ints.end() && next_int->first <= next_float->first);
        if (take_int) {
            out.push_back({next_int->first, false, next_int->second, 0.0f});
            ++next_int;
        } else {
            out.push_back({next_float->first, true, 0, next_float->second});
            ++next_float;
        }
    }
    return out;
}

// XDG says a relative $XDG_DATA_HOME is invalid and must be ignored.
std::string SettingsStore::default_path() {
    const char* data_home = std::getenv("XDG_DATA_HOME");
    fs::path base = data_home && data_home[0] == '/' ? fs::path(data_home) : fs::path(home_dir()) / ".local" / "share";
    return (base / "busdrive" / "settings.db").string();
}
