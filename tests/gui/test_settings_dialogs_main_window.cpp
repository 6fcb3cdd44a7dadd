// The settings dialogs in the real main window, wired as the program wires them: F4 and F5 open
// them over HMaske, the parameter dialog's OK refreshes the status bar and lays out the window.
#include "main_window_fixture.h"

#include "gui/mainwindow/program_services.h"
#include "gui/settings/calculation_switches_dialog.h"
#include "gui/settings/parameter_methods_dialog.h"
#include "settings/settings_file.h"
#include "worktable/file_dialog.h"
#include "worktable/window_services.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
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
        return openWith({&MainWindowServices::EinstellungenBerechnungZeigen,
                         &MainWindowServices::EinstellungenParameterberechnungenZeigen});
    }
};

TEST_F(SettingsDialogsInTheMainWindow, F5OpensTheParameterDialogOverTheWindowAndItsOkRefreshesTheStatusBar)
{
    HMaske& w = openWired();
    const auto field = [&](const char* name) { return w.findChild<QLineEdit*>(QString::fromLatin1(name)); };
    // (The logging services of the test left the fields empty at the load.)
    ASSERT_TRUE(field("status_info_5")->text().isEmpty());
    QString opened;
    whenShown([&](QDialog& d) {
        opened = d.objectName();
        EXPECT_EQ(d.parentWidget(), &w);
        auto& p = static_cast<settings::dialogs::FEinstellungenParameterberechnungen&>(d);
        p.Verfahren->setCurrentIndex(p.Verfahren->findText("Zieschang (1964)"));
        p.kf_Einheiten->setCurrentIndex(p.kf_Einheiten->findText("cm/s"));
        p.OKButton->click();
    });
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_EQ(opened, "FEinstellungenParameterberechnungen");
    EXPECT_EQ(settings::einstellungen().KfEinheit, "cm/s");
    // Status fields 5 and 6 show the new method and unit; the window was laid out and redrawn.
    EXPECT_EQ(field("status_info_5")->text(), "Zieschang (1964)");
    EXPECT_EQ(field("status_info_6")->text(), "cm/s");
    EXPECT_EQ(kit::foreColour(field("status_info_6")), 0x000000FF);
    EXPECT_EQ(log, QStringList({"MauspunkteLoeschen", "BlattZeichnen 2"}));
    settings::Einstellungen inFile;
    QFile file(settings::settingsFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    ASSERT_EQ(settings::decodeSettingsRecord(file.readAll(), inFile), settings::DecodeResult::Ok);
    EXPECT_EQ(inFile.KfEinheit, "cm/s");
    EXPECT_EQ(inFile.KfVerfahren, "Zieschang (1964)");
}

TEST_F(SettingsDialogsInTheMainWindow, TheStatusBarLabelOpensTheParameterDialog)
{
    HMaske& w = openWired();
    QString opened;
    whenShown([&](QDialog& d) {
        opened = d.objectName();
        d.findChild<QPushButton*>("CancelButton")->click();
    });
    auto* label = w.findChild<QLabel*>("status_label_5");
    ASSERT_NE(label, nullptr);
    QTest::mouseClick(label, Qt::LeftButton, Qt::NoModifier, label->rect().center());
    EXPECT_EQ(opened, "FEinstellungenParameterberechnungen");
    EXPECT_TRUE(log.isEmpty());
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
