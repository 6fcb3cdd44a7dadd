/*
 * Reads table names, query names and table rows from an Access file, with libmdb confined to a
 * child process. The readers near the end check the path, start a registered job by its name and
 * take the child's answer into a ReplyReader. In the child, the job opens the file, walks the
 * catalog or one table and sends the result through a ReplyWriter. Results are handed out only
 * when the child finished and its reply is complete; otherwise the caller gets a worded reason, or
 * an empty one after a cancel. Values travel as QVariants and become display text at the very end,
 * by the kind sent with their column.
 */
#include "exchange/access_reader.h"

#include "platform/date_text.h"
#include "platform/little_endian.h"
#include "platform/numbers.h"
#include "exchange/child_reply.h"
#include "exchange/child_process.h"

#include <QDataStream>
#include <QFile>
#include <QIODevice>
#include <QFileInfo>
#include <QLocale>

#include <mdbtools.h>

#include <bit>
#include <cstring>

namespace exchange {

namespace {

constexpr QChar kCR = QChar(u'\r');

// ---- In the child: libmdb ---------------------------------------------------------------------

struct MdbHandleCloser {
    void operator()(MdbHandle* mdb) const { mdb_close(mdb); }
};
using MdbFile = std::unique_ptr<MdbHandle, MdbHandleCloser>;

struct MdbTableFree {
    void operator()(MdbTableDef* table) const { mdb_free_tabledef(table); }
};
using MdbTable = std::unique_ptr<MdbTableDef, MdbTableFree>;

// The length is bounded by the size of the array, so a name that fills it without a closing zero
// is not read past its end.
QString objectName(const MdbCatalogEntry* entry)
{
    return QString::fromUtf8(entry->object_name,
                             static_cast<qsizetype>(::strnlen(entry->object_name, sizeof entry->object_name)));
}

// Linked tables count as tables here, so the catalog lists them; tableInChild then refuses to read
// one with a message of its own.
bool isTableEntry(const MdbCatalogEntry* entry)
{
    return entry->object_type == MDB_TABLE || entry->object_type == MDB_LINKED_TABLE;
}

MdbFile openDatabase(const QString& path)
{
    // libmdb hands texts over in the character set named here; the child is the only one that
    // sees this setting, and no other thread of it runs.
    ::setenv("MDB_ICONV", "UTF-8", 1); // NOLINT(concurrency-mt-unsafe): the child's only thread
    MdbFile mdb(mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS));
    // A file that opens but has no readable catalog is closed again at once, so callers need to
    // test only the returned pointer.
    if (mdb && !mdb_read_catalog(mdb.get(), MDB_ANY))
        mdb.reset();
    return mdb;
}

QString notAnAccessDatabase()
{
    return QStringLiteral("Die Datei ist keine Access-Datenbank oder sie ist beschädigt.");
}

// The kind has to fit the form in which columnValue delivers the type: integers as qlonglong,
// money and dates as double, decimals and GUIDs as text. A type that falls to Other there yields
// Null.
AccessKind kindOf(int columnType)
{
    switch (columnType) {
    case MDB_TEXT:
    case MDB_MEMO: return AccessKind::Text;
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT:
    case MDB_COMPLEX: return AccessKind::Integer;
    case MDB_FLOAT: return AccessKind::Single;
    case MDB_DOUBLE: return AccessKind::Double;
    case MDB_MONEY: return AccessKind::Money;
    case MDB_DATETIME: return AccessKind::Date;
    case MDB_BOOL: return AccessKind::Boolean;
    case MDB_NUMERIC: return AccessKind::Decimal;
    case MDB_REPID: return AccessKind::Guid;
    default: return AccessKind::Other;
    }
}

// Takes ownership of a string that libmdb allocated with GLib, hence g_free and not free. A null
// pointer gives a null QString.
QString takeText(char* text)
{
    QString result = text ? QString::fromUtf8(text) : QString();
    g_free(text);
    return result;
}

// The value of a column in the row libmdb has just fetched. False when the row's bytes cannot
// be right (a damaged page).
bool columnValue(MdbHandle* mdb, MdbColumn* col, QVariant& value)
{
    // tableInChild reuses one list of values for all rows, so without this reset a Null would show
    // the value of the row before.
    value = QVariant();
    // A Yes/No value lives in the row's null mask: libmdb leaves 0 for Yes, 1 for No.
    if (col->col_type == MDB_BOOL) {
        value = col->cur_value_len == 0;
        return true;
    }
    const int start = col->cur_value_start;
    const int length = col->cur_value_len;
    if (length == 0)
        return true; // Null
    // The value must lie wholly inside the page: with pages of 4096 bytes, start 4090 and length 8
    // end at 4098 and are refused. The sum is widened first so that two large ints cannot
    // overflow.
    if (start < 0 || length < 0 || static_cast<ssize_t>(start) + length > mdb->fmt->pg_size)
        return false;
    const unsigned char* page = mdb->pg_buf;
    // Types of fixed width must have exactly their length; any other length is taken as damage and
    // the read fails before a byte is touched.
    auto sized = [&](int bytes) { return length == bytes; };
    switch (col->col_type) {
    case MDB_TEXT:
    case MDB_MEMO: value = takeText(mdb_col_to_string(mdb, mdb->pg_buf, start, col->col_type, length)); return true;
    case MDB_BYTE:
        if (!sized(1))
            return false;
        // A byte is unsigned, so FF is 255. The two wider integer types below are signed, so FF FF
        // is -1.
        value = qlonglong(page[start]);
        return true;
    case MDB_INT:
        if (!sized(2))
            return false;
        value = qlonglong(platform::readLittleEndian<qint16>(page + start));
        return true;
    case MDB_LONGINT:
    case MDB_COMPLEX:
        if (!sized(4))
            return false;
        value = qlonglong(platform::readLittleEndian<qint32>(page + start));
        return true;
    // The bytes 48 E8 01 00 00 00 00 00 are the count 125000, which gives 12.5.
    case MDB_MONEY:
        if (!sized(8))
            return false;
        // Money is a count of ten-thousandths.
        value = double(platform::readLittleEndian<qint64>(page + start)) / 10000.0;
        return true;
    case MDB_FLOAT: {
        if (!sized(4))
            return false;
        // The four bytes are assembled as an integer and their bits then taken as a float, so
        // 0x3FC00000 gives 1.5. The double and the date below work the same way with eight bytes.
        value = double(std::bit_cast<float>(platform::readLittleEndian<quint32>(page + start)));
        return true;
    }
    case MDB_DOUBLE:
    // A date stays a day number with the time as its fraction; accessValueText turns it into a
    // readable date.
    case MDB_DATETIME: {
        if (!sized(8))
            return false;
        value = std::bit_cast<double>(platform::readLittleEndian<quint64>(page + start));
        return true;
    }
    // A decimal stays text, because a double could not hold all the digits this type allows.
    case MDB_NUMERIC:
        if (!sized(17))
            return false;
        value = takeText(mdb_numeric_to_string(mdb, start, col->col_scale, col->col_prec));
        return true;
    case MDB_REPID:
        if (!sized(16))
            return false;
        value = takeText(mdb_uuid_to_string(mdb->pg_buf, start));
        return true;
    default: return true; // pictures and binary data are not taken over
    }
}

int catalogInChild(const QString& path, const platform::ChildSender& send)
{
    ReplyWriter stream(send);
    MdbFile mdb = openDatabase(path);
    if (!mdb)
        return stream.fail(notAnAccessDatabase());
    QStringList tables, queries;
    // The catalog was read with MDB_ANY, so it also holds forms, reports and other objects; what
    // is neither a table nor a query is passed over.
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        const auto* entry = static_cast<const MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (isTableEntry(entry))
            tables << objectName(entry);
        else if (entry->object_type == MDB_QUERY)
            queries << objectName(entry);
    }
    // The end mark is written only if the lists went through. Exit code 2 stands for an answer
    // that could not be sent.
    return stream.catalog(tables, queries) && stream.end() ? 0 : 2;
}

