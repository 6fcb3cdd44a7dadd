// The page-setup window "FSeiteneinrichtung" driven with keys and clicks: its two modes, its
// controls, choosing a printer, OK, Cancel, the help link; test printers answer the survey.
#include "gui/mainwindow/page_setup_dialog.h"

#include "gui/kit/controls.h"
#include "gui/kit/twips.h"
#include "sheet/page_setup.h"
#include "sheet/printer_test_support.h"
#include "sheet/screen_test_support.h"
#include "support/window_pictures.h"
#include "support/window_wait.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace sheet;
using namespace sheet::testing_support;
using mainwindow::FSeiteneinrichtung;

namespace {

// Fixture with two test printers whose papers are given by number and size in millimetres: "Büro"
// has 8 (A3) and 9 (A4), "Plotter" has 8 alone. Choosing the other printer therefore takes away
// the A4 that the page starts with.
class Seitenfenster : public BildTest {
protected:
    void SetUp() override
    {
        BildTest::SetUp();
        // The A4 measures are uneven on purpose of the size check: 209.98 mm is 20.998 cm, which a
        // confirmed page holds as 20.9, so the value is cut to one decimal and not rounded to
        // 21.0.
        drucker.hinzufuegen(QStringLiteral("Büro"), {{8, {297, 420}}, {9, {209.98, 297.03}}});
        drucker.hinzufuegen(QStringLiteral("Plotter"), {{8, {297, 420}}});
    }

    // Opens the window in `modus`; `bedienen` acts on it while it is shown.
    void oeffnen(int16_t modus, const std::function<void(FSeiteneinrichtung&)>& bedienen)
    {
        // The third argument stands in for the modal loop: it gets the finished dialog, drives it
        // and returns the result code that the opener goes on with.
        mainwindow::SeiteneinrichtungZeigen(
            modus, nullptr,
            [&](QDialog& d) {
                // The cast is unchecked, so this runner fits no opener but the one that builds an
                // FSeiteneinrichtung.
                auto& fenster = static_cast<FSeiteneinrichtung&>(d);
                fenster.show();
                // Simulated clicks and keys need a window that is on the screen, so the test waits
                // for exposure before it acts.
                EXPECT_TRUE(testsupport::becomesExposed(&fenster));
                bedienen(fenster);
                // Closing a dialog that is still visible rejects it, so a test that just looks
                // applies nothing. After OK the window is already hidden and the accepted result
                // stays.
                fenster.close();
                return fenster.result();
            },
            [this](const QString& seite) { hilfe << seite; });
    }

    // Members are built in the order of declaration: `drucker` takes this path in its initialiser
    // and `installiert` takes `drucker`, so the three must stay in this order. Destruction runs
    // the other way round.
    const QString pdf = ordner.file(QStringLiteral("druck.pdf"));
    TestDrucker drucker{pdf};
    DruckerInstalliert installiert{drucker};
    // Help pages asked for, in order, over all openings of one test.
    QStringList hilfe;
};

} // namespace

TEST_F(Seitenfenster, PageSetupAndPrintModes)
{
    oeffnen(kModusSeiteEinrichten, [&](FSeiteneinrichtung& f) {
        EXPECT_EQ(f.windowTitle(), "Seite einrichten");
        EXPECT_FALSE(f.Kopien->isVisible());
        // Without the copies frame the orientation frame takes the full 5412 twips. In print mode
        // it shrinks to 3560, and the copies frame at 3960 with width 1692 ends at 5652, the same
        // right edge as 240 + 5412.
        EXPECT_EQ(kit::twipsGeometry(f.Orientierung).width, 5412);
        EXPECT_TRUE(f.Option2->isChecked());
        EXPECT_EQ(f.Drucker->currentText(), "Büro");
        // A failed ASSERT leaves just this lambda, which must return void for that; `oeffnen`
        // still closes the window afterwards.
        ASSERT_EQ(f.Drucker->count(), 2);
        EXPECT_EQ(f.Drucker->itemText(1), "Plotter");
        EXPECT_EQ(f.Papier->count(), 2);
        EXPECT_EQ(f.Papier->currentText(), kA4);
        EXPECT_TRUE(testsupport::savedPictureShows(f, ausgabeOrdner() + QStringLiteral("/page_setup_window.png")));
    });
    // Both modes are opened in one test because the check on the survey at the end needs a second
    // opening.
    oeffnen(kModusDrucken, [&](FSeiteneinrichtung& f) {
        EXPECT_EQ(f.windowTitle(), "Drucken");
        EXPECT_TRUE(f.Kopien->isVisible());
        EXPECT_EQ(kit::twipsGeometry(f.Orientierung).width, 3560);
        EXPECT_EQ(f.AnzKopien->text(), "1");
        EXPECT_TRUE(testsupport::savedPictureShows(f, ausgabeOrdner() + QStringLiteral("/print_window.png")));
    });
    // The survey ran once, for the first opening.
    EXPECT_EQ(verlauf.labels, (QStringList{"Büro", "Plotter"}));
}

