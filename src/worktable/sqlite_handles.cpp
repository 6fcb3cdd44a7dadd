#include "worktable/sqlite_handles.h"

#include "platform/safe_file.h"

#include <QFile>

#include <cerrno>
#include <sys/stat.h>

namespace worktable {

namespace {

// The VFS of SQLite each of ours wraps, and ours: a copy of it with its own name and open.
sqlite3_vfs* wrappedDefault = nullptr;
sqlite3_vfs* wrappedNoLock = nullptr;
sqlite3_vfs guardedDefault{};
sqlite3_vfs guardedNoLock{};

// The last name the open below refused on this thread, with what lies there: the failure's message
// names it (SQLite itself only says that a file cannot be opened).
thread_local QString refusedName;
thread_local QString refusedWhat;

// Opens through the wrapped VFS only a name that holds no file yet or a regular file. A database
// named by the caller may be reached through a link (its name was chosen in a file dialog); a
// journal, write-ahead or temporary file is opened by its own name only.
int openRegularFilesOnly(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
{
    sqlite3_vfs* wrapped = vfs == &guardedNoLock ? wrappedNoLock : wrappedDefault;
    if (name) {
        struct stat info { };
        const int found = (flags & SQLITE_OPEN_MAIN_DB) != 0 ? ::stat(name, &info) : ::lstat(name, &info);
        if (found == 0 && !S_ISREG(info.st_mode)) {
            refusedName = QFile::decodeName(name);
            refusedWhat = S_ISDIR(info.st_mode) ? platform::systemErrorText(EISDIR) : platform::notARegularFileText();
            file->pMethods = nullptr;
            return SQLITE_CANTOPEN;
        }
    }
    refusedName.clear();
    return wrapped->xOpen(wrapped, name, file, flags, outFlags);
}

// `guarded` becomes a copy of `wrapped` (its own functions find their data as before) that opens
// through openRegularFilesOnly.
void guard(sqlite3_vfs& guarded, sqlite3_vfs* wrapped, const char* name, bool asDefault)
{
    guarded = *wrapped;
    guarded.pNext = nullptr;
    guarded.zName = name;
    guarded.xOpen = &openRegularFilesOnly;
    sqlite3_vfs_register(&guarded, asDefault ? 1 : 0);
}

[[maybe_unused]] const bool guardedBeforeMain = (guardSqliteOpens(), true);

} // namespace

void guardSqliteOpens()
{
    static const bool done = [] {
        if (sqlite3_initialize() != SQLITE_OK)
            return false;
        wrappedDefault = sqlite3_vfs_find("unix");
        wrappedNoLock = sqlite3_vfs_find("unix-none");
        if (wrappedDefault)
            guard(guardedDefault, wrappedDefault, "siltavo-unix", true);
        if (wrappedNoLock)
            guard(guardedNoLock, wrappedNoLock, kSqliteNoLockVfs, false);
        return true;
    }();
    (void)done;
}

SqliteStatement sqlitePrepare(sqlite3* db, const QString& sql, bool* moreThanOne)
{
    if (moreThanOne)
        *moreThanOne = false;
    sqlite3_stmt* statement = nullptr;
    const QByteArray text = sql.toUtf8();
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db, text.constData(), static_cast<int>(text.size()), &statement, &tail) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return SqliteStatement();
    }
    // What follows the first statement is never run: a text with more is refused whole.
    const char* end = text.constData() + text.size();
    while (tail && tail < end && (*tail == ' ' || *tail == '\t' || *tail == '\r' || *tail == '\n'))
        ++tail;
    if (!statement || (tail && tail < end)) {
        sqlite3_finalize(statement);
        if (moreThanOne)
            *moreThanOne = statement != nullptr;
        return SqliteStatement();
    }
    return SqliteStatement(statement);
}

namespace {

// SQLite's failures that concern the file or the machine, in German words of our own.
QString resultText(int code)
{
    switch (code & 0xff) {
    case SQLITE_FULL: return platform::systemErrorText(ENOSPC);
    case SQLITE_IOERR: return platform::systemErrorText(EIO);
    case SQLITE_CANTOPEN: return QStringLiteral("Die Datenbankdatei kann nicht geöffnet werden.");
    case SQLITE_READONLY: return QStringLiteral("Die Datenbank ist schreibgeschützt.");
    case SQLITE_PERM:
    case SQLITE_AUTH: return QStringLiteral("Keine Berechtigung für die Datenbank.");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return QStringLiteral("Die Datenbank ist beschädigt.");
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return QStringLiteral("Die Datenbank wird gerade von einem anderen Vorgang benutzt.");
    case SQLITE_NOMEM: return platform::systemErrorText(ENOMEM);
    case SQLITE_TOOBIG: return QStringLiteral("Ein Wert ist zu groß für die Datenbank.");
    case SQLITE_NOLFS: return QStringLiteral("Die Datenbank ist zu groß für den Datenträger.");
    case SQLITE_PROTOCOL: return QStringLiteral("Die Datenbankdatei kann nicht gesperrt werden.");
    case SQLITE_ERROR: return QStringLiteral("Die Datenbank kann einen Vorgang nicht ausführen.");
    case SQLITE_CONSTRAINT: return QStringLiteral("Ein Wert verletzt eine Bedingung der Datenbank.");
    case SQLITE_MISMATCH: return QStringLiteral("Ein Wert passt nicht zum Typ seiner Spalte.");
    case SQLITE_INTERRUPT:
    case SQLITE_ABORT: return QStringLiteral("Der Datenbankvorgang wurde abgebrochen.");
    case SQLITE_SCHEMA: return QStringLiteral("Der Aufbau der Datenbank hat sich während des Vorgangs geändert.");
    case SQLITE_RANGE:
    case SQLITE_MISUSE: return QStringLiteral("Die Datenbank wurde falsch angesprochen.");
    default: return {};
    }
}

// Any other result (SQLITE_ERROR: a statement the database cannot run, such as one that calls
// an unknown function): German words of our own, never SQLite's English text.
QString generalText(int code)
{
    return QStringLiteral("Die Datenbank hat einen Vorgang mit dem Fehler %1 abgelehnt.").arg(code);
}

} // namespace

namespace {

// A file that cannot be opened because something other than a file lies under its name (a
// journal name holding a folder or a pipe): the name and what lies there.
QString withRefusedName(int code, const QString& words)
{
    if ((code & 0xff) != SQLITE_CANTOPEN || refusedName.isEmpty())
        return words;
    return QStringLiteral("Eine Datei der Datenbank kann nicht geöffnet werden:\r") + refusedName + QStringLiteral("\r")
           + refusedWhat;
}

} // namespace

QString sqliteMessage(sqlite3* db)
{
    if (!db)
        return resultText(SQLITE_NOMEM);
    const int code = sqlite3_extended_errcode(db);
    const QString words = resultText(code);
    return !words.isEmpty() ? withRefusedName(code, words) : generalText(code);
}

QString sqliteErrorText(const QSqlError& error)
{
    bool number = false;
    const int code = error.nativeErrorCode().toInt(&number);
    QString words = number ? resultText(code) : QString();
    if (!words.isEmpty())
        return withRefusedName(code, words);
    if (number)
        return generalText(code);
    // Qt's own failures carry no SQLite code (a driver that cannot be loaded, a closed connection).
    const QString said = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    return said.trimmed().isEmpty() ? QString() : QStringLiteral("Die Datenbank kann nicht benutzt werden.");
}

} // namespace worktable
