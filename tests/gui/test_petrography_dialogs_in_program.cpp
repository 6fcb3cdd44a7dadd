// The description-key and component-rule dialogs in the program as it is wired: opened by F2,
// F3 and the status-bar labels over the main window, their OK and "Übernehmen" shown in the real
// status bar, and the records left as they were until they are computed again.
#include "program_window_fixture.h"

#include "gui/petrography/component_rule_dialog.h"
#include "gui/petrography/pretreatment_dialog.h"
#include "settings/settings_file.h"
#include "support/window_wait.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

using maintest::ProgramWindowTest;
using mainwindow::HMaske;
using petrography::dialogs::FEinstellungenKomponentenerkennung;
using petrography::dialogs::FEinstellungenVorbehandlung;

using maintest::statusColour;
using maintest::statusControl;
using maintest::statusText;

void click(QWidget* w)
{
    QPoint at = w->rect().center();
    if (qobject_cast<QAbstractButton*>(w) && !qobject_cast<QPushButton*>(w))
        at = QPoint(6, w->height() / 2);
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at);
}

class PetrographyDialogsInTheProgram : public ProgramWindowTest {
protected:
    // Runs `answer` on the next modal dialog once it is shown, and notes its name and owner.
    void whenShown(const std::function<void(QDialog&)>& answer)
    {
        testsupport::runInEventLoop([this, answer] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog) {
                ADD_FAILURE() << "no dialog open";
                return;
            }
            opened << dialog->objectName();
            EXPECT_EQ(dialog->parentWidget(), window.get());
            answer(*dialog);
        });
    }

    // A key in the main window, made active first as the user's click would; `answer` works on
    // the dialog the key opens.
    void key(Qt::Key k, const std::function<void(QDialog&)>& answer)
    {
        window->activateWindow();
        ASSERT_TRUE(testsupport::becomesActive(window.get()));
        whenShown(answer);
        QTest::keyClick(window.get(), k);
    }

    // A record of data kind 2 whose class fractions add up to 120 %.
    void addMeasuredRecord()
    {
        records::Programmzustand& z = records::zustand();
        records::ProbenDatensatz r;
        r.Nr = ++z.AnzahlDatensaetze;
        r.Datenart = 2;
        r.Name1.set(QStringLiteral("M%1").arg(r.Nr));
        r.Fraktionen = {0, 60, 0, 0, 0, 50, 0, 10, 0};
        ASSERT_TRUE(records::Arbeitsdatei().write(r.Nr, r));
    }

    QStringList opened;
};

TEST_F(PetrographyDialogsInTheProgram, F2OkWithKeyThreeStoresItsFlagAndShowsItInTheStatusBarAndLeavesTheRecords)
{
    addRecords({"mS,fs,g2"}, 1);
    press(Qt::Key_B);
    const records::ProbenDatensatz computed = stored(1);
    ASSERT_EQ(computed.Berechnet, -1);
    messages.messages.clear();

    HMaske& w = *window;
    EXPECT_EQ(statusText(w, "status_info_1"), "Symbolschlüssel Geologie");
    key(Qt::Key_F2, [](QDialog& d) {
        auto& v = static_cast<FEinstellungenVorbehandlung&>(d);
        click(v.option(3));
        click(v.OKButton);
    });
    EXPECT_EQ(opened, QStringList({"FEinstellungenVorbehandlung"}));
    EXPECT_EQ(settings::einstellungen().BeschreibungsSchluessel, (std::array<int16_t, 6>{0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(statusText(w, "status_info_1"), "DIN 4022-1 (1987)");
    // The file holds the new key; the computed record kept every byte of its results.
    settings::Einstellungen inFile;
    QFile file(settings::settingsFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    ASSERT_EQ(settings::decodeSettingsRecord(file.readAll(), inFile), settings::DecodeResult::Ok);
    EXPECT_EQ(settings::GewaehlterSchluessel(inFile), 3);
    EXPECT_TRUE(stored(1) == computed);
    EXPECT_TRUE(messages.messages.isEmpty());
}

TEST_F(PetrographyDialogsInTheProgram, ApplyShowsTheConversionsAndTheKeyCorrectionWhileTheDialogStaysOpen)
{
    HMaske& w = *window;
    const char* const marks[5] = {"status_info_3a", "status_info_3b", "status_info_3c", "status_info_3d",
                                  "status_info_3e"};
    whenShown([&](QDialog& d) {
        auto& v = static_cast<FEinstellungenVorbehandlung&>(d);
        click(v.option(3));
        click(v.Vorb_Konvertierung);
        click(v.Vorb_UmwandelnKies); // "Nebenbestandteil Kies/kiesig untergliedern" unticked
        click(v.UeButton);
        EXPECT_TRUE(v.isVisible());
        EXPECT_EQ(statusText(w, "status_info_2"), "aktiviert");
        EXPECT_EQ(statusColour(w, "status_info_2"), 0x000000FF);
        // "g" struck through in grey; G, S, s on; gu off as the factory settings have it.
        const bool on[5] = {true, false, true, true, false};
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(statusControl(w, marks[i])->font().strikeOut(), !on[i]) << marks[i];
            EXPECT_EQ(statusColour(w, marks[i]), on[i] ? 0x00000000 : 0x00808080) << marks[i];
        }
        click(v.CancelButton);
    });
    QTest::mouseClick(statusControl(w, "status_label_3"), Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    EXPECT_EQ(opened, QStringList({"FEinstellungenVorbehandlung"}));
    // Cancel after apply takes nothing back.
    EXPECT_EQ(settings::einstellungen().KonvertierungBeruecksichtigen, -1);
    EXPECT_EQ(settings::einstellungen().UmwandelnKies, 0);
    EXPECT_EQ(statusText(w, "status_info_2"), "aktiviert");
}

TEST_F(PetrographyDialogsInTheProgram, F3OkShowsTheRuleAndTheNextCalculationOfMeasuredFractionsUsesIt)
{
    HMaske& w = *window;
    addMeasuredRecord();
    addMeasuredRecord();
    worktable::TabelleNeuLaden();
    ASSERT_TRUE(worktable::moveToRecordRow(1));
    press(Qt::Key_B);
    ASSERT_EQ(stored(1).Reduktionsregel, 1);
    EXPECT_EQ(statusText(w, "status_info_4"), "Nur NK reduziert");

    key(Qt::Key_F3, [](QDialog& d) {
        auto& v = static_cast<FEinstellungenKomponentenerkennung&>(d);
        EXPECT_TRUE(v.Option1->isChecked());
        click(v.Option3);
        click(v.OKButton);
    });
    EXPECT_EQ(opened, QStringList({"FEinstellungenKomponentenerkennung"}));
    EXPECT_EQ(statusText(w, "status_info_4"), "Alle Komp. reduziert");
    EXPECT_EQ(settings::einstellungen().UeberschreitungRegel, 3);

    ASSERT_TRUE(worktable::moveToRecordRow(2));
    press(Qt::Key_B);
    EXPECT_EQ(stored(2).Reduktionsregel, 3);
    // The record computed before keeps its rule until it is computed again.
    EXPECT_EQ(stored(1).Reduktionsregel, 1);
}

} // namespace
