#include "exchange/child_reply.h"

#include <QDataStream>
#include <QIODevice>
#include <QtEndian>

#include <cstring>

namespace exchange {

namespace {

enum Kind : quint8 { kProgress = 1, kCatalog = 2, kColumns = 3, kRow = 4, kError = 5, kEnd = 6 };

// No frame of a sound child comes near this: a row holds a few texts.
constexpr quint32 kLargestFrame = 64u << 20;

constexpr int kStreamVersion = QDataStream::Qt_6_0;

// The value types a row may hold.
bool knownValue(const QVariant& v)
{
    if (v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::QString: return true;
    default: return false;
    }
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

} // namespace

ReplyWriter::ReplyWriter(const platform::ChildSender& send)
    : send_(send)
{
}

template <typename Write>
bool ReplyWriter::frame(quint8 kind, Write write)
{
    QByteArray body;
    {
        QDataStream out(&body, QIODevice::WriteOnly);
        out.setVersion(kStreamVersion);
        out << kind;
        write(out);
    }
    const quint32 length = qToBigEndian(static_cast<quint32>(body.size()));
    chunk_.append(reinterpret_cast<const char*>(&length), sizeof length);
    chunk_ += body;
    return chunk_.size() < 65536 || flush();
}

bool ReplyWriter::progress(ChildPhase phase, qint64 count)
{
    return frame(kProgress, [&](QDataStream& out) { out << quint8(phase) << count; }) && flush();
}

bool ReplyWriter::catalog(const QStringList& tables, const QStringList& queries)
{
    return frame(kCatalog, [&](QDataStream& out) { out << tables << queries; });
}

bool ReplyWriter::columns(const std::vector<std::pair<QString, quint8>>& columns)
{
    return frame(kColumns, [&](QDataStream& out) {
        out << quint32(columns.size());
        for (const auto& [name, kind] : columns)
            out << name << kind;
    });
}

bool ReplyWriter::row(const QList<QVariant>& values)
{
    return frame(kRow, [&](QDataStream& out) {
        for (const QVariant& v : values)
            out << v;
    });
}

bool ReplyWriter::end()
{
    return frame(kEnd, [](QDataStream&) {}) && flush();
}

int ReplyWriter::fail(const QString& message)
{
    frame(kError, [&](QDataStream& out) { out << message; });
    flush();
    return 1;
}

bool ReplyWriter::flush()
{
    const bool ok = chunk_.isEmpty() || send_(chunk_);
    chunk_.clear();
    return ok;
}

ReplyReader::ReplyReader(qsizetype mostRows)
    : mostRows_(mostRows)
{
}

bool ReplyReader::broken()
{
    state_ = State::Broken;
    table_ = AccessTable{};
    catalog_ = AccessCatalog{};
    return false;
}

bool ReplyReader::receive(const char* data, qsizetype size)
{
    if (state_ != State::Open)
        return size == 0 || broken();  // nothing may follow the end, a message or a fault
    pending_.append(data, size);
    qsizetype at = 0;
    while (pending_.size() - at >= 4) {
        quint32 length = 0;
        std::memcpy(&length, pending_.constData() + at, sizeof length);
        length = qFromBigEndian(length);
        if (length == 0 || length > kLargestFrame)
            return broken();
        if (pending_.size() - at - 4 < static_cast<qsizetype>(length))
            break;
        const bool more = frame(QByteArray::fromRawData(pending_.constData() + at + 4, length));
        at += 4 + length;
        if (!more) {
            const bool rest = at != pending_.size();
            pending_.clear();
            if (state_ == State::Complete || state_ == State::Message)
                return !rest || broken();
            return false;
        }
    }
    pending_.remove(0, at);
    return true;
}

bool ReplyReader::frame(const QByteArray& body)
{
    QDataStream in(body);
    in.setVersion(kStreamVersion);
    quint8 kind = 0;
    in >> kind;
    switch (kind) {
    case kProgress: {
        quint8 phase = 0;
        qint64 count = 0;
        in >> phase >> count;
        if (phase > quint8(ChildPhase::Querying))
            return broken();
        phase_ = static_cast<ChildPhase>(phase);
        break;
    }
    case kCatalog:
        if (headed_)
            return broken();
        in >> catalog_.tables >> catalog_.queries;
        headed_ = true;
        break;
    case kColumns: {
        if (headed_)
            return broken();
        quint32 count = 0;
        in >> count;
        if (in.status() != QDataStream::Ok || count > 4096)
            return broken();
        for (quint32 c = 0; c < count; ++c) {
            AccessColumn column;
            quint8 kind = 0;
            in >> column.name >> kind;
            if (in.status() != QDataStream::Ok || (kind > quint8(AccessKind::Other) && kind != kKindFromValues))
                return broken();
            fromValues_.push_back(kind == kKindFromValues);
            column.kind = kind == kKindFromValues ? AccessKind::Integer : static_cast<AccessKind>(kind);
            table_.columns.push_back(column);
        }
        headed_ = columnsRead_ = true;
        break;
    }
    case kRow: {
        if (!columnsRead_)
            return broken();  // no column list before it, or a catalog
        if (static_cast<qsizetype>(table_.rows.size()) >= mostRows_) {
            state_ = State::TooManyRows;
            table_ = AccessTable{};
            return false;
        }
        std::vector<QVariant> row(table_.columns.size());
        for (QVariant& v : row) {
            in >> v;
            if (in.status() != QDataStream::Ok || !knownValue(v))
                return broken();
        }
        table_.rows.push_back(std::move(row));
        break;
    }
    case kError:
        in >> message_;
        if (in.status() != QDataStream::Ok || !in.atEnd())
            return broken();
        state_ = State::Message;
        table_ = AccessTable{};
        return false;
    case kEnd:
        if (!headed_)
            return broken();
        state_ = State::Complete;
        return false;
    default:
        return broken();
    }
    // Every frame holds exactly what its kind says.
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return broken();
    return true;
}

AccessTable ReplyReader::takeTable()
{
    for (size_t c = 0; c < table_.columns.size(); ++c) {
        if (fromValues_[c])
            table_.columns[c].kind = kindOfValues(table_, c);
    }
    return std::move(table_);
}

} // namespace exchange
