#pragma once
// The main window as the other windows reach it without knowing it: its layout routine and its
// status fields. The settings dialogs lay it out after their OK, the status bar's operations and
// the compute commands write and lay it out through it; the main window installs itself. Without
// an installed main window a silent one answers.
#include "platform/service_slot.h"

#include <QString>

#include <cstdint>

namespace settings::dialogs {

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

// A main window that does nothing (no main window open).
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

} // namespace settings::dialogs
