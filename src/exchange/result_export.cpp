/*
 * Saves the work table as a new table of an SQLite database by one of two routes that share the
 * same copy step. An existing database is changed inside a transaction; a missing one is built in
 * memory, serialized and written as a whole file. On both routes the temporary database is
 * attached to the target's connection, so SQLite moves the rows itself. Error texts travel up
 * through a QString pointer, and the exported function at the end turns them into the one message.
 */
#include "exchange/result_export.h"

#include "platform/clock.h"
#include "platform/date_text.h"
#include "platform/message_service.h"
#include "platform/safe_file.h"
#include "records/program_state.h"
#include "worktable/columns.h"
#include "worktable/sqlite_handles.h"
#include "worktable/temp_database.h"
#include "worktable/window_services.h"

#include <QFile>
#include <QFileInfo>

namespace exchange {

namespace {

constexpr QChar kCR = QChar(u'\r');

// A table name cannot be bound as a parameter, so it goes into the statement text as a quoted
// identifier. Quotes inside are doubled: a"b becomes "a""b".
QString quoted(const QString& name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// One statement with its text parameters bound in order (never pasted into the text).
bool run(sqlite3* db, const QString& sql, const QStringList& parameters, QString* error, bool* hasRow = nullptr)
{
    worktable::SqliteStatement statement = worktable::sqlitePrepare(db, sql);
    if (!statement) {
        *error = worktable::sqliteMessage(db);
        return false;
    }
    sqlite3_stmt* raw = statement.get();
    // Keeps the UTF-8 bytes alive until the step has run: SQLITE_STATIC makes SQLite read them in
    // place instead of copying them.
    std::vector<QByteArray> values;
    for (const QString& p : parameters)
        values.push_back(p.toUtf8());
    // SQLite counts parameters from 1, so value 0 belongs to ?1.
    for (size_t i = 0; i < values.size(); ++i)
        sqlite3_bind_text(raw, static_cast<int>(i + 1), values[i].constData(), static_cast<int>(values[i].size()),
                          SQLITE_STATIC);
    // One step runs a statement without result rows to its end. Of a query it fetches just the
    // first row, which is enough to tell whether there is one.
    const int step = sqlite3_step(raw);
    if (step != SQLITE_DONE && step != SQLITE_ROW) {
        *error = worktable::sqliteMessage(db);
        return false;
    }
    if (hasRow)
        *hasRow = step == SQLITE_ROW;
    return true;
}

bool hasSqliteHeader(const QString& path)
{
    // The header is 15 characters and a zero byte, hence the explicit length of 16. A shorter
    // file, an empty one included, compares unequal and is not taken for a database.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(16) == QByteArray("SQLite format 3", 16);
}

// Copies kfTabTemp into a new table of the open database `raw`.
bool copyTableInto(sqlite3* raw, const QString& name, QString* error)
{
    // The temporary database joins by its path as a bound value: an apostrophe or any other
    // character of the program folder stays a character of the path.
    if (!run(raw, QStringLiteral("ATTACH DATABASE ?1 AS quelle"), {worktable::tempDatabasePath()}, error))
        return false;
    // IMMEDIATE takes the write lock at once, so no other connection can create a table of this
    // name between the check below and CREATE TABLE.
    if (!run(raw, QStringLiteral("BEGIN IMMEDIATE"), {}, error))
        return false;
    // The rollback's own error goes into `ignored`, so `error` keeps the text of the step that
    // failed first. It returns false so that callers can pass its result straight on.
    auto rollback = [&] {
        QString ignored;
        run(raw, QStringLiteral("ROLLBACK"), {}, &ignored);
        return false;
    };
    bool taken = false;
    // Tables, views and indexes share one set of names in SQLite, and letter case does not tell
    // them apart, so all three are searched without regard to case. The prefix main keeps the
    // attached source out of the search.
    if (!run(raw,
             QStringLiteral("SELECT 1 FROM main.sqlite_master WHERE type IN ('table', 'view', 'index') "
                            "AND name = ?1 COLLATE NOCASE"),
             {name}, error, &taken))
        return rollback();
    if (taken) {
        *error = QStringLiteral("Die Tabelle '%1' gibt es dort schon.").arg(name);
        return rollback();
    }
    QString definition, list;
    // Both lists are built in the same column order. The INSERT uses `list` for its target and for
    // its SELECT, so each value lands in the column of its own name.
    for (int c = 0; c < worktable::kColumnCount; ++c) {
        const QString separator = c ? QStringLiteral(", ") : QString();
        definition += separator + worktable::quotedName(c) + QLatin1Char(' ')
                      + worktable::sqlType(worktable::columns()[static_cast<size_t>(c)].type);
        list += separator + worktable::quotedName(c);
    }
    if (!run(raw, QStringLiteral("CREATE TABLE main.%1 (%2)").arg(quoted(name), definition), {}, error)
        || !run(raw,
                QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM quelle.\"kfTabTemp\" ORDER BY rowid")
                    .arg(quoted(name), list),
                {}, error)
        || !run(raw, QStringLiteral("COMMIT"), {}, error))
        return rollback();
    return run(raw, QStringLiteral("DETACH DATABASE quelle"), {}, error);
}

worktable::SqliteDatabase openDatabase(const QString& file, int flags, QString* error)
{
    worktable::guardSqliteOpens();
    sqlite3* raw = nullptr;
    // SQLite usually hands back a handle even when opening fails. Its message is read first, then
    // the handle is closed, because no owner has taken it yet.
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &raw, flags, nullptr) != SQLITE_OK) {
        *error = worktable::sqliteMessage(raw);
        sqlite3_close(raw);
        return worktable::SqliteDatabase();
    }
    // A lock held by another connection is waited for up to 5000 ms before a statement fails.
    sqlite3_busy_timeout(raw, 5000);
    return worktable::SqliteDatabase(raw);
}

