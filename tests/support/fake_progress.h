#pragma once
// The progress display as a long operation reports to it (the calculation, the work table's
// reload): its state and every share reported. processEvents notes whether the busy guard was held and runs
// onEvents, where a test lets the user act among the pending events. While it lives, the clock's
// steady milliseconds move on by the pacing interval at every reading, so that every update of
// text and share is shown (tests of the pacing put in a clock of their own).
#include "calc/progress_service.h"
#include "support/fake_clock.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace testsupport {

// Steady milliseconds that move on by the pacing interval whenever they are read.
inline std::function<qint64()> steppingProgressClock()
{
    return [now = qint64(0)]() mutable { return now += calc::kProgressIntervalMs; };
}

// How much was done, as reported: `done` of `total`.
struct ProgressDone {
    double done = 0.0;
    double total = 0.0;
    bool operator==(const ProgressDone&) const = default;
};

class FakeProgress : public calc::ProgressService {
public:
    void load() override
    {
        if (!loaded) {
            loaded = true;
            caption = QStringLiteral(" ");
            label = QStringLiteral("Verlauf");
            counted = cancellable = false;
        }
        log << QStringLiteral("load");
    }
    void show() override
    {
        load();
        shown = true;
        log << QStringLiteral("show");
    }
    void unload() override
    {
        loaded = shown = false;
        log << QStringLiteral("unload");
    }
    void setCaption(const QString& c) override
    {
        caption = c;
        captions << c;
    }
    void setLabel(const QString& text) override
    {
        label = text;
        labels << text;
    }
    void setCounted(bool c) override { counted = c; }
    void setDone(double d, double total) override { done.push_back({d, total}); }
    void setCancellable(bool c) override { cancellable = c; }
    void processEvents() override
    {
        busyDuringEvents.push_back(calc::isBusy());
        if (onEvents)
            onEvents();
    }

    // The share last reported (done / total), or -1 before any report.
    double share() const
    {
        if (done.empty())
            return -1.0;
        return done.back().total > 0.0 ? done.back().done / done.back().total : 0.0;
    }

    bool loaded = false, shown = false;
    QString caption, label;
    bool counted = false, cancellable = false;
    QStringList log, captions, labels;
    std::vector<ProgressDone> done;
    std::vector<bool> busyDuringEvents;
    std::function<void()> onEvents;
    FunctionClock steppingClock{steppingProgressClock()};
    platform::ScopedClock clock{steppingClock};
};

} // namespace testsupport