TEST_F(Seitenfenster, ControlsStandAtTheirPlaces)
{
    // Print mode is the one that shows the copies frame and the narrow orientation frame listed
    // below.
    oeffnen(kModusDrucken, [&](FSeiteneinrichtung& f) {
        struct Case {
            QWidget* control;
            // Position is relative to the control's parent. Both labels stand at 240, 240 inside
            // their own frames, while the Papier box at 1320 is placed in the window, within the
            // 1080 to 1812 that Frame3 covers.
            kit::TwipsRect rect;
            QString text;
        };
        const Case cases[] = {
            {f.Frame2, {240, 120, 5412, 732}, "Drucker"},
            {f.Label1, {240, 240, 612, 252}, "Name:"},
            {f.Drucker, {1200, 360, 4212, 288}, {}},
            {f.Frame3, {240, 1080, 5412, 732}, "Papier"},
            {f.Label2, {240, 240, 732, 252}, "Größe:"},
            {f.Papier, {1200, 1320, 4212, 288}, {}},
            {f.Orientierung, {240, 2040, 3560, 1092}, "Orientierung"},
            {f.Option1, {360, 240, 1572, 372}, "Hochformat"},
            {f.Option2, {360, 720, 1452, 252}, "Querformat"},
            {f.Kopien, {3960, 2040, 1692, 1092}, "Anzahl Exemplare"},
            {f.AnzKopien, {360, 480, 732, 288}, "1"},
            {f.OKButton, {6000, 120, 1215, 375}, "OK"},
            {f.CancelButton, {6000, 600, 1215, 375}, "Abbrechen"},
            {f.link_hilfe_EinstSeite, {6000, 3000, 855, 255}, "Hilfe öffnen"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.control->objectName().toStdString());
            EXPECT_EQ(kit::twipsGeometry(c.control), c.rect);
            QString text;
            // The two combo boxes match none of these types, so their text stays empty as the
            // table expects. QAbstractButton covers the push buttons and the radio buttons alike.
            if (auto* box = qobject_cast<QGroupBox*>(c.control))
                text = box->title();
            else if (auto* label = qobject_cast<QLabel*>(c.control))
                text = label->text();
            else if (auto* button = qobject_cast<QAbstractButton*>(c.control))
                text = button->text();
            else if (auto* edit = qobject_cast<QLineEdit*>(c.control))
                text = edit->text();
            EXPECT_EQ(text, c.text);
        }
        EXPECT_TRUE(f.OKButton->isDefault());
        EXPECT_EQ(f.link_hilfe_EinstSeite->toolTip(), "Hilfedatei im Browser öffnen.");
        // Colour values hold blue in the high byte and red in the low one, so this is pure blue;
        // the hover colour 0x00FF8080 is a lighter blue.
        EXPECT_EQ(kit::foreColour(f.link_hilfe_EinstSeite), 0x00FF0000);
        EXPECT_TRUE(f.link_hilfe_EinstSeite->font().underline());
    });
}

TEST_F(Seitenfenster, ChoosingAnotherPrinterRefillsThePaperList)
{
    oeffnen(kModusSeiteEinrichten, [&](FSeiteneinrichtung& f) {
        // The plotter has no A4: nothing is preselected, and OK keeps the page's paper.
        f.Drucker->setFocus();
        // One step down moves from "Büro" at index 0 to "Plotter" at index 1, and the change of
        // selection by key must refill the paper list just as a mouse choice would.
        QTest::keyClick(f.Drucker, Qt::Key_Down);
        EXPECT_EQ(f.Drucker->currentText(), "Plotter");
        EXPECT_EQ(f.Papier->count(), 1);
        EXPECT_EQ(f.Papier->itemText(0), kA3);
        EXPECT_EQ(f.Papier->currentText(), "");
        QTest::mouseClick(f.OKButton, Qt::LeftButton);
    });
    EXPECT_EQ(DruckerAktuell(), "Plotter");
    // The page stays 29.7 by 21.0 cm landscape although the list offered nothing but A3; the
    // printer alone has changed, and the sheet is redrawn once.
    EXPECT_FLOAT_EQ(e().SeiteBreiteCm, 29.7f);
    EXPECT_FLOAT_EQ(e().SeiteHoeheCm, 21.0f);
    EXPECT_EQ(e().Ausrichtung, 2);
    EXPECT_EQ(bildschirm, 1);
}