int tableInChild(const QString& path, const QString& name, bool withRows, const QStringList& only,
                 const platform::ChildSender& send)
{
    ReplyWriter stream(send);
    MdbFile mdb = openDatabase(path);
    if (!mdb)
        return stream.fail(notAnAccessDatabase());
    stream.progress(ChildPhase::Reading, 0);

    // The entry of that name; Access compares names without letter case.
    MdbCatalogEntry* entry = nullptr;
    // The first pass wants the exact spelling, the second ignores case. If the catalog held both
    // "Orders" and "ORDERS", a request for "ORDERS" would find its own entry even when the other
    // stands first.
    for (int pass = 0; pass < 2 && !entry; ++pass) {
        for (unsigned i = 0; i < mdb->num_catalog; ++i) {
            auto* candidate = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
            if (isTableEntry(candidate)
                && objectName(candidate).compare(name, pass == 0 ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0) {
                entry = candidate;
                break;
            }
        }
    }
    if (!entry)
        return stream.fail(QStringLiteral("Die Tabelle '%1' gibt es in der Datei nicht.").arg(name));
    if (entry->object_type == MDB_LINKED_TABLE)
        return stream.fail(QStringLiteral("Die Tabelle '%1' ist mit einer anderen Datenbank verknüpft; ihre Zeilen "
                                          "stehen nicht in dieser Datei.")
                               .arg(name));

    // Declared after mdb and therefore freed before it: the table definition refers to the catalog
    // entry, which belongs to the open handle.
    MdbTable table(mdb_read_table(entry));
    if (!table || !mdb_read_columns(table.get()))
        return stream.fail(QStringLiteral("Die Tabelle '%1' ist beschädigt.").arg(name));

    std::vector<int> chosen;
    const unsigned count = table->num_cols;
    if (only.isEmpty()) {
        for (unsigned c = 0; c < count; ++c)
            chosen.push_back(static_cast<int>(c));
    } else {
        // The columns follow the order of the request, not that of the table, and unknown names
        // drop out. For a table A, B, C the request C, X, A gives the positions 2, 0.
        for (const QString& wanted : only) {
            for (unsigned c = 0; c < count; ++c) {
                const auto* col = static_cast<const MdbColumn*>(g_ptr_array_index(table->columns, c));
                if (QString::fromUtf8(col->name).compare(wanted, Qt::CaseInsensitive) == 0) {
                    chosen.push_back(static_cast<int>(c));
                    break;
                }
            }
        }
    }
    // Heads and row values are both built from chosen, so the value at position i of a row belongs
    // to head i. The heads must be sent before the first row.
    std::vector<std::pair<QString, quint8>> heads;
    for (int c : chosen) {
        const auto* col = static_cast<const MdbColumn*>(g_ptr_array_index(table->columns, c));
        heads.emplace_back(QString::fromUtf8(col->name), quint8(kindOf(col->col_type)));
    }
    if (!stream.columns(heads))
        return 2;

    if (withRows) {
        mdb_rewind_table(table.get());
        qint64 row = 0;
        QList<QVariant> values(static_cast<qsizetype>(chosen.size()));
        while (mdb_fetch_row(table.get())) {
            // Counted before the values are read, so the message about a damaged row numbers rows
            // from 1.
            ++row;
            for (size_t i = 0; i < chosen.size(); ++i) {
                auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, chosen[i]));
                if (!columnValue(mdb.get(), col, values[static_cast<qsizetype>(i)]))
                    return stream.fail(QStringLiteral("Zeile %1 der Tabelle '%2' ist beschädigt.").arg(row).arg(name));
            }
            if (!stream.row(values))
                return 2;
            // A sign of life now and then, so that a long table does not count as silence.
            if (row % 4096 == 0 && !stream.progress(ChildPhase::Reading, row))
                return 2;
        }
    }
    return stream.end() ? 0 : 2;
}

