#include "worktable/temp_database.h"

#include "calc/progress_service.h"
#include "platform/own_file.h"
#include "platform/program_folder.h"
#include "platform/safe_file.h"
#include "records/program_state.h"
#include "records/record_file.h"
#include "worktable/columns.h"
#include "worktable/sqlite_handles.h"
#include "worktable/window_services.h"
#include "worktable/work_table.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

#include <cerrno>
#include <initializer_list>
#include <fcntl.h>
#include <unistd.h>

namespace worktable {

namespace {

const QString kCheckConnection = QStringLiteral("siltavo_kfTabTemp_check");
const QString kCreateConnection = QStringLiteral("siltavo_kfTabTemp_create");
const QString kReplacedMeanwhile =
    QStringLiteral("Die Datei wurde beim Öffnen durch eine Verknüpfung oder eine andere Datei ersetzt.");

// Every SQLite file begins with these 16 bytes.
constexpr char kSqliteHeader[] = "SQLite format 3";

bool hasSqliteHeader(const QString& path)
{
    platform::RegularFileReader file;
    char head[16];
    return file.open(path, platform::LinkedFile::Refuse) && file.size() >= 16 && file.readAt(0, head, 16)
           && QByteArray(head, 16) == QByteArray(kSqliteHeader, 16);
}

// The page size of a database we create (see createTempDatabase).
constexpr int kPageSize = 65536;

// Whether SQLite locks the database file as it always does; off where the program folder's file
// system keeps no locks and the user chose to work without them.
bool& fileLocks()
{
    static bool on = true;
    return on;
}

// The statements that make our layout, in order: the version table, its row, the work table.
// A database we keep holds exactly the objects they make, with these very statements.
QStringList layoutStatements()
{
    QString columnsSql;
    for (int c = 0; c < kColumnCount; ++c) {
        if (c > 0)
            columnsSql += QLatin1Char(',');
        columnsSql += quotedName(c) + QLatin1Char(' ') + sqlType(columns()[static_cast<size_t>(c)].type);
    }
    const QString version = QString::fromUtf16(kVersionTable);
    return {
        QStringLiteral("CREATE TABLE \"%1\" (\"Version\" TEXT)").arg(version),
        QStringLiteral("INSERT INTO \"%1\" (\"Version\") VALUES ('registered')").arg(version),
        QStringLiteral("CREATE TABLE \"kfTabTemp\" (%1)").arg(columnsSql),
    };
}

// The checks of a database that opened: undamaged, our page size, the version table, kfTabTemp
// of our columns.
bool holdsCurrentTables(QSqlDatabase& db)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // A file of smaller pages (made by an earlier version) is rebuilt like an outdated layout:
    // every reload would otherwise visit sixteen times the pages.
    if (!query.exec(QStringLiteral("PRAGMA page_size")) || !query.next() || query.value(0).toInt() != kPageSize)
        return false;
    if (!query.exec(QStringLiteral("PRAGMA quick_check")) || !query.next()
        || query.value(0).toString() != QStringLiteral("ok"))
        return false;

    // The version table (whatever it holds) and kfTabTemp exactly as we make it; other tables may
    // stand beside them (nothing of ours touches them). Any trigger, view or index, and a
    // kfTabTemp with a default, a check or a generated column, would run something of its own
    // when the table is used: such a file is not current and is replaced, unused.
    const QString tableSql = layoutStatements().value(2);
    bool version = false;
    bool table = false;
    if (!query.exec(QStringLiteral("SELECT type, name, sql FROM sqlite_master")))
        return false;
    while (query.next()) {
        const QString type = query.value(0).toString();
        const QString name = query.value(1).toString();
        if (type == QStringLiteral("index") && query.value(2).isNull())
            continue; // SQLite's own index of a table's unique key
        if (type != QStringLiteral("table"))
            return false;
        if (name == QString::fromUtf16(kVersionTable))
            version = true;
        else if (name == QStringLiteral("kfTabTemp")) {
            if (query.value(2).toString() != tableSql)
                return false;
            table = true;
        }
    }
    if (!version || !table)
        return false;

