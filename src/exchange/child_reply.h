#pragma once
// The one reply format of the Access children (the table reader and the query): a sequence of
// frames, each a 32-bit length and that many bytes, a kind byte and its content in QDataStream
// form. The program reads it as it arrives and strictly: the catalog or the column list once,
// before any row; every row as long as the column list; nothing after the end or a message;
// every kind and column kind one it knows. Progress frames say what the child does and keep it
// from counting as silent while it reads.
#include "exchange/access_reader.h"
#include "exchange/child_process.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <vector>

namespace exchange {

// A column whose kind the child cannot declare (a query's expression): the program finds it
// from the values.
inline constexpr quint8 kKindFromValues = 0xff;

// In the child: writes frames, gathered into pieces of about 64 KiB.
class ReplyWriter {
public:
    explicit ReplyWriter(const platform::ChildSender& send);
    bool progress(ChildPhase phase, qint64 count);
    bool catalog(const QStringList& tables, const QStringList& queries);
    // Names and kind bytes (an AccessKind, or kKindFromValues).
    bool columns(const std::vector<std::pair<QString, quint8>>& columns);
    bool row(const QList<QVariant>& values);
    bool end();
    // Sends the message and ends the child's work: exit status 1.
    int fail(const QString& message);
    bool flush();

private:
    template <typename Write>
    bool frame(quint8 kind, Write write);
    const platform::ChildSender& send_;
    QByteArray chunk_;
};

// In the program: reads the frames as they arrive.
class ReplyReader : public ChildReceiver {
public:
    enum class State { Open, Complete, Message, Broken, TooManyRows };
    // At most `mostRows` rows are taken (the text imports' limit).
    explicit ReplyReader(qsizetype mostRows);

    bool receive(const char* data, qsizetype size) override;
    ChildPhase phase() const override { return phase_; }

    State state() const { return state_; }
    const QString& message() const { return message_; }
    const AccessCatalog& catalog() const { return catalog_; }
    // The columns and rows read; kinds not declared are found from the values.
    AccessTable takeTable();
    qint64 rowsRead() const { return static_cast<qint64>(table_.rows.size()); }

private:
    bool frame(const QByteArray& body);
    bool broken();

    qsizetype mostRows_;
    State state_ = State::Open;
    ChildPhase phase_ = ChildPhase::Starting;
    QByteArray pending_;
    bool headed_ = false;       // catalog or columns read
    bool columnsRead_ = false;  // columns read: rows may follow
    QString message_;
    AccessCatalog catalog_;
    AccessTable table_;
    std::vector<bool> fromValues_;
};

} // namespace exchange
