#include "records/record_file.h"

#include "platform/little_endian.h"
#include "platform/message_service.h"
#include "platform/posix_io.h"
#include "platform/program_folder.h"
#include "platform/own_file.h"
#include "platform/safe_file.h"
#include "records/program_state.h"

#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace records {

bool RecordFile::open(const QString& path, Mode mode)
{
    close();
    writeError_ = 0;
    openError_ = 0;
    error_.clear();
    path_ = path;
    // Unbuffered: every record goes straight to the operating system, so another reader of
    // the same file (a copy, a second handle) always sees what was written. Records are read
    // and written at their offsets (no seek before each access).
    const bool writing = mode == Mode::ReadWrite;
    const QIODevice::OpenMode flags = (writing ? QIODevice::ReadWrite : QIODevice::ReadOnly) | QIODevice::Unbuffered;
    // Only a regular file is opened: a named pipe or a device under the name would block the
    // program or answer with anything. A file written in place (the work file, the import's
    // scratch file: the program's own) is opened by the rule of platform/own_file.h: never
    // through a link, and never as one name of a file with two.
    int fd = -1;
    if (writing) {
        fd = platform::openOwnFile(path, platform::OwnFileOpen::ReadWriteCreate, &error_);
        if (fd < 0)
            openError_ = errno;
    } else {
        fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW);
        struct stat info { };
        if (fd < 0) {
            openError_ = errno;
            error_ = platform::systemErrorText(openError_);
        } else if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)
                   || ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
            openError_ = S_ISDIR(info.st_mode) ? EISDIR : platform::kNotARegularFile;
            error_ = S_ISDIR(info.st_mode) ? platform::systemErrorText(EISDIR) : platform::notARegularFileText();
            ::close(fd);
            fd = -1;
        }
    }
    if (fd < 0)
        return false;
    if (!file_.open(fd, flags, QFileDevice::AutoCloseHandle)) {
        openError_ = EIO;
        error_ = platform::systemErrorText(file_.errorString());
        ::close(fd);
        return false;
    }
    size_ = file_.size();
    return true;
}

void RecordFile::close()
{
    if (file_.isOpen()) {
        // A batch still open hands over what it gathered before the file goes.
        writeGathered();
        dropBlock();
        file_.close();
    }
    size_ = 0;
}

int32_t RecordFile::count() const
{
    if (!file_.isOpen())
        return 0;
    return std::max(static_cast<int32_t>(size_ / kRecordSize), dirtyFirst_ > 0 ? dirtyLast_ : 0);
}

bool RecordFile::readAt(char* data, qint64 size, qint64 offset)
{
    const SimulatedReadFaults& faults = platform::valueInForce<SimulatedReadFaults>();
    if (!faults.path.isEmpty() && faults.path == path_) {
        errno = EIO;
        return false;
    }
    return platform::posix::readAllAt(file_.handle(), data, size, offset);
}

bool RecordFile::read(int32_t n, ProbenDatensatz& record)
{
    if (!file_.isOpen() || n < 1) {
        record = ProbenDatensatz{};
        return file_.isOpen();
    }
    if (batchDepth_ > 0 && ((n >= blockFirst_ && n - blockFirst_ < blockCount_) || fetchBlock(n))) {
        const int32_t k = n - blockFirst_;
        // A record the file did not hold whole reads as empty unless it was written since.
        if (k >= blockWhole_ && (dirtyFirst_ == 0 || n > dirtyLast_))
            record = ProbenDatensatz{};
        else
            fromBytes(block_.data() + static_cast<size_t>(k) * kRecordSize, kRecordSize, record);
        return true;
    }
    const qint64 offset = static_cast<qint64>(n - 1) * kRecordSize;
    if (offset + kRecordSize > size_) {
        record = ProbenDatensatz{};
        return true;
    }
    char buffer[kRecordSize];
    if (!readAt(buffer, kRecordSize, offset)) {
        record = ProbenDatensatz{};
        return false;
    }
    fromBytes(buffer, kRecordSize, record);
    return true;
}

bool RecordFile::write(int32_t n, const ProbenDatensatz& record)
{
    if (!file_.isOpen() || n < 1)
        return false;
    if (batchDepth_ > 0 && ((n >= blockFirst_ && n - blockFirst_ < blockCount_) || fetchBlock(n))) {
        // Gathered in the block; written with its neighbours.
        toBytes(record, block_.data() + static_cast<size_t>(n - blockFirst_) * kRecordSize);
        if (dirtyFirst_ == 0) {
            dirtyFirst_ = n;
            dirtyLast_ = n;
        } else {
            dirtyFirst_ = std::min(dirtyFirst_, n);
            dirtyLast_ = std::max(dirtyLast_, n);
        }
        return true;
    }
    char buffer[kRecordSize];
    toBytes(record, buffer);
    return writeRecords(n, 1, buffer);
}

