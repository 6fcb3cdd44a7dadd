// The settings dialogs in the real main window, wired as the program wires them: F4 and F5 open
// them over HMaske, the parameter dialog's OK refreshes the status bar and lays out the window.
#include "main_window_fixture.h"

#include "mainwindow/program_services.h"
#include "settings/dialogs/calculation_switches_dialog.h"
#include "settings/dialogs/parameter_methods_dialog.h"
#include "settings/settings_file.h"
#include "worktable/window_services.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

using namespace mainwindow;
using maintest::MainWindowTest;

namespace {

class SettingsDialogsInTheMainWindow : public MainWindowTest {
protected:
    // The main window with the program's openers of the two dialogs; every other service logs.
    HMaske& openWired()
    {
        HMaske& w = open();
        const MainWindowServices program = programmDienste();
        worktable::setSheetRedraw(nullptr);   // the work table's redraw is not part of this test
        w.services().EinstellungenBerechnungZeigen = program.EinstellungenBerechnungZeigen;
        w.services().EinstellungenParameterberechnungenZeigen = program.EinstellungenParameterberechnungenZeigen;
        return w;
    }

    // Runs `answer` on the next modal dialog once it is shown.
    static void whenShown(std::function<void(QDialog&)> answer)
    {
        QTimer::singleShot(0, [answer] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            answer(*dialog);
        });
    }
};

TEST_F(SettingsDialogsInTheMainWindow, F5OpensTheParameterDialogOverTheWindowAndItsOkRefreshesTheStatusBar)
{
    HMaske& w = openWired();
    QString opened;
    whenShown([&](QDialog& d) {
        opened = d.objectName();
        EXPECT_EQ(d.parentWidget(), &w);
        auto& p = static_cast<settings::dialogs::FEinstellungenParameterberechnungen&>(d);
        const int index = p.kf_Einheiten->findText("cm/s");
        p.kf_Einheiten->setCurrentIndex(index);
        p.OKButton->click();
    });
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_EQ(opened, "FEinstellungenParameterberechnungen");
    EXPECT_EQ(settings::einstellungen().KfEinheit, "cm/s");
    // The status bar first, then the layout and redraw of the window.
    EXPECT_EQ(log, QStringList({"StatusleisteAktualisieren", "MauspunkteLoeschen", "BlattZeichnen 2"}));
    settings::Einstellungen inFile;
    QFile file(settings::settingsFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    ASSERT_EQ(settings::decodeSettingsRecord(file.readAll(), inFile), settings::DecodeResult::Ok);
    EXPECT_EQ(inFile.KfEinheit, "cm/s");
}

TEST_F(SettingsDialogsInTheMainWindow, F4OpensTheSwitchesWhoseLinkOpensTheParameterDialogAboveAndCancelChangesNothing)
{
    HMaske& w = openWired();
    QStringList opened;
    whenShown([&](QDialog& d) {
        opened << d.objectName();
        EXPECT_EQ(d.parentWidget(), &w);
        // The link's dialog lies above this one; it is cancelled, and so is this one.
        whenShown([&, outer = &d](QDialog& inner) {
            opened << inner.objectName();
            EXPECT_EQ(inner.parentWidget(), outer);
            inner.findChild<QPushButton*>("CancelButton")->click();
        });
        auto* link = d.findChild<QLabel*>("Label20");
        QTest::mouseClick(link, Qt::LeftButton, Qt::NoModifier, link->rect().center());
        d.findChild<QCheckBox*>("E_sys_calc_dx")->setChecked(false);
        d.findChild<QPushButton*>("CancelButton")->click();
    });
    const settings::Einstellungen before = settings::einstellungen();
    QTest::keyClick(&w, Qt::Key_F4);
    EXPECT_EQ(opened, QStringList({"FEinstellungenBerechnung", "FEinstellungenParameterberechnungen"}));
    EXPECT_EQ(settings::einstellungen(), before);
    EXPECT_FALSE(QFile::exists(settings::settingsFilePath()));
    EXPECT_TRUE(log.isEmpty());
}

} // namespace
