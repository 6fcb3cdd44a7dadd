#pragma once
// The bytes of a child's answer as the reply writer makes them, for tests of the reader.
#include "exchange/child_reply.h"
#include "platform/child_mode.h"

#include <QByteArray>

#include <functional>

namespace exchange::testing_support {

// Frames as a child writes them: `write` is given the writer, whose output is collected whole.
inline QByteArray framesOf(const std::function<void(ReplyWriter&)>& write)
{
    QByteArray bytes;
    const platform::ChildSender send = [&](const QByteArray& part) {
        bytes += part;
        return true;
    };
    ReplyWriter writer(send);
    write(writer);
    writer.flush();
    return bytes;
}

} // namespace exchange::testing_support
