#include "platform/settings_store.h"

#include <sqlite3.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <condition_variable>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <stop_token>
#include <system_error>
#include <thread>

#include "platform/log.h"

// Layout on disk: one table per value kind, so an int and a float on the same key never meet.
// Every write is its own autocommit transaction in WAL mode with synchronous=NORMAL: the commit
// lands in the WAL file through the OS before set_* returns, so killing the process loses nothing,
// and no fsync is paid per write (a power cut may lose the last few writes, which is fine here).
//
// Floats go in an untyped column as REAL, which holds every float exactly, -0.0 included (a REAL
// column would store -0.0 as the integer 0 and lose its sign). SQLite turns NaN into NULL, so a NaN
// is stored as its 32-bit pattern in an INTEGER instead, which keeps its sign and payload.

namespace {

namespace fs = std::filesystem;

constexpr int kBusyTimeoutMs = 250;  // waiting out another instance's write; rare enough to spare a frame
constexpr int kMaxKeptFiles = 10000;
constexpr int kWritesPerCheckpoint = 1000;  // SQLite's own default, in pages; one write is one page
constexpr std::chrono::seconds kCheckpointInterval{30};  // so a trickle of writes is folded in too
constexpr int kCheckpointRounds = 8;
// Writes that never pause can outrun the background checkpoints; past this many WAL pages the
// writing call checkpoints itself, a rare stall that keeps the file bounded.
constexpr int kWriterCheckpointPages = 10000;
constexpr char kDatabaseHeader[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                      'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

constexpr const char* kCreateTables =
    "CREATE TABLE IF NOT EXISTS ints("
    "  key TEXT PRIMARY KEY NOT NULL,"
    "  value INTEGER NOT NULL CHECK (value BETWEEN -2147483648 AND 2147483647)) STRICT;"
    "CREATE TABLE IF NOT EXISTS floats("
    "  key TEXT PRIMARY KEY NOT NULL,"
    "  value ANY NOT NULL) STRICT;";
constexpr const char* kPutInt =
    "INSERT INTO ints(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr const char* kPutFloat =
    "INSERT INTO floats(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr const char* kSelectInts = "SELECT key, value FROM ints";
constexpr const char* kSelectFloats = "SELECT key, value FROM floats";

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Why opening failed. A bad file (not a database, damaged, tables we cannot use) is set aside and
// replaced; anything else (permissions, a full disk, a lock) leaves the file alone.
struct OpenError {
    std::string reason;
    bool is_bad_file = false;
};

bool is_bad_file_code(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

OpenError error_from(sqlite3* db, int code) {
    return {db ? sqlite3_errmsg(db) : sqlite3_errstr(code), is_bad_file_code(code)};
}

std::optional<OpenError> prepare(sqlite3* db, const char* sql, Statement& out) {
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    out.reset(raw);
    if (code != SQLITE_OK) return error_from(db, code);
    return std::nullopt;
}

// Runs a statement that returns one text row (a pragma) and hands back that row.
std::optional<OpenError> query_text(sqlite3* db, const char* sql, std::string& row) {
    Statement statement;
    if (auto error = prepare(db, sql, statement)) return error;
    int code = sqlite3_step(statement.get());
    if (code != SQLITE_ROW && code != SQLITE_DONE) return error_from(db, code);
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
    row = text ? text : "";
    return std::nullopt;
}

std::optional<OpenError> exec(sqlite3* db, const char* sql) {
    int code = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) return error_from(db, code);
    return std::nullopt;
}

std::string column_string(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(statement, column)));
}

std::optional<int32_t> int_from_column(sqlite3_stmt* statement) {
    if (sqlite3_column_type(statement, 1) != SQLITE_INTEGER) return std::nullopt;
    sqlite3_int64 value = sqlite3_column_int64(statement, 1);
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<int32_t>(value);
}

std::optional<float> float_from_column(sqlite3_stmt* statement) {
    switch (sqlite3_column_type(statement, 1)) {
    case SQLITE_FLOAT:
        return static_cast<float>(sqlite3_column_double(statement, 1));
    case SQLITE_INTEGER: {
        sqlite3_int64 bits = sqlite3_column_int64(statement, 1);
        if (bits < 0 || bits > std::numeric_limits<uint32_t>::max()) return std::nullopt;
        return std::bit_cast<float>(static_cast<uint32_t>(bits));
    }
    default:
        return std::nullopt;
    }
}

// quick_check reports a "*** in database main ***" banner and then one problem per line; the
// first problem is enough to explain why the file was set aside, in one line.
std::string first_problem(const std::string& report) {
    size_t start = 0;
    while (start < report.size()) {
        size_t end = std::min(report.find('\n', start), report.size());
        std::string line = report.substr(start, end - start);
        if (!line.empty() && !line.starts_with("***")) return line;
        start = end + 1;
    }
    return report;
}

