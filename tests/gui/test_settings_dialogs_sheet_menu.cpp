// The header data, data sheet and diagram dialogs in the real main window, wired as the program
// wires them: F6, F7 and F8 open them over HMaske; OK lays out the window and redraws its sheet,
// Abbrechen leaves everything as it was.
#include "main_window_fixture.h"

#include "settings/settings_file.h"
#include "support/window_wait.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

using namespace mainwindow;
using maintest::MainWindowTest;

namespace {

class SheetDialogsInTheMainWindow : public MainWindowTest {
protected:
    // The main window with the program's openers of the three dialogs; every other service logs.
    HMaske& openWired()
    {
        return openWith({&MainWindowServices::EinstellungenKopfBeschriftungZeigen,
                         &MainWindowServices::EinstellungenDatenblattZeigen,
                         &MainWindowServices::EinstellungenDiagrammZeigen});
    }
};

TEST_F(SheetDialogsInTheMainWindow, F6F7AndF8OpenTheirDialogsOverTheWindowAndOkRedrawsIt)
{
    struct Case {
        Qt::Key key;
        const char* dialog;
        const char* box; // a text box to change
        const char* text;
        std::function<bool()> stored;
    };
    const Case cases[] = {
        {Qt::Key_F6, "FEinstellungenKopfBeschriftung", "E_Firmenname", "Brunnenbau Ost",
         [] { return settings::einstellungen().KopfFirmenname == "Brunnenbau Ost"; }},
        {Qt::Key_F7, "FEinstellungenDatenblatt", "E_BreiteDatenblatt", "24,5",
         [] { return settings::einstellungen().BlattBreite == 24.5f; }},
        {Qt::Key_F8, "FEinstellungenDiagramm", "E_DiagrammHöhe", "10,5",
         [] { return settings::einstellungen().DiagHoehe == 10.5f; }},
    };
    HMaske& w = openWired();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        // The window is active again before the next key (the timer below must not run early).
        w.activateWindow();
        ASSERT_TRUE(testsupport::becomesActive(&w));
        log.clear();
        QString opened;
        whenShown([&](QDialog& d) {
            opened = d.objectName();
            EXPECT_EQ(d.parentWidget(), &w);
            d.findChild<QLineEdit*>(QString::fromUtf8(c.box))->setText(QString::fromUtf8(c.text));
            d.findChild<QPushButton*>("OKButton")->click();
        });
        QTest::keyClick(&w, c.key);
        EXPECT_EQ(opened, c.dialog);
        EXPECT_TRUE(c.stored());
        // The window is laid out and its sheet redrawn.
        EXPECT_EQ(log, QStringList({"MauspunkteLoeschen", "BlattZeichnen 2"}));
        settings::Einstellungen inFile;
        QFile file(settings::settingsFilePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        ASSERT_EQ(settings::decodeSettingsRecord(file.readAll(), inFile), settings::DecodeResult::Ok);
        EXPECT_EQ(inFile, settings::einstellungen());
    }
}

TEST_F(SheetDialogsInTheMainWindow, AbbrechenLeavesTheSettingsAndTheWindowAlone)
{
    HMaske& w = openWired();
    for (const Qt::Key key : {Qt::Key_F6, Qt::Key_F7, Qt::Key_F8}) {
        w.activateWindow();
        ASSERT_TRUE(testsupport::becomesActive(&w));
        const settings::Einstellungen before = settings::einstellungen();
        bool shown = false;
        whenShown([&](QDialog& d) {
            shown = true;
            for (QCheckBox* box : d.findChildren<QCheckBox*>())
                if (box->isEnabled())
                    box->toggle();
            d.findChild<QPushButton*>("CancelButton")->click();
        });
        QTest::keyClick(&w, key);
        EXPECT_TRUE(shown);
        EXPECT_EQ(settings::einstellungen(), before);
    }
    EXPECT_FALSE(QFile::exists(settings::settingsFilePath()));
    EXPECT_TRUE(log.isEmpty());
}

} // namespace
