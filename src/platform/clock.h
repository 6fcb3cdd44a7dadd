#pragma once
// The program's clock: a steady clock in milliseconds, by which long operations pace their
// progress display and measure the time they took and waits measure their deadlines, and the
// local date and time. Kept the one way of platform/service_slot.h: the system's clock answers
// until a test installs one of its own and so decides when time passes.
#include "platform/service_slot.h"

#include <QDateTime>
#include <QtGlobal>

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds on a steady clock from some fixed point: only differences mean anything.
    virtual qint64 steadyMs() = 0;
    // The local date and time.
    virtual QDateTime now() = 0;
};

// The system's clocks.
class SystemClock : public Clock {
public:
    qint64 steadyMs() override;
    QDateTime now() override;
};

// The clock in force (the system's when none is installed).
Clock& clock();
// Installs a clock for the lifetime of this object and restores the previous one.
using ScopedClock = ScopedService<Clock>;

} // namespace platform