// ---- In the program: the child's answer ------------------------------------------------------

// The file must be a regular file: a named pipe or a device would keep the reader waiting.
bool checkFile(const QString& path, QString* error)
{
    // QFileInfo follows symbolic links, so a link to a regular file passes. The error pointer is
    // written without a test; callers must pass a valid one.
    const QFileInfo info(path);
    if (!info.exists()) {
        *error = accessReadFailure(path, QStringLiteral("Die Datei gibt es nicht."));
        return false;
    }
    if (!info.isFile()) {
        *error = accessReadFailure(path, QStringLiteral("Sie ist keine gewöhnliche Datei."));
        return false;
    }
    return true;
}

// The message of a child that gave no complete answer: its own words, what limit it broke, or
// the damaged-file sentence when it crashed or its answer was broken.
QString childFailure(const QString& path, ChildOutcome outcome, const ReplyReader& reply)
{
    // The order matters: a message from the child is the most exact reason and wins over the way
    // the process ended. Limits come next, and the damaged-file sentence is left for what nothing
    // else explains.
    if (reply.state() == ReplyReader::State::Message)
        return accessReadFailure(path, reply.message());
    if (reply.state() == ReplyReader::State::TooManyRows)
        return accessReadFailure(
            path, QStringLiteral("Die Tabelle hat für den Import zu viele Zeilen (mehr als 1.000.000)."));
    if (const QString limit = replyLimitSentence(reply, false); !limit.isEmpty())
        return accessReadFailure(path, limit);
    if (outcome == ChildOutcome::NotStarted)
        return accessReadFailure(path, QStringLiteral("Das Lesen kann nicht beginnen."));
    const QString limit = limitSentence(outcome, false);
    if (!limit.isEmpty())
        return accessReadFailure(path, limit);
    return accessReadFailure(path, notAnAccessDatabase());
}

// The children's jobs: what they are sent, and how they take it.
QByteArray tableInput(const QString& path, const QString& table, bool withRows, const QStringList& only)
{
    // The order and types of these four fields must match what the "access-table" job reads back;
    // change both together.
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << path << table << withRows << only;
    return bytes;
}

// The constant exists only for its initialiser, which registers the job during start-up. The name
// must equal the one readAccessCatalog passes to runChild, and the input is the bare path in
// UTF-8.
[[maybe_unused]] const bool catalogJob =
    platform::registerChildJob("access-catalog", [](const QByteArray& input, const platform::ChildSender& send) {
        return catalogInChild(QString::fromUtf8(input), send);
    });

