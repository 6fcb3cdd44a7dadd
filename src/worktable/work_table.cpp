/*
 * Mirrors the rows of an SQLite table in memory and serves them to Qt views from there, so that
 * showing a cell runs no query. Functions that write run their SQL first, then change rows_, the
 * index firstRowOf_ and the typed text, and emit model signals only while bound_ is set. Bulk
 * loading calls beginAppend, appendRow and finishAppend in this order inside one transaction;
 * single edits use rewriteRow, setCell or appendNumberRow. The rowid kept with a row in memory
 * ties it to its row in the database. SQL failures pass through failText, which keeps the message
 * for lastError().
 */
#include "worktable/work_table.h"

#include "platform/numbers.h"
#include "platform/own_file.h"
#include "worktable/sqlite_handles.h"
#include "worktable/temp_database.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlDriver>
#include <QSqlQuery>

#include <sqlite3.h>

#include <cmath>
#include <limits>

namespace worktable {

namespace {

const QString kConnection = QStringLiteral("siltavo_kfTabTemp");

// Why an operation on the table was refused.
const QString kNotOpen = QStringLiteral("Die temporäre Datenbank ist nicht geöffnet.");
const QString kNoSuchRow = QStringLiteral("Die Zeile ist in der Tabelle kfTabTemp nicht vorhanden.");

QSqlDatabase database()
{
    // Looked up by name each time, so that no QSqlDatabase member still uses the connection when
    // close() removes it. The false keeps the lookup from opening a closed connection.
    return QSqlDatabase::database(kConnection, false);
}

// Every column name, quoted and separated by commas, in table order.
QString columnList()
{
    QString list;
    for (int c = 0; c < kColumnCount; ++c) {
        if (c > 0)
            list += QLatin1Char(',');
        list += quotedName(c);
    }
    return list;
}

// A value read from the database in the form the writers give it.
QVariant normalised(const QVariant& stored, ColumnType type)
{
    // NULL has to stay a null QVariant: converted, it would become 0 or an empty text and the cell
    // would no longer count as empty.
    if (stored.isNull())
        return QVariant();
    switch (type) {
    case ColumnType::Integer: return QVariant(static_cast<int>(stored.toLongLong()));
    case ColumnType::Real: return QVariant(stored.toDouble());
    case ColumnType::Text: return QVariant(stored.toString());
    }
    return stored;
}

} // namespace

// The prepared statement that adds whole rows. It runs on the SQLite handle of the Qt
// connection: Qt's positional binding builds a text key for every value it binds, which made
// binding 73 values cost more than storing the row.
struct WorkTable::RowInserter {
    // Borrowed from the Qt connection, while the statement is owned and finalized here; the
    // inserter must therefore be gone before that connection closes.
    sqlite3* db = nullptr;
    sqlite3_stmt* statement = nullptr;

    ~RowInserter()
    {
        if (statement)
            sqlite3_finalize(statement);
    }

    QString error() const { return db ? sqliteMessage(db) : QStringLiteral("Die Datenbank ist nicht erreichbar."); }

    bool prepare(const QSqlDatabase& connection, const QString& sql)
    {
        const QVariant handle = connection.driver() ? connection.driver()->handle() : QVariant();
        // The cast below is valid only if the variant really holds an sqlite3*, which the type
        // name shows. On a refusal db stays null and error() gives its fixed text.
        if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
            return false;
        db = *static_cast<sqlite3* const*>(handle.constData());
        const QByteArray text = sql.toUtf8();
        return db
               && sqlite3_prepare_v2(db, text.constData(), static_cast<int>(text.size()), &statement, nullptr)
                      == SQLITE_OK;
    }

