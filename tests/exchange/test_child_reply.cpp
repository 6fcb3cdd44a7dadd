// The children's reply read as untrusted bytes: hostile frames are refused as broken without the
// program taking the memory they announce, values of every tag arrive as sent, what the program
// holds of an answer has a budget, and a row larger than a frame has a limit message of its own.
#include "exchange/access_query_internal.h"
#include "exchange/child_process.h"
#include "exchange/child_reply.h"

#include "reply_frames.h"

#include <QDataStream>
#include <QFile>
#include <QIODevice>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

namespace {

using namespace exchange;
using exchange::testing_support::framesOf;
using State = ReplyReader::State;

// ---- Frames made by hand ------------------------------------------------------------------------

QByteArray le32(quint32 value)
{
    const quint32 little = qToLittleEndian(value);
    return QByteArray(reinterpret_cast<const char*>(&little), sizeof little);
}

QByteArray le64(quint64 value)
{
    const quint64 little = qToLittleEndian(value);
    return QByteArray(reinterpret_cast<const char*>(&little), sizeof little);
}

// A frame as the format has it: its length (big-endian), its kind, its content.
QByteArray frame(quint8 kind, const QByteArray& content)
{
    const quint32 big = qToBigEndian(static_cast<quint32>(content.size() + 1));
    return QByteArray(reinterpret_cast<const char*>(&big), sizeof big) + char(kind) + content;
}

QByteArray frame(ReplyFrame kind, const QByteArray& content = {})
{
    return frame(quint8(kind), content);
}

QByteArray text(const QByteArray& utf8)
{
    return le32(static_cast<quint32>(utf8.size())) + utf8;
}

QByteArray tag(ReplyValue value)
{
    return QByteArray(1, char(value));
}

// A column list of `count` text columns "A", "A", ...
QByteArray columns(quint32 count)
{
    QByteArray content = le32(count);
    for (quint32 c = 0; c < count; ++c)
        content += text("A") + char(AccessKind::Text);
    return frame(ReplyFrame::Columns, content);
}

// The old stream form of a list in a list in a list ..., `depth` deep.
QByteArray nestedListsOfTheOldFormat(int depth)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    for (int i = 0; i < depth; ++i)
        out << quint32(QMetaType::QVariantList) << quint8(0) << quint32(1);
    out << quint32(QMetaType::QBitArray) << quint8(0) << qint32(-1);
    return bytes;
}

struct Hostile {
    const char* what;
    QByteArray bytes;
};

std::vector<Hostile> hostileFrames()
{
    const QByteArray one = columns(1);
    const QByteArray two = columns(2);
    const QByteArray end = frame(ReplyFrame::End);
    return {
        {"an empty frame", QByteArray("\0\0\0\0", 4)},
        {"a frame one byte above the limit", QByteArray::fromHex("04000001") + QByteArray(64, 'x')},
        {"a frame of 4 GB", QByteArray::fromHex("ffffffff") + char(ReplyFrame::Row)},
        {"a frame of 4 GB after a sound one", one + QByteArray::fromHex("ffffffff")},
        {"an unknown frame kind", frame(quint8(0x63), {})},
        {"a frame of kind zero", frame(quint8(0), {})},
        {"a progress frame of an unknown phase", frame(ReplyFrame::Progress, QByteArray(1, char(9)) + le64(0))},
        {"a progress frame cut short", frame(ReplyFrame::Progress, QByteArray(1, char(1)) + le32(0))},
        {"a column list announcing 4 billion columns", frame(ReplyFrame::Columns, le32(0xffffffffu))},
        {"a column list of one column more than allowed", columns(kMostColumns + 1)},
        {"a column of an unknown kind", frame(ReplyFrame::Columns, le32(1) + text("A") + char(42))},
        {"a catalog announcing 2 billion tables", frame(ReplyFrame::Catalog, le32(0x80000000u) + le32(0))},
        {"a catalog without its queries", frame(ReplyFrame::Catalog, le32(1) + text("T"))},
        {"a name of negative length", frame(ReplyFrame::Columns, le32(1) + le32(0x80000000u) + "A" + char(0))},
        {"a text of negative length", one + frame(ReplyFrame::Row, tag(ReplyValue::Text) + le32(0xfffffff0u) + "ab")},
        {"a text longer than its frame", one + frame(ReplyFrame::Row, tag(ReplyValue::Text) + le32(100) + "abc")},
        {"a foreign value tag", one + frame(ReplyFrame::Row, QByteArray(1, char(9)))},
        {"a value tag 0xff", one + frame(ReplyFrame::Row, QByteArray(1, char(0xff)))},
        {"lists nested 100,000 deep in the old stream form",
         one + frame(ReplyFrame::Row, nestedListsOfTheOldFormat(100000)) + end},
        {"a QBitArray of negative length in the old stream form",
         one + frame(ReplyFrame::Row, le32(qToBigEndian(quint32(QMetaType::QBitArray))) + char(0) + le32(0xffffffffu))},
        {"fewer values than columns", two + frame(ReplyFrame::Row, tag(ReplyValue::Null)) + end},
        {"more values than columns", one + frame(ReplyFrame::Row, tag(ReplyValue::Null) + tag(ReplyValue::Null)) + end},
        {"a row of 4096 columns in 10 bytes",
         columns(kMostColumns) + frame(ReplyFrame::Row, QByteArray(9, '\0')) + end},
        {"an integer cut short", one + frame(ReplyFrame::Row, tag(ReplyValue::Integer) + le32(7)) + end},
        {"a double cut short", one + frame(ReplyFrame::Row, tag(ReplyValue::Double)) + end},
        {"a row before any column list", frame(ReplyFrame::Row, tag(ReplyValue::Null)) + one + end},
        {"a row after a catalog", frame(ReplyFrame::Catalog, le32(0) + le32(0)) + frame(ReplyFrame::Row, {}) + end},
        {"a second column list", one + one + end},
        {"an end before any column list or catalog", end},
        {"an end with content", one + frame(ReplyFrame::End, "x")},
        {"a message with bytes after it", frame(ReplyFrame::Message, text("kaputt") + "x")},
        {"a too-large frame with content", one + frame(ReplyFrame::TooLarge, "x")},
        {"bytes after the end", one + end + QByteArray("\0", 1)},
        {"a frame after the end", one + end + one},
    };
}