TEST_F(Seitenfenster, EnterConfirmsAndPrintsWithTheCopiesTyped)
{
    oeffnen(kModusDrucken, [&](FSeiteneinrichtung& f) {
        QTest::mouseClick(f.Option1, Qt::LeftButton);
        f.AnzKopien->setFocus();
        // With the "1" selected, the typed digit replaces it; otherwise the field would hold two
        // digits.
        f.AnzKopien->selectAll();
        QTest::keyClicks(f.AnzKopien, "3");
        // A line edit passes Return on to its dialog, which presses the default button, here OK.
        QTest::keyClick(f.AnzKopien, Qt::Key_Return);
    });
    // Portrait A4 comes from the printer's own measures: 20.998 becomes 20.9 and 29.703 becomes
    // 29.7.
    EXPECT_FLOAT_EQ(e().SeiteBreiteCm, 20.9f);
    EXPECT_FLOAT_EQ(e().SeiteHoeheCm, 29.7f);
    EXPECT_EQ(e().Ausrichtung, 1);
    EXPECT_EQ(drucker.kopien, 3);
    // Three copies still make one print entry: the number is handed to the printer instead of the
    // job being repeated.
    EXPECT_EQ(drucker.protokoll.filter("drucken"), (QStringList{"drucken Büro"}));
    EXPECT_TRUE(QFile::exists(pdf));
}

TEST_F(Seitenfenster, CancelEscapeAndTheCloseBoxApplyNothing)
{
    // A copy by value, since `e()` gives the live settings that a wrongly accepted dialog would
    // change.
    const settings::Einstellungen vorher = e();
    const std::function<void(FSeiteneinrichtung&)> wege[] = {
        [](FSeiteneinrichtung& f) { QTest::mouseClick(f.CancelButton, Qt::LeftButton); },
        [](FSeiteneinrichtung& f) { QTest::keyClick(&f, Qt::Key_Escape); },
        [](FSeiteneinrichtung& f) { f.close(); },
    };
    for (const auto& weg : wege) {
        oeffnen(kModusDrucken, [&](FSeiteneinrichtung& f) {
            // Each way out starts with a changed orientation, so there is something that could be
            // applied by mistake.
            QTest::mouseClick(f.Option1, Qt::LeftButton);
            weg(f);
            // Checked here because `oeffnen` closes the window itself right after, which would
            // hide a button or key that does nothing.
            EXPECT_FALSE(f.isVisible());
        });
    }
    // The page settings are as before, apart from the printer name the first opening took.
    EXPECT_EQ(e(), vorher);
    EXPECT_EQ(DruckerAktuell(), "Büro");
    // No redraw of the sheet in any of the three rounds, and below no print file either.
    EXPECT_EQ(bildschirm, 0);
    EXPECT_FALSE(QFile::exists(pdf));
    // The survey left its last printer current.
    EXPECT_EQ(drucker.aktuell, "Plotter");
}

TEST_F(Seitenfenster, TheHelpLink)
{
    // Print mode comes first, which fixes the order of the two pages expected at the end.
    for (int16_t modus : {kModusDrucken, kModusSeiteEinrichten}) {
        oeffnen(modus, [&](FSeiteneinrichtung& f) {
            QLabel* link = f.link_hilfe_EinstSeite;
            QTest::mouseMove(link, QPoint(5, 5));
            EXPECT_EQ(kit::foreColour(link), 0x00FF8080);
            EXPECT_EQ(link->cursor().shape(), Qt::WhatsThisCursor);
            // The bottom left corner is free of the link, which stands at the right edge; moving
            // there must restore the normal colour.
            QTest::mouseMove(&f, QPoint(5, f.height() - 5));
            EXPECT_EQ(kit::foreColour(link), 0x00FF0000);
            QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(5, 5));
            // The link opens the page and leaves the window open.
            EXPECT_TRUE(f.isVisible());
        });
    }
    EXPECT_EQ(hilfe, (QStringList{"print.html", "print_edit.html"}));
}