    // Stores one row.
    bool insert(const RowCells& cells, qint64& rowid)
    {
        // SQLite counts parameters from 1, so column c is parameter c + 1: "#" goes to 1 and
        // column 72 to 73. The first failed binding ends the loop, and the step is then skipped.
        int rc = sqlite3_bind_int(statement, 1, cells.number());
        for (int c = 1; c < kColumnCount && rc == SQLITE_OK; ++c) {
            // A row without values stores NULL in columns 1 to 72, so that they read back as empty
            // cells and not as 0.
            if (!cells.hasValues()) {
                rc = sqlite3_bind_null(statement, c + 1);
            } else if (columns()[static_cast<size_t>(c)].type == ColumnType::Text) {
                // The characters live in `cells` until the statement has run.
                const QStringView text = cells.text(c);
                // The length is given in bytes, two for each UTF-16 unit: a text of 5 units passes
                // 10.
                rc = sqlite3_bind_text16(statement, c + 1, text.utf16(), static_cast<int>(text.size() * 2),
                                         SQLITE_STATIC);
            } else {
                rc = sqlite3_bind_double(statement, c + 1, cells.real(c));
            }
        }
        if (rc == SQLITE_OK)
            rc = sqlite3_step(statement) == SQLITE_DONE ? SQLITE_OK : SQLITE_ERROR;
        // Runs after a failure too: a stepped statement must be reset before it can be bound
        // again, and clearing the bindings drops the pointers into `cells`, which need not outlive
        // this call.
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        if (rc != SQLITE_OK)
            return false;
        rowid = sqlite3_last_insert_rowid(db);
        return true;
    }
};

// Takes the values through RowCells, the form appendRow stores, so that rewritten and appended
// rows start from the same cells.
RowValues rowValues(const records::ProbenDatensatz& record, int32_t n)
{
    RowCells cells;
    cells.fill(record, n);
    return cells.values();
}

WorkTable::WorkTable() : connection_(kConnection)
{
}

// Defined here because unique_ptr can delete a RowInserter only where the type is complete. The
// connection is not ended here; close() does that.
WorkTable::~WorkTable()
{
    insert_.reset();
    rewrite_.reset();
}

int WorkTable::rowCount(const QModelIndex& parent) const
{
    // A table has no child rows, hence 0 below a valid parent. While unbound the count is 0 even
    // if rows_ is filled, which is why bind() and unbind() reset the model.
    if (parent.isValid() || !bound_)
        return 0;
    return storedRows();
}

int WorkTable::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant WorkTable::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !bound_ || index.row() >= storedRows() || index.column() >= kColumnCount)
        return QVariant();
    if (role == Qt::DisplayRole)
        return cellText(index.row(), index.column());
    if (role == Qt::TextAlignmentRole) {
        const bool number = columns()[static_cast<size_t>(index.column())].type != ColumnType::Text;
        return QVariant(static_cast<int>((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    }
    return QVariant();
}

QVariant WorkTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::DisplayRole && orientation == Qt::Horizontal)
        return columnName(section);
    return QVariant();
}

bool WorkTable::open(const QString& path)
{
    // Closing first leaves open_ false and no rows, so every failed return below ends in the
    // closed state.
    close();
    // Only the program's own file: never one a link names (another program's table would be
    // emptied by the next reload), and never one name of a file with two.
    const platform::FileId file = platform::ownFileId(path);
    if (!file.isValid())
        return failText(QStringLiteral("Die temporäre Datenbank ist nicht vorhanden: ") + path);
    {
        QSqlDatabase db = QSqlDatabase::contains(connection_)
                              ? database()
                              : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
        pointAtTempDatabase(db, path);
        if (!db.open())
            return failText(sqliteErrorText(db.lastError()));
        // The file identity taken before opening is checked again now that the database is open,
        // because the path may have come to name something else in between.
        if (!opensOwnFile(db, path, file)) {
            db.close();
            return failText(QStringLiteral("Die temporäre Datenbank wurde beim Öffnen durch eine Verknüpfung oder "
                                           "eine andere Datei ersetzt: ")
                            + path);
        }
        // The table is a display copy of the work file, emptied and refilled from it: a write
        // need not wait for the disk, and the undo journal of a transaction stays in memory. A
        // file damaged by a crash is found and replaced at the next start.
        QSqlQuery pragma(db);
        pragma.exec(QStringLiteral("PRAGMA synchronous = OFF"));
        pragma.exec(QStringLiteral("PRAGMA journal_mode = MEMORY"));
        // Some SQLite builds (Debian's among them) overwrite every freed page with zeros. Emptying
        // the table before a reload would then write the whole file once more, and the undo
        // journal in memory would hold a copy of it: 600 MB for a million rows. The table holds
        // nothing the work file beside it does not hold, so freed pages are left as they are.
        pragma.exec(QStringLiteral("PRAGMA secure_delete = OFF"));
    }
    open_ = true;
    return true;
}

void WorkTable::close()
{
    // Both statements go first, because SQLite does not close a connection that still has prepared
    // statements.
    insert_.reset();
    rewrite_.reset();
    appending_ = false;
    if (QSqlDatabase::contains(connection_)) {
        {
            // The inner block ends this copy before removeDatabase(), which expects that no
            // QSqlDatabase object uses the connection any more.
            QSqlDatabase db = database();
            db.close();
        }
        QSqlDatabase::removeDatabase(connection_);
    }
    open_ = false;
    beginResetModel();
    rows_.clear();
    firstRowOf_.clear();
    pending_.reset();
    bound_ = false;
    endResetModel();
}

