#pragma once
// How a long operation (the calculation and the other long operations of the core) reports its
// progress, as a small interface: what it does, how far it is and whether it may be cancelled.
// The window layer shows it in its progress window; tests install fakes. Without an installed
// service a silent one answers, so core code runs headless.
//
// Also the busy guard: while a long operation lets pending window events through, the main
// window consults it and runs no other command and does not close.
#include "platform/service_slot.h"

#include <QString>
#include <QtGlobal>

namespace calc {

// A long operation lets window events through, and reports its progress text and share done, at
// most once in this time (ms): often enough for a person, rare enough to cost nothing against the
// work.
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

// The progress of a long operation as the operation reports it: a caption, a progress text, how
// much of its work is done and whether it may be cancelled. The window layer shows it in its
// progress window (frame, bar and cancel button are its own business); a cancel request reaches
// the operation through calc::BerechnungAbbrechen, which the operation reads between its steps.
class ProgressService {
public:
    virtual ~ProgressService() = default;

    // Loads the display; no effect when it is loaded. A fresh load starts from its design values
    // (caption " ", text "Verlauf", no count shown, not cancellable).
    virtual void load() = 0;
    // Shows it without blocking (loads it first when needed); no effect when shown.
    virtual void show() = 0;
    // Discards the display and everything reported to it.
    virtual void unload() = 0;

    // The caption; a carriage return in it may stand for a line break or a blank.
    virtual void setCaption(const QString& caption) = 0;
    // The progress text (for instance the record at work); a carriage return starts a new line.
    virtual void setLabel(const QString& text) = 0;

    // Whether the operation counts its work, so that the share done is shown.
    virtual void setCounted(bool counted) = 0;
    // How much is done: `done` of `total` steps, or a share of 1 (done in [0, 1], total 1). A
    // total of 0 or less shows nothing done.
    virtual void setDone(double done, double total) = 0;
    // Whether the user may ask to cancel the operation.
    virtual void setCancellable(bool cancellable) = 0;

    // Lets pending window events through (a cancel request, redraws). A display on the screen
    // does so at most once in kProgressIntervalMs (the first call always), so that an operation
    // may call it as often as it likes.
    virtual void processEvents() = 0;
};

// A progress display that shows nothing: every call without effect.
class SilentProgressService : public ProgressService {
public:
    void load() override { }
    void show() override { }
    void unload() override { }
    void setCaption(const QString&) override { }
    void setLabel(const QString&) override { }
    void setCounted(bool) override { }
    void setDone(double, double) override { }
    void setCancellable(bool) override { }
    void processEvents() override { }
};

// The progress display in force (a silent one when none is installed).
ProgressService& progressService();
// Installs a progress display (not owned); nullptr restores the silent one.
void setProgressService(ProgressService* service);

// Installs a progress display for the lifetime of this object and restores the previous one.
using ScopedProgressService = platform::ScopedService<ProgressService>;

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