    if (!query.exec(QStringLiteral("PRAGMA table_info(\"kfTabTemp\")")))
        return false;
    int column = 0;
    while (query.next()) {
        if (column >= kColumnCount)
            return false;
        const Column& expected = columns()[static_cast<size_t>(column)];
        if (query.value(1).toString() != columnName(column)
            || query.value(2).toString().toUpper() != sqlType(expected.type) || query.value(3).toInt() != 0
            || query.value(5).toInt() != 0)
            return false;
        ++column;
    }
    return column == kColumnCount;
}

// Deletes the database file and the journal files SQLite may have left beside it (a stale
// journal must never be applied to the new file). Names are removed as they are: a link goes,
// what it names stays. False when the database file stays.
void removeFiles(const QString& path, std::initializer_list<const char*> suffixes)
{
    for (const char* suffix : suffixes)
        ::unlink(QFile::encodeName(path + QLatin1String(suffix)).constData());
}

bool removeDatabaseFiles(const QString& path)
{
    removeFiles(path, {"-journal", "-wal", "-shm"});
    return ::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT;
}

// The names of the files SQLite keeps beside the database.
constexpr const char* kSideSuffixes[] = {"-journal", "-wal", "-shm"};

// Before any open of the database: each side name is free or a regular file of one name (a
// rollback journal, which SQLite reads; the write-ahead files go in any case: the table keeps its
// journal in memory and needs none of them, and SQLite writes into them even when it only reads
// a database in that mode). A link, a second name of a hard-linked file, a named pipe (which
// SQLite would open and wait on for ever), a socket, a device or an empty folder goes; what a link
// names and the other name of a hard link stay as they are. False, with the side file's name in
// *blocked and the reason, when something stays under a name (a folder that holds files).
bool clearSideNames(const QString& path, QString* reason, QString* blocked)
{
    for (const char* suffix : kSideSuffixes) {
        const QString side = path + QLatin1String(suffix);
        const bool journal = qstrcmp(suffix, "-journal") == 0;
        QString error;
        if (!platform::clearOwnName(side, journal ? platform::RegularFile::Keep : platform::RegularFile::Remove,
                                    &error)) {
            if (reason)
                *reason = error;
            if (blocked)
                *blocked = side;
            return false;
        }
    }
    return true;
}

// The new database's file, empty, made by us under its own name (SQLite takes an empty file
// for a new database): SQLite would create the file a link planted meanwhile names.
bool createEmptyFile(const QString& path, QString* error)
{
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
        *error = platform::systemErrorText(errno);
        return false;
    }
    ::close(fd);
    return true;
}

} // namespace

void setTempDatabaseFileLocks(bool on)
{
    fileLocks() = on;
}

void pointAtTempDatabase(QSqlDatabase& db, const QString& path, bool readOnly)
{
    guardSqliteOpens();
    QStringList options;
    if (readOnly)
        options << QStringLiteral("QSQLITE_OPEN_READONLY");
    if (fileLocks()) {
        db.setDatabaseName(path);
    } else {
        // SQLite's unix VFS without any file locking (guarded as every open: guardSqliteOpens):
        // the one program in the folder is the user's word, as the lock of the folder could not
        // be had either.
        options << QStringLiteral("QSQLITE_OPEN_URI");
        db.setDatabaseName(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) + QStringLiteral("?vfs=")
                           + QLatin1String(kSqliteNoLockVfs));
    }
    db.setConnectOptions(options.join(QLatin1Char(';')));
}

QString tempDatabasePath()
{
    const records::Programmzustand& z = records::zustand();
    if (z.ProgrammPfad.isEmpty() || z.TempDatenbankName.isEmpty())
        return platform::programFile(QStringLiteral("_NRV_Siltavo.tmp"));
    return z.ProgrammPfad + z.TempDatenbankName;
}

