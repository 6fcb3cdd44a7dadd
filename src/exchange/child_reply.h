#pragma once
// The one reply format of the Access children (the table reader and the query), a format of our
// own that the program reads as untrusted bytes: the child exists because libmdb may be led
// astray by a hostile file, so its answer is the boundary.
//
// The answer is a sequence of frames, each a 32-bit length (big-endian, 1 to kLargestFrame) and
// that many bytes: a kind byte (ReplyFrame) and its content. Numbers inside a frame are
// little-endian; a text is its length in bytes (32 bits) and that many bytes of UTF-8; a value
// is a tag byte (ReplyValue) and what the tag says: nothing for null, false and true, 8 bytes for
// an integer or a double, a text for a text. The frames:
//   Progress  a phase byte and a 64-bit count
//   Catalog   the count of tables and their names, the count of queries and their names
//   Columns   the count of columns (at most kMostColumns), then each column's name and kind byte
//   Row       one value per column
//   Message   a text: why the child's work failed
//   TooLarge  nothing: a row did not fit into a frame, and the child stopped
//   End       nothing
// There is no nesting. Every count is checked against the bytes its frame still holds before
// anything is taken, every frame holds exactly what its kind says, and the program reads the
// frames as they arrive and strictly: the catalog or the column list once, before any row; every
// row as long as the column list; nothing after the end, a message or a fault; every kind, tag and
// column kind one it knows. What the program holds of an answer, as it keeps the values, is
// counted against a budget of its own (ChildLimits::heldBytes), so that a wide table of empty
// cells costs no more than its limit. Progress frames say what the child does and keep it from
// counting as silent while it reads.
#include "exchange/access_reader.h"
#include "exchange/child_process.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringEncoder>
#include <QVariant>

#include <cstdint>
#include <string>
#include <vector>

namespace exchange {

enum class ReplyFrame : quint8 { Progress = 1, Catalog = 2, Columns = 3, Row = 4, Message = 5, End = 6, TooLarge = 7 };
enum class ReplyValue : quint8 { Null = 0, False = 1, True = 2, Integer = 3, Double = 4, Text = 5 };

// The largest frame: a row of a sound child holds a few texts and comes nowhere near it.
inline constexpr qsizetype kLargestFrame = qsizetype{64} << 20;
// The most columns a column list may name.
inline constexpr quint32 kMostColumns = 4096;

// A column whose kind the child cannot declare (a query's expression): the program finds it
// from the values.
inline constexpr quint8 kKindFromValues = 0xff;

// One value of the format as it stands in the bytes: its tag, and the 8 bytes of a number or
// where the UTF-8 bytes of a text are.
struct ReplyValueView {
    ReplyValue tag = ReplyValue::Null;
    quint64 bits = 0;
    const char* text = nullptr;
    quint32 size = 0;
};
// Reads the value at `at`, never beyond `end`, and moves `at` past it; false when the bytes hold
// no value of the format there.
bool readReplyValue(const char*& at, const char* end, ReplyValueView& value);
// The value as the program keeps it: null, bool, qlonglong, double or QString.
QVariant replyValueVariant(const ReplyValueView& value);
// Appends a value (null, bool, whole numbers, numbers, texts; anything else as its text) in the
// format's form, without a frame around it (the query child's input tables).
void appendReplyValue(QByteArray& out, const QVariant& value);

// In the child: writes frames, gathered into pieces of about 64 KiB (one buffer, kept for the
// child's whole work).
class ReplyWriter {
public:
    explicit ReplyWriter(const platform::ChildSender& send);
    bool progress(ChildPhase phase, qint64 count);
    bool catalog(const QStringList& tables, const QStringList& queries);
    // Names and kind bytes (an AccessKind, or kKindFromValues).
    bool columns(const std::vector<std::pair<QString, quint8>>& columns);
    // A row of values: null, bool, whole numbers, numbers and texts.
    bool row(const QList<QVariant>& values);
    // A row written value by value, straight from where the values are: beginRow, one call per
    // column, endRow.
    void beginRow();
    void null();
    void boolean(bool value);
    void integer(qint64 value);
    void real(double value);
    void text(QStringView value);
    void text(const char* utf8, qsizetype size);
    // False when the caller no longer listens, or when the row was larger than a frame may be:
    // then the caller has been told so (tooLarge()), and the child's work ends.
    bool endRow();
    bool end();
    // Sends the message and ends the child's work: exit status 1.
    int fail(const QString& message);
    bool flush();
    // A frame was larger than kLargestFrame and was replaced by the TooLarge frame.
    bool tooLarge() const { return tooLarge_; }

private:
    void open(ReplyFrame kind);
    bool close();
    bool fits(qsizetype more) const;
    void name(const QString& text);
    void put(const char* bytes, qsizetype size) { chunk_.append(bytes, static_cast<size_t>(size)); }
    void putByte(quint8 byte) { chunk_.push_back(static_cast<char>(byte)); }
    void putNumber(quint64 value);
    void putLength(size_t at, quint32 length);

    const platform::ChildSender& send_;
    std::string chunk_;
    size_t frameStart_ = 0;
    bool oversize_ = false; // the open frame has grown beyond the limit
    bool tooLarge_ = false;
    QStringEncoder utf8_{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
};

// In the program: reads the frames as they arrive.
class ReplyReader : public ChildReceiver {
public:
    enum class State {
        Open,        // more may come
        Complete,    // the end frame came
        Message,     // the child said why its work failed
        Broken,      // the bytes are no answer of a sound child
        TooManyRows, // more rows than the caller takes
        TooLarge,    // the child said a row was larger than a frame may be
        HeldTooMuch, // the answer would take more of the program's memory than its budget
    };
    // At most `mostRows` rows are taken (the text imports' limit), and the values kept take at
    // most `mostHeldBytes` of the program's memory (by default ChildLimits::heldBytes).
    explicit ReplyReader(qsizetype mostRows, int64_t mostHeldBytes = childLimits().heldBytes);

    bool receive(const char* data, qsizetype size) override;
    ChildPhase phase() const override { return phase_; }

    State state() const { return state_; }
    const QString& message() const { return message_; }
    const AccessCatalog& catalog() const { return catalog_; }
    // The columns and rows read; kinds not declared are found from the values.
    AccessTable takeTable();
    qint64 rowsRead() const { return static_cast<qint64>(table_.rows.size()); }
    // What the program holds of the answer, as counted against the budget.
    int64_t heldBytes() const { return held_; }

private:
    class Cursor;
    bool frame(const char* body, qsizetype size);
    bool readCatalog(Cursor& in);
    bool readColumns(Cursor& in);
    bool readRow(Cursor& in);
    bool readText(Cursor& in, QString& text);
    bool charge(int64_t bytes);
    bool stopAs(State state);
    bool broken() { return stopAs(State::Broken); }
    bool stoppedAfter(qsizetype rest);

    qsizetype mostRows_;
    int64_t mostHeld_;
    int64_t held_ = 0;
    State state_ = State::Open;
    ChildPhase phase_ = ChildPhase::Starting;
    std::string pending_;      // the beginning of a frame that arrived in pieces
    bool headed_ = false;      // catalog or columns read
    bool columnsRead_ = false; // columns read: rows may follow
    QString message_;
    AccessCatalog catalog_;
    AccessTable table_;
    std::vector<bool> fromValues_;
};

// The sentence that says why the program stopped reading an answer at one of the answer's own
// limits (a row larger than a frame, more than the program may hold), "" for the other states;
// `query` when the child ran a query.
QString replyLimitSentence(const ReplyReader& reply, bool query);

} // namespace exchange