bool path_is_taken(const std::string& path) {
    std::error_code ignored;
    return fs::symlink_status(path, ignored).type() != fs::file_type::not_found;
}

// The first "<path>.corrupt-N" that no earlier kept file (or its companions) uses.
std::optional<std::string> free_kept_name(const std::string& path) {
    for (int n = 1; n <= kMaxKeptFiles; ++n) {
        std::string candidate = path + ".corrupt-" + std::to_string(n);
        bool taken = path_is_taken(candidate);
        for (const char* suffix : kCompanionSuffixes) taken = taken || path_is_taken(candidate + suffix);
        if (!taken) return candidate;
    }
    return std::nullopt;
}

// Moves the file and its companions aside. A stale -wal left behind would be replayed into the
// fresh store, so a companion that cannot be moved counts as a failure.
bool move_aside(const std::string& path, std::string& kept, std::string& reason) {
    auto name = free_kept_name(path);
    if (!name) {
        reason = "too many kept files already";
        return false;
    }
    std::error_code error;
    fs::rename(path, *name, error);
    for (const char* suffix : kCompanionSuffixes) {
        if (error || !path_is_taken(path + suffix)) continue;
        fs::rename(path + suffix, *name + suffix, error);
    }
    if (error) {
        reason = error.message();
        return false;
    }
    kept = *name;
    return true;
}

// SQLite opens a -wal beside any file and rewrites its -shm before it looks at the header, so a
// file that is plainly not a database is turned away before SQLite touches it or its companions.
bool has_foreign_header(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    char header[sizeof kDatabaseHeader] = {};
    if (!file.read(header, sizeof header)) return file.gcount() > 0;  // empty is fine, a stub is not
    return std::memcmp(header, kDatabaseHeader, sizeof header) != 0;
}

// Copies committed WAL frames back into the database file, on its own thread and connection.
// A checkpoint fsyncs both files (around 12 ms on an ordinary disk); left to SQLite it would run
// inside whichever set_* call crossed the threshold, a dropped frame every thousand writes. A
// passive checkpoint never takes the write lock, so the game's writes go on meanwhile.
class Checkpointer {
public:
    static std::unique_ptr<Checkpointer> start(const std::string& path);
    void note_write();  // from the game's thread, after each commit

private:
    explicit Checkpointer(Db db);
    void run(std::stop_token stop);
    void catch_up();

    Db db_;
    std::atomic<int> pending_writes_{0};
    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::jthread thread_;  // declared last: starts once the rest exists, stops and joins first
};

std::unique_ptr<Checkpointer> Checkpointer::start(const std::string& path) {
    if (!sqlite3_threadsafe()) return nullptr;
    sqlite3* raw = nullptr;
    int code = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    Db db(raw);
    if (code != SQLITE_OK) return nullptr;
    // A connection picks up WAL mode when it first reads; until then its checkpoints do nothing.
    std::string mode;
    if (query_text(raw, "PRAGMA journal_mode", mode) || mode != "wal") return nullptr;
    return std::unique_ptr<Checkpointer>(new Checkpointer(std::move(db)));
}

Checkpointer::Checkpointer(Db db)
    : db_(std::move(db)), thread_([this](std::stop_token stop) { run(stop); }) {}

// The notify may slip past a checker that is just about to sleep; the interval bounds that delay,
// and keeping the game's side free of locks matters more.
void Checkpointer::note_write() {
    if (pending_writes_.fetch_add(1, std::memory_order_relaxed) + 1 == kWritesPerCheckpoint) {
        wake_.notify_one();
    }
}

void Checkpointer::run(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    while (!stop.stop_requested()) {
        wake_.wait_for(lock, stop, kCheckpointInterval, [this] {
            return pending_writes_.load(std::memory_order_relaxed) >= kWritesPerCheckpoint;
        });
        if (stop.stop_requested() || pending_writes_.exchange(0) == 0) continue;
        lock.unlock();
        catch_up();
        lock.lock();
    }
}

// SQLite rewinds the WAL only once every frame in it is back in the database, and each round
// copies only the frames there when it began; a write that lands meanwhile is left over. So rounds
// repeat until one finds nothing new (such a round costs no fsync). At frame rate a round is
// shorter than a frame, so this settles in two or three. A busy or failed round is simply tried
// again next time: the WAL holds the data either way.
void Checkpointer::catch_up() {
    int previous_log_frames = -1;
    for (int round = 0; round < kCheckpointRounds; ++round) {
        int log_frames = 0, copied_frames = 0;
        int code = sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, &log_frames,
                                             &copied_frames);
        if (code != SQLITE_OK) return;
        if (copied_frames == log_frames && log_frames == previous_log_frames) return;
        previous_log_frames = log_frames;
    }
}

