#include "platform/settings_store_file.h"

#include <sqlite3.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>
#include <thread>
#include <tuple>
#include <utility>

#include "platform/log.h"

// Layout on disk: one table per value kind, so an int and a float on the same key never meet. A
// batch is one transaction in WAL mode with synchronous=NORMAL: the commit reaches the WAL file
// through the OS before write() returns, so killing the process loses nothing, and no fsync is paid
// per commit (a power cut may lose the last few, which is fine here).
//
// Floats go in an untyped column as REAL, which holds every float exactly, -0.0 included (a REAL
// column would store -0.0 as the integer 0 and lose its sign). SQLite turns NaN into NULL, so a NaN
// is stored as its 32-bit pattern in an INTEGER instead, which keeps its sign and payload.

namespace {


constexpr int kCheckpointRounds = 8;
constexpr int kWalSizeLimitBytes = 1 << 20;  // what the WAL file is cut back to once rewound
constexpr int kWalGrowthPages = 256;         // about a megabyte: time for the background checkpoint
// Writes that never pause can outrun the background checkpoints; past this many WAL pages the
// writing call checkpoints itself, a rare stall that keeps the file bounded.
constexpr int kWriterCheckpointPages = 4096;
// How often a write that met our own checkpoint's hold on the WAL tries again.
constexpr std::chrono::microseconds kOwnCheckpointRetry{100};
constexpr std::chrono::milliseconds kLockRetry{1};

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

bool is_damage_code(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Prepares, steps or executes; on failure fills `reason` and marks damage. True on success.
bool check(sqlite3* db, int code, std::string& reason, bool& is_damaged) {
    if (code == SQLITE_OK || code == SQLITE_DONE || code == SQLITE_ROW) return true;
    reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    is_damaged = is_damaged || is_damage_code(code);
    return false;
}

bool prepare(sqlite3* db, const char* sql, Statement& out, std::string& reason, bool& is_damaged) {
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    out.reset(raw);
    return check(db, code, reason, is_damaged);
}

// Runs a statement that returns one text row (a pragma) and hands back that row.
bool query_text(sqlite3* db, const char* sql, std::string& row, std::string& reason, bool& is_damaged) {
    Statement statement;
    if (!prepare(db, sql, statement, reason, is_damaged)) return false;
    if (!check(db, sqlite3_step(statement.get()), reason, is_damaged)) return false;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
    row = text ? text : "";
    return true;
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

// The store's path as an SQLite file URI, so no name is ever read as one itself ("file:x.db?mode=
// memory" is a file of that name here). Percent-escaped wherever a URI would read it otherwise.
std::string file_uri(const std::string& path, const char* query) {
    std::error_code ignored;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ignored);
    std::string uri = "file://";
    for (unsigned char c : absolute.empty() ? path : absolute.string()) {
        if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7f) {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        } else {
            uri += static_cast<char>(c);
        }
    }
    return uri + query;
}

// A value the file itself will not take (a trigger or a constraint someone else added), as
// against a disk or a lock that refuses the whole transaction.
bool is_refusal(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CONSTRAINT || primary == SQLITE_MISMATCH || primary == SQLITE_TOOBIG;
}

constexpr const char* kForeignTables =
    "SELECT group_concat(name, ', ') FROM (SELECT name FROM sqlite_master WHERE type IN ('table', 'view') "
    "AND name NOT IN ('ints', 'floats') AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name LIMIT 5)";

}  // namespace

struct StoreFile::Connection {
    Db db;
    Statement put_int, put_float, begin, commit, rollback;
};

StoreFile::StoreFile(std::string path, int lock_fd, Access access)
    : path_(std::move(path)), lock_fd_(lock_fd), access_(access) {}

StoreFile::~StoreFile() {
    if (checkpoint_db_) sqlite3_close_v2(checkpoint_db_);
    connection_.reset();
    if (lock_fd_ >= 0) ::close(lock_fd_);
}