bool opensOwnFile(const QSqlDatabase& db, const QString& path, const platform::FileId& checked)
{
    if (!checked.isValid() || platform::ownFileId(path) != checked)
        return false;
    // SQLite names the file it opened as it resolved the path: a link it followed leads elsewhere.
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA database_list")))
        return false;
    while (query.next()) {
        if (query.value(1).toString() == QStringLiteral("main"))
            return platform::ownFileId(query.value(2).toString()) == checked;
    }
    return false;
}

bool hasCurrentLayout(const QString& path)
{
    const platform::FileId file = platform::ownFileId(path);
    if (!file.isValid() || !hasSqliteHeader(path))
        return false;
    bool current = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kCheckConnection);
        pointAtTempDatabase(db, path, true);
        if (db.open())
            current = opensOwnFile(db, path, file) && holdsCurrentTables(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(kCheckConnection);
    return current;
}

bool createTempDatabase(const QString& path, QString* error, bool* diskFull)
{
    bool ok = false;
    QString text;
    bool full = false;
    // The error of a failed step: its text, and whether SQLite found the disk full.
    const auto note = [&](const QSqlError& e) {
        text = sqliteErrorText(e);
        full = e.nativeErrorCode() == QStringLiteral("13"); // SQLITE_FULL
    };
    const bool made = platform::claimOwnFile(path, &text, platform::SecondName::Drop) && createEmptyFile(path, &text);
    const platform::FileId file = platform::ownFileId(path);
    if (made) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kCreateConnection);
        pointAtTempDatabase(db, path);
        // Large pages, set before the first table: a reload empties the table, which visits
        // every page, and fills it again; 10,000 rows take about 100 pages of 64 KB instead of
        // 1,700 of 4 KB.
        // Statements of their own, also for the transaction: their errors carry SQLite's code.
        const auto run = [&](const QString& sql) {
            QSqlQuery statement(db);
            if (statement.exec(sql))
                return true;
            note(statement.lastError());
            return false;
        };
        bool begun = db.open();
        if (!begun)
            note(db.lastError());
        if (begun && !opensOwnFile(db, path, file)) {
            text = kReplacedMeanwhile;
            begun = false;
        }
        begun = begun && run(QStringLiteral("PRAGMA page_size = %1").arg(kPageSize)) && run(QStringLiteral("BEGIN"));
        if (begun) {
            ok = true;
            QSqlQuery query(db);
            for (const QString& sql : layoutStatements()) {
                if (!query.exec(sql)) {
                    note(query.lastError());
                    ok = false;
                    break;
                }
            }
            query.finish();
            ok = ok && run(QStringLiteral("COMMIT"));
            if (!ok) {
                QSqlQuery rollback(db);
                rollback.exec(QStringLiteral("ROLLBACK"));
            }
        }
        db.close();
    }
    if (made)
        QSqlDatabase::removeDatabase(kCreateConnection);
    if (error)
        *error = text;
    if (diskFull)
        *diskFull = !ok && full;
    return ok;
}

