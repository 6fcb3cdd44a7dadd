// The header data dialog: texts, dates in the user's format and the six show flags; what OK
// stores, the dates typed short, texts cut as the settings file keeps them, and the screen diagram
// showing the new header after OK.
#include "sheet_dialog_fixture.h"

#include "platform/date_text.h"
#include "gui/settings/header_dialog.h"

#include <QLabel>

using namespace settings::dialogs;
using dialogtest::click;
using dialogtest::type;

namespace {

// Works the header data dialog the way a user would and follows each value from control to
// settings to settings file. A test puts values into the global settings, opens the dialog with a
// callback, types and clicks inside that callback, and checks the outcome once the dialog has been
// left. Settings in memory, the file read back and the log of window services are the three places
// compared. The dialog reference is handed to the callback, so expectations on controls have to
// stand inside it.
class HeaderDialog : public dialogtest::SheetDialogTest {
protected:
    void open(std::function<void(FEinstellungenKopfBeschriftung&)> run, bool redraw = false)
    {
        openSheetDialog(EinstellungenKopfBeschriftungZeigen, std::move(run), redraw);
    }
};

TEST_F(HeaderDialog, TheSettingsAreShownAndOkWithoutAChangeKeepsThem)
{
    settings::Einstellungen& e = settings::einstellungen();
    // Both day numbers have an exact single-precision form, so the whole record can be compared
    // for equality with the one read back from the file.
    e.KopfDatumAusf = 45740.0;  // 24 March 2025
    e.KopfDatumProbe = 45740.5; // the same day at noon
    e.ZeigeArtProbe = 0;
    e.KopfAdresse2 = "";
    // This has to be a copy: e refers to the live settings that OK writes, and comparing those
    // with themselves would prove nothing.
    const settings::Einstellungen before = e;
    open([&](FEinstellungenKopfBeschriftung& d) {
        EXPECT_EQ(d.E_Ueberschrift->text(), e.KopfUeberschrift);
        // A date at midnight is shown without a time; the half day in the other field brings out
        // 12:00:00.
        EXPECT_EQ(d.E_DatumAusf->text(), "24.03.2025");
        EXPECT_EQ(d.E_DatumProbe->text(), "24.03.2025 12:00:00");
        EXPECT_EQ(d.E_ArtProbe->text(), "Gestört");
        EXPECT_EQ(d.E_Firmenname->text(), "NRV GmbH");
        EXPECT_EQ(d.E_Firmenadesse1->text(), e.KopfAdresse1);
        EXPECT_EQ(d.E_Firmenadesse2->text(), "");
        EXPECT_EQ(d.E_Probenehmer->text(), e.KopfProbenehmer);
        for (QCheckBox* box : {d.E_DatumAusfAnzeigen, d.E_DatumProbeAnzeigen, d.E_FirmennameAnzeigen,
                               d.E_FirmenadresseAnzeigen, d.E_ProbenehmerAnzeigen})
            EXPECT_TRUE(box->isChecked()) << box->objectName().toStdString();
        EXPECT_FALSE(d.E_ArtProbeAnzeigen->isChecked());
        click(d.OKButton);
    });
    EXPECT_EQ(settings::einstellungen(), before);
    EXPECT_EQ(settingsInFile(), before);
    EXPECT_EQ(log, QStringList({"HauptfensterAnordnen"}));
}

TEST_F(HeaderDialog, DatesAreReadInTheUsersFormatAndATextThatIsNoDateIsRefused)
{
    struct Case {
        const char* text;
        // Zero works as a mark here and not as a day number, so no row can expect a stored date of
        // 0.
        double stored; // 0: the date stays as it was
        const char* shownNext;
        bool refused = true; // with stored 0: refused, or (an emptied box) kept without a word
    };
    // Read before the loop and used for each kept date, which relies on the reset inside the loop
    // putting the same value back.
    const double heute = settings::einstellungen().KopfDatumProbe;
    const QString heuteText = platform::formatDateValue(heute);
    const Case cases[] = {
        {"1.2.24", 45323.0, "01.02.2024"},
        {"01.02.2024", 45323.0, "01.02.2024"},
        {"24.3.2025 14:30", 45740.0 + 14.5 / 24.0, "24.03.2025 14:30:00"},
        {"", 0.0, nullptr, false},
        {"morgen", 0.0, nullptr},
        {"31.2.24", 0.0, nullptr},
    };
    qsizetype refusals = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        settings::resetEinstellungen();
        const QString titelVorher = settings::einstellungen().KopfUeberschrift;
        open([&](FEinstellungenKopfBeschriftung& d) {
            type(d.E_DatumProbe, QString::fromUtf8(c.text));
            // A second field is changed along with the date to show that OK stores either the
            // whole form or nothing of it.
            type(d.E_Ueberschrift, "Brunnen 3");
            click(d.OKButton);
            // A text that is no date is refused: the dialog stays open, and Abbrechen leaves it.
            EXPECT_EQ(d.isVisible(), c.stored == 0.0 && c.refused);
            if (d.isVisible())
                click(d.CancelButton);
        });
        const double expected = c.stored != 0.0 ? c.stored : heute;
        EXPECT_DOUBLE_EQ(settings::einstellungen().KopfDatumProbe, expected);
        // Near 45740 a single steps by 1/256 of a day. 14:30 is 154.67/256 and is kept as 155/256,
        // about 14:31:52, so the file is compared with the rounded value while memory still has
        // the exact one.
        if (c.stored != 0.0 || !c.refused) {
            // The file keeps the date as a single-precision day number.
            EXPECT_DOUBLE_EQ(settingsInFile().KopfDatumProbe, double(float(expected)));
            EXPECT_EQ(settings::einstellungen().KopfUeberschrift, "Brunnen 3");
        } else {
            // Refused whole: the title typed beside it is not stored either.
            ++refusals;
            EXPECT_EQ(settings::einstellungen().KopfUeberschrift, titelVorher);
        }
        // Opening again shows what was kept: a short entry such as 1.2.24 comes back in full as
        // 01.02.2024, and after a refusal the old date is there.
        open([&](FEinstellungenKopfBeschriftung& d) {
            EXPECT_EQ(d.E_DatumProbe->text(), c.shownNext ? QString::fromUtf8(c.shownNext) : heuteText);
            click(d.CancelButton);
        });
    }
    // Messages add up over the whole loop. Two are expected, for "morgen" and "31.2.24"; the
    // emptied box adds none.
    EXPECT_EQ(messages.messages.size(), refusals);
}