[[maybe_unused]] const bool tableJob =
    platform::registerChildJob("access-table", [](const QByteArray& input, const platform::ChildSender& send) {
        QDataStream in(input);
        QString path, table;
        bool withRows = true;
        QStringList only;
        in >> path >> table >> withRows >> only;
        // Input that is too short or garbled ends the job with a code of its own before any file
        // is opened.
        if (in.status() != QDataStream::Ok)
            return 3;
        return tableInChild(path, table, withRows, only, send);
    });

} // namespace

QString accessReadFailure(const QString& path, const QString& reason)
{
    return QStringLiteral("Die Access-Datenbank kann nicht gelesen werden:") + kCR + path + kCR + reason;
}

// Ignores letter case as Access does. The first match wins, and -1 means there is no such column.
int AccessTable::columnIndex(const QString& name) const
{
    for (size_t c = 0; c < columns.size(); ++c) {
        if (columns[c].name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(c);
    }
    return -1;
}

// The catalog is emptied first, so a failed call never leaves old names behind. False with an
// empty error means the wait was cancelled, which callers can tell from a failure that has a text.
bool readAccessCatalog(const QString& path, AccessCatalog& catalog, QString* error, const ChildWait& waiting)
{
    catalog = AccessCatalog{};
    QString text;
    // Callers may pass no error; pointing at a local text spares every later write a null test.
    if (!error)
        error = &text;
    if (!checkFile(path, error))
        return false;
    ReplyReader reply(0);
    const ChildOutcome outcome = runChild("access-catalog", path.toUtf8(), reply, ChildTask::Catalog, waiting);
    if (outcome == ChildOutcome::Cancelled) {
        error->clear();
        return false;
    }
    // Both conditions are needed: a child can end normally after sending only a failure message,
    // and that is no catalog.
    if (outcome == ChildOutcome::Finished && reply.state() == ReplyReader::State::Complete) {
        catalog = reply.catalog();
        catalog.tables.sort(Qt::CaseInsensitive);
        catalog.queries.sort(Qt::CaseInsensitive);
        return true;
    }
    *error = childFailure(path, outcome, reply);
    return false;
}

bool readAccessTable(const QString& path, const QString& table, AccessTable& data, QString* error, bool withRows,
                     const QStringList& only, const ChildWait& waiting)
{
    data = AccessTable{};
    QString text;
    if (!error)
        error = &text;
    if (!checkFile(path, error))
        return false;
    // The row limit is given to the reader; a reply that ends in the state TooManyRows gets its
    // sentence from childFailure.
    ReplyReader reply(kMostAccessRows);
    const ChildOutcome outcome =
        runChild("access-table", tableInput(path, table, withRows, only), reply, ChildTask::Table, waiting);
    if (outcome == ChildOutcome::Cancelled) {
        error->clear();
        return false;
    }
    if (outcome == ChildOutcome::Finished && reply.state() == ReplyReader::State::Complete) {
        data = reply.takeTable();
        return true;
    }
    *error = childFailure(path, outcome, reply);
    return false;
}

QString accessValueText(const QVariant& value, AccessKind kind)
{
    if (value.isNull() || !value.isValid())
        return QString();
    switch (kind) {
    case AccessKind::Text:
    case AccessKind::Guid:
    case AccessKind::Other: return value.toString();
    case AccessKind::Decimal: {
        QString text = value.toString();
        // libmdb writes a point, so "12.50" becomes "12,50" where the comma is the separator;
        // trailing zeros stay.
        return text.replace(QLatin1Char('.'), platform::decimalSeparator());
    }
    case AccessKind::Integer:
        // A value of this kind can also arrive as a double; toLongLong would round 2.5 to a whole
        // number, so it is formatted with its fraction.
        if (value.typeId() == QMetaType::Double)
            return platform::formatGeneralDouble(value.toDouble());
        return QString::number(value.toLongLong());
    // Narrowed back to float so that a stored 0.1 is formatted as a single and not with the extra
    // digits of its double form, 0.10000000149.
    case AccessKind::Single: return platform::formatGeneral(static_cast<float>(value.toDouble()));
    case AccessKind::Double:
    case AccessKind::Money: return platform::formatGeneralDouble(value.toDouble());
    case AccessKind::Date: return platform::formatDateValue(value.toDouble());
    case AccessKind::Boolean: {
        // A Yes/No value may come as a bool or as a number; any number but 0 counts as yes,
        // including the -1 Access uses for True.
        const bool yes = value.typeId() == QMetaType::Bool ? value.toBool() : value.toLongLong() != 0;
        if (QLocale().language() == QLocale::German)
            return yes ? QStringLiteral("Wahr") : QStringLiteral("Falsch");
        return yes ? QStringLiteral("True") : QStringLiteral("False");
    }
    }
    return value.toString();
}

} // namespace exchange
