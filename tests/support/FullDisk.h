/*
 * Registers a copy of SQLite's default VFS as the new default, with its open call replaced. Each
 * file opened through it is a small wrapper followed in memory by the real file, and its method
 * table forwards to the real one unless a switch says to fail. The table's functions find the
 * switches through one static pointer, so one instance may live at a time. Create it before
 * opening the database and close every connection before it goes.
 */
#pragma once
// A full disk for the store's tests, without a disk: while it lives, SQLite's
// default file layer is wrapped so that everything that would take space
// fails as a full file system fails (writes and truncations with
// SQLITE_FULL, a shared-memory index that must grow with an I/O error);
// reads still work. SetFull(false) is space coming back.
#include <sqlite3.h>

#include <atomic>

namespace testsupport {

class FullDisk {
public:
    FullDisk() {
        real_ = sqlite3_vfs_find(nullptr);
        // The copy keeps the real layer's other functions, such as delete and path lookup, so
        // those still work when full.
        vfs_ = *real_;
        vfs_.zName = "galleys-full-disk";
        // SQLite allocates this many bytes per file, so it must hold the wrapper and the real file
        // behind it.
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.pAppData = this;
        vfs_.xOpen = &Open;
        Self() = this;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FullDisk() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(real_, 1);
        Self() = nullptr;
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    // Takes effect on files already open, since the flag is checked at each call.
    void SetFull(bool full) { full_ = full; }
    // Every read fails too, as on a failing disk.
    void SetUnreadable(bool unreadable) { unreadable_ = unreadable; }
    bool full() const { return full_; }

private:
    // SQLite sees only the base, so it must stay the first member for the cast back to File to
    // hold.
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
    };
    static FullDisk*& Self() {
        static FullDisk* self = nullptr;
        return self;
    }
    // With no instance alive this is false and calls pass straight through.
    static bool Full() { return Self() && Self()->full_; }
    static bool Unreadable() { return Self() && Self()->unreadable_; }
    static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    static int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        auto* self = static_cast<FullDisk*>(vfs->pAppData);
        File* f = reinterpret_cast<File*>(file);
        f->real = reinterpret_cast<sqlite3_file*>(f + 1);
        // SQLite calls xClose on a file whose pMethods is set, so it stays null until the real
        // open has succeeded.
        f->base.pMethods = nullptr;
        int rc = self->real_->xOpen(self->real_, name, f->real, flags, outFlags);
        if (rc == SQLITE_OK && f->real->pMethods) f->base.pMethods = &Methods();
        return rc;
    }

    // Entries follow the field order of sqlite3_io_methods; version 2 ends before the two
    // memory-mapping calls, hence the nulls.
    static const sqlite3_io_methods& Methods() {
        static const sqlite3_io_methods m = {
            2,  // no memory-mapped reads: every read goes through xRead
            [](sqlite3_file* f) {
                int rc = Real(f)->pMethods->xClose(Real(f));
                return rc;
            },
            [](sqlite3_file* f, void* p, int n, sqlite3_int64 at) {
                return Unreadable() ? SQLITE_IOERR_READ : Real(f)->pMethods->xRead(Real(f), p, n, at);
            },
            [](sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
                return Full() ? SQLITE_FULL : Real(f)->pMethods->xWrite(Real(f), p, n, at);
            },
            [](sqlite3_file* f, sqlite3_int64 size) {
                return Full() ? SQLITE_FULL : Real(f)->pMethods->xTruncate(Real(f), size);
            },
            [](sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); },
            [](sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); },
            [](sqlite3_file* f, int lock) { return Real(f)->pMethods->xLock(Real(f), lock); },
            [](sqlite3_file* f, int lock) { return Real(f)->pMethods->xUnlock(Real(f), lock); },
            [](sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); },
            [](sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); },
            [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); },
            [](sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); },
            [](sqlite3_file* f, int region, int size, int extend, void volatile** out) {
                // Only requests allowed to extend the index fail; a plain lookup, with extend 0,
                // still reaches the real layer.
                if (Full() && extend) return SQLITE_IOERR_SHMSIZE;
                return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
            },
            [](sqlite3_file* f, int offset, int n, int flags) { return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags); },
            [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); },
            [](sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); },
            nullptr,
            nullptr,
        };
        return m;
    }

    sqlite3_vfs* real_ = nullptr;
    // SQLite keeps a pointer to this struct, so it must stay at one address while registered.
    sqlite3_vfs vfs_{};
    std::atomic<bool> full_{false}, unreadable_{false};
};

}  // namespace testsupport
