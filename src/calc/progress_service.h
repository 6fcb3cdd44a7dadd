#pragma once
// The windows that core code drives, as small interfaces: the progress window "Verlauf" of the
// calculation and of other long operations, and the main window's layout routine and status
// fields. The window layer implements them; tests install fakes. Without an installed service a
// silent one answers, so core code runs headless.
//
// Also the busy guard: while a long operation lets pending window events through, the main
// window consults it and runs no other command and does not close.
#include "platform/service_slot.h"

#include <QString>
#include <QtGlobal>

#include <cstdint>

namespace calc {

// A long operation lets window events through, and sets the progress label and bar, at most once
// in this time (ms): often enough for a person, rare enough to cost nothing against the work.
inline constexpr int kProgressIntervalMs = 30;

// Paces the progress display of one long operation: due() is true for its first update, for an
// update the caller marks as its last, and otherwise once kProgressIntervalMs have passed since
// the update it last allowed, by the steady milliseconds of platform::clock(). Label texts are
// formatted only for the updates that are shown.
class ProgressPacer {
public:
    bool due(bool last = false);
    // The clock's milliseconds when the update it last allowed was due (for the elapsed time a
    // label shows, without asking the clock again).
    qint64 lastMs() const { return lastMs_; }

private:
    bool started_ = false;
    qint64 lastMs_ = 0;
};

// The progress window "Verlauf": a caption, the text Label1, the frame "rahmen" with the bar
// "fuellung" inside it and the cancel button "Abbrechen". Positions and widths in twips.
class ProgressService {
public:
    virtual ~ProgressService() = default;

    // Loads the window; no effect when it is loaded. A fresh load starts from the design values
    // (caption " ", text "Verlauf", frame, bar and button hidden).
    virtual void load() = 0;
    // Shows it without blocking (loads it first when needed); no effect when shown.
    virtual void show() = 0;
    // Discards the window and its control values.
    virtual void unload() = 0;

    virtual void setCaption(const QString& caption) = 0;
    virtual void setLabel(const QString& text) = 0;

    // Left edge and width of the frame "rahmen" (twips).
    virtual float frameLeft() const = 0;
    virtual float frameWidth() const = 0;
    virtual void setFrameVisible(bool visible) = 0;

    // Left edge and width of the bar "fuellung" (twips).
    virtual void setBarLeft(float twips) = 0;
    virtual void setBarWidth(float twips) = 0;
    virtual void setBarVisible(bool visible) = 0;

    // The cancel button "Abbrechen".
    virtual void setCancelVisible(bool visible) = 0;

    // Lets pending window events through (a click on "Abbrechen", redraws). A window on the
    // screen does so at most once in kProgressIntervalMs (the first call always), so that an
    // operation may call it as often as it likes.
    virtual void processEvents() = 0;
};

// Design values of the progress window (twips).
inline constexpr float kRahmenLeft = 480.0f;
inline constexpr float kRahmenWidth = 3930.0f;

// A progress window that shows nothing: frame at its design place, every call without effect.
class SilentProgressService : public ProgressService {
public:
    void load() override { }
    void show() override { }
    void unload() override { }
    void setCaption(const QString&) override { }
    void setLabel(const QString&) override { }
    float frameLeft() const override { return kRahmenLeft; }
    float frameWidth() const override { return kRahmenWidth; }
    void setFrameVisible(bool) override { }
    void setBarLeft(float) override { }
    void setBarWidth(float) override { }
    void setBarVisible(bool) override { }
    void setCancelVisible(bool) override { }
    void processEvents() override { }
};

// The progress window in force (a silent one when none is installed).
ProgressService& progressService();
// Installs a progress window (not owned); nullptr restores the silent one.
void setProgressService(ProgressService* service);

// Installs a progress window for the lifetime of this object and restores the previous one.
using ScopedProgressService = platform::ScopedService<ProgressService>;

// The main window as core code reaches it: its layout routine and its status fields.
class MainWindowService {
public:
    virtual ~MainWindowService() = default;

    // HauptfensterAnordnen: lays out the main window for the current split, clears zoom and pan
    // and redraws the current sheet on the screen.
    virtual void HauptfensterAnordnen() = 0;
    // status_info_1: short name of the description key in use.
    virtual void setStatusInfo1(const QString& text) = 0;
    // status_info_2: text and fore colour (0x00BBGGRR).
    virtual void setStatusInfo2(const QString& text, int32_t foreColour) = 0;
    // status_info_3a ... 3e (index 0 ... 4): plain and black while the conversion is on, struck
    // through and grey while it is off.
    virtual void setConversionMark(int index, bool on) = 0;
    // status_info_4: the rule for class fractions over 100 %.
    virtual void setStatusInfo4(const QString& text) = 0;
    // status_info_5: the kf method.
    virtual void setStatusInfo5(const QString& text) = 0;
    // status_info_6: the kf unit and its fore colour (0x00BBGGRR).
    virtual void setStatusInfo6(const QString& text, int32_t foreColour) = 0;
};

// A main window that does nothing (core code without windows).
class SilentMainWindowService : public MainWindowService {
public:
    void HauptfensterAnordnen() override { }
    void setStatusInfo1(const QString&) override { }
    void setStatusInfo2(const QString&, int32_t) override { }
    void setConversionMark(int, bool) override { }
    void setStatusInfo4(const QString&) override { }
    void setStatusInfo5(const QString&) override { }
    void setStatusInfo6(const QString&, int32_t) override { }
};

// The main window in force (a silent one when none is installed).
MainWindowService& mainWindowService();
// Installs a main window (not owned); nullptr restores the silent one.
void setMainWindowService(MainWindowService* service);

// Marks the program busy for its lifetime: a long operation that lets window events through
// holds one, so that only its own cancel button acts. Guards nest.
class BusyGuard {
public:
    BusyGuard();
    ~BusyGuard();
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;
};

// True while any BusyGuard lives: the main window then runs no command and does not close.
bool isBusy();

} // namespace calc