bool RecordFile::readRecords(int32_t first, int32_t count, char* bytes, int32_t* whole)
{
    if (whole)
        *whole = 0;
    if (!file_.isOpen() || first < 1 || count < 0)
        return false;
    const qint64 offset = static_cast<qint64>(first - 1) * kRecordSize;
    const qint64 wanted = static_cast<qint64>(count) * kRecordSize;
    const qint64 wholeBytes = (size_ / kRecordSize) * kRecordSize;
    const qint64 held = std::clamp<qint64>(wholeBytes - offset, 0, wanted);
    if (held > 0 && !readAt(bytes, held, offset))
        return false;
    std::memset(bytes + held, 0, static_cast<size_t>(wanted - held));
    if (whole)
        *whole = static_cast<int32_t>(held / kRecordSize);
    return true;
}

bool RecordFile::writeRecords(int32_t first, int32_t count, const char* bytes)
{
    if (!file_.isOpen() || first < 1 || count < 1)
        return false;
    const qint64 offset = static_cast<qint64>(first - 1) * kRecordSize;
    // A trailing part shorter than a record is cut back first, so that the file stays a
    // whole number of records; a gap before the first record is filled with empty records.
    const qint64 whole = (size_ / kRecordSize) * kRecordSize;
    if (whole != size_ && offset >= whole) {
        if (!file_.resize(whole))
            return false;
        size_ = whole;
    }
    if (offset > size_) {
        if (!file_.resize(offset))
            return false;
        size_ = offset;
    }
    const qint64 length = static_cast<qint64>(count) * kRecordSize;
    if (!platform::posix::writeAllAt(file_.handle(), bytes, length, offset)) {
        writeError_ = errno;
        size_ = file_.size();
        return false;
    }
    size_ = std::max(size_, offset + length);
    return true;
}

bool RecordFile::fetchBlock(int32_t n)
{
    writeGathered();
    const int32_t count = std::clamp(batchLast_ - n + 1, 1, kBatchRecords);
    block_.resize(static_cast<size_t>(count) * kRecordSize);
    int32_t whole = 0;
    if (!readRecords(n, count, block_.data(), &whole)) {
        // Read one by one instead, so that only the record that cannot be read fails.
        dropBlock();
        return false;
    }
    blockFirst_ = n;
    blockCount_ = count;
    blockWhole_ = whole;
    return true;
}

bool RecordFile::writeGathered()
{
    if (dirtyFirst_ == 0)
        return true;
    const int32_t first = dirtyFirst_;
    const int32_t count = dirtyLast_ - dirtyFirst_ + 1;
    dirtyFirst_ = 0;
    dirtyLast_ = 0;
    if (!writeRecords(first, count, block_.data() + static_cast<size_t>(first - blockFirst_) * kRecordSize)) {
        if (failedWrite_ == 0)
            failedWrite_ = first;
        // What the file holds now is not known: the block is fetched anew.
        dropBlock();
        return false;
    }
    blockWhole_ = std::max(blockWhole_, first + count - blockFirst_);
    return true;
}

void RecordFile::dropBlock()
{
    blockFirst_ = 0;
    blockCount_ = 0;
    blockWhole_ = 0;
    dirtyFirst_ = 0;
    dirtyLast_ = 0;
    block_.clear();
    block_.shrink_to_fit();
}

RecordFile::Batch::Batch(RecordFile& file, int32_t last) : file_(file)
{
    if (file_.batchDepth_++ == 0) {
        file_.failedWrite_ = 0;
        file_.batchLast_ = last;
    } else {
        file_.batchLast_ = std::max(file_.batchLast_, last);
    }
}

RecordFile::Batch::~Batch()
{
    if (--file_.batchDepth_ == 0) {
        file_.writeGathered();
        file_.dropBlock();
    }
}

bool RecordFile::Batch::flush()
{
    return file_.writeGathered() && file_.failedWrite_ == 0;
}

namespace {
RecordFile& workFile()
{
    static RecordFile file;
    return file;
}
} // namespace

QString ArbeitsdateiPfad()
{
    return platform::programFile(QStringLiteral("~Siltavo.TMP"));
}