// Reads `bytes` whole or byte by byte; the state reached.
State readAll(const QByteArray& bytes, bool byteByByte, int64_t* peakHeld = nullptr)
{
    ReplyReader reader(1000);
    int64_t peak = 0;
    if (byteByByte) {
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            reader.receive(bytes.constData() + i, 1);
            peak = std::max(peak, reader.heldBytes());
        }
    } else {
        reader.receive(bytes.constData(), bytes.size());
        peak = reader.heldBytes();
    }
    if (peakHeld)
        *peakHeld = peak;
    return reader.state();
}

// The hostile frames decoded in a child of its own: its input is the frames, each with its length
// before it; its answer is the state each reached and how far its peak of memory (address space
// and resident) grew while it read them all, in KiB.
int64_t statusKiB(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(static_cast<qsizetype>(qstrlen(field))).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

int readsHostileFrames(const QByteArray& input, const platform::ChildSender& send)
{
    const int64_t peakBefore = statusKiB("VmPeak:");
    const int64_t residentBefore = statusKiB("VmHWM:");
    QByteArray states;
    for (qsizetype at = 0; at + 4 <= input.size();) {
        quint32 size = 0;
        std::memcpy(&size, input.constData() + at, sizeof size);
        const QByteArray bytes = input.mid(at + 4, size);
        at += 4 + size;
        states += char('0' + int(readAll(bytes, false)));
        states += char('0' + int(readAll(bytes, true)));
    }
    const int64_t grew = std::max(statusKiB("VmPeak:") - peakBefore, statusKiB("VmHWM:") - residentBefore);
    return send(states + ' ' + QByteArray::number(grew)) ? 0 : 2;
}

// A child that answers with a wide table of empty cells: 4096 columns, rows of nulls without end.
int sendsEmptyCells(const QByteArray&, const platform::ChildSender& send)
{
    ReplyWriter reply(send);
    std::vector<std::pair<QString, quint8>> heads(kMostColumns, {QStringLiteral("Leer"), quint8(AccessKind::Text)});
    if (!reply.columns(heads))
        return 2;
    for (;;) {
        reply.beginRow();
        for (quint32 c = 0; c < kMostColumns; ++c)
            reply.null();
        if (!reply.endRow())
            return 2;
    }
}

[[maybe_unused]] const bool replyJobs = platform::registerChildJob("test-reads-hostile-frames", readsHostileFrames)
                                        && platform::registerChildJob("test-sends-empty-cells", sendsEmptyCells);

// Every hostile frame is refused as broken, whether it arrives whole or byte by byte; the
// program reading it lives on and holds next to nothing of it. In a child of its own the reading
// of all of them leaves its peak of memory where it was: a count announced is never taken.
TEST(ChildReply, HostileFramesAreRefusedAsBrokenAndTakeNoMemory)
{
    const std::vector<Hostile> cases = hostileFrames();
    QByteArray input;
    for (const Hostile& c : cases) {
        for (bool byteByByte : {false, true}) {
            int64_t held = 0;
            EXPECT_EQ(readAll(c.bytes, byteByByte, &held), State::Broken)
                << c.what << (byteByByte ? " (byte by byte)" : "");
            // At most a row of 4096 empty cells, whatever the frame announced.
            EXPECT_LE(held, int64_t{kMostColumns} * 128) << c.what;
        }
        input += le32(static_cast<quint32>(c.bytes.size())) + c.bytes;
    }

    ChildBytes answer;
    ASSERT_EQ(runChild("test-reads-hostile-frames", input, answer), ChildOutcome::Finished);
    const QList<QByteArray> parts = answer.bytes.split(' ');
    ASSERT_EQ(parts.size(), 2) << answer.bytes.constData();
    EXPECT_EQ(parts[0], QByteArray(static_cast<qsizetype>(cases.size()) * 2, char('0' + int(State::Broken))));
    EXPECT_LT(parts[1].toLongLong(), 16 * 1024) << "KiB the child's peak memory grew while reading";
}

// What a sound child writes arrives as it was sent, and is taken.
TEST(ChildReply, ValuesOfEveryTagArriveAsSent)
{
    const std::vector<std::pair<QString, quint8>> heads{
        {QStringLiteral("Leer"), quint8(AccessKind::Text)},    {QStringLiteral("Ja"), quint8(AccessKind::Boolean)},
        {QStringLiteral("Nein"), quint8(AccessKind::Boolean)}, {QStringLiteral("Klein"), quint8(AccessKind::Integer)},
        {QStringLiteral("Groß"), quint8(AccessKind::Integer)}, {QStringLiteral("Zahl"), quint8(AccessKind::Double)},
        {QStringLiteral("Text"), quint8(AccessKind::Text)},    {QStringLiteral("Nichts"), quint8(AccessKind::Text)},
        {QStringLiteral("Ausdruck"), kKindFromValues}};
    const QString umlauts = QStringLiteral("Grauer Schluff, sandig – Ü 7 ° 𝄞");
    const QList<QVariant> values{QVariant(),
                                 true,
                                 false,
                                 qlonglong(std::numeric_limits<qint64>::min()),
                                 qlonglong(std::numeric_limits<qint64>::max()),
                                 -0.0625,
                                 umlauts,
                                 QString(""),
                                 2.5};
    const QByteArray utf8 = umlauts.toUtf8();
    const QByteArray bytes = framesOf([&](ReplyWriter& w) {
        w.progress(ChildPhase::Reading, 0);
        w.columns(heads);
        w.row(values);
        // The same, value by value, as the query child writes them.
        w.beginRow();
        w.null();
        w.boolean(true);
        w.boolean(false);
        w.integer(std::numeric_limits<qint64>::min());
        w.integer(std::numeric_limits<qint64>::max());
        w.real(-0.0625);
        w.text(utf8.constData(), utf8.size());
        w.text("", 0);
        w.real(2.5);
        w.endRow();
        w.end();
    });
    for (bool byteByByte : {false, true}) {
        ReplyReader reader(10);
        if (byteByByte) {
            for (qsizetype i = 0; i < bytes.size(); ++i)
                ASSERT_TRUE(reader.receive(bytes.constData() + i, 1) || i + 1 == bytes.size());
        } else {
            reader.receive(bytes.constData(), bytes.size());
        }
        ASSERT_EQ(reader.state(), State::Complete);
        EXPECT_GT(reader.heldBytes(), 0);
        const AccessTable table = reader.takeTable();
        ASSERT_EQ(table.columns.size(), heads.size());
        EXPECT_EQ(table.columns[4].name, QStringLiteral("Groß"));
        EXPECT_EQ(table.columns[8].kind, AccessKind::Double); // found from its values
        ASSERT_EQ(table.rows.size(), 2u);
        for (const auto& row : table.rows) {
            ASSERT_EQ(row.size(), heads.size());
            EXPECT_TRUE(row[0].isNull());
            for (size_t c = 1; c < row.size(); ++c) {
                EXPECT_EQ(row[c].typeId(), values[qsizetype(c)].typeId()) << c;
                EXPECT_EQ(row[c], values[qsizetype(c)]) << c;
            }
        }
    }
}

// A table of empty cells costs one byte a cell on the wire and far more in the program: the
// reading stops at the budget, says so in a sentence of its own and drops what it held.
TEST(ChildReply, AWideTableOfEmptyCellsStopsAtTheBudget)
{
    const int64_t budget = int64_t{8} << 20;
    ReplyReader reader(1000000, budget);
    QByteArray bytes = columns(kMostColumns);
    const QByteArray emptyRow = frame(ReplyFrame::Row, QByteArray(kMostColumns, char(ReplyValue::Null)));
    int rows = 0;
    bool more = reader.receive(bytes.constData(), bytes.size());
    int64_t peak = 0;
    while (more && rows < 100000) {
        more = reader.receive(emptyRow.constData(), emptyRow.size());
        peak = std::max(peak, reader.heldBytes());
        ++rows;
    }
    EXPECT_FALSE(more);
    EXPECT_EQ(reader.state(), State::HeldTooMuch);
    EXPECT_LE(peak, budget);
    EXPECT_LT(qint64(rows) * emptyRow.size(), budget / 8) << "bytes on the wire when the budget was reached";
    EXPECT_EQ(reader.heldBytes(), 0);
    EXPECT_TRUE(reader.takeTable().rows.empty());

    // A real child sending such a table is stopped at the budget in force; the sentence names it.
    ChildLimits limits = childLimits();
    limits.heldBytes = budget;
    ScopedChildLimits scoped(limits);
    ReplyReader reply(1000000);
    EXPECT_EQ(runChild("test-sends-empty-cells", {}, reply), ChildOutcome::Refused);
    EXPECT_EQ(reply.state(), State::HeldTooMuch);
    EXPECT_EQ(replyLimitSentence(reply, false),
              QStringLiteral("Das Lesen wurde abgebrochen: das Ergebnis bräuchte im Programm mehr als 8 MB Speicher."));
    EXPECT_EQ(replyLimitSentence(reply, true),
              QStringLiteral("Sie wurde abgebrochen: ihr Ergebnis bräuchte im Programm mehr als 8 MB Speicher."));
}

// A row larger than a frame may be is never sent: the child says so instead, and the program
// gives the limit its own sentence (not that the answer came incomplete). First the writer alone,
// then the query child with a value of 67 MB made by SQLite.
TEST(ChildReply, ARowLargerThanAFrameHasALimitSentenceOfItsOwn)
{
    const QByteArray large(kLargestFrame, 'x');
    const QByteArray bytes = framesOf([&](ReplyWriter& w) {
        w.columns({{QStringLiteral("Memo"), quint8(AccessKind::Text)}});
        w.row({QStringLiteral("klein")});
        w.beginRow();
        w.text(large.constData(), large.size());
        EXPECT_FALSE(w.endRow());
        EXPECT_TRUE(w.tooLarge());
    });
    EXPECT_LT(bytes.size(), 1024);
    ReplyReader reader(10);
    EXPECT_FALSE(reader.receive(bytes.constData(), bytes.size()));
    EXPECT_EQ(reader.state(), State::TooLarge);
    EXPECT_EQ(replyLimitSentence(reader, false),
              QStringLiteral("Das Lesen wurde abgebrochen, weil eine Zeile größer als 64 MB ist."));

    // 8200 letters, each replaced by all 8200: 67,240,000 bytes in one value.
    AccessTable table;
    table.columns = {{QStringLiteral("a"), AccessKind::Text}};
    table.rows = {{QVariant(QString(8200, QLatin1Char('x')))}};
    std::vector<std::pair<QString, AccessTable>> tables;
    tables.emplace_back(QStringLiteral("T"), table);
    ReplyReader reply(10);
    const ChildOutcome outcome = runChild(
        "access-query", accessquery::queryChildInput(tables, QStringLiteral("SELECT replace(a, 'x', a) AS b FROM T")),
        reply, ChildTask::Query);
    EXPECT_TRUE(outcome == ChildOutcome::Refused || outcome == ChildOutcome::Failed) << int(outcome);
    EXPECT_EQ(reply.state(), State::TooLarge);
    EXPECT_EQ(replyLimitSentence(reply, true),
              QStringLiteral("Sie wurde abgebrochen, weil eine Zeile ihres Ergebnisses größer als 64 MB ist."));
}

} // namespace
