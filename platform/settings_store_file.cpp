#include "platform/settings_store_file.h"

#include <sqlite3.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <tuple>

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

// A read-only file in WAL mode needs its -shm; where none can be made, SQLite still reads it as
// unchanging through a URI. The path is percent-escaped where a URI would read it otherwise.
std::string immutable_uri(const std::string& path) {
    std::string uri = "file:";
    for (unsigned char c : path) {
        if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7f) {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        } else {
            uri += static_cast<char>(c);
        }
    }
    return uri + "?immutable=1";
}

}  // namespace

struct StoreFile::Connection {
    Db db;
    Statement put_int, put_float, begin, commit, rollback;
};

void StoreValues::add_older(StoreValues&& older) {
    ints.merge(older.ints);  // merge keeps the entry already here when both hold a key
    floats.merge(older.floats);
}

std::string StoreValues::key_list(size_t most) const {
    std::string out;
    size_t listed = 0;
    auto add = [&](const std::string& key) {
        if (listed++ < most) out += (out.empty() ? "" : ", ") + escape_text(key);
    };
    for (const auto& [key, value] : ints) add(key);
    for (const auto& [key, value] : floats) add(key);
    if (listed > most) out += ", ...";
    return out;
}

StoreFile::StoreFile(std::string path, int lock_fd, Access access)
    : path_(std::move(path)), lock_fd_(lock_fd), access_(access) {}

StoreFile::~StoreFile() {
    if (checkpoint_db_) sqlite3_close_v2(checkpoint_db_);
    connection_.reset();
    if (lock_fd_ >= 0) ::close(lock_fd_);
}

// Everything up to switching to WAL only reads, so a file found damaged here is kept byte for byte.
bool StoreFile::connect(std::string& reason, bool& is_damaged) {
    if (access_ == Access::read_write) return connect_as(SQLITE_OPEN_READWRITE, path_, reason, is_damaged);
    if (connect_as(SQLITE_OPEN_READONLY, path_, reason, is_damaged) || is_damaged) return !is_damaged;
    return connect_as(SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, immutable_uri(path_), reason, is_damaged);
}

bool StoreFile::connect_as(int flags, const std::string& name, std::string& reason, bool& is_damaged) {
    connection_ = std::make_unique<Connection>();
    sqlite3* raw = nullptr;
    int code = sqlite3_open_v2(name.c_str(), &raw, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    connection_->db.reset(raw);
    if (!check(raw, code, reason, is_damaged)) return false;
    sqlite3_extended_result_codes(raw, 1);
    if (access_ == Access::read_write && sqlite3_db_readonly(raw, "main") == 1) access_ = Access::read_only;

    std::string report;
    if (!query_text(raw, "PRAGMA quick_check", report, reason, is_damaged)) return false;
    if (report != "ok") {
        reason = "integrity check failed: " + first_problem(report);
        is_damaged = true;
        return false;
    }
    if (!check_existing_tables(reason, is_damaged)) return false;
    if (access_ == Access::read_only) return true;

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
           (sqlite3_wal_hook(raw, [](void* self, sqlite3*, const char*, int pages) {
                auto* file = static_cast<StoreFile*>(self);
                file->wal_pages_.store(pages, std::memory_order_relaxed);
                if (pages >= kWalGrowthPages && file->on_wal_growth_) file->on_wal_growth_();
                return SQLITE_OK;
            }, this), true);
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
    return true;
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

bool StoreFile::write(const StoreValues& values, int wait_ms, std::string& error) {
    if (access_ != Access::read_write) {
        error = "read-only";
        return false;
    }
    std::lock_guard lock(mutex_);
    Connection& c = *connection_;
    sqlite3* db = c.db.get();
    sqlite3_busy_timeout(db, wait_ms);
    auto run = [&](sqlite3_stmt* statement) {
        int code = sqlite3_step(statement);
        sqlite3_reset(statement);
        return code == SQLITE_DONE;
    };
    bool ok = run(c.begin.get());
    for (auto it = values.ints.begin(); ok && it != values.ints.end(); ++it) {
        sqlite3_bind_text(c.put_int.get(), 1, it->first.data(), static_cast<int>(it->first.size()), SQLITE_STATIC);
        sqlite3_bind_int(c.put_int.get(), 2, it->second);
        ok = run(c.put_int.get());
    }
    for (auto it = values.floats.begin(); ok && it != values.floats.end(); ++it) {
        sqlite3_bind_text(c.put_float.get(), 1, it->first.data(), static_cast<int>(it->first.size()), SQLITE_STATIC);
        if (std::isnan(it->second)) sqlite3_bind_int64(c.put_float.get(), 2, std::bit_cast<uint32_t>(it->second));
        else sqlite3_bind_double(c.put_float.get(), 2, it->second);
        ok = run(c.put_float.get());
    }
    ok = ok && run(c.commit.get());
    if (ok && wal_pages_.load(std::memory_order_relaxed) >= kWriterCheckpointPages) {
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        wal_pages_.store(0, std::memory_order_relaxed);
    }
    if (ok) return true;
    error = sqlite3_errmsg(db);
    if (!sqlite3_get_autocommit(db)) run(c.rollback.get());
    return false;
}

// SQLite rewinds the WAL only once every frame in it is back in the database, and each round
// copies only the frames there when it began; a write that lands meanwhile is left over. So rounds
// repeat until one finds nothing new (such a round costs no fsync). A busy or failed round is
// simply tried again next time: the WAL holds the data either way.
void StoreFile::checkpoint() {
    if (!checkpoint_db_) {
        if (sqlite3_open_v2(path_.c_str(), &checkpoint_db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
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
