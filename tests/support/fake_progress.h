#pragma once
// The progress window as a long operation drives it (the calculation, the work table's reload):
// its state and what was done to it. processEvents notes whether the busy guard was held and runs
// onEvents, where a test lets the user act among the pending events. While it lives, the clock's
// steady milliseconds move on by the pacing interval at every reading, so that every update of
// label and bar is shown (tests of the pacing put in a clock of their own).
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

class FakeProgress : public calc::ProgressService {
public:
    void load() override
    {
        if (!loaded) {
            loaded = true;
            caption = QStringLiteral(" ");
            label = QStringLiteral("Verlauf");
            barVisible = frameVisible = cancelVisible = false;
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
        barWidthAtLabel.push_back(barWidth);
    }
    float frameLeft() const override { return 480.0f; }
    float frameWidth() const override { return 3930.0f; }
    void setFrameVisible(bool v) override { frameVisible = v; }
    void setBarLeft(float t) override { barLeft = t; }
    void setBarWidth(float t) override
    {
        barWidth = t;
        barWidths.push_back(t);
    }
    void setBarVisible(bool v) override { barVisible = v; }
    void setCancelVisible(bool v) override { cancelVisible = v; }
    void processEvents() override
    {
        busyDuringEvents.push_back(calc::isBusy());
        if (onEvents)
            onEvents();
    }

    bool loaded = false, shown = false;
    QString caption, label;
    bool barVisible = false, frameVisible = false, cancelVisible = false;
    float barLeft = -1.0f, barWidth = -1.0f;
    QStringList log, captions, labels;
    std::vector<float> barWidths, barWidthAtLabel;
    std::vector<bool> busyDuringEvents;
    std::function<void()> onEvents;
    FunctionClock steppingClock{steppingProgressClock()};
    platform::ScopedClock clock{steppingClock};
};

} // namespace testsupport