DatenbankStand TempDatenbankBereitstellen(QString* reason, QString* blocked)
{
    const QString path = tempDatabasePath();
    // Our own connection lets go of the file before it is checked or replaced.
    workTable().close();
    // A link under the name goes (what it names is another program's business); a database
    // with a second name loses this name (its rows are a display copy of the work file and are
    // made anew), so that the other name's program keeps its table. A folder or another kind of
    // file stays, and the table cannot be had.
    QString claimError;
    if (!platform::claimOwnFile(path, &claimError, platform::SecondName::Drop)) {
        if (reason)
            *reason = claimError;
        if (blocked)
            *blocked = path;
        return DatenbankStand::KeineGewoehnlicheDatei;
    }
    // The side files are cleared before any open (clearSideNames). A rollback journal is only
    // read before the check (a stale one marks the database as not current) and goes with the
    // database when it is replaced.
    if (!clearSideNames(path, reason, blocked))
        return DatenbankStand::KeineGewoehnlicheDatei;

    if (QFileInfo::exists(path) && !hasCurrentLayout(path)) {
        if (!removeDatabaseFiles(path))
            return DatenbankStand::NichtLoeschbar;
        calc::progressService().processEvents();
    }
    if (QFileInfo::exists(path))
        return DatenbankStand::Bereit;
    bool full = false;
    QString createError;
    if (createTempDatabase(path, &createError, &full))
        return DatenbankStand::Bereit;
    if (reason)
        *reason = createError;
    // No empty or half-made file stays, which a later step would take for the database.
    removeDatabaseFiles(path);
    // SQLite names a full disk only where a write found no room; a file it could not create for
    // want of a file entry (inode) is a full disk too.
    full = full || platform::fileSystemFull(QFileInfo(path).absolutePath(), 1);
    return full ? DatenbankStand::DatentraegerVoll : DatenbankStand::NichtAngelegt;
}

QString tempDatabaseUnusableMessage(const QString& reason, const QString& blocked)
{
    const QChar cr(u'\r');
    const QString database = tempDatabasePath();
    const bool sideFile = !blocked.isEmpty() && blocked != database;
    return (sideFile
                ? QStringLiteral("Eine Hilfsdatei der temporären Datenbank kann nicht angelegt werden:") + cr + blocked
                : QStringLiteral("Die temporäre Datenbank kann nicht angelegt werden:") + cr + database)
           + cr + reason + cr + records::regularFileRemedy();
}

QString tempDatabaseNotCreatedMessage(const QString& reason)
{
    const QChar cr(u'\r');
    return QStringLiteral("Die temporäre Datenbank kann nicht angelegt werden:") + cr + tempDatabasePath() + cr
           + (reason.isEmpty() ? QStringLiteral("Die Ursache ist unbekannt.") : reason) + cr
           + QStringLiteral("Ohne sie kann NRV-Siltavo keine Datensätze führen. Bitte starten Sie das Programm aus "
                            "einem Ordner auf einem lokalen Datenträger, in den Sie schreiben dürfen.");
}

void TempDatenbankAnlegen()
{
    QString reason;
    QString blocked;
    const DatenbankStand stand = TempDatenbankBereitstellen(&reason, &blocked);
    if (stand == DatenbankStand::NichtLoeschbar)
        showError(QStringLiteral("Die temporäre Datenbank ist veraltet oder beschädigt und kann nicht "
                                 "gelöscht werden:")
                  + QChar(u'\r') + tempDatabasePath() + QChar(u'\r')
                  + QStringLiteral("Die Tabelle der Datensätze bleibt leer."));
    else if (stand == DatenbankStand::KeineGewoehnlicheDatei)
        showError(tempDatabaseUnusableMessage(reason, blocked));
    else if (stand == DatenbankStand::NichtAngelegt)
        showError(tempDatabaseNotCreatedMessage(reason));
    TabelleBinden();
}

bool TempDatenbankErneuern()
{
    const QString path = tempDatabasePath();
    WorkTable& table = workTable();
    table.close();
    if (!platform::claimOwnFile(path, nullptr, platform::SecondName::Drop) || !clearSideNames(path, nullptr, nullptr)
        || !removeDatabaseFiles(path) || !createTempDatabase(path))
        return false;
    return table.open(path);
}

bool TabelleBinden()
{
    WorkTable& table = workTable();
    const QString path = tempDatabasePath();
    bool ok = table.isOpen() || table.open(path);
    if (ok)
        ok = table.refresh();
    tableControls().setCaption(QStringLiteral("Datensatz"));
    table.bind();
    return ok;
}

} // namespace worktable