TEST_F(HeaderDialog, TextsAndFlagsAreStoredAsTheControlsShowThem)
{
    open([&](FEinstellungenKopfBeschriftung& d) {
        type(d.E_Firmenname, "");
        type(d.E_ArtProbe, "Gekernt");
        type(d.E_Firmenadesse2, "Postfach 7");
        type(d.E_Probenehmer, "  J. Weber  ");
        // Both boxes start ticked, so one click clears each and its flag goes from -1 to 0.
        click(d.E_FirmenadresseAnzeigen);
        click(d.E_DatumAusfAnzeigen);
        click(d.OKButton);
    });
    const settings::Einstellungen& e = settings::einstellungen();
    EXPECT_EQ(e.KopfFirmenname, ""); // printed empty, also with its show box ticked
    EXPECT_EQ(e.ZeigeFirmenname, -1);
    EXPECT_EQ(e.KopfArtProbe, "Gekernt");
    EXPECT_EQ(e.KopfAdresse2, "Postfach 7");
    EXPECT_EQ(e.KopfProbenehmer, "J. Weber"); // as the next start reads it from the file
    EXPECT_EQ(e.ZeigeFirmenadresse, 0);
    EXPECT_EQ(e.ZeigeDatumAusf, 0);
    EXPECT_EQ(e.ZeigeDatumProbe, -1);
    EXPECT_EQ(settingsInFile().KopfArtProbe, "Gekernt");
    EXPECT_EQ(settingsInFile().ZeigeDatumAusf, 0);
}

