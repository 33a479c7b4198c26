// The store's own background checkpoint never makes a write fail. Its connection, reading the WAL
// index while a commit rewrites it, takes the WAL's write lock for a moment; a write that meets
// that moment must wait it out instead of reporting the store as unwritable. Here a file layer
// under SQLite holds that lock for the checkpoint at its start until a write has met it, so the
// meeting happens on every run instead of once in thousands under load.
#include <condition_variable>
#include <mutex>
#include <thread>

#include "tests/platform/settings_store_fixture.h"

namespace {

using namespace store_test;

// The system's file layer with one hook: the first checkpoint started off the test's thread
// takes the WAL's write lock (as its connection does after a torn read of the WAL index) and
// keeps it until a write has found it taken.
class CheckpointHoldsWriteLock {
public:
    CheckpointHoldsWriteLock() {
        real_ = sqlite3_vfs_find(nullptr);
        layer_ = *real_;
        layer_.zName = "checkpoint-holds-write-lock";
        layer_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        layer_.pAppData = this;
        layer_.xOpen = open;
        sqlite3_vfs_register(&layer_, 1);
    }
    ~CheckpointHoldsWriteLock() {
        sqlite3_vfs_unregister(&layer_);
        sqlite3_vfs_register(real_, 1);
    }
    // Lets a held lock go even though no write met it, so a failing test can still close its store.
    void let_go() {
        {
            std::lock_guard lock(mutex_);
            is_test_over_ = true;
        }
        changed_.notify_all();
    }
    bool has_held() {
        std::lock_guard lock(mutex_);
        return has_held_;
    }
    bool was_met() {
        std::lock_guard lock(mutex_);
        return was_met_;
    }
    // Until the checkpoint has let the lock go again.
    void wait_for_release() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return is_released_; });
    }

private:
    // Lock numbers in the WAL index: 0 is the write lock, 1 the checkpoint lock.
    static constexpr int kWriteLock = 0, kCheckpointLock = 1;
    static constexpr int kTakeExclusive = SQLITE_SHM_LOCK | SQLITE_SHM_EXCLUSIVE;
    static constexpr int kDropExclusive = SQLITE_SHM_UNLOCK | SQLITE_SHM_EXCLUSIVE;

    struct File {
        sqlite3_file base;
        sqlite3_file* real;
        CheckpointHoldsWriteLock* layer;
    };
    static File& file(sqlite3_file* f) { return *reinterpret_cast<File*>(f); }
    static sqlite3_file* real(sqlite3_file* f) { return file(f).real; }

    static int open(sqlite3_vfs* vfs, const char* name, sqlite3_file* f, int flags, int* out_flags) {
        auto* layer = static_cast<CheckpointHoldsWriteLock*>(vfs->pAppData);
        File& opened = file(f);
        opened.real = reinterpret_cast<sqlite3_file*>(&opened + 1);
        opened.layer = layer;
        const int code = layer->real_->xOpen(layer->real_, name, opened.real, flags, out_flags);
        f->pMethods = opened.real->pMethods ? &kMethods : nullptr;
        return code;
    }

    static int shm_lock(sqlite3_file* f, int offset, int n, int flags) {
        CheckpointHoldsWriteLock& layer = *file(f).layer;
        if (offset == kCheckpointLock && flags == kTakeExclusive) layer.hold_for_checkpoint(real(f));
        const int code = real(f)->pMethods->xShmLock(real(f), offset, n, flags);
        if (offset == kWriteLock && flags == kTakeExclusive && code == SQLITE_BUSY) layer.note_met();
        return code;
    }

    void hold_for_checkpoint(sqlite3_file* checkpointer) {
        std::unique_lock lock(mutex_);
        if (has_held_ || std::this_thread::get_id() == test_thread_) return;
        if (checkpointer->pMethods->xShmLock(checkpointer, kWriteLock, 1, kTakeExclusive) != SQLITE_OK) return;
        has_held_ = true;
        changed_.wait(lock, [this] { return was_met_ || is_test_over_; });
        checkpointer->pMethods->xShmLock(checkpointer, kWriteLock, 1, kDropExclusive);
        is_released_ = true;
        changed_.notify_all();
    }

    void note_met() {
        {
            std::lock_guard lock(mutex_);
            if (!has_held_ || is_released_) return;
            was_met_ = true;
        }
        changed_.notify_all();
    }

    static constexpr sqlite3_io_methods kMethods = {
        3,
        [](sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); },
        [](sqlite3_file* f, void* out, int n, sqlite3_int64 at) { return real(f)->pMethods->xRead(real(f), out, n, at); },
        [](sqlite3_file* f, const void* in, int n, sqlite3_int64 at) { return real(f)->pMethods->xWrite(real(f), in, n, at); },
        [](sqlite3_file* f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); },
        [](sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); },
        [](sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); },
        [](sqlite3_file* f, int level) { return real(f)->pMethods->xLock(real(f), level); },
        [](sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); },
        [](sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); },
        [](sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); },
        [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); },
        [](sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); },
        [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
            return real(f)->pMethods->xShmMap(real(f), page, size, extend, out);
        },
        shm_lock,
        [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); },
        [](sqlite3_file* f, int remove) { return real(f)->pMethods->xShmUnmap(real(f), remove); },
        [](sqlite3_file* f, sqlite3_int64 at, int n, void** out) { return real(f)->pMethods->xFetch(real(f), at, n, out); },
        [](sqlite3_file* f, sqlite3_int64 at, void* page) { return real(f)->pMethods->xUnfetch(real(f), at, page); },
    };

    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs layer_{};
    const std::thread::id test_thread_ = std::this_thread::get_id();
    std::mutex mutex_;
    std::condition_variable changed_;
    bool has_held_ = false, was_met_ = false, is_released_ = false, is_test_over_ = false;
};

TEST_F(SettingsStoreTest, AWriteThatMeetsTheStoresOwnCheckpointIsSavedWithoutAnErrorLine) {
    CheckpointHoldsWriteLock layer;
    {
        SettingsStore store(path());
        const struct LetGo {
            CheckpointHoldsWriteLock& layer;
            ~LetGo() { layer.let_go(); }
        } let_go{layer};
        // Every write commits and grows the WAL, until the background checkpoint starts and holds.
        constexpr int kMostWrites = 100000;
        for (int i = 0; i < kMostWrites && !layer.has_held(); ++i) store.set_int("odometer", i);
        ASSERT_TRUE(layer.has_held()) << "no checkpoint started";
        store.set_int("level1stars", 3);  // meets the held lock, unless a write above already did
        ASSERT_TRUE(layer.was_met());
        layer.wait_for_release();
        EXPECT_EQ(store.unsaved_count(), 0u) << "every write reached the disk before it returned";
        EXPECT_EQ(ForeignConnection(path()).value("ints", "level1stars"), 3.0);
    }
    std::string all_errors;
    for (const std::string& error : errors_) all_errors += "\n  " + error;
    EXPECT_TRUE(errors_.empty()) << all_errors;
    EXPECT_EQ(SettingsStore(path()).get_int("level1stars"), 3);
}

}  // namespace