// Copies kfTabTemp into a new table of the existing database at `file`.
bool writeTable(const QString& file, const QString& name, QString* error)
{
    // Opened without the CREATE flag: a file that has vanished since the caller looked gives an
    // error instead of a new empty database.
    worktable::SqliteDatabase db = openDatabase(file, SQLITE_OPEN_READWRITE, error);
    if (!db || !copyTableInto(db.get(), name, error))
        return false;
    // The handle is taken from its owner and closed by hand because a destructor could not report
    // that closing failed.
    if (sqlite3_close(db.release()) != SQLITE_OK) {
        *error = QStringLiteral("Die Datenbank lässt sich nicht schließen.");
        return false;
    }
    return true;
}

// A new database holding the table, built in memory: its bytes, or empty after a failure.
QByteArray newDatabaseBytes(const QString& name, QString* error)
{
    worktable::SqliteDatabase db =
        openDatabase(QStringLiteral(":memory:"), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
    if (!db || !copyTableInto(db.get(), name, error))
        return QByteArray();
    sqlite3_int64 size = 0;
    // The serialized image is what the database would be as a file on disk. SQLite allocates it
    // for the caller, so it is copied and then given back with sqlite3_free.
    unsigned char* data = sqlite3_serialize(db.get(), "main", &size, 0);
    if (!data) {
        *error = QStringLiteral("Die Datenbank kann nicht im Speicher angelegt werden.");
        return QByteArray();
    }
    QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    sqlite3_free(data);
    return bytes;
}

QString dayNumberText(const QDateTime& when)
{
    // Whole seconds, as the date text shows them.
    const int seconds = when.time().msecsSinceStartOfDay() / 1000;
    // Days since 30 December 1899 with the time of day as the fraction: 1 January 1900 at 12:00
    // gives 2 + 43200 / 86400 = 2.5.
    const double days = static_cast<double>(QDate(1899, 12, 30).daysTo(when.date())) + seconds / 86400.0;
    return platform::formatDateValue(days);
}

} // namespace

QString ergebnisDatenbankPfad(const QString& path)
{
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    // Only the letters of the extension are cut, the dot stays: "Daten.ACCDB" keeps its first 11 -
    // 5 = 6 characters and becomes "Daten.sqlite", while "Daten.txt" becomes "Daten.txt.sqlite".
    if (suffix.compare(QStringLiteral("mdb"), Qt::CaseInsensitive) == 0
        || suffix.compare(QStringLiteral("accdb"), Qt::CaseInsensitive) == 0)
        return path.left(path.size() - suffix.size()) + QStringLiteral("sqlite");
    return path + QStringLiteral(".sqlite");
}

QString ergebnistabellenName(const QDateTime& zeitpunkt)
{
    QString name = records::ProgrammTitel() + QLatin1Char('-') + dayNumberText(zeitpunkt);
    name.replace(QLatin1Char(':'), QLatin1Char('_'));
    name.replace(QLatin1Char('.'), QLatin1Char('_'));
    return name;
}

bool ErgebnistabelleExportieren(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QString target = ergebnisDatenbankPfad(path);
    // The clock is read once, so the table and the closing message carry the same name.
    const QString name = ergebnistabellenName(platform::clock().now());
    auto failure = [&](const QString& reason) {
        worktable::showError(QStringLiteral("Die Ergebnistabelle kann nicht angelegt werden:") + kCR + target + kCR
                             + reason);
        return false;
    };

    const QFileInfo info(target);
    // The test looks at the derived SQLite path, not at the path that was chosen.
    if (info.exists()) {
        // An existing database gets one more table in one transaction: on a failure it keeps
        // what it held.
        if (!info.isFile() || !hasSqliteHeader(target))
            return failure(QStringLiteral("Die Datei ist keine SQLite-Datenbank."));
        QString error;
        if (!writeTable(target, name, &error))
            return failure(error);
    } else {
        // A new database is built in memory and written as a whole file beside its place, put
        // there only when it is complete: a failure or a kill leaves nothing behind.
        QString error;
        const QByteArray bytes = newDatabaseBytes(name, &error);
        // Empty bytes can stand for failure because a finished database holds at least its new
        // table and so is not empty.
        if (bytes.isEmpty())
            return failure(error);
        platform::SafeFileWriter file(target);
        if (!file.open())
            return failure(QStringLiteral("Die Datei kann nicht angelegt werden: ") + file.errorString());
        if (!file.write(bytes) || !file.commit())
            return failure(file.errorString());
    }
    platform::messageService().show(QStringLiteral("Ergebnistabelle '%1' in Datenbank '%2' angelegt.").arg(name, target)
                                        + kCR
                                        + QStringLiteral("Die Datenbank ist eine SQLite-Datenbank: Access-Dateien "
                                                         "kann das Programm nicht schreiben."),
                                    records::ProgrammTitel(), platform::MessageIcon::Exclamation,
                                    platform::MessageButtons::Ok, platform::MessageAnswer::Ok);
    return true;
}

} // namespace exchange