bool WorkTable::isOpen() const
{
    return open_;
}

bool WorkTable::refresh()
{
    if (bound_)
        beginResetModel();
    rows_.clear();
    pending_.reset();
    bool ok = open_;
    if (!ok) {
        failText(kNotOpen);
    } else {
        QSqlQuery query(database());
        // The result is read once from first to last, so Qt need not cache the rows already
        // passed.
        query.setForwardOnly(true);
        ok = query.exec(QStringLiteral("SELECT rowid,") + columnList()
                        + QStringLiteral(" FROM kfTabTemp ORDER BY rowid"));
        if (!ok)
            fail(query);
        RowValues values;
        while (ok && query.next()) {
            // Field 0 of the result is the rowid, so table column c is field c + 1.
            for (int c = 0; c < kColumnCount; ++c)
                values[static_cast<size_t>(c)] = normalised(query.value(c + 1), columns()[static_cast<size_t>(c)].type);
            rows_.append(query.value(0).toLongLong(), values);
        }
        // next() returns false at the end of the rows and also on an error; only lastError() tells
        // them apart. A read that breaks off halfway gives up the rows it already had.
        if (ok && query.lastError().isValid())
            ok = fail(query);
        if (!ok)
            rows_.clear();
    }
    rebuildIndex();
    if (bound_)
        endResetModel();
    return ok;
}

void WorkTable::bind()
{
    beginResetModel();
    bound_ = true;
    pending_.reset();
    endResetModel();
}

void WorkTable::unbind()
{
    beginResetModel();
    bound_ = false;
    pending_.reset();
    endResetModel();
}

QVariant WorkTable::value(int row, int column) const
{
    if (row < 0 || row >= storedRows() || column < 0 || column >= kColumnCount)
        return QVariant();
    return rows_.value(row, column);
}

int WorkTable::rowOfRecord(int32_t number) const
{
    return firstRowOf_.value(number, -1);
}

int32_t WorkTable::highestNumber() const
{
    // Starting from 0 leaves negative numbers out: 3, -7 and 12 give 12, and -7 alone gives 0.
    int32_t highest = 0;
    for (int row = 0; row < storedRows(); ++row) {
        int32_t number = 0;
        if (rows_.number(row, number) && number > highest)
            highest = number;
    }
    return highest;
}

QString WorkTable::cellText(int row, int column) const
{
    if (pending_ && pending_->row == row && pending_->column == column)
        return pending_->text;
    return storedText(row, column);
}

QString WorkTable::storedText(int row, int column) const
{
    const QVariant v = value(row, column);
    // Also holds for a position outside the table, where value() returns null; past this line the
    // column is a valid index into columns().
    if (v.isNull())
        return QString();
    switch (columns()[static_cast<size_t>(column)].type) {
    case ColumnType::Integer: return QString::number(v.toInt());
    case ColumnType::Real: {
        // The stored numbers are the record's 32-bit values: shown with the digits of the 32-bit
        // value ("8,28"), not with the binary noise of its 64-bit copy ("8,279999732").
        const double d = v.toDouble();
        // A number beyond the float range, such as 1e40, cannot be narrowed and gets the 64-bit
        // text, as do infinities and NaN.
        if (std::isfinite(d) && std::fabs(d) <= double(std::numeric_limits<float>::max()))
            return platform::formatGeneral(static_cast<float>(d));
        return platform::formatGeneralDouble(d);
    }
    case ColumnType::Text: return v.toString();
    }
    return QString();
}

bool WorkTable::deleteAll()
{
    if (!open_)
        return failText(kNotOpen);
    QSqlQuery query(database());
    if (!query.exec(QStringLiteral("DELETE FROM kfTabTemp")))
        return fail(query);
    // The reset starts only after the DELETE went through; a refused one leaves the view and the
    // rows in memory as they were.
    if (bound_)
        beginResetModel();
    rows_.clear();
    firstRowOf_.clear();
    pending_.reset();
    if (bound_)
        endResetModel();
    return true;
}

bool WorkTable::deleteAllForGood()
{
    insert_.reset();
    rewrite_.reset();
    appending_ = false;
    if (!deleteAll())
        return false;
    // The rebuilt file holds only the pages in use; the freed ones with their old rows are gone.
    QSqlQuery query(database());
    if (!query.exec(QStringLiteral("VACUUM")))
        return fail(query);
    return true;
}