std::string home_dir() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    const passwd* entry = getpwuid(getuid());
    return entry && entry->pw_dir ? entry->pw_dir : ".";
}

}  // namespace

struct SettingsStore::Impl {
    std::string path;
    Db db;  // null when the store lives in memory only
    Statement put_int;
    Statement put_float;
    std::map<std::string, int32_t, std::less<>> ints;
    std::map<std::string, float, std::less<>> floats;
    bool is_write_failing = false;  // reported once per failing stretch, not once per frame
    std::unique_ptr<Checkpointer> checkpointer;  // declared last: stops before the connection closes

    void open_or_recover();
    std::optional<OpenError> open();
    void start_checkpointer();
    std::optional<OpenError> check_existing_tables();
    std::optional<OpenError> load();
    void close_as_bad();
    void persist(sqlite3_stmt* statement);
};

// Everything up to switching to WAL only reads, so a file found bad here is kept byte for byte.
std::optional<OpenError> SettingsStore::Impl::open() {
    if (has_foreign_header(path)) return OpenError{"file is not a database", true};
    sqlite3* raw = nullptr;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    int code = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
    db.reset(raw);
    if (code != SQLITE_OK) return error_from(raw, code);
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);

    std::string check;
    if (auto error = query_text(raw, "PRAGMA quick_check", check)) return error;
    if (check != "ok") return OpenError{"integrity check failed: " + first_problem(check), true};
    if (auto error = check_existing_tables()) return error;

    std::string mode;
    if (auto error = query_text(raw, "PRAGMA journal_mode=WAL", mode)) return error;
    if (auto error = exec(raw, "PRAGMA synchronous=NORMAL")) return error;
    if (auto error = exec(raw, kCreateTables)) return error;
    if (auto error = prepare(raw, kPutInt, put_int)) return error;
    if (auto error = prepare(raw, kPutFloat, put_float)) return error;
    return load();
}

// Tables left by an earlier layout (or by something else entirely) must take our reads and
// upserts; preparing the statements proves that without writing anything.
std::optional<OpenError> SettingsStore::Impl::check_existing_tables() {
    Statement exists;
    if (auto error = prepare(db.get(), "SELECT 1 FROM sqlite_master WHERE name = ?1", exists)) return error;
    struct Table {
        const char* name;
        const char* select_sql;
        const char* put_sql;
    };
    const Table tables[] = {{"ints", kSelectInts, kPutInt}, {"floats", kSelectFloats, kPutFloat}};
    for (const auto& [name, select_sql, put_sql] : tables) {
        sqlite3_reset(exists.get());
        sqlite3_bind_text(exists.get(), 1, name, -1, SQLITE_STATIC);
        int code = sqlite3_step(exists.get());
        if (code == SQLITE_DONE) continue;
        if (code != SQLITE_ROW) return error_from(db.get(), code);
        Statement probe;
        for (const char* sql : {select_sql, put_sql}) {
            if (auto error = prepare(db.get(), sql, probe)) {
                return OpenError{"unusable table " + std::string(name) + ": " + error->reason, true};
            }
        }
    }
    return std::nullopt;
}

// Rows of the wrong type or range (only a foreign writer can leave them) are skipped, and said so.
std::optional<OpenError> SettingsStore::Impl::load() {
    int skipped = 0;
    auto read_table = [&](const char* sql, auto& values, auto read_value) -> std::optional<OpenError> {
        Statement select;
        if (auto error = prepare(db.get(), sql, select)) return error;
        int code;
        while ((code = sqlite3_step(select.get())) == SQLITE_ROW) {
            auto value = read_value(select.get());
            if (value) values[column_string(select.get(), 0)] = *value;
            else ++skipped;
        }
        if (code != SQLITE_DONE) return error_from(db.get(), code);
        return std::nullopt;
    };
    if (auto error = read_table(kSelectInts, ints, int_from_column)) return error;
    if (auto error = read_table(kSelectFloats, floats, float_from_column)) return error;
    if (skipped > 0) {
        log_error("settings store: ignored " + std::to_string(skipped) + " unreadable value(s) in " + path);
    }
    return std::nullopt;
}

// Without a second connection SQLite keeps checkpointing every 1000 pages, in the writing call.
void SettingsStore::Impl::start_checkpointer() {
    checkpointer = Checkpointer::start(path);
    if (checkpointer) sqlite3_wal_autocheckpoint(db.get(), kWriterCheckpointPages);
}

// Drops a connection to a bad file without the usual checkpoint on close, which would write into
// the file we are about to keep.
void SettingsStore::Impl::close_as_bad() {
    put_int.reset();
    put_float.reset();
    if (db) sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    db.reset();
    ints.clear();
    floats.clear();
}

