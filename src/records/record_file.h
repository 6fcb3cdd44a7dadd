#pragma once
// Record files: files of 9162-byte sample records addressed by number (record n at byte
// (n - 1) * 9162, no header). The work file, the resume file, the compaction scratch file and
// the own ".SLV" files share this format.
#include "platform/service_slot.h"
#include "records/sample_record.h"

#include <QFile>
#include <QString>
#include <cstdint>
#include <vector>

namespace records {

// Reads of the record file opened under the name `path` that fail with an input/output error
// while a ScopedReadFaults lives, as a disk with a bad spot answers (for tests; none otherwise).
struct SimulatedReadFaults {
    QString path;
};
using ScopedReadFaults = platform::ScopedValue<SimulatedReadFaults>;

// One open record file.
class RecordFile {
public:
    // Opens for reading and writing (a missing file is created empty), or read-only. Record
    // files opened this way are the program's own (the work file, the import's scratch file):
    // never reached through a link, and a hard-linked one is made a file of its own before it
    // is opened for writing (platform/own_file.h). Only a regular file is opened.
    enum class Mode { ReadWrite, ReadOnly };
    bool open(const QString& path, Mode mode = Mode::ReadWrite);
    void close();
    bool isOpen() const { return file_.isOpen(); }
    QString path() const { return path_; }
    // Why the last open() failed, in German words (platform::systemErrorText).
    QString errorString() const { return error_; }
    // The system's error number of the last failed open (ENOSPC: the disk is full); 0 after a
    // successful one.
    int openError() const { return openError_; }

    // Number of whole records; a trailing part shorter than one record is not a record.
    int32_t count() const;

    // Record n (1-based). A record beyond the end of the file, or a trailing part, reads as an
    // empty record (every field zero). Returns false only when the file cannot be read.
    bool read(int32_t n, ProbenDatensatz& record);
    // Writes record n in place or extends the file (gaps are filled with empty records).
    bool write(int32_t n, const ProbenDatensatz& record);

    // Reads records first ... first + count - 1 as file bytes into `bytes` (count * 9162) with
    // one read; records beyond the end (and a trailing part) read as empty records (zero
    // bytes). *whole, when given, is set to the number of them that the file holds whole.
    bool readRecords(int32_t first, int32_t count, char* bytes, int32_t* whole = nullptr);
    // Writes count records from file bytes at record first with one write, like write() for
    // each of them (a trailing part is cut first, a gap before first filled with empty ones).
    bool writeRecords(int32_t first, int32_t count, const char* bytes);

    // A batch over records up to `last`: while it is open, reads fetch up to 64 records ahead
    // with one read and writes of the fetched records are gathered and written together, so a
    // stage that goes through a range costs a few system calls per 64 records instead of
    // several per record. Reads through this object always see the records written before,
    // gathered or not. The gathered records go to the file when the batch moves on to records
    // outside its block, when it ends and when the file closes. Batches nest (the outermost
    // one counts).
    class Batch {
    public:
        Batch(RecordFile& file, int32_t last);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        // Writes what is gathered now; false when that write failed.
        bool flush();

    private:
        RecordFile& file_;
    };
    // The number of the first record of a gathered write that failed since the batch began (0
    // when none failed); such a failure also makes flush() false.
    int32_t failedWrite() const { return failedWrite_; }
    // The system's error number of the last write that failed (ENOSPC for a full disk); 0 when
    // none failed.
    int lastWriteError() const { return writeError_; }
    // Records moved by one read or write of a batch.
    static constexpr int32_t kBatchRecords = 64;

private:
    bool writeGathered();
    bool fetchBlock(int32_t n);
    void dropBlock();

    // Reads `size` bytes at `offset` (the one read of the file's records); false with errno.
    bool readAt(char* data, qint64 size, qint64 offset);