bool WorkTable::beginAppend(int expectedRows)
{
    if (!open_)
        return failText(kNotOpen);
    QSqlDatabase db = database();
    if (!db.transaction())
        return failText(sqliteErrorText(db.lastError()));
    // One mark for each column, in the order of columnList(), so the first mark takes "#" as
    // insert() expects.
    QString marks = QStringLiteral("?");
    for (int c = 1; c < kColumnCount; ++c)
        marks += QStringLiteral(",?");
    insert_ = std::make_unique<RowInserter>();
    if (!insert_->prepare(db, QStringLiteral("INSERT INTO kfTabTemp (") + columnList() + QStringLiteral(") VALUES (")
                                  + marks + QLatin1Char(')'))) {
        // The message is read while the inserter still exists, and its statement is gone before
        // the rollback. No transaction stays open after a failed begin.
        failText(insert_->error());
        insert_.reset();
        db.rollback();
        return false;
    }
    if (expectedRows > 0)
        rows_.reserve(rows_.size() + expectedRows);
    appending_ = true;
    return true;
}

bool WorkTable::appendRow(const RowCells& cells)
{
    // Rows are taken only between beginAppend() and finishAppend(). A row that fails ends neither
    // the transaction nor the append; the caller decides how to go on.
    if (!appending_ || !insert_)
        return failText(QStringLiteral("Die Tabelle kfTabTemp nimmt keine Zeilen an."));
    qint64 rowid = 0;
    if (!insert_->insert(cells, rowid))
        return failText(insert_->error());
    // The row reaches memory before the commit, which is why finishAppend() reads the table again
    // when the commit fails.
    appendStored(rowid, cells);
    return true;
}

bool WorkTable::finishAppend()
{
    if (!appending_)
        return false;
    // The append is over whatever the commit brings: after a failure a new beginAppend() is
    // needed, and a second finishAppend() only returns false.
    appending_ = false;
    insert_.reset();
    QSqlDatabase db = database();
    if (db.commit())
        return true;
    failText(sqliteErrorText(db.lastError()));
    // refresh() can put a message of its own into lastError_, so the one of the commit is kept and
    // put back.
    const QString error = lastError_;
    db.rollback();
    // The rows in memory must show what the table holds after the failed commit.
    refresh();
    lastError_ = error;
    return false;
}

int WorkTable::appendNumberRow(int32_t number)
{
    if (!open_) {
        failText(kNotOpen);
        return -1;
    }
    QSqlQuery query(database());
    query.prepare(QStringLiteral("INSERT INTO kfTabTemp (\"#\") VALUES (?)"));
    query.bindValue(0, QVariant(static_cast<int>(number)));
    if (!query.exec()) {
        fail(query);
        return -1;
    }
    RowCells cells;
    cells.numberOnly(number);
    appendStored(query.lastInsertId().toLongLong(), cells);
    // The row was added at the end: with 12 rows before there are 13 now, and the result is 12.
    return storedRows() - 1;
}

bool WorkTable::rewriteRow(int row, const RowValues& values)
{
    if (row < 0 || row >= storedRows())
        return failText(kNoSuchRow);
    if (!open_)
        return failText(kNotOpen);
    // Prepared at the first rewrite and kept for the next ones until the connection closes or the
    // table is emptied for good. A failed prepare is not kept, so the next call tries again.
    if (!rewrite_) {
        QString sql = QStringLiteral("UPDATE kfTabTemp SET ");
        for (int c = 1; c < kColumnCount; ++c) {
            if (c > 1)
                sql += QLatin1Char(',');
            sql += quotedName(c) + QStringLiteral("=?");
        }
        sql += QStringLiteral(" WHERE rowid=?");
        rewrite_ = std::make_unique<QSqlQuery>(database());
        if (!rewrite_->prepare(sql)) {
            fail(*rewrite_);
            rewrite_.reset();
            return false;
        }
    }
    // Qt counts positions from 0 and "#" is not rewritten: column 1 binds at 0, column 72 at 71
    // and the rowid at 72.
    for (int c = 1; c < kColumnCount; ++c)
        rewrite_->bindValue(c - 1, values[static_cast<size_t>(c)]);
    rewrite_->bindValue(kColumnCount - 1, rows_.rowid(row));
    if (!rewrite_->exec())
        return fail(*rewrite_);
    // An UPDATE whose rowid matches nothing still succeeds, with 0 rows changed. Without this test
    // the memory would take values the table does not hold.
    if (rewrite_->numRowsAffected() != 1)
        return failText(kNoSuchRow);
    for (int c = 1; c < kColumnCount; ++c)
        rows_.set(row, c, values[static_cast<size_t>(c)]);
    // A typed text left in this row would go on hiding the value just stored.
    if (pending_ && pending_->row == row)
        pending_.reset();
    if (bound_)
        emit dataChanged(index(row, 0), index(row, kColumnCount - 1));
    return true;
}

