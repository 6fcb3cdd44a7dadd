#include "worktable/temp_database.h"

#include "calc/progress_service.h"
#include "platform/program_folder.h"
#include "records/program_state.h"
#include "worktable/columns.h"
#include "worktable/window_services.h"
#include "worktable/work_table.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace worktable {

namespace {

const QString kCheckConnection = QStringLiteral("siltavo_kfTabTemp_check");
const QString kCreateConnection = QStringLiteral("siltavo_kfTabTemp_create");

// Every SQLite file begins with these 16 bytes.
constexpr char kSqliteHeader[] = "SQLite format 3";

bool hasSqliteHeader(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(16);
    return head == QByteArray(kSqliteHeader, 16);
}

// The page size of a database we create (see createTempDatabase).
constexpr int kPageSize = 65536;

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

    bool version = false;
    if (!query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'")))
        return false;
    while (query.next()) {
        if (query.value(0).toString() == QString::fromUtf16(kVersionTable))
            version = true;
    }
    if (!version)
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
// journal must never be applied to the new file). False when the database file stays.
bool removeDatabaseFiles(const QString& path)
{
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        const QString side = path + QLatin1String(suffix);
        if (QFileInfo::exists(side))
            QFile::remove(side);
    }
    return QFile::remove(path) || !QFileInfo::exists(path);
}

} // namespace

QString tempDatabasePath()
{
    const records::Programmzustand& z = records::zustand();
    if (z.ProgrammPfad.isEmpty() || z.TempDatenbankName.isEmpty())
        return platform::programFile(QStringLiteral("_NRV_Siltavo.tmp"));
    return z.ProgrammPfad + z.TempDatenbankName;
}

bool hasCurrentLayout(const QString& path)
{
    if (!QFileInfo(path).isFile() || !hasSqliteHeader(path))
        return false;
    bool current = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kCheckConnection);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open())
            current = holdsCurrentTables(db);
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
        text = e.text();
        full = e.nativeErrorCode() == QStringLiteral("13"); // SQLITE_FULL
    };
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kCreateConnection);
        db.setDatabaseName(path);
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
        begun = begun && run(QStringLiteral("PRAGMA page_size = %1").arg(kPageSize)) && run(QStringLiteral("BEGIN"));
        if (begun) {
            QString columnsSql;
            for (int c = 0; c < kColumnCount; ++c) {
                if (c > 0)
                    columnsSql += QLatin1Char(',');
                columnsSql += quotedName(c) + QLatin1Char(' ') + sqlType(columns()[static_cast<size_t>(c)].type);
            }
            const QString version = QString::fromUtf16(kVersionTable);
            const QStringList statements{
                QStringLiteral("CREATE TABLE \"%1\" (\"Version\" TEXT)").arg(version),
                QStringLiteral("INSERT INTO \"%1\" (\"Version\") VALUES ('registered')").arg(version),
                QStringLiteral("CREATE TABLE \"kfTabTemp\" (%1)").arg(columnsSql),
            };
            ok = true;
            QSqlQuery query(db);
            for (const QString& sql : statements) {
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
    QSqlDatabase::removeDatabase(kCreateConnection);
    if (error)
        *error = text;
    if (diskFull)
        *diskFull = !ok && full;
    return ok;
}

DatenbankStand TempDatenbankBereitstellen()
{
    const QString path = tempDatabasePath();
    // Our own connection lets go of the file before it is checked or replaced.
    workTable().close();

    if (QFileInfo::exists(path) && !hasCurrentLayout(path)) {
        if (!removeDatabaseFiles(path))
            return DatenbankStand::NichtLoeschbar;
        calc::progressService().processEvents();
    }
    if (QFileInfo::exists(path))
        return DatenbankStand::Bereit;
    bool full = false;
    if (createTempDatabase(path, nullptr, &full))
        return DatenbankStand::Bereit;
    // No empty or half-made file stays, which a later step would take for the database.
    removeDatabaseFiles(path);
    return full ? DatenbankStand::DatentraegerVoll : DatenbankStand::NichtAngelegt;
}

void TempDatenbankAnlegen()
{
    if (TempDatenbankBereitstellen() == DatenbankStand::NichtLoeschbar)
        showError(QStringLiteral("Die temporäre Datenbank ist veraltet oder beschädigt und kann nicht "
                                 "gelöscht werden:")
                  + QChar(u'\r') + tempDatabasePath() + QChar(u'\r')
                  + QStringLiteral("Die Tabelle der Datensätze bleibt leer."));
    TabelleBinden();
}

bool TempDatenbankErneuern()
{
    const QString path = tempDatabasePath();
    WorkTable& table = workTable();
    table.close();
    if (!removeDatabaseFiles(path) || !createTempDatabase(path))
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