    QFile file_;
    QString path_; // as given to open(), kept after close()
    QString error_;
    qint64 size_ = 0; // bytes in the file, kept here so that reads and writes need no stat call
    int batchDepth_ = 0;
    int writeError_ = 0;
    int openError_ = 0;
    int32_t batchLast_ = 0;
    // The fetched block of a batch: records blockFirst_ ... blockFirst_ + blockCount_ - 1 as
    // file bytes, of which records dirtyFirst_ ... dirtyLast_ were written and wait (none when
    // dirtyFirst_ is 0). blockWhole_ of them were whole records in the file when fetched.
    std::vector<char> block_;
    int32_t blockFirst_ = 0;
    int32_t blockCount_ = 0;
    int32_t blockWhole_ = 0;
    int32_t dirtyFirst_ = 0;
    int32_t dirtyLast_ = 0;
    int32_t failedWrite_ = 0;
};

// "~Siltavo.TMP" / "~Siltavo.RSM" in the program folder.
QString ArbeitsdateiPfad();
QString WiederaufnahmeDateiPfad();
// The compaction scratch file: the work-file path without its last four characters + "_Z1.TMP".
QString KompaktierungsDateiPfad();

// Opens the work file (a missing file is created). Returns true when it is open; when it cannot
// be opened, says so once in a message box (workFileFailureMessage) and returns false.
bool ArbeitsdateiOeffnen();
// The one message for a work file that cannot be opened: the file, the cause (`reason`, for the
// system's error number `code`) and the remedy of that cause: room on a full disk (ENOSPC,
// EDQUOT), the right to read and write it (EACCES, EPERM), other programs closed (EMFILE, ENFILE,
// ENOMEM), the removal of what lies under the name only where that is no regular file (a folder,
// a pipe, a device, a socket); a regular file may hold records and is never to be removed.
QString workFileFailureMessage(const QString& path, const QString& reason, int code);
// The remedy the messages give for a file of the program folder under whose name lies something
// else: a folder or another kind of file must go, or the program must start from another folder.
QString regularFileRemedy();
// The messages for record `number` of the work file that cannot be read, or written.
QString recordUnreadableMessage(int32_t number);
QString recordUnwritableMessage(int32_t number);
// The message for a file that cannot be read: the file and the cause.
QString readFailureMessage(const QString& path, const QString& reason);
// Closes the work file when it is open; closing twice is harmless.
void ArbeitsdateiSchliessen();
bool ArbeitsdateiOffen();
// The open work file (for stages that read and write many records).
RecordFile& Arbeitsdatei();

// ProbenPuffer := record n of the work file / record n of the work file := ProbenPuffer.
bool DatensatzLesen(int32_t n);
bool DatensatzSchreiben(int32_t n);

// Copies every live record (not deleted, Nr >= 1) of the source file into the target file,
// renumbered from 1, or from AnzahlDatensaetze + 1 when `append` is -1; sets AnzahlDatensaetze.
// The target is written beside the old one (read while appending) and renamed into place only
// when every write and the sync to the disk succeeded. Only regular files are read: a named
// pipe or a device is refused at once. The source is streamed, so even a huge (sparse) file
// takes no more memory than a small one. When the source cannot be read or the new target
// cannot be written (a full disk), the target stays byte for byte as it was, no file is
// created, AnzahlDatensaetze is unchanged, the failure is shown once in a message box and the
// result is false; callers add no message of their own. When the target (or the source) is
// the open work file, it is closed around the copy and opened again afterwards. ProbenPuffer
// is not touched.
// With `leer` = Ablehnen a source that yields no live record is refused the same way: the target
// stays, and one message names the file (the open flows never replace records by nothing).
// Given `fehler`, a failure is not shown but handed to the caller, who words it in one message of
// its own (a deletion, the end sequence).
enum class LeereQuelle { Kopieren, Ablehnen };
struct KopierFehler {
    QString meldung; // the message the copy would have shown
    QString grund;   // its reason alone, as platform::systemErrorText gives it ("Der Datenträger ist voll.")
};
bool DatensaetzeKopieren(const QString& source, const QString& target, int16_t append,
                         LeereQuelle leer = LeereQuelle::Kopieren, KopierFehler* fehler = nullptr);

// Live records (Nr at least 1, not deleted) of a record file; -1 when it cannot be read.
int32_t LebendeDatensaetze(const QString& path);

} // namespace records