QString WiederaufnahmeDateiPfad()
{
    return platform::programFile(QStringLiteral("~Siltavo.RSM"));
}

QString KompaktierungsDateiPfad()
{
    const QString work = ArbeitsdateiPfad();
    return work.left(work.size() - 4) + QStringLiteral("_Z1.TMP");
}

QString recordUnreadableMessage(int32_t number)
{
    return QStringLiteral("Der Datensatz %1 kann nicht aus der Arbeitsdatei gelesen werden.").arg(number);
}

QString recordUnwritableMessage(int32_t number)
{
    return QStringLiteral("Der Datensatz %1 kann nicht in die Arbeitsdatei geschrieben werden.").arg(number);
}

QString readFailureMessage(const QString& path, const QString& reason)
{
    const QChar cr('\r');
    return QStringLiteral("Die Datei kann nicht gelesen werden:") + cr + path + cr + reason;
}

QString workFileFailureMessage(const QString& path, const QString& reason, int code)
{
    const QChar cr('\r');
    const QString failure = QStringLiteral("Die Arbeitsdatei kann nicht geöffnet werden:") + cr + path + cr + reason;
    // A full disk is mended by room on it, not by removing the file: a reason that says so
    // already (the copy of a hard-linked work file) stands alone.
    if (code == ENOSPC || code == EDQUOT)
        return reason == platform::systemErrorText(code)
                   ? failure + cr + QStringLiteral("Bitte schaffen Sie auf dem Datenträger Platz.")
                   : failure;
    // Only something that is no regular file is to be removed: a regular work file holds the
    // user's records, and its cause has a remedy of its own.
    switch (code) {
    case EISDIR:
    case ENOTDIR:
    case ELOOP:
    case ENXIO:
    case platform::kNotARegularFile: return failure + cr + regularFileRemedy();
    case EACCES:
    case EPERM:
        return failure + cr
               + QStringLiteral("Die Datei kann Datensätze enthalten; bitte löschen Sie sie nicht. Geben Sie "
                                "sich das Recht, sie zu lesen und zu schreiben (oder lassen Sie es sich vom "
                                "Besitzer der Datei geben), und starten Sie das Programm dann erneut.");
    case EMFILE:
    case ENFILE:
    case ENOMEM:
        return failure + cr
               + QStringLiteral("Bitte schließen Sie andere Programme oder Fenster und starten Sie NRV-Siltavo "
                                "dann erneut.");
    default:
        return failure + cr
               + QStringLiteral("Die Datei kann Datensätze enthalten; bitte löschen Sie sie nicht. Bitte starten "
                                "Sie das Programm erneut; bleibt der Fehler, prüfen Sie den Datenträger.");
    }
}

QString regularFileRemedy()
{
    return QStringLiteral("NRV-Siltavo braucht sie als gewöhnliche Datei. Bitte entfernen Sie, was unter "
                          "diesem Namen liegt (einen Ordner oder eine andere Art von Datei), oder starten "
                          "Sie das Programm aus einem anderen Ordner.");
}

bool ArbeitsdateiOeffnen()
{
    const QString path = ArbeitsdateiPfad();
    if (workFile().isOpen() && workFile().path() == path)
        return true;
    if (!workFile().open(path)) {
        platform::messageService().show(workFileFailureMessage(path, workFile().errorString(), workFile().openError()),
                                        zustand().ProgrammTitel, platform::MessageIcon::Exclamation,
                                        platform::MessageButtons::Ok, platform::MessageAnswer::Ok);
        return false;
    }
    zustand().ArbeitsdateiNr = 1;
    return true;
}

void ArbeitsdateiSchliessen()
{
    workFile().close();
}

bool ArbeitsdateiOffen()
{
    return workFile().isOpen();
}

RecordFile& Arbeitsdatei()
{
    return workFile();
}

bool DatensatzLesen(int32_t n)
{
    return workFile().read(n, ProbenPuffer());
}

bool DatensatzSchreiben(int32_t n)
{
    return workFile().write(n, ProbenPuffer());
}