// Everything up to switching to WAL only reads, so a file found damaged here is kept byte for byte.
bool StoreFile::connect(std::string& reason, bool& is_damaged) {
    if (access_ == Access::read_write) return connect_for_writing(reason, is_damaged);
    if (connect_as(SQLITE_OPEN_READONLY, file_uri(path_, ""), reason, is_damaged) || is_damaged || is_foreign_) {
        return !is_damaged && !is_foreign_;
    }
    // A read-only file in WAL mode needs its -shm; where none can be made, SQLite still reads it as
    // unchanging.
    return connect_as(SQLITE_OPEN_READONLY, file_uri(path_, "?immutable=1"), reason, is_damaged);
}

bool StoreFile::connect_as(int flags, const std::string& uri, std::string& reason, bool& is_damaged) {
    connection_ = std::make_unique<Connection>();
    sqlite3* raw = nullptr;
    int code = sqlite3_open_v2(uri.c_str(), &raw, flags | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    connection_->db.reset(raw);
    if (!check(raw, code, reason, is_damaged)) return false;
    sqlite3_extended_result_codes(raw, 1);
    std::string report;
    if (!query_text(raw, "PRAGMA quick_check", report, reason, is_damaged)) return false;
    if (report != "ok") {
        reason = "integrity check failed: " + first_problem(report);
        is_damaged = true;
        return false;
    }
    return check_existing_tables(reason, is_damaged);
}

// The connection writes go through: WAL mode, the tables and the prepared statements.
bool StoreFile::connect_for_writing(std::string& reason, bool& is_damaged) {
    if (!connect_as(SQLITE_OPEN_READWRITE, file_uri(path_, ""), reason, is_damaged)) return false;
    sqlite3* raw = connection_->db.get();
    if (sqlite3_db_readonly(raw, "main") == 1) {
        reason = "read-only";
        return false;
    }
    Connection& c = *connection_;
    std::string mode;
    const std::string size_limit = "PRAGMA journal_size_limit=" + std::to_string(kWalSizeLimitBytes);
    return query_text(raw, "PRAGMA journal_mode=WAL", mode, reason, is_damaged) &&
           check(raw, sqlite3_exec(raw, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr), reason, is_damaged) &&
           check(raw, sqlite3_exec(raw, size_limit.c_str(), nullptr, nullptr, nullptr), reason, is_damaged) &&
           check(raw, sqlite3_exec(raw, kCreateTables, nullptr, nullptr, nullptr), reason, is_damaged) &&
           prepare(raw, kPutInt, c.put_int, reason, is_damaged) && prepare(raw, kPutFloat, c.put_float, reason, is_damaged) &&
           prepare(raw, "BEGIN IMMEDIATE", c.begin, reason, is_damaged) &&
           prepare(raw, "COMMIT", c.commit, reason, is_damaged) && prepare(raw, "ROLLBACK", c.rollback, reason, is_damaged) &&
           check(raw, sqlite3_busy_handler(raw, on_busy, this), reason, is_damaged) &&
           (sqlite3_wal_hook(raw, [](void* self, sqlite3*, const char*, int pages) {
                auto* file = static_cast<StoreFile*>(self);
                file->wal_pages_.store(pages, std::memory_order_relaxed);
                if (pages >= kWalGrowthPages && file->on_wal_growth_) file->on_wal_growth_();
                return SQLITE_OK;
            }, this), true);
}

// A store that cannot be written now (a full disk that cannot take the WAL's index) is still
// read, and writes are tried again from then on like any refused write.
bool StoreFile::open_for_reading_first(StoreValues& loaded, const std::string& reason) {
    const Access wanted = access_;
    access_ = Access::read_only;
    std::string read_reason;
    bool is_damaged = false;
    const bool read = connect(read_reason, is_damaged) && load(loaded, read_reason, is_damaged);
    access_ = wanted;
    if (!read) return false;
    pending_reason_ = reason;
    is_write_pending_ = true;
    return true;
}

// Tables left by an earlier layout (or by something else entirely) must take our reads and
// upserts; preparing the statements proves that without writing anything.
bool StoreFile::check_existing_tables(std::string& reason, bool& is_damaged) {
    sqlite3* db = connection_->db.get();
    Statement exists;
    if (!prepare(db, "SELECT 1 FROM sqlite_master WHERE name = ?1", exists, reason, is_damaged)) return false;
    const std::tuple<const char*, const char*, const char*> tables[] = {{"ints", kSelectInts, kPutInt},
                                                                       {"floats", kSelectFloats, kPutFloat}};
    for (const auto& [name, select_sql, put_sql] : tables) {
        sqlite3_reset(exists.get());
        sqlite3_bind_text(exists.get(), 1, name, -1, SQLITE_STATIC);
        const int code = sqlite3_step(exists.get());
        if (code == SQLITE_DONE) continue;
        if (!check(db, code, reason, is_damaged)) return false;
        Statement probe;
        for (const char* sql : {select_sql, put_sql}) {
            if (prepare(db, sql, probe, reason, is_damaged)) continue;
            reason = "unusable table " + std::string(name) + ": " + reason;
            is_damaged = true;
            return false;
        }
    }
    std::string foreign;
    if (!query_text(db, kForeignTables, foreign, reason, is_damaged)) return false;
    if (foreign.empty()) return true;
    reason = "another program's database (tables " + escape_text(foreign) + ")";
    is_foreign_ = true;
    return false;
}

// Reads every row it can: a damaged file still gives up the rows before the damage. Rows of the
// wrong type or range (only a foreign writer can leave them) are skipped, and said so.
bool StoreFile::load(StoreValues& into, std::string& reason, bool& is_damaged) {
    sqlite3* db = connection_->db.get();
    int skipped = 0;
    bool complete = true;
    auto read_table = [&](const char* sql, auto& values, auto read_value) {
        Statement select;
        bool ignored = false;
        std::string missing;
        if (!prepare(db, sql, select, missing, ignored)) return;  // a table not made yet holds nothing
        int code;
        while ((code = sqlite3_step(select.get())) == SQLITE_ROW) {
            auto value = read_value(select.get());
            if (value) values[column_string(select.get(), 0)] = *value;
            else ++skipped;
        }
        complete = check(db, code, reason, is_damaged) && complete;
    };
    read_table(kSelectInts, into.ints, int_from_column);
    read_table(kSelectFloats, into.floats, float_from_column);
    if (skipped > 0) {
        log_error("settings store: ignored " + std::to_string(skipped) + " unreadable value(s) in " + escape_text(path_));
    }
    return complete;
}

// Drops a connection to a damaged file without the usual checkpoint on close, which would write
// into the file about to be kept.
bool StoreFile::has_connection() const { return connection_ && connection_->db; }

void StoreFile::drop_without_checkpoint() {
    if (connection_ && connection_->db) {
        sqlite3_db_config(connection_->db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    connection_.reset();
}

// Begins the transaction and puts every value not in `skipped`. On failure `code`, `is_float` and
// `key` say which step failed (an empty key: the transaction itself).
bool StoreFile::put_all(const StoreValues& values, const StoreValues& skipped, int& code, bool& is_float,
                        std::string& key) {
    Connection& c = *connection_;
    auto run = [&](sqlite3_stmt* statement) {
        code = sqlite3_step(statement);
        sqlite3_reset(statement);
        return code == SQLITE_DONE;
    };
    key.clear();
    if (!run(c.begin.get())) return false;
    for (const auto& [name, value] : values.ints) {
        if (skipped.ints.contains(name)) continue;
        sqlite3_bind_text(c.put_int.get(), 1, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
        sqlite3_bind_int(c.put_int.get(), 2, value);
        if (!run(c.put_int.get())) return is_float = false, key = name, false;
    }
    for (const auto& [name, value] : values.floats) {
        if (skipped.floats.contains(name)) continue;
        sqlite3_bind_text(c.put_float.get(), 1, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
        if (std::isnan(value)) sqlite3_bind_int64(c.put_float.get(), 2, std::bit_cast<uint32_t>(value));
        else sqlite3_bind_double(c.put_float.get(), 2, value);
        if (!run(c.put_float.get())) return is_float = true, key = name, false;
    }
    return run(c.commit.get());
}

// A refused value is left out (with its group) and the transaction run again without it; each
// round leaves out at least one more value, so this ends.
bool StoreFile::write(const StoreValues& values, int wait_ms, std::string& error, StoreValues& refused) {
    refused = {};
    if (access_ != Access::read_write) {
        error = "read-only";
        return false;
    }
    std::lock_guard lock(mutex_);
    busy_deadline_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
    if (is_write_pending_) {
        bool is_damaged = false;
        if (!connect_for_writing(error, is_damaged)) return false;
        is_write_pending_ = false;
    }
    sqlite3* db = connection_->db.get();
    for (;;) {
        int code = SQLITE_OK;
        bool is_float = false;
        std::string key;
        if (put_all(values, refused, code, is_float, key)) break;
        error = sqlite3_errmsg(db);
        if (!sqlite3_get_autocommit(db)) {
            sqlite3_step(connection_->rollback.get());
            sqlite3_reset(connection_->rollback.get());
        }
        if (key.empty() || !is_refusal(code)) {
            refused = {};
            return false;
        }
        values.copy_with_group(is_float, key, refused);
    }
    if (wal_pages_.load(std::memory_order_relaxed) >= kWriterCheckpointPages) {
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        wal_pages_.store(0, std::memory_order_relaxed);
    }
    return true;
}

// Called by SQLite when a lock the write needs is taken. The checkpoint connection, reading the
// WAL index while a commit rewrites it, takes the WAL's write lock for the moment it reads the
// index again: our own brief hold, over as soon as that thread runs, so it is waited out rather
// than reported as a failed write. A lock held by anyone else is waited for only until the
// write's own deadline; if it coincides with our checkpoint, no longer than that checkpoint.
int StoreFile::on_busy(void* self, int) {
    const auto* file = static_cast<const StoreFile*>(self);
    if (file->is_checkpointing_.load()) {
        std::this_thread::sleep_for(kOwnCheckpointRetry);
        return 1;
    }
    if (std::chrono::steady_clock::now() >= file->busy_deadline_) return 0;
    std::this_thread::sleep_for(kLockRetry);
    return 1;
}

// SQLite rewinds the WAL only once every frame in it is back in the database, and each round
// copies only the frames there when it began; a write that lands meanwhile is left over. So rounds
// repeat until one finds nothing new (such a round costs no fsync). A busy or failed round is
// simply tried again next time: the WAL holds the data either way.
void StoreFile::checkpoint() {
    is_checkpointing_ = true;
    struct Done {
        std::atomic<bool>& flag;
        ~Done() { flag = false; }
    } done{is_checkpointing_};
    if (!checkpoint_db_) {
        const std::string uri = file_uri(path_, "");
        if (sqlite3_open_v2(uri.c_str(), &checkpoint_db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            sqlite3_close_v2(std::exchange(checkpoint_db_, nullptr));
            return;
        }
        // A connection picks up WAL mode when it first reads; until then its checkpoints do nothing.
        sqlite3_exec(checkpoint_db_, "PRAGMA journal_mode", nullptr, nullptr, nullptr);
    }
    int previous_log_frames = -1;
    for (int round = 0; round < kCheckpointRounds; ++round) {
        int log_frames = 0, copied_frames = 0;
        int code = sqlite3_wal_checkpoint_v2(checkpoint_db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &log_frames, &copied_frames);
        if (code != SQLITE_OK) return;
        if (copied_frames == log_frames && log_frames == previous_log_frames) break;
        previous_log_frames = log_frames;
    }
    wal_pages_.store(0, std::memory_order_relaxed);
}