// Runs a bound upsert. The in-memory copy is already updated, so a failed write costs durability,
// not the value for this run.
void SettingsStore::Impl::persist(sqlite3_stmt* statement) {
    int code = sqlite3_step(statement);
    sqlite3_reset(statement);
    bool failed = code != SQLITE_DONE;
    if (!failed && checkpointer) checkpointer->note_write();
    if (failed && !is_write_failing) {
        log_error("settings store: cannot write to " + path + " (" + sqlite3_errmsg(db.get()) +
                  "); keeping changes in memory until writes succeed again");
    }
    is_write_failing = failed;
}

// Ends with the store on disk, or in memory only, and at most one error line said about it.
void SettingsStore::Impl::open_or_recover() {
    const std::string memory_only = "; keeping settings in memory only";
    std::error_code dir_error;
    fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, dir_error);
    if (dir_error) {
        log_error("settings store: cannot create folder " + parent.string() + " for " + path + " (" +
                  dir_error.message() + ")" + memory_only);
        return;
    }

    auto error = open();
    if (!error) return;
    close_as_bad();
    if (!error->is_bad_file) {
        log_error("settings store: cannot open " + path + " (" + error->reason + ")" + memory_only);
        return;
    }

    const std::string unreadable = "settings store: " + path + " is unreadable (" + error->reason + ")";
    std::string kept, move_error;
    if (!move_aside(path, kept, move_error)) {
        log_error(unreadable + " and could not be moved aside (" + move_error + ")" + memory_only);
        return;
    }
    if (auto fresh_error = open()) {
        close_as_bad();
        log_error(unreadable + "; kept it as " + kept + " but could not start a fresh store (" +
                  fresh_error->reason + ")" + memory_only);
        return;
    }
    log_error(unreadable + "; kept it as " + kept + " and started a fresh store");
}

SettingsStore::SettingsStore(std::string path) : path_(std::move(path)), impl_(std::make_unique<Impl>()) {
    impl_->path = path_;
    impl_->open_or_recover();
    if (impl_->db) impl_->start_checkpointer();
}

SettingsStore::~SettingsStore() = default;

int32_t SettingsStore::get_int(std::string_view key, int32_t default_value) const {
    auto found = impl_->ints.find(key);
    return found == impl_->ints.end() ? default_value : found->second;
}

float SettingsStore::get_float(std::string_view key, float default_value) const {
    auto found = impl_->floats.find(key);
    return found == impl_->floats.end() ? default_value : found->second;
}

bool SettingsStore::has_int(std::string_view key) const { return impl_->ints.contains(key); }
bool SettingsStore::has_float(std::string_view key) const { return impl_->floats.contains(key); }

void SettingsStore::set_int(std::string_view key, int32_t value) {
    auto found = impl_->ints.find(key);
    if (found != impl_->ints.end() && found->second == value) return;
    if (found != impl_->ints.end()) found->second = value;
    else impl_->ints.emplace(key, value);
    if (!impl_->db) return;
    sqlite3_stmt* put = impl_->put_int.get();
    sqlite3_bind_text(put, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(put, 2, value);
    impl_->persist(put);
}

// Same bits means same value here: -0.0 differs from 0.0, and a NaN equals itself.
void SettingsStore::set_float(std::string_view key, float value) {
    auto found = impl_->floats.find(key);
    bool is_same = found != impl_->floats.end() &&
                   std::bit_cast<uint32_t>(found->second) == std::bit_cast<uint32_t>(value);
    if (is_same) return;
    if (found != impl_->floats.end()) found->second = value;
    else impl_->floats.emplace(key, value);
    if (!impl_->db) return;
    sqlite3_stmt* put = impl_->put_float.get();
    sqlite3_bind_text(put, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (std::isnan(value)) sqlite3_bind_int64(put, 2, std::bit_cast<uint32_t>(value));
    else sqlite3_bind_double(put, 2, value);
    impl_->persist(put);
}

std::vector<SettingsStore::Entry> SettingsStore::entries() const {
    std::vector<Entry> out;
    out.reserve(impl_->ints.size() + impl_->floats.size());
    auto next_int = impl_->ints.begin();
    auto next_float = impl_->floats.begin();
    while (next_int != impl_->ints.end() || next_float != impl_->floats.end()) {
        bool take_int = next_float == impl_->floats.end() ||
                        (next_int != impl_->ints.end() && next_int->first <= next_float->first);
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
    fs::path base = data_home && data_home[0] == '/' ? fs::path(data_home)
                                                     : fs::path(home_dir()) / ".local" / "share";
    return (base / "busdrive" / "settings.db").string();
}