namespace {

bool samePath(const QString& a, const QString& b)
{
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

// Records read from the source at a time (about 0.6 MB).
constexpr qint64 kChunkRecords = 64;

int32_t rawNr(const char* record)
{
    return platform::readLittleEndian<qint32>(record);
}

int16_t rawGeloescht(const char* record)
{
    return platform::readLittleEndian<qint16>(record + 6);
}

void showCopyFailure(const QString& text)
{
    platform::messageService().show(text, zustand().ProgrammTitel, platform::MessageIcon::Exclamation,
                                    platform::MessageButtons::Ok, platform::MessageAnswer::Ok);
}

// Writes bytes [from, to) of `old` to `out`; where `old` ends before `to`, zero bytes (empty
// records) take their place. False with *readError set when `old` cannot be read, false alone
// when writing fails.
bool copyRange(platform::RegularFileReader& old, qint64 from, qint64 to, platform::SafeFileWriter& out,
               QString* readError)
{
    std::vector<char> buffer(1 << 20);
    while (from < to) {
        const qint64 n = std::min<qint64>(static_cast<qint64>(buffer.size()), to - from);
        const qint64 fromOld = std::clamp<qint64>(old.size() - from, 0, n);
        if (fromOld > 0 && !old.readAt(from, buffer.data(), fromOld)) {
            *readError = old.errorString();
            return false;
        }
        std::fill(buffer.begin() + fromOld, buffer.begin() + n, '\0');
        if (!out.write(buffer.data(), n))
            return false;
        from += n;
    }
    return true;
}

// The program's own files are read only under their own names, as they are written.
bool isOwnRecordFile(const QString& path)
{
    return samePath(path, ArbeitsdateiPfad()) || samePath(path, WiederaufnahmeDateiPfad())
           || samePath(path, KompaktierungsDateiPfad());
}

// A file that cannot be read: the message and its reason.
KopierFehler readFailure(const QString& path, const QString& reason)
{
    return KopierFehler{readFailureMessage(path, reason), reason};
}

// Bytes [from, to) of the old target into the new one (copyRange); a failure to read the old
// target is named in `failure`, a failure to write is the writer's.
bool copyFromOldTarget(platform::RegularFileReader& old, const QString& target, qint64 from, qint64 to,
                       platform::SafeFileWriter& out, KopierFehler& failure)
{
    QString error;
    if (copyRange(old, from, to, out, &error))
        return true;
    if (!error.isEmpty())
        failure = readFailure(target, error);
    return false;
}

// Appending keeps the target's first `kept` bytes in front (a shorter target gets empty
// records up to there); `old` is the target opened for reading, when there is one.
bool keepTargetFront(platform::RegularFileReader& old, const QString& target, qint64 kept,
                     platform::SafeFileWriter& out, KopierFehler& failure)
{
    if (QFileInfo::exists(target) && !old.open(target)) {
        failure = readFailure(target, old.errorString());
        return false;
    }
    return copyFromOldTarget(old, target, 0, kept, out, failure);
}

// The live records of a chunk of `n` records move to its front, renumbered from `running` + 1;
// the rest is dropped. `live` is how many there are. False when the numbers run out.
bool gatherLiveRecords(char* chunk, qint64 n, int32_t& running, qint64& live)
{
    live = 0;
    for (qint64 k = 0; k < n; ++k) {
        const char* record = chunk + k * kRecordSize;
        if (rawGeloescht(record) != 0 || rawNr(record) < 1)
            continue;
        if (running == std::numeric_limits<int32_t>::max())
            return false;
        char* place = chunk + live * kRecordSize;
        if (place != record)
            std::memcpy(place, record, kRecordSize);
        platform::writeLittleEndian<qint32>(place, ++running);
        ++live;
    }
    return true;
}

// The source's live records, renumbered, into the new target, a chunk at a time; `copied` counts
// them. A trailing part of the source is not a record.
bool copyLiveRecords(platform::RegularFileReader& in, const QString& source, platform::SafeFileWriter& out,
                     int32_t& running, qint64& copied, KopierFehler& failure)
{
    const qint64 count = in.size() / kRecordSize;
    std::vector<char> chunk(static_cast<size_t>(kChunkRecords * kRecordSize));
    for (qint64 i = 0; i < count;) {
        // The holes of a sparse file hold only empty records: go on where data begins.
        i = std::max(i, in.nextData(i * kRecordSize) / kRecordSize);
        if (i >= count)
            break;
        const qint64 n = std::min(kChunkRecords, count - i);
        if (!in.readAt(i * kRecordSize, chunk.data(), n * kRecordSize)) {
            failure = readFailure(source, in.errorString());
            return false;
        }
        qint64 live = 0;
        if (!gatherLiveRecords(chunk.data(), n, running, live)) {
            failure = readFailure(source, QStringLiteral("Zu viele Datensätze."));
            return false;
        }
        if (live > 0 && !out.write(chunk.data(), live * kRecordSize))
            return false;
        copied += live;
        i += n;
    }
    return true;
}

// A source without a live record, refused: the target stays as it is.
KopierFehler emptySourceRefusal(const QString& source)
{
    const QString reason = QStringLiteral("Die Datei enthält keinen Datensatz.");
    return KopierFehler{source + QChar('\r') + reason
                            + QStringLiteral(" Es wurde nichts eingelesen; die Datensätze bleiben, wie sie sind."),
                        reason};
}

// Writes the copy into a new file beside the target, which replaces the target only when it is
// complete and on the disk; `running` is the number of the last record written. Nothing when it
// succeeded, else what could not be read or written (the target is as it was).
std::optional<KopierFehler> writeCopy(platform::RegularFileReader& in, const QString& source, const QString& target,
                                      bool appending, LeereQuelle leer, int32_t& running)
{
    // The program's own files are never written through a link planted under their names.
    platform::SafeFileWriter out(target, isOwnRecordFile(target) ? platform::LinkedTarget::Replace
                                                                 : platform::LinkedTarget::WriteThrough);
    KopierFehler failure; // set when a file to be read fails; else a failure is the writer's
    bool ok = out.open();

    // Appending keeps the target's first `running` records in front; records of the old target
    // beyond them are overwritten by the new ones, as writing by number does, and any rest of it
    // stays behind them.
    platform::RegularFileReader old;
    const qint64 kept = static_cast<qint64>(running) * kRecordSize;
    if (ok && appending)
        ok = keepTargetFront(old, target, kept, out, failure);
    qint64 copied = 0;
    if (ok)
        ok = copyLiveRecords(in, source, out, running, copied, failure);
    const qint64 rest = kept + copied * kRecordSize;
    if (ok && appending && old.size() > rest)
        ok = copyFromOldTarget(old, target, rest, old.size(), out, failure);

    const bool refused = ok && copied == 0 && leer == LeereQuelle::Ablehnen;
    if (refused)
        failure = emptySourceRefusal(source);
    if (ok && !refused)
        ok = out.commit();
    else
        out.cancel();
    ok = ok && !refused;
    old.close();

    if (ok)
        return std::nullopt;
    if (!failure.meldung.isEmpty())
        return failure;
    return KopierFehler{platform::writeFailureMessage(out), out.errorString()};
}

} // namespace

bool DatensaetzeKopieren(const QString& source, const QString& target, int16_t append, LeereQuelle leer,
                         KopierFehler* fehler)
{
    // One failure, shown or handed to the caller.
    const auto fail = [fehler](const KopierFehler& failure) {
        if (fehler)
            *fehler = failure;
        else
            showCopyFailure(failure.meldung);
        return false;
    };
    platform::RegularFileReader in;
    if (!in.open(source, isOwnRecordFile(source) ? platform::LinkedFile::Refuse : platform::LinkedFile::Follow))
        return fail(readFailure(source, in.errorString()));

    const bool appending = append == kTrue;
    int32_t running = appending ? std::max<int32_t>(zustand().AnzahlDatensaetze, 0) : 0;

    // The work file is closed while it is replaced and opened again afterwards.
    const bool workFileInvolved =
        workFile().isOpen() && (samePath(target, workFile().path()) || samePath(source, workFile().path()));
    const QString workPath = workFile().path();
    if (workFileInvolved)
        workFile().close();
    // The source is streamed: memory does not grow with it.
    const std::optional<KopierFehler> failure = writeCopy(in, source, target, appending, leer, running);
    if (workFileInvolved)
        workFile().open(workPath);
    if (!failure) {
        zustand().AnzahlDatensaetze = running;
        return true;
    }
    // One message: what could not be read or written; the target is as it was.
    return fail(*failure);
}

int32_t LebendeDatensaetze(const QString& path)
{
    platform::RegularFileReader in;
    if (!in.open(path))
        return -1;
    const qint64 count = in.size() / kRecordSize;
    int32_t live = 0;
    char head[8];
    for (qint64 i = 0; i < count; ++i) {
        // The holes of a sparse file hold only empty records.
        i = std::max(i, in.nextData(i * kRecordSize) / kRecordSize);
        if (i >= count)
            break;
        if (!in.readAt(i * kRecordSize, head, sizeof head))
            return -1;
        if (rawGeloescht(head) == 0 && rawNr(head) >= 1 && live < std::numeric_limits<int32_t>::max())
            ++live;
    }
    return live;
}

} // namespace records
