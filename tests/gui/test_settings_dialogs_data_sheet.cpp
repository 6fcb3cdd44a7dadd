// The data-sheet settings dialog: the defaults in their controls, what OK stores and refuses, the
// notice colour that reaches the setting only on OK, and the screen data sheet redrawn after OK.
#include "sheet_dialog_fixture.h"

#include "gui/settings/data_sheet_dialog.h"

#include <QLabel>

using namespace settings::dialogs;
using dialogtest::click;
using dialogtest::type;
using platform::Primitive;

namespace {

// Checks the data sheet settings dialog from its entry fields to the drawn sheet. Each test opens
// the dialog with a callback that types and clicks, then compares the live settings, the settings
// file, the messages and the log of calls to the main window. Colour choices are answered from a
// prepared list, so an answer has to be queued before the dialog opens. One test also draws the
// sheet before and after OK to see the new values arrive there.
class DataSheetDialog : public dialogtest::SheetDialogTest {
protected:
    // With redraw left false the tests look at the settings alone; the test that inspects the
    // drawn sheet passes true.
    void open(std::function<void(FEinstellungenDatenblatt&)> run, bool redraw = false)
    {
        openSheetDialog(EinstellungenDatenblattZeigen, std::move(run), redraw);
    }
};

TEST_F(DataSheetDialog, TheDefaultsAreShownAndOkWithoutAChangeKeepsThem)
{
    // A copy, not a reference: otherwise the comparison after OK would compare the settings with
    // themselves.
    const settings::Einstellungen before = settings::einstellungen();
    open([&](FEinstellungenDatenblatt& d) {
        EXPECT_EQ(d.E_BreiteDatenblatt->text(), "26");
        EXPECT_EQ(d.E_HoeheDatenblatt->text(), "18");
        EXPECT_EQ(d.E_AnfangLinks->text(), "2");
        EXPECT_EQ(d.E_AnfangOben->text(), "2");
        EXPECT_EQ(d.E_SchriftGrKopf->currentText(), "10");
        EXPECT_EQ(d.E_SchriftgroesseListe->currentText(), "9");
        EXPECT_EQ(d.E_SchriftgrUeS->currentText(), "14");
        EXPECT_FALSE(d.E_Ueberschrift->isChecked()); // the heading is off by default
        EXPECT_TRUE(d.E_KeineBerechnung->isChecked());
        EXPECT_EQ(kit::backColour(d.E_FarbeKeineBerechnung), 0x000000FF);
        EXPECT_EQ(dialogtest::listEntries(d.E_SchriftgroesseListe),
                  QStringList({"6", "7", "8", "9", "10", "11", "12"}));
        EXPECT_EQ(dialogtest::listEntries(d.E_SchriftGrKopf), QStringList({"8", "9", "10", "11", "12"}));
        EXPECT_EQ(dialogtest::listEntries(d.E_SchriftgrUeS),
                  QStringList({"8", "9", "10", "11", "12", "13", "14", "15", "16"}));
        // The alignment also carries a vertical part, which the mask removes before comparing.
        EXPECT_EQ(d.E_BreiteDatenblatt->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        click(d.OKButton);
    });
    EXPECT_EQ(settings::einstellungen(), before);
    EXPECT_EQ(settingsInFile(), before);
    // OK lays out the main window even when no value has changed.
    EXPECT_EQ(log, QStringList({"HauptfensterAnordnen"}));
}

TEST_F(DataSheetDialog, OkStoresTypedValuesAndKeepsThoseTheSheetCannotUse)
{
    using E = settings::Einstellungen;
    // A row names the control, the text typed into it and the change expected to the default
    // settings.
    struct Case {
        const char* control;
        const char* text;
        std::function<void(E&)> expect;
    };
    // Marks a row whose entry must be refused.
    const auto unchanged = [](E&) {};
    // Limits differ by field: a width of 0 is refused, but a top start of 0 and a left start of -1
    // are stored. The decimal sign is a comma, and 25.5 and 19.25 are exact as float, so they can
    // be compared for equality. A font size is a whole number: "2,5" is stored as 2.
    const Case cases[] = {
        {"E_BreiteDatenblatt", "25,5", [](E& e) { e.BlattBreite = 25.5f; }},
        {"E_BreiteDatenblatt", "", unchanged},
        {"E_BreiteDatenblatt", "breit", unchanged},
        {"E_BreiteDatenblatt", "0", unchanged},
        {"E_HöheDatenblatt", "-18", unchanged},
        {"E_HöheDatenblatt", "1001", unchanged},
        {"E_HöheDatenblatt", "19,25", [](E& e) { e.BlattHoehe = 19.25f; }},
        {"E_AnfangLinks", "-1", [](E& e) { e.BlattAnfangLinks = -1.0f; }},
        {"E_AnfangOben", "0", [](E& e) { e.BlattAnfangOben = 0.0f; }},
        {"E_AnfangOben", "1E30", unchanged},
        // A font outside its list is stored; one the sheet cannot draw is not.
        {"E_SchriftGrKopf", "14", [](E& e) { e.SchriftGrBlattKopf = 14; }},
        {"E_SchriftgrÜS", "2,5", [](E& e) { e.SchriftGrBlattUeberschrift = 2; }},
        {"E_SchriftgrÜS", "0", unchanged},
        {"E_SchriftgrößeListe", "1000", unchanged},
        {"E_SchriftgrößeListe", "6", [](E& e) { e.SchriftGrBlattListe = 6; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.control) + " <- \"" + c.text + "\"");
        settings::resetEinstellungen();
        settings::Einstellungen expected = settings::einstellungen();
        c.expect(expected);
        // An entry that changes nothing was refused: one message says why.
        const bool refused = expected == settings::einstellungen();
        const qsizetype shownBefore = messages.messages.size();
        // An earlier row may already have written the file, so its bytes are compared instead of
        // its mere absence.
        const QByteArray fileBefore = dialogtest::fileBytes(settingsFile());
        open([&](FEinstellungenDatenblatt& d) {
            // Some object names contain umlauts and differ from the member names, as
            // "E_HöheDatenblatt" does from E_HoeheDatenblatt, so the lookup has to decode UTF-8.
            auto* control = d.findChild<QWidget*>(QString::fromUtf8(c.control));
            ASSERT_NE(control, nullptr);
            type(control, QString::fromUtf8(c.text));
            click(d.OKButton);
            // A refused entry keeps the dialog open for the correction; Abbrechen leaves it.
            EXPECT_EQ(d.isVisible(), refused);
            if (d.isVisible())
                click(d.CancelButton);
        });
        EXPECT_EQ(settings::einstellungen(), expected);
        if (refused)
            EXPECT_EQ(dialogtest::fileBytes(settingsFile()), fileBefore) << "nothing is written";
        else
            EXPECT_EQ(settingsInFile(), expected);
        // Has to stop the test on a mismatch, because the last message is read next and the list
        // could be empty.
        ASSERT_EQ(messages.messages.size(), shownBefore + (refused ? 1 : 0));
        if (refused) {
            // The message must quote the entry after a German opening quotation mark. For the
            // empty entry only that mark is looked for.
            EXPECT_TRUE(
                messages.messages.back().text.contains(QStringLiteral("\u201E") + QString::fromUtf8(c.text).trimmed()))
                << messages.messages.back().text.toStdString();
        }
    }

    // The next opening shows the stored values again.
    open([&](FEinstellungenDatenblatt& d) {
        // Left by the last row of the table, which stored 6. The height shows its default again
        // because every row starts with a reset.
        EXPECT_EQ(d.E_SchriftgroesseListe->currentText(), "6");
        EXPECT_EQ(d.E_HoeheDatenblatt->text(), "18");
        click(d.CancelButton);
    });
}

TEST_F(DataSheetDialog, TheNoticeColourReachesTheSettingOnlyOnOk)
{
    const settings::Einstellungen before = settings::einstellungen();
    colours.answers << 0x00123456;
    open([&](FEinstellungenDatenblatt& d) {
        click(d.AwFarbeKeineBerechnung);
        // The colour field follows the choice at once, while the setting waits for OK.
        EXPECT_EQ(kit::backColour(d.E_FarbeKeineBerechnung), 0x00123456);
        click(d.E_KeineBerechnung);
        click(d.CancelButton);
    });
    EXPECT_EQ(settings::einstellungen(), before);
    // Nothing was saved earlier in this test, so the file must not exist at all.
    EXPECT_FALSE(QFile::exists(settingsFile()));

    colours.answers << 0x00654321;
    open([&](FEinstellungenDatenblatt& d) {
        click(d.AwFarbeKeineBerechnung);
        EXPECT_EQ(settings::einstellungen().FarbeKeineBerechnungBlatt, 0x000000FF);
        click(d.OKButton);
    });
    // The colour each choice started from. The second is the stored colour again, not the
    // 0x00123456 that was cancelled.
    EXPECT_EQ(colours.initials, QList<int32_t>({0x000000FF, 0x000000FF}));
    EXPECT_EQ(settings::einstellungen().FarbeKeineBerechnungBlatt, 0x00654321);
    EXPECT_EQ(settingsInFile().FarbeKeineBerechnungBlatt, 0x00654321);
}

TEST_F(DataSheetDialog, AfterOkTheScreenDataSheetShowsTheNewSettings)
{
    constexpr int32_t kViolett = 0x00800080;
    settings::einstellungen().Ansicht = 2;
    // An uncomputed record: the chart shows the notice "Keine Berechnung".
    records::ProbenDatensatz r = dialogtest::computedSand();
    // Computed sand is marked as not computed and written as record 1 before the first drawing, so
    // that the notice appears on the sheet.
    r.Berechnet = 0;
    ASSERT_TRUE(records::Arbeitsdatei().write(1, r));

    drawScreen();
    const Primitive* notiz = screen.findText("Keine Berechnung");
    ASSERT_NE(notiz, nullptr);
    EXPECT_EQ(notiz->farbe, 0x000000FF);
    const QList<Primitive> rahmenVorher = screen.of(Primitive::Art::Box);
    ASSERT_FALSE(rahmenVorher.isEmpty());
    // Reads the drawn texts at each call, so the same check serves before and after the redraw.
    const auto heading = [this] {
        for (const QString& t : screenTexts())
            if (t.startsWith("Datenblatt - "))
                return true;
        return false;
    };
    EXPECT_FALSE(heading());

    colours.answers << kViolett;
    open(
        [&](FEinstellungenDatenblatt& d) {
            click(d.AwFarbeKeineBerechnung);
            click(d.E_Ueberschrift);
            type(d.E_SchriftgrUeS, "16");
            click(d.OKButton);
        },
        true);
    EXPECT_EQ(log, QStringList({"HauptfensterAnordnen"}));
    // Looked up again, since the earlier pointer belongs to the drawing made before OK.
    notiz = screen.findText("Keine Berechnung");
    ASSERT_NE(notiz, nullptr);
    EXPECT_EQ(notiz->farbe, kViolett);
    EXPECT_TRUE(heading());

    // The heading's font size follows the setting at the screen's scale.
    const double massstab = sheet::zeichenkontext().Massstab;
    bool ueberschriftGefunden = false;
    for (const Primitive& p : screen.texts())
        if (p.text.startsWith("Datenblatt - ")) {
            // The drawn size is rounded down: at a scale of 1.3, for instance, 16 gives 20.8 and
            // is drawn as 20.
            EXPECT_NEAR(p.schriftgroesse, std::floor(16 * massstab), 1e-6);
            ueberschriftGefunden = true;
        }
    // Without this the loop would pass even if no heading had been drawn.
    EXPECT_TRUE(ueberschriftGefunden);

    const settings::Einstellungen inFile = settingsInFile();
    EXPECT_EQ(inFile.FarbeKeineBerechnungBlatt, kViolett);
    // The click ticked the heading box, and a ticked box is stored as -1.
    EXPECT_EQ(inFile.ZeigeBlattUeberschrift, -1);
    EXPECT_EQ(inFile.SchriftGrBlattUeberschrift, 16);
}

TEST_F(DataSheetDialog, WindowLinkAndPicture)
{
    folder.putHelpPages({"einstellungen_datenblattdesign.html"});
    open([&](FEinstellungenDatenblatt& d) {
        EXPECT_EQ(d.objectName(), "FEinstellungenDatenblatt");
        EXPECT_EQ(d.windowTitle(), "Einstellungen Datenblatt");
        // Equal minimum and maximum mean that the user cannot resize the window.
        EXPECT_EQ(d.minimumSize(), d.maximumSize());
        EXPECT_TRUE(d.OKButton->isDefault());
        // This dialog has no apply button, so the member stays null and must not be clicked.
        EXPECT_EQ(d.UeButton, nullptr);
        // Every control lies inside the window.
        for (const QWidget* w : d.findChildren<QWidget*>()) {
            // The search also returns nested widgets, whose geometry is relative to their own
            // parent. Only direct children can be compared with the dialog's area.
            if (w->parentWidget() == &d && !w->isHidden()) {
                EXPECT_TRUE(d.rect().contains(w->geometry())) << w->objectName().toStdString();
            }
        }
        click(d.link_hilfe_EinstDatenblatt);
        screenshot(d, QStringLiteral("FEinstellungenDatenblatt"));
        // Enter presses OK.
        QTest::keyClick(d.E_BreiteDatenblatt, Qt::Key_Return);
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(shell.opened, QStringList({folder.path() + "/Hilfe/files/einstellungen_datenblattdesign.html"}));
    // The single layout entry shows that Enter went through OK and did not merely close the
    // window.
    EXPECT_EQ(log, QStringList({"HauptfensterAnordnen"}));
}

} // namespace