namespace {

// One installed printer, which the system does not name as its default.
class EinDrucker : public BildTest {
protected:
    void SetUp() override
    {
        BildTest::SetUp();
        drucker.hinzufuegen(QStringLiteral("Büro"), {{8, {297, 420}}, {9, {209.98, 297.03}}});
        // With no system default to fall back on, a preselected "Büro" must come from elsewhere,
        // which is what the first opening is tested for.
        drucker.ohneStandard = true;
    }

    TestDrucker drucker;
    DruckerInstalliert installiert{drucker};
};

} // namespace

// The first opening after a start preselects the printer and the paper of the page settings, as
// the second does. An OK refused (no printer chosen, or one that is not installed) leaves the page
// as it was, whatever orientation was clicked, and the picture shows the same page again.
TEST_F(EinDrucker, TheFirstOpeningPreselectsThePrinterAndARefusedOkKeepsThePage)
{
    // The page is drawn once before any dialog opens, to give the picture that later redraws are
    // compared with.
    BlattZeichnen(kZielBildschirm);
    const QImage vorher = Grafik().bild();
    // The first pass includes the printer survey and the second does not; the labels checked after
    // the loop show a single run.
    for (int oeffnung = 1; oeffnung <= 2; ++oeffnung) {
        SCOPED_TRACE(oeffnung);
        mainwindow::SeiteneinrichtungZeigen(kModusSeiteEinrichten, nullptr,
                                            [&](QDialog& d) {
                                                auto& f = static_cast<FSeiteneinrichtung&>(d);
                                                f.show();
                                                EXPECT_TRUE(testsupport::becomesExposed(&f));
                                                EXPECT_EQ(f.Drucker->currentText(), "Büro");
                                                EXPECT_EQ(f.Papier->currentText(), kA4);
                                                // The key is sent to a button, which does not use
                                                // Escape and lets it travel up to the dialog.
                                                QTest::keyClick(f.CancelButton, Qt::Key_Escape);
                                                return f.result();
                                            },
                                            {});
    }
    EXPECT_EQ(verlauf.labels, QStringList{"Büro"});

    struct Case {
        QString drucker;
        QString meldung;
    };
    const Case cases[] = {
        {"", "Es ist kein Drucker gewählt."},
        {"Alt", "Der Drucker \"Alt\" ist nicht installiert."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drucker.toStdString());
        meldungen.messages.clear();
        // The counter runs on through the test, so each case measures from its own start.
        const int redraws = bildschirm;
        mainwindow::SeiteneinrichtungZeigen(kModusSeiteEinrichten, nullptr,
                                            [&](QDialog& d) {
                                                auto& f = static_cast<FSeiteneinrichtung&>(d);
                                                f.show();
                                                EXPECT_TRUE(testsupport::becomesExposed(&f));
                                                // Sets a name that is not in the list, which works
                                                // because the combo box is editable; the empty text
                                                // stands for no printer.
                                                f.Drucker->setEditText(c.drucker);
                                                // A point six pixels from the left edge hits the
                                                // round mark itself, whatever width the label has.
                                                QTest::mouseClick(f.Option1, Qt::LeftButton, Qt::NoModifier,
                                                                  QPoint(6, f.Option1->height() / 2));
                                                EXPECT_TRUE(f.Option1->isChecked());
                                                QTest::mouseClick(f.OKButton, Qt::LeftButton);
                                                return f.result();
                                            },
                                            {});
        // Stops the test before `messages[0]` is read from an empty list.
        ASSERT_EQ(meldungen.messages.size(), 1);
        EXPECT_EQ(meldungen.messages[0].text, c.meldung);
        EXPECT_FLOAT_EQ(e().SeiteBreiteCm, 29.7f);
        EXPECT_FLOAT_EQ(e().SeiteHoeheCm, 21.0f);
        EXPECT_EQ(e().Ausrichtung, 2);
        EXPECT_EQ(e().PapierGroesse, 9);
        // Redrawn once, the same landscape page as before.
        EXPECT_EQ(bildschirm, redraws + 1);
        // Compares the whole image, so a portrait page or a shifted line would show even where the
        // settings look unchanged.
        EXPECT_EQ(Grafik().bild(), vorher);
    }
    EXPECT_TRUE(Grafik().bild().save(ausgabeOrdner() + QStringLiteral("/page_setup_refused_ok.png")));
}