TEST_F(HeaderDialog, AHeaderTextLongerThanTheSettingsFileKeepsIsCutAtOnce)
{
    const QString lang = QStringLiteral("Grundwassermessstelle ").repeated(15); // 330 characters
    ASSERT_GT(lang.size(), 255);
    QString adresse;
    open([&](FEinstellungenKopfBeschriftung& d) {
        d.E_Ueberschrift->setText(lang); // pasted
        // Unlike setText, insert puts the text at the cursor of a field that may already hold
        // something, so the expected address is read back from the control.
        d.E_Firmenadesse1->insert(lang);
        adresse = d.E_Firmenadesse1->text();
        click(d.OKButton);
    });
    const settings::Einstellungen& e = settings::einstellungen();
    // One word with its blank has 22 characters and 255 = 11 * 22 + 13. The cut falls inside the
    // twelfth word, after "Grundwasserme", so this text needs no trimming.
    EXPECT_EQ(e.KopfUeberschrift, lang.left(255));
    // Cut, and without the blank the cut leaves at its end.
    EXPECT_EQ(e.KopfAdresse1, adresse.left(255).trimmed());
    // What the program uses now is what the next start reads from the file.
    settings::Einstellungen nextStart = settingsInFile();
    EXPECT_EQ(nextStart.KopfUeberschrift, e.KopfUeberschrift);
    EXPECT_EQ(nextStart.KopfAdresse1, e.KopfAdresse1);
}

TEST_F(HeaderDialog, AfterOkTheScreenDiagramShowsTheNewHeader)
{
    drawScreen();
    const QString heute = platform::formatDateValue(settings::einstellungen().KopfDatumProbe);
    // These texts must be on the diagram beforehand; otherwise the later check that the company
    // name is gone would pass on an empty drawing.
    ASSERT_TRUE(screenTexts().contains(heute));
    ASSERT_TRUE(screenTexts().contains("NRV GmbH"));
    ASSERT_TRUE(screenTexts().contains(settings::einstellungen().KopfUeberschrift));

    open(
        [&](FEinstellungenKopfBeschriftung& d) {
            type(d.E_Ueberschrift, "Wasserwerk Nord");
            type(d.E_DatumProbe, "1.2.24");
            type(d.E_DatumAusf, "3.2.24");
            // The click clears the show box and leaves the name itself alone, so the name vanishes
            // from the diagram through its flag.
            click(d.E_FirmennameAnzeigen);
            click(d.OKButton);
        },
        true);
    EXPECT_EQ(log, QStringList({"HauptfensterAnordnen"}));
    const QStringList texts = screenTexts();
    EXPECT_TRUE(texts.contains("Wasserwerk Nord"));
    EXPECT_TRUE(texts.contains("01.02.2024"));
    EXPECT_TRUE(texts.contains("03.02.2024"));
    EXPECT_FALSE(texts.contains("NRV GmbH"));
    EXPECT_TRUE(messages.messages.isEmpty());

    const settings::Einstellungen inFile = settingsInFile();
    EXPECT_EQ(inFile.KopfUeberschrift, "Wasserwerk Nord");
    EXPECT_EQ(inFile.KopfDatumProbe, 45323.0);
    EXPECT_EQ(inFile.KopfDatumAusf, 45325.0);
    EXPECT_EQ(inFile.ZeigeFirmenname, 0);
}

TEST_F(HeaderDialog, ASizableWindowWithItsLinkAndPicture)
{
    folder.putHelpPages({"einstellungen_design.html"});
    open([&](FEinstellungenKopfBeschriftung& d) {
        EXPECT_EQ(d.objectName(), "FEinstellungenKopfBeschriftung");
        EXPECT_EQ(d.windowTitle(), "Einstellungen Kopfdaten Diagramm und Datenblatt");
        // Equal minimum and maximum sizes would fix the window, so a difference means it can be
        // resized.
        EXPECT_NE(d.minimumSize(), d.maximumSize());
        EXPECT_TRUE(d.windowFlags() & Qt::WindowMinimizeButtonHint);
        EXPECT_TRUE(d.windowFlags() & Qt::WindowMaximizeButtonHint);
        EXPECT_TRUE(d.OKButton->isDefault());
        for (const QWidget* w : d.findChildren<QWidget*>()) {
            // Geometry is relative to the parent, so only direct children can be compared with the
            // dialog's own rectangle; hidden ones take no room and are skipped.
            if (w->parentWidget() == &d && !w->isHidden()) {
                EXPECT_TRUE(d.rect().contains(w->geometry())) << w->objectName().toStdString();
            }
        }
        click(d.link_hilfe_EinstDatenblatt);
        screenshot(d, QStringLiteral("FEinstellungenKopfBeschriftung"));
        QTest::keyClick(d.E_Firmenname, Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(shell.opened, QStringList({folder.path() + "/Hilfe/files/einstellungen_design.html"}));
    // Escape leaves without storing, so the layout service that OK calls must not appear in the
    // log.
    EXPECT_TRUE(log.isEmpty());
}

} // namespace
