#include "exchange/child_reply.h"

#include "platform/little_endian.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace exchange {

namespace {

// The child sends its gathered frames once they fill this much.
constexpr size_t kChunkBytes = 65536;
// A buffer grown beyond this by one large frame is given back after it is sent.
constexpr size_t kLargestKeptChunk = size_t{1} << 20;

// What the program holds for each part of an answer, as it keeps it: a value in a row, a row
// (its vector and the allocation's overhead), a text (its header and at most two bytes of UTF-16
// for each byte of UTF-8).
constexpr int64_t kValueCost = sizeof(QVariant);
constexpr int64_t kRowCost = sizeof(std::vector<QVariant>) + 16;
constexpr int64_t kNameCost = sizeof(QString);
constexpr int64_t textCost(quint32 utf8Bytes)
{
    return 32 + 2 * static_cast<int64_t>(utf8Bytes);
}

quint32 frameLength(const char* bytes)
{
    quint32 length = 0;
    std::memcpy(&length, bytes, sizeof length);
    return qFromBigEndian(length);
}

bool lengthAllowed(quint32 length)
{
    return length > 0 && length <= static_cast<quint64>(kLargestFrame);
}

AccessKind kindOfValues(const AccessTable& table, size_t c)
{
    AccessKind kind = AccessKind::Integer;
    for (const auto& row : table.rows) {
        const QVariant& v = row[c];
        if (v.isNull())
            continue;
        if (v.typeId() == QMetaType::QString)
            return AccessKind::Text;
        if (v.typeId() == QMetaType::Double)
            kind = AccessKind::Double;
    }
    return kind;
}

// The one type switch from a value as the program keeps it to a value of the format: `out`
// takes it as null, a truth value, a whole number, a number or a text (anything else as its text).
template <class Out>
void putVariant(Out& out, const QVariant& value)
{
    if (value.isNull()) {
        out.null();
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool: out.boolean(value.toBool()); return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort: out.integer(value.toLongLong()); return;
    case QMetaType::Double:
    case QMetaType::Float: out.real(value.toDouble()); return;
    case QMetaType::QString: out.text(QStringView(*static_cast<const QString*>(value.constData()))); return;
    default: out.text(QStringView(value.toString())); return;
    }
}

quint64 doubleBits(double value)
{
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Values appended as the format writes them to a QByteArray or std::string, without a frame
// around them: the one encoder of values, for the child's frames and the query child's input.
template <class Bytes>
struct ValueBytes {
    Bytes& out;
    void tag(ReplyValue value) { out.push_back(static_cast<char>(value)); }
    void null() { tag(ReplyValue::Null); }
    void boolean(bool value) { tag(value ? ReplyValue::True : ReplyValue::False); }
    void integer(qint64 value)
    {
        tag(ReplyValue::Integer);
        platform::appendLittleEndian(out, static_cast<quint64>(value));
    }
    void real(double value)
    {
        tag(ReplyValue::Double);
        platform::appendLittleEndian(out, doubleBits(value));
    }
    void text(const char* utf8, quint32 size)
    {
        tag(ReplyValue::Text);
        platform::appendLittleEndian(out, size);
        out.append(utf8, static_cast<decltype(out.size())>(size));
    }
    void text(QStringView value)
    {
        const QByteArray bytes = value.toUtf8();
        text(bytes.constData(), static_cast<quint32>(bytes.size()));
    }
};

} // namespace

// ---- Values ------------------------------------------------------------------------------------

bool readReplyValue(const char*& at, const char* end, ReplyValueView& value)
{
    if (end - at < 1)
        return false;
    value.tag = ReplyValue(static_cast<quint8>(*at++));
    switch (value.tag) {
    case ReplyValue::Null:
    case ReplyValue::False:
    case ReplyValue::True: return true;
    case ReplyValue::Integer:
    case ReplyValue::Double:
        if (end - at < 8)
            return false;
        value.bits = platform::readLittleEndian<quint64>(at);
        at += 8;
        return true;
    case ReplyValue::Text:
        if (end - at < 4)
            return false;
        value.size = platform::readLittleEndian<quint32>(at);
        at += 4;
        if (static_cast<quint64>(value.size) > static_cast<quint64>(end - at))
            return false;
        value.text = at;
        at += value.size;
        return true;
    }
    return false; // a tag the format does not know
}

QVariant replyValueVariant(const ReplyValueView& value)
{
    switch (value.tag) {
    case ReplyValue::False: return false;
    case ReplyValue::True: return true;
    case ReplyValue::Integer: return static_cast<qlonglong>(value.bits);
    case ReplyValue::Double: {
        double d = 0.0;
        std::memcpy(&d, &value.bits, sizeof d);
        return d;
    }
    case ReplyValue::Text: return QString::fromUtf8(value.text, static_cast<qsizetype>(value.size));
    default: return QVariant();
    }
}

void appendReplyValue(QByteArray& out, const QVariant& value)
{
    ValueBytes<QByteArray> bytes{out};
    putVariant(bytes, value);
}

// ---- In the child ------------------------------------------------------------------------------

ReplyWriter::ReplyWriter(const platform::ChildSender& send) : send_(send)
{
    chunk_.reserve(kChunkBytes * 2);
}

void ReplyWriter::putNumber(quint64 value)
{
    platform::appendLittleEndian(chunk_, value);
}

void ReplyWriter::putLength(size_t at, quint32 length)
{
    platform::writeLittleEndian(chunk_.data() + at, length);
}

void ReplyWriter::open(ReplyFrame kind)
{
    frameStart_ = chunk_.size();
    oversize_ = false;
    chunk_.append(4, '\0'); // the length, set when the frame is closed
    putByte(quint8(kind));
}

bool ReplyWriter::fits(qsizetype more) const
{
    const auto body = static_cast<qsizetype>(chunk_.size() - frameStart_ - 4);
    return !oversize_ && more <= kLargestFrame - body;
}

bool ReplyWriter::close()
{
    const size_t body = chunk_.size() - frameStart_ - 4;
    if (oversize_ || body > static_cast<size_t>(kLargestFrame)) {
        // The frame cannot be sent: the caller hears that, and nothing more.
        chunk_.resize(frameStart_);
        tooLarge_ = true;
        open(ReplyFrame::TooLarge);
        close();
        flush();
        return false;
    }
    const quint32 big = qToBigEndian(static_cast<quint32>(body));
    std::memcpy(chunk_.data() + frameStart_, &big, sizeof big);
    return chunk_.size() < kChunkBytes || flush();
}

void ReplyWriter::name(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    if (!fits(4 + bytes.size())) {
        oversize_ = true;
        return;
    }
    chunk_.append(4, '\0');
    putLength(chunk_.size() - 4, static_cast<quint32>(bytes.size()));
    put(bytes.constData(), bytes.size());
}

bool ReplyWriter::progress(ChildPhase phase, qint64 count)
{
    open(ReplyFrame::Progress);
    putByte(quint8(phase));
    putNumber(static_cast<quint64>(count));
    return close() && flush();
}

bool ReplyWriter::catalog(const QStringList& tables, const QStringList& queries)
{
    open(ReplyFrame::Catalog);
    for (const QStringList* names : {&tables, &queries}) {
        chunk_.append(4, '\0');
        putLength(chunk_.size() - 4, static_cast<quint32>(names->size()));
        for (const QString& n : *names)
            name(n);
    }
    return close();
}

bool ReplyWriter::columns(const std::vector<std::pair<QString, quint8>>& columns)
{
    open(ReplyFrame::Columns);
    chunk_.append(4, '\0');
    putLength(chunk_.size() - 4, static_cast<quint32>(columns.size()));
    for (const auto& [n, kind] : columns) {
        name(n);
        putByte(kind);
    }
    return close();
}

void ReplyWriter::beginRow()
{
    open(ReplyFrame::Row);
}

void ReplyWriter::null()
{
    ValueBytes<std::string>{chunk_}.null();
}

void ReplyWriter::boolean(bool value)
{
    ValueBytes<std::string>{chunk_}.boolean(value);
}

void ReplyWriter::integer(qint64 value)
{
    ValueBytes<std::string>{chunk_}.integer(value);
}

void ReplyWriter::real(double value)
{
    ValueBytes<std::string>{chunk_}.real(value);
}

void ReplyWriter::text(const char* utf8, qsizetype size)
{
    // Checked before anything is copied: a value larger than a frame never enters the buffer.
    if (size < 0 || !fits(5 + size)) {
        oversize_ = true;
        return;
    }
    ValueBytes<std::string>{chunk_}.text(utf8, static_cast<quint32>(size));
}

void ReplyWriter::text(QStringView value)
{
    const qsizetype most = utf8_.requiredSpace(value.size());
    if (!fits(5 + most)) {
        // Perhaps it fits as it is encoded: find out from the encoded text.
        const QByteArray bytes = value.toUtf8();
        text(bytes.constData(), bytes.size());
        return;
    }
    putByte(quint8(ReplyValue::Text));
    const size_t lengthAt = chunk_.size();
    chunk_.resize(lengthAt + 4 + static_cast<size_t>(most));
    char* const start = chunk_.data() + lengthAt + 4;
    char* const end = utf8_.appendToBuffer(start, value);
    chunk_.resize(static_cast<size_t>(end - chunk_.data()));
    putLength(lengthAt, static_cast<quint32>(end - start));
}

bool ReplyWriter::endRow()
{
    return close();
}

bool ReplyWriter::row(const QList<QVariant>& values)
{
    beginRow();
    for (const QVariant& v : values)
        putVariant(*this, v);
    return endRow();
}

bool ReplyWriter::end()
{
    open(ReplyFrame::End);
    return close() && flush();
}

int ReplyWriter::fail(const QString& message)
{
    open(ReplyFrame::Message);
    name(message);
    close();
    flush();
    return 1;
}

bool ReplyWriter::flush()
{
    const bool ok =
        chunk_.empty() || send_(QByteArray::fromRawData(chunk_.data(), static_cast<qsizetype>(chunk_.size())));
    chunk_.clear(); // the buffer stays for the next frames
    if (chunk_.capacity() > kLargestKeptChunk) {
        chunk_.shrink_to_fit();
        chunk_.reserve(kChunkBytes * 2);
    }
    return ok;
}

// ---- In the program ----------------------------------------------------------------------------

// Reads the parts of one frame; every read checks the bytes that are left first.
class ReplyReader::Cursor {
public:
    Cursor(const char* at, qsizetype size) : at_(at), end_(at + size) { }
    qsizetype left() const { return end_ - at_; }
    bool atEnd() const { return at_ == end_; }
    bool byte(quint8& value)
    {
        if (left() < 1)
            return false;
        value = static_cast<quint8>(*at_++);
        return true;
    }
    bool number(quint64& value)
    {
        if (left() < 8)
            return false;
        value = platform::readLittleEndian<quint64>(at_);
        at_ += 8;
        return true;
    }
    // A count of items of at least `smallest` bytes each: no more than the frame can hold.
    bool count(quint32& value, qsizetype smallest)
    {
        if (left() < 4)
            return false;
        value = platform::readLittleEndian<quint32>(at_);
        at_ += 4;
        return static_cast<quint64>(value) * static_cast<quint64>(smallest) <= static_cast<quint64>(left());
    }
    bool value(ReplyValueView& v) { return readReplyValue(at_, end_, v); }
    // The bytes of a text: its length, never beyond the frame.
    bool bytes(const char*& start, quint32& length)
    {
        if (!count(length, 1))
            return false;
        start = at_;
        at_ += length;
        return true;
    }

private:
    const char* at_;
    const char* end_;
};

ReplyReader::ReplyReader(qsizetype mostRows, int64_t mostHeldBytes) : mostRows_(mostRows), mostHeld_(mostHeldBytes)
{
}

bool ReplyReader::stopAs(State state)
{
    state_ = state;
    table_ = AccessTable{};
    catalog_ = AccessCatalog{};
    fromValues_.clear();
    pending_.clear();
    pending_.shrink_to_fit();
    held_ = 0;
    return false;
}

bool ReplyReader::charge(int64_t bytes)
{
    if (bytes > mostHeld_ - held_)
        return stopAs(State::HeldTooMuch);
    held_ += bytes;
    return true;
}

// After the frame that ended the reading: the end or a message may be the last bytes, and
// nothing may follow them.
bool ReplyReader::stoppedAfter(qsizetype rest)
{
    pending_.clear();
    if (state_ == State::Complete || state_ == State::Message)
        return rest == 0 || broken();
    return false;
}

bool ReplyReader::receive(const char* data, qsizetype size)
{
    if (state_ != State::Open)
        return size == 0 || broken(); // nothing may follow the end, a message or a fault
    while (size > 0) {
        if (!pending_.empty()) {
            // A frame begun in an earlier piece: its length first, then the rest of its bytes.
            if (pending_.size() < 4) {
                const qsizetype take = std::min<qsizetype>(size, 4 - static_cast<qsizetype>(pending_.size()));
                pending_.append(data, static_cast<size_t>(take));
                data += take;
                size -= take;
                if (pending_.size() < 4)
                    return true;
                if (!lengthAllowed(frameLength(pending_.data())))
                    return broken();
                continue;
            }
            const qsizetype whole = 4 + static_cast<qsizetype>(frameLength(pending_.data()));
            const qsizetype take = std::min<qsizetype>(size, whole - static_cast<qsizetype>(pending_.size()));
            pending_.append(data, static_cast<size_t>(take));
            data += take;
            size -= take;
            if (static_cast<qsizetype>(pending_.size()) < whole)
                return true;
            if (!frame(pending_.data() + 4, whole - 4))
                return stoppedAfter(size);
            pending_.clear();
            if (pending_.capacity() > kLargestKeptChunk)
                pending_.shrink_to_fit();
            continue;
        }
        // Frames that arrived whole are read where they are.
        if (size >= 4) {
            const quint32 length = frameLength(data);
            if (!lengthAllowed(length))
                return broken();
            if (size - 4 >= static_cast<qsizetype>(length)) {
                if (!frame(data + 4, length))
                    return stoppedAfter(size - 4 - length);
                data += 4 + length;
                size -= 4 + static_cast<qsizetype>(length);
                continue;
            }
        }
        pending_.assign(data, static_cast<size_t>(size));
        if (pending_.size() >= 4 && !lengthAllowed(frameLength(pending_.data())))
            return broken();
        return true;
    }
    return true;
}

bool ReplyReader::readText(Cursor& in, QString& text)
{
    const char* start = nullptr;
    quint32 length = 0;
    if (!in.bytes(start, length))
        return broken();
    if (!charge(textCost(length)))
        return false;
    text = QString::fromUtf8(start, static_cast<qsizetype>(length));
    return true;
}

bool ReplyReader::readCatalog(Cursor& in)
{
    if (headed_)
        return broken();
    for (QStringList* names : {&catalog_.tables, &catalog_.queries}) {
        quint32 count = 0;
        if (!in.count(count, 4))
            return broken();
        for (quint32 i = 0; i < count; ++i) {
            QString n;
            if (!charge(kNameCost) || !readText(in, n))
                return false;
            names->append(n);
        }
    }
    headed_ = true;
    return true;
}

bool ReplyReader::readColumns(Cursor& in)
{
    if (headed_)
        return broken();
    quint32 count = 0;
    if (!in.count(count, 5) || count > kMostColumns)
        return broken();
    for (quint32 c = 0; c < count; ++c) {
        AccessColumn column;
        quint8 kind = 0;
        if (!charge(sizeof(AccessColumn)) || !readText(in, column.name))
            return false;
        if (!in.byte(kind) || (kind > quint8(AccessKind::Other) && kind != kKindFromValues))
            return broken();
        fromValues_.push_back(kind == kKindFromValues);
        column.kind = kind == kKindFromValues ? AccessKind::Integer : static_cast<AccessKind>(kind);
        table_.columns.push_back(column);
    }
    headed_ = columnsRead_ = true;
    return true;
}

bool ReplyReader::readRow(Cursor& in)
{
    if (!columnsRead_)
        return broken(); // no column list before it, or a catalog
    if (static_cast<qsizetype>(table_.rows.size()) >= mostRows_)
        return stopAs(State::TooManyRows);
    const size_t count = table_.columns.size();
    // Every value takes at least its tag byte: a frame too short for the row is refused before
    // the row is made.
    if (in.left() < static_cast<qsizetype>(count))
        return broken();
    if (!charge(kRowCost + kValueCost * static_cast<int64_t>(count)))
        return false;
    std::vector<QVariant> row(count);
    for (QVariant& v : row) {
        ReplyValueView value;
        if (!in.value(value))
            return broken();
        // A text is counted before it is made.
        if (value.tag == ReplyValue::Text && !charge(textCost(value.size)))
            return false;
        v = replyValueVariant(value);
    }
    table_.rows.push_back(std::move(row));
    return true;
}

bool ReplyReader::frame(const char* body, qsizetype size)
{
    Cursor in(body, size);
    quint8 kind = 0;
    if (!in.byte(kind))
        return broken();
    switch (ReplyFrame(kind)) {
    case ReplyFrame::Progress: {
        quint8 phase = 0;
        quint64 count = 0;
        if (!in.byte(phase) || !in.number(count) || phase > quint8(ChildPhase::Querying))
            return broken();
        phase_ = static_cast<ChildPhase>(phase);
        break;
    }
    case ReplyFrame::Catalog:
        if (!readCatalog(in))
            return false;
        break;
    case ReplyFrame::Columns:
        if (!readColumns(in))
            return false;
        break;
    case ReplyFrame::Row:
        if (!readRow(in))
            return false;
        break;
    case ReplyFrame::Message:
        if (!readText(in, message_))
            return false;
        if (!in.atEnd())
            return broken();
        stopAs(State::Message);
        return false;
    case ReplyFrame::TooLarge:
        if (!in.atEnd())
            return broken();
        return stopAs(State::TooLarge);
    case ReplyFrame::End:
        if (!headed_ || !in.atEnd())
            return broken();
        state_ = State::Complete;
        return false;
    default: return broken();
    }
    // Every frame holds exactly what its kind says.
    return in.atEnd() || broken();
}

AccessTable ReplyReader::takeTable()
{
    for (size_t c = 0; c < table_.columns.size(); ++c) {
        if (fromValues_[c])
            table_.columns[c].kind = kindOfValues(table_, c);
    }
    held_ = 0;
    return std::move(table_);
}

QString replyLimitSentence(const ReplyReader& reply, bool query)
{
    const QString what = stoppedWorkText(query);
    switch (reply.state()) {
    case ReplyReader::State::TooLarge:
        return what
               + (query ? QStringLiteral(", weil eine Zeile ihres Ergebnisses größer als %1 MB ist.")
                        : QStringLiteral(", weil eine Zeile größer als %1 MB ist."))
                     .arg(kLargestFrame >> 20);
    case ReplyReader::State::HeldTooMuch:
        return what
               + (query ? QStringLiteral(": ihr Ergebnis bräuchte im Programm mehr als %1 MB Speicher.")
                        : QStringLiteral(": das Ergebnis bräuchte im Programm mehr als %1 MB Speicher."))
                     .arg(childLimits().heldBytes >> 20);
    default: return QString();
    }
}

} // namespace exchange
