#include "records/record_file.h"

#include "platform/message_service.h"
#include "platform/program_folder.h"
#include "records/program_state.h"

#include <QFileInfo>
#include <QSaveFile>
#include <vector>

namespace records {

bool RecordFile::open(const QString& path, Mode mode)
{
    close();
    file_.setFileName(path);
    // Unbuffered: every record goes straight to the operating system, so another reader of
    // the same file (a copy, a second handle) always sees what was written.
    const QIODevice::OpenMode flags = (mode == Mode::ReadWrite ? QIODevice::ReadWrite
                                                               : QIODevice::ReadOnly)
                                      | QIODevice::Unbuffered;
    if (!file_.open(flags))
        return false;
    size_ = file_.size();
    return true;
}

void RecordFile::close()
{
    if (file_.isOpen())
        file_.close();
    size_ = 0;
}

int32_t RecordFile::count() const
{
    if (!file_.isOpen())
        return 0;
    return static_cast<int32_t>(size_ / kRecordSize);
}

bool RecordFile::read(int32_t n, ProbenDatensatz& record)
{
    if (!file_.isOpen() || n < 1) {
        record = ProbenDatensatz{};
        return file_.isOpen();
    }
    const qint64 offset = static_cast<qint64>(n - 1) * kRecordSize;
    if (offset + kRecordSize > size_) {
        record = ProbenDatensatz{};
        return true;
    }
    char buffer[kRecordSize];
    if (!file_.seek(offset) || file_.read(buffer, kRecordSize) != kRecordSize) {
        record = ProbenDatensatz{};
        return false;
    }
    record = fromBytes(buffer, kRecordSize);
    return true;
}

bool RecordFile::write(int32_t n, const ProbenDatensatz& record)
{
    if (!file_.isOpen() || n < 1)
        return false;
    const qint64 offset = static_cast<qint64>(n - 1) * kRecordSize;
    // A trailing part shorter than a record is cut back first, so that the file stays a
    // whole number of records; a gap before n is filled with empty records.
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
    char buffer[kRecordSize];
    toBytes(record, buffer);
    if (!file_.seek(offset) || file_.write(buffer, kRecordSize) != kRecordSize) {
        size_ = file_.size();
        return false;
    }
    size_ = std::max(size_, offset + kRecordSize);
    return true;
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

bool ArbeitsdateiOeffnen()
{
    const QString path = ArbeitsdateiPfad();
    if (workFile().isOpen() && workFile().path() == path)
        return true;
    if (!workFile().open(path)) {
        platform::messageService().show(
            QStringLiteral("Die Arbeitsdatei kann nicht geöffnet werden:") + QChar('\r') + path,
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

// Reads every live record of the source. False when the source cannot be opened or read.
bool readLiveRecords(const QString& source, std::vector<ProbenDatensatz>& live)
{
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 count = file.size() / kRecordSize;
    live.reserve(static_cast<size_t>(count));
    char buffer[kRecordSize];
    for (qint64 i = 0; i < count; ++i) {
        if (file.read(buffer, kRecordSize) != kRecordSize)
            return false;
        ProbenDatensatz record = fromBytes(buffer, kRecordSize);
        if (record.Geloescht != 0 || record.Nr < 1)
            continue;
        live.push_back(std::move(record));
    }
    return true;
}

} // namespace

bool DatensaetzeKopieren(const QString& source, const QString& target, int16_t append)
{
    std::vector<ProbenDatensatz> live;
    if (!readLiveRecords(source, live))
        return false;

    const bool appending = append == kTrue;
    int32_t running = appending ? zustand().AnzahlDatensaetze : 0;

    // The work file is closed while it is replaced and opened again afterwards.
    const bool workFileInvolved = workFile().isOpen()
                                  && (samePath(target, workFile().path())
                                      || samePath(source, workFile().path()));
    const QString workPath = workFile().path();
    if (workFileInvolved)
        workFile().close();

    bool ok = true;
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) {
        ok = false;
    } else {
        if (appending) {
            // Appending keeps the target's records in front: the new file starts as a copy of it,
            // cut or padded to exactly `running` records when it holds another number.
            // A target that exists but cannot be read whole fails the copy: its records
            // must not be replaced by empty ones.
            QFile old(target);
            qint64 kept = 0;
            const qint64 wanted = static_cast<qint64>(running) * kRecordSize;
            if (old.exists()) {
                ok = old.open(QIODevice::ReadOnly);
                const qint64 oldSize = ok ? old.size() : 0;
                while (ok && kept < oldSize) {
                    const QByteArray chunk = old.read(std::min<qint64>(1 << 20, oldSize - kept));
                    ok = !chunk.isEmpty() && out.write(chunk) == chunk.size();
                    kept += chunk.size();
                }
            }
            // Records beyond `running` in the old target are overwritten in place below,
            // as writing by number does; a shorter target gets empty records up to `running`.
            if (ok && kept < wanted) {
                const QByteArray zeros(static_cast<qsizetype>(wanted - kept), '\0');
                ok = out.write(zeros) == zeros.size();
                kept = wanted;
            }
            if (ok && kept > wanted) {
                // Position after the first `running` records; later records get overwritten.
                ok = out.seek(wanted);
            }
        }
        char buffer[kRecordSize];
        for (ProbenDatensatz& record : live) {
            if (!ok)
                break;
            ++running;
            record.Nr = running;
            toBytes(record, buffer);
            ok = out.write(buffer, kRecordSize) == kRecordSize;
        }
        if (ok)
            ok = out.commit();
        else
            out.cancelWriting();
    }

    if (workFileInvolved)
        workFile().open(workPath);
    if (ok)
        zustand().AnzahlDatensaetze = running;
    return ok;
}

} // namespace records