bool WorkTable::setCell(int row, int column, const QVariant& value)
{
    if (row < 0 || row >= storedRows() || column < 0 || column >= kColumnCount)
        return failText(QStringLiteral("Die Zelle ist in der Tabelle kfTabTemp nicht vorhanden."));
    if (!open_)
        return failText(kNotOpen);
    QSqlQuery query(database());
    query.prepare(QStringLiteral("UPDATE kfTabTemp SET ") + quotedName(column) + QStringLiteral("=? WHERE rowid=?"));
    query.bindValue(0, value);
    query.bindValue(1, rows_.rowid(row));
    if (!query.exec())
        return fail(query);
    if (query.numRowsAffected() != 1)
        return failText(kNoSuchRow);
    rows_.set(row, column, value);
    // The index knows only the first row of a number, so a changed "#" cannot be patched in. If
    // rows 0 and 4 both hold 7 and row 0 becomes 9, then 7 must lead to row 4.
    if (column == 0)
        rebuildIndex();
    if (pending_ && pending_->row == row && pending_->column == column)
        pending_.reset();
    if (bound_)
        emit dataChanged(index(row, column), index(row, column));
    return true;
}

void WorkTable::setPendingText(int row, int column, const QString& text)
{
    if (row < 0 || row >= storedRows() || column < 0 || column >= kColumnCount)
        return;
    // Only one cell can have a pending text; clearing first lets the view redraw the cell that
    // loses it.
    clearPendingText();
    pending_ = Pending{row, column, text};
    if (bound_)
        emit dataChanged(index(row, column), index(row, column));
}

bool WorkTable::hasPendingText(int row, int column) const
{
    return pending_ && pending_->row == row && pending_->column == column;
}

QString WorkTable::pendingText(int row, int column) const
{
    return pending_ && pending_->row == row && pending_->column == column ? pending_->text : QString();
}

void WorkTable::clearPendingText()
{
    if (!pending_)
        return;
    // The position is copied because the reset comes before the signal: a view that reads the cell
    // on dataChanged must already get the stored text.
    const Pending was = *pending_;
    pending_.reset();
    if (bound_ && was.row < storedRows())
        emit dataChanged(index(was.row, was.column), index(was.row, was.column));
}

bool WorkTable::fail(const QSqlQuery& query)
{
    QString text = sqliteErrorText(query.lastError());
    // A blank driver message would tell the user nothing, so a general one takes its place.
    if (text.trimmed().isEmpty())
        text = QStringLiteral("Die Tabelle kfTabTemp kann nicht gelesen oder geschrieben werden.");
    return failText(text);
}

// The constant false lets a caller record the reason and leave in one statement.
bool WorkTable::failText(const QString& text)
{
    lastError_ = text;
    return false;
}

void WorkTable::addToIndex(int row)
{
    int32_t number = 0;
    // The first row with a number keeps it: with 5 in rows 2 and 8 the index gives 2. This relies
    // on rows being added in ascending order, as rebuildIndex() and appendStored() do.
    if (rows_.number(row, number) && !firstRowOf_.contains(number))
        firstRowOf_.insert(number, row);
}

void WorkTable::rebuildIndex()
{
    firstRowOf_.clear();
    firstRowOf_.reserve(storedRows());
    for (int row = 0; row < storedRows(); ++row)
        addToIndex(row);
}

void WorkTable::appendStored(qint64 rowid, const RowCells& cells)
{
    // The count before the append is the new row's index, and Qt wants it announced before the
    // rows change. While unbound the model reports 0 rows, so an insert signal would contradict
    // rowCount().
    const int at = storedRows();
    if (bound_)
        beginInsertRows(QModelIndex(), at, at);
    rows_.append(rowid, cells);
    addToIndex(at);
    if (bound_)
        endInsertRows();
}

WorkTable& workTable()
{
    // Never destroyed: its database connection must not outlive Qt's list of connections at
    // exit. The end sequence and the tests close it.
    static WorkTable* table = new WorkTable;
    return *table;
}

} // namespace worktable
