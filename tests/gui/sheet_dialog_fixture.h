#pragma once
// The settings dialogs of the sheet (diagram, data sheet, header data) under test: the settings
// dialog fixture plus a work file with one computed current record, and the screen picture
// recorded as drawing primitives - once before a dialog opens, and again by the main window's
// relayout that an OK asks for.
#include "settings_dialog_fixture.h"

#include "platform/recording_surface.h"
#include "records/program_state.h"
#include "records/record_file.h"
#include "records/sample_record.h"
#include "sheet/redraw.h"
#include "sheet/zoom_state.h"
#include "support/computed_records.h"

#include <QWidget>

#include <functional>
#include <utility>

namespace dialogtest {

// A silty, gravelly sand with different lower, mean and upper estimates, computed, with a name.
inline records::ProbenDatensatz computedSand()
{
    records::ProbenDatensatz r = diagram::testing_support::sandMitSpanne();
    r.Name1.set(QStringLiteral("B 12 / 3,40 m"));
    return r;
}

// The entries of a list, in order.
inline QStringList listEntries(const QComboBox* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->itemText(i);
    return texts;
}

// The names of the enabled-state controls of a dialog that are disabled, sorted.
inline QStringList disabledControls(const QWidget& dialog)
{
    QStringList names;
    for (const QWidget* w : dialog.findChildren<QWidget*>()) {
        const bool control =
            qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QComboBox*>(w)
            || (qobject_cast<const QLineEdit*>(w) && !qobject_cast<const QComboBox*>(w->parentWidget()));
        if (control && !w->isEnabled())
            names << w->objectName();
    }
    names.sort();
    return names;
}

class SheetDialogTest : public SettingsDialogTest {
protected:
    void SetUp() override
    {
        SettingsDialogTest::SetUp();
        records::resetZustand();
        sheet::resetBlattZustand();
        ASSERT_TRUE(records::ArbeitsdateiOeffnen());
        ASSERT_TRUE(records::Arbeitsdatei().write(1, computedSand()));
        records::zustand().AnzahlDatensaetze = 1;
        records::zustand().AktuellerDatensatz = 1;
    }

    void TearDown() override
    {
        sheet::resetBlattZustand();
        records::resetZustand();
        records::ProbenPuffer() = records::ProbenDatensatz{};
        SettingsDialogTest::TearDown();
    }

    // Opens a dialog through its opener and lets `run` work on it while it is shown; with
    // `redraw` the relayout after OK redraws the screen picture (the drawing itself writes the
    // legend's layout into the settings, so tests that compare all settings open without it).
    template <class Dialog>
    void openSheetDialog(void (*opener)(const settings::dialogs::SettingsDialogServices&),
                         std::function<void(Dialog&)> run, bool redraw)
    {
        drive = [run = std::move(run)](QDialog& d) { run(static_cast<Dialog&>(d)); };
        opener(redraw ? sheetServices() : services());
    }

    // Services whose relayout redraws the screen picture into `screen` (a picture of 1600 x 1000
    // pixels at 96 dpi), as the main window's layout does.
    settings::dialogs::SettingsDialogServices sheetServices()
    {
        settings::dialogs::SettingsDialogServices s = services();
        s.HauptfensterAnordnen = [this] {
            log << QStringLiteral("HauptfensterAnordnen");
            drawScreen();
        };
        return s;
    }

    // Redraws the screen picture as the relayout does (pan points cleared, then the sheet).
    void drawScreen()
    {
        screen.reset();
        sheet::MauspunkteLoeschen();
        sheet::BlattZeichnen(sheet::kZielBildschirm, screen);
    }

    // The texts drawn on the screen picture, in order.
    QStringList screenTexts() const
    {
        QStringList texts;
        for (const platform::Primitive& p : screen.texts())
            texts << p.text;
        return texts;
    }

    platform::RecordingSurface screen{24000.0, 15000.0};
};

} // namespace dialogtest
