#pragma once
// Files that are replaced without risk, and files that are read without surprises.
//
// SafeFileWriter writes a new file beside its target and renames it into place only when every
// write, the flush to the disk (fsync) and the close succeeded: a full disk or any other failure
// leaves the old file byte for byte as it was, and the scratch file is removed. Every save of
// the program goes through it (record files, the settings file, exports, the end sequence).
// A target that is a symbolic link is written through to the file the link names (the link
// stays a link; a dangling link gets the file it names); the program's own files (work file,
// resume file, scratch files, settings) are never written through a link: a link under their
// names is replaced and what it names stays untouched. The writer holds an exclusive kernel
// lock on its scratch file (platform/file_lock.h) from the file's creation until it is in place,
// so that another writer's clean-up never takes it, also on a network file system.
//
// RegularFileReader opens only regular files: a named pipe, a device or a folder is refused at
// once instead of waiting for a writer, and a sparse file can be walked by its data regions.
#include "platform/service_slot.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace platform {

// The reason of a failed file operation for a message, in German words of our own whatever the
// locale (not found, no permission, read-only, disk full, a folder, an input/output error, ...);
// a cause without words of ours is named by its number.
QString systemErrorText(int errnoCode);
// The same for a reason Qt gives in the system's words (QFileDevice::errorString()); a text
// that is no system error's stays as it is.
QString systemErrorText(const QString& systemText);
// The reason for a name that is neither a regular file nor a folder (a named pipe, a device, a
// socket): "Das ist keine gewöhnliche Datei."
QString notARegularFileText();

// How a save treats a target that is a symbolic link.
enum class LinkedTarget {
    WriteThrough, // the file the link names gets the contents and the link stays (a user's file)
    Replace,      // the link itself is replaced and the file it names is untouched (the program's
                  // own files: a link under their names was not made by the program); the new
                  // file can always be read and written by its owner
};

class SafeFileWriter {
public:
    explicit SafeFileWriter(const QString& target, LinkedTarget links = LinkedTarget::WriteThrough);
    ~SafeFileWriter(); // a file neither committed nor cancelled is cancelled
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;

    // Creates the scratch file in the folder of the file the target names (with the old file's
    // permissions when there is one). False when the folder cannot take it.
    bool open();
    // Appends bytes; a partial write is continued, a failing one fails the whole file.
    bool write(const char* data, qint64 size);
    bool write(const QByteArray& bytes) { return write(bytes.constData(), bytes.size()); }
    // Appends `size` zero bytes as a hole: the file grows (ftruncate) without taking room where
    // the file system keeps holes, and the next write goes after it.
    bool skip(qint64 size);
    // Syncs and closes the scratch file and renames it over the target. After a failure of any
    // step before, or of this one, the target is untouched and the scratch file is gone. Once
    // the target is in place, scratch files of the same target that an earlier writer left
    // behind are removed too (removeAbandonedScratchFiles, before this writer was opened).
    bool commit();
    // Drops the scratch file; the target is untouched.
    void cancel();

    QString target() const { return target_; }
    // Whether the file the target names existed when open() was called.
    bool replacesAFile() const { return replaces_; }
    // The reason of the first failure, as systemErrorText() gives it ("Der Datenträger ist voll.").
    QString errorString() const { return error_; }

private:
    bool fail(const QString& reason);

    QString target_;
    LinkedTarget links_ = LinkedTarget::WriteThrough;
    QString path_;           // the file the target names (the target itself unless it is a link written through)
    QString scratch_;        // the scratch file's name, once it has one
    bool anonymous_ = false; // the file has no name until commit()
    int fd_ = -1;
    int lockFd_ = -1; // a copy of fd_ that keeps the lock from the close to the rename
    qint64 written_ = 0;
    qint64 openedAtNs_ = 0; // platform::clock().now() when open() was called, ns since the epoch
    bool replaces_ = false;
    bool failed_ = false;
    QString error_;
};

// The writer's scratch file is made without a name where the file system allows (it vanishes with
// a killed program) and is named "<target>.~siltavo-<six letters 0-9 a-z>.tmp" only for the
// moment of the rename; where the file system cannot, it has that name from the start. Whether
// `fileName` is such a name for `targetFileName`, compared exactly (letter case included).
bool isScratchFileOf(const QString& fileName, const QString& targetFileName);

// Removes the scratch files of `target` (isScratchFileOf) beside the file it names that are
// regular files last changed before `beforeNs` (ns since the epoch) and that no writer holds
// locked: what a killed writer left. Where the file system keeps no locks, nothing goes. Returns
// how many went.
int removeAbandonedScratchFiles(const QString& target, qint64 beforeNs);

// Writes `bytes` as the whole file `target` through a SafeFileWriter. On failure *error gets
// the reason and the old file stays.
bool writeWholeFile(const QString& target, const QByteArray& bytes, QString* error = nullptr,
                    LinkedTarget links = LinkedTarget::WriteThrough);

// The one message for a save that failed: path, reason and what became of the old file.
QString writeFailureMessage(const SafeFileWriter& writer);

// Faults the writer simulates for tests, as a real file system shows them: the disk runs full
// after `diskFullAfterBytes` bytes of a file (the write that crosses the limit writes up to it,
// the next one fails with "No space left on device"), the sync to the disk fails, or the rename;
// or the target's folder takes no new file ("Permission denied", as a read-only folder answers);
// or the file system makes no unnamed files (as NFS), so the scratch file is named from the start.
struct SimulatedWriteFaults {
    qint64 diskFullAfterBytes = -1; // -1: no limit
    bool syncFails = false;
    bool renameFails = false;
    bool folderReadOnly = false;
    bool noUnnamedFiles = false;
};

// Makes every SafeFileWriter simulate the faults while the object lives (a value kept the way of
// platform/service_slot.h; none are simulated otherwise).
using ScopedWriteFaults = ScopedValue<SimulatedWriteFaults>;

// Whether a reader follows a symbolic link to the file it names.
enum class LinkedFile { Follow, Refuse };

class RegularFileReader {
public:
    RegularFileReader() = default;
    ~RegularFileReader() { close(); }
    RegularFileReader(const RegularFileReader&) = delete;
    RegularFileReader& operator=(const RegularFileReader&) = delete;

    // Opens `path` for reading when it is a regular file; anything else is refused without
    // blocking. False with errorString() set otherwise. The program's own files are read only
    // under their own names (Refuse: a link under the name is refused with ELOOP).
    bool open(const QString& path, LinkedFile links = LinkedFile::Follow);
    void close();
    bool isOpen() const { return fd_ >= 0; }

    // Bytes in the file when it was opened.
    qint64 size() const { return size_; }
    // Reads exactly `size` bytes from `offset`. False on a read error or when the file ends
    // before (it shrank meanwhile).
    bool readAt(qint64 offset, char* data, qint64 size);
    // The first offset >= `offset` from which the file may hold other bytes than zeros: the
    // start of the next data region of a sparse file, size() when only a hole follows, and
    // `offset` itself when the file system cannot tell.
    qint64 nextData(qint64 offset) const;

    QString errorString() const { return error_; }

private:
    int fd_ = -1;
    qint64 size_ = 0;
    QString error_;
};

} // namespace platform
