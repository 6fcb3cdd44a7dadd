// Refused entries of the settings dialogs: the message names each refused field by its label,
// the dialog stays open with the first refused field focused and its text selected, nothing is
// stored or written, and "Abbrechen" still leaves everything as it was.
#include "sheet_dialog_fixture.h"

#include "gui/settings/data_sheet_dialog.h"
#include "gui/settings/diagram_dialog.h"
#include "gui/settings/header_dialog.h"
#include "gui/settings/parameter_methods_dialog.h"
#include "platform/date_text.h"
#include "records/program_state.h"

#include <QApplication>

namespace {

using namespace dialogtest;
using settings::dialogs::FEinstellungenDatenblatt;
using settings::dialogs::FEinstellungenDiagramm;
using settings::dialogs::FEinstellungenKopfBeschriftung;
using settings::dialogs::FEinstellungenParameterberechnungen;

// Drives four settings dialogs through their real openers and checks what a refused entry leaves
// behind. Each test notes the settings or the message count first, then passes a lambda to
// `openWith` that types, clicks and checks the still open dialog; settings, file, log and messages
// are compared once it has closed. The two helpers carry the shared checks: one fetches the single
// new message, the other checks focus and selection. Messages pile up within a test, so counts are
// taken relative to a starting number, and the table tests that store values reset the settings
// for each row.
class SettingsRefusals : public SheetDialogTest {
protected:
    // The text of the one message shown since `vorher` messages.
    QString einzigeMeldung(qsizetype vorher)
    {
        EXPECT_EQ(messages.messages.size(), vorher + 1);
        // EXPECT_EQ records a failure but runs on, so this guard keeps `back()` off a list that
        // may be empty. The empty text returned instead makes the caller's `contains` or
        // `endsWith` check fail as well.
        if (messages.messages.size() != vorher + 1)
            return QString();
        const auto& m = messages.messages.back();
        EXPECT_EQ(m.title, records::ProgrammTitel());
        EXPECT_EQ(m.icon, platform::MessageIcon::Exclamation);
        return m.text;
    }

    // The refused field has the focus, with its whole text selected.
    static void erwarteFokus(QWidget* feld, const QString& text)
    {
        // `feld` must be a line edit or an editable combo box; for the latter the cast yields null
        // and the box's inner edit is examined instead.
        QLineEdit* edit = qobject_cast<QLineEdit*>(feld);
        if (!edit)
            edit = qobject_cast<QComboBox*>(feld)->lineEdit();
        // In an editable combo box the focus may be reported by the box or by its inner edit, so
        // either one counts.
        EXPECT_TRUE(feld->hasFocus() || edit->hasFocus()) << feld->objectName().toStdString();
        EXPECT_EQ(edit->selectedText(), text);
    }
};

TEST_F(SettingsRefusals, EachRefusedEntryIsNamedByItsFieldAndTheDialogStaysOpenOnTheFirst)
{
    // Width and height with the same wrong text give a line each, named by their labels; the
    // offset typed right is not stored either.
    const settings::Einstellungen vorher = settings::einstellungen();
    // Counted before the dialog opens, so the same `n` serves the check after the refusal and the
    // one at the end.
    const qsizetype n = messages.messages.size();
    openWith<FEinstellungenDatenblatt>(
        settings::dialogs::EinstellungenDatenblattZeigen, [&](FEinstellungenDatenblatt& d) {
            // A valid entry beside two refused ones: 3 must neither be stored nor appear in the
            // message, which shows that OK takes all fields or none.
            type(d.E_AnfangLinks, "3");
            type(d.E_BreiteDatenblatt, "0");
            type(d.E_HoeheDatenblatt, "0");
            click(d.OKButton);
            EXPECT_TRUE(d.isVisible()) << "a refused entry keeps the dialog open";
            const QString text = einzigeMeldung(n);
            // The text is compared up to "zulässig sind", so the limits themselves are not pinned
            // here.
            EXPECT_TRUE(text.contains(QStringLiteral("Breite Datenblatt (cm): \u201E0\u201C \u2013 zulässig sind")))
                << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("Höhe Datenblatt (cm): \u201E0\u201C \u2013 zulässig sind")))
                << text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("Anfang links")));
            // Both sizes are refused, yet the width comes first and must get the focus.
            erwarteFokus(d.E_BreiteDatenblatt, QStringLiteral("0"));
            // The typed texts stay for the user to correct.
            EXPECT_EQ(d.E_AnfangLinks->text(), "3");
            EXPECT_EQ(d.E_HoeheDatenblatt->text(), "0");
            // Compares the whole record, so a change to a setting that has no box here would show
            // up too.
            EXPECT_EQ(settings::einstellungen(), vorher);
            EXPECT_FALSE(QFile::exists(settingsFile()));
            EXPECT_TRUE(log.isEmpty());

            // Corrected, OK takes everything and closes.
            type(d.E_BreiteDatenblatt, "25,5");
            type(d.E_HoeheDatenblatt, "17");
            // This is the second OK in the same open dialog; a refusal must not block a later
            // acceptance.
            click(d.OKButton);
            EXPECT_FALSE(d.isVisible());
        });
    EXPECT_EQ(settings::einstellungen().BlattBreite, 25.5f);
    EXPECT_EQ(settings::einstellungen().BlattHoehe, 17.0f);
    // The 3 was typed before the refusal and not again, so it reaches the settings through the
    // text kept in its box. 25.5, 17 and 3 are exact in binary, which allows comparing floats for
    // equality.
    EXPECT_EQ(settings::einstellungen().BlattAnfangLinks, 3.0f);
    EXPECT_EQ(settingsInFile().BlattBreite, 25.5f);
    // One entry after two clicks on OK: the refused one did not lay out the main window.
    EXPECT_EQ(log, QStringList{"HauptfensterAnordnen"});
    // Still the one message from the refusal; the accepted OK adds none.
    EXPECT_EQ(messages.messages.size(), n + 1);
}

TEST_F(SettingsRefusals, AbbrechenAfterARefusalStoresNothing)
{
    struct Case {
        const char* name;
        // Receives the cancel button in both cases; the Esc case uses it just to reach the
        // dialog's window.
        std::function<void(QPushButton*)> weiter; // what the user does after the refusal
    };
    const Case cases[] = {
        {"Abbrechen", [](QPushButton* cancel) { click(cancel); }},
        {"Esc", [](QPushButton* cancel) { QTest::keyClick(cancel->window(), Qt::Key_Escape); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both rows start from the same settings, and the snapshot `vorher` must be taken after
        // this reset.
        settings::resetEinstellungen();
        settings::ProgrammInitialisieren();
        // Removes a file that may be left over, so that its absence at the end proves nothing was
        // written. If there is none, the failed removal does no harm.
        QFile::remove(settingsFile());
        const settings::Einstellungen vorher = settings::einstellungen();
        openWith<FEinstellungenParameterberechnungen>(settings::dialogs::EinstellungenParameterberechnungenZeigen,
                                                      [&](FEinstellungenParameterberechnungen& d) {
                                                          // The unit and the temperature 12,5 are acceptable;
                                                          // the 250 alone causes the refusal, so the focus
                                                          // must skip the temperature and land on
                                                          // `Schrankenwert`.
                                                          pick(d.kf_Einheiten, "cm/s");
                                                          type(d.GWTemp, "12,5");
                                                          type(d.Schrankenwert, "250");
                                                          // "Übernehmen" refuses the same way: nothing is stored,
                                                          // nothing converted.
                                                          click(d.UeButton);
                                                          EXPECT_TRUE(d.isVisible());
                                                          erwarteFokus(d.Schrankenwert, QStringLiteral("250"));
                                                          // OK after a refused "Übernehmen" is refused again,
                                                          // as the 250 is still in its box.
                                                          click(d.OKButton);
                                                          EXPECT_TRUE(d.isVisible());
                                                          c.weiter(d.CancelButton);
                                                          EXPECT_FALSE(d.isVisible());
                                                      });
        // Neither the unit nor the temperature may have slipped through on either of the two
        // clicks.
        EXPECT_EQ(settings::einstellungen(), vorher);
        EXPECT_FALSE(QFile::exists(settingsFile()));
        EXPECT_TRUE(log.isEmpty()) << log.join(", ").toStdString();
    }
}

TEST_F(SettingsRefusals, TheMessageSaysWhyInWordsTheUserCanActOn)
{
    struct Case {
        const char* feld;
        const char* text;
        const char* erwartet;
    };
    // The hint about the comma belongs to texts that become a number once the point is replaced:
    // "12.5" gives "12,5". "0,4.5" would give "0,4,5", still no number, so it gets the plain
    // reason, as do "zwölf" and the empty text.
    const Case cases[] = {
        {"GWTemp", "12.5",
         "Grundwassertemperatur (GWT): \u201E12.5\u201C \u2013 keine Zahl; das Dezimaltrennzeichen ist das Komma "
         "(\u201E12,5\u201C)"},
        {"GWTemp", "zwölf", "Grundwassertemperatur (GWT): \u201Ezwölf\u201C \u2013 keine Zahl"},
        {"GWTemp", "", "Grundwassertemperatur (GWT): \u201E\u201C \u2013 keine Zahl"},
        {"GWTemp", "120", "Grundwassertemperatur (GWT): \u201E120\u201C \u2013 zulässig sind 0 bis 100 °C"},
        {"poro_kf_wit", "0,4.5",
         "Gesamtporosität für kf nach Wittmann (1980) oder Slichter (1899): \u201E0,4.5\u201C \u2013 keine Zahl"},
        {"Schrankenwert", "1.5",
         "Schrankenwert, Korngröße für Siebdurchgang bei: \u201E1.5\u201C \u2013 keine Zahl; das Dezimaltrennzeichen "
         "ist das Komma (\u201E1,5\u201C)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.feld) + " <- " + c.text);
        // Taken anew for each row because the messages of earlier rows stay in the list.
        const qsizetype n = messages.messages.size();
        openWith<FEinstellungenParameterberechnungen>(
            settings::dialogs::EinstellungenParameterberechnungenZeigen, [&](FEinstellungenParameterberechnungen& d) {
                auto* feld = d.findChild<QLineEdit*>(QString::fromUtf8(c.feld));
                ASSERT_NE(feld, nullptr);
                type(feld, QString::fromUtf8(c.text));
                click(d.OKButton);
                EXPECT_TRUE(d.isVisible());
                // For the empty text the selection is empty too, so that row in effect checks the
                // focus.
                erwarteFokus(feld, QString::fromUtf8(c.text));
                click(d.CancelButton);
            });
        const QString text = einzigeMeldung(n);
        // `endsWith` rather than `contains`: for "zwölf" it also proves that no comma hint follows
        // "keine Zahl".
        EXPECT_TRUE(text.endsWith(QString::fromUtf8(c.erwartet))) << text.toStdString();
    }
}

TEST_F(SettingsRefusals, AScaleRangeThatCannotStandIsRefusedWholeAndNamedWhole)
{
    struct Case {
        const char* min;
        const char* max;
        const char* meldung; // nullptr: taken
        const char* fokus;   // the field that takes the focus
    };
    // The limits must differ, so 10 and 10 are refused like 50 and 0,005, and a wrong pair puts
    // the focus on the minimum. With 0,01 and 0 the pair is in the wrong order as well, but the
    // maximum fails its own rule, so it is named and focused by itself.
    const Case cases[] = {
        {"50", "0,005",
         "Minimum und Maximum: \u201E50\u201C und \u201E0,005\u201C \u2013 das Minimum muss kleiner als das Maximum "
         "sein",
         "E_SkalaMin"},
        {"10", "10", "Minimum und Maximum: \u201E10\u201C und \u201E10\u201C", "E_SkalaMin"},
        {"0,01", "0", "Maximum: \u201E0\u201C \u2013 zulässig sind Werte über 0", "E_SkalaMax"},
        {"klein", "100", "Minimum: \u201Eklein\u201C \u2013 keine Zahl", "E_SkalaMin"},
        {"0,001", "0,005", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.min) + " .. " + c.max);
        // The last row stores its range, and the refused rows are compared with the initial range
        // 0.001 to 100, so each row needs this fresh start.
        settings::resetEinstellungen();
        settings::ProgrammInitialisieren();
        const qsizetype n = messages.messages.size();
        openWith<FEinstellungenDiagramm>(settings::dialogs::EinstellungenDiagrammZeigen,
                                         [&](FEinstellungenDiagramm& d) {
                                             type(d.E_SkalaMin, QString::fromUtf8(c.min));
                                             type(d.E_SkalaMax, QString::fromUtf8(c.max));
                                             click(d.OKButton);
                                             // The row without a message expects OK to close the
                                             // dialog; the others expect it to stay open.
                                             EXPECT_EQ(d.isVisible(), c.meldung != nullptr);
                                             if (c.meldung) {
                                                 // The limits are combo boxes, so `erwarteFokus`
                                                 // looks at their inner edit here.
                                                 auto* feld = d.findChild<QComboBox*>(QString::fromUtf8(c.fokus));
                                                 erwarteFokus(feld, feld->currentText());
                                                 click(d.CancelButton);
                                             }
                                         });
        if (c.meldung) {
            const QString text = einzigeMeldung(n);
            EXPECT_TRUE(text.contains(QString::fromUtf8(c.meldung))) << text.toStdString();
            // Neither limit was stored: the next diagram keeps its range.
            EXPECT_EQ(settings::einstellungen().SkalaMin, 0.001f);
            // In the row 0,01 and 0 the minimum is acceptable alone, yet 0.001 must remain: one
            // bad limit holds back both.
            EXPECT_EQ(settings::einstellungen().SkalaMax, 100.0f);
        } else {
            EXPECT_EQ(messages.messages.size(), n);
            EXPECT_EQ(settings::einstellungen().SkalaMin, 0.001f);
            // The typed minimum equals the initial one, so it is the maximum going from 100 to
            // 0.005 that shows the range was taken.
            EXPECT_EQ(settings::einstellungen().SkalaMax, 0.005f);
        }
    }
}

TEST_F(SettingsRefusals, InvalidDatesAreRefusedLikeNumbers)
{
    // Read once before the loop: no row may store a date, so the value must hold for all three.
    const double heute = settings::einstellungen().KopfDatumProbe;
    // Looks like a date but names no day (February has no 31st), no date at all, and a month 13.
    for (const char* text : {"31.02.2026", "gestern", "1.13.2025"}) {
        SCOPED_TRACE(text);
        const qsizetype n = messages.messages.size();
        openWith<FEinstellungenKopfBeschriftung>(settings::dialogs::EinstellungenKopfBeschriftungZeigen,
                                                 [&](FEinstellungenKopfBeschriftung& d) {
                                                     // An acceptable heading beside the wrong date,
                                                     // checked below to be held back with it.
                                                     type(d.E_Ueberschrift, "Brunnen 3");
                                                     type(d.E_DatumProbe, QString::fromUtf8(text));
                                                     click(d.OKButton);
                                                     EXPECT_TRUE(d.isVisible());
                                                     erwarteFokus(d.E_DatumProbe, QString::fromUtf8(text));
                                                     click(d.CancelButton);
                                                 });
        const QString meldung = einzigeMeldung(n);
        EXPECT_TRUE(meldung.contains(QStringLiteral("Datum der Probennahme: \u201E") + QString::fromUtf8(text)
                                     + QStringLiteral("\u201C \u2013 kein Datum")))
            << meldung.toStdString();
        EXPECT_EQ(settings::einstellungen().KopfDatumProbe, heute);
        EXPECT_NE(settings::einstellungen().KopfUeberschrift, "Brunnen 3");
    }
    // A valid date is taken, the dialog closes.
    openWith<FEinstellungenKopfBeschriftung>(settings::dialogs::EinstellungenKopfBeschriftungZeigen,
                                             [&](FEinstellungenKopfBeschriftung& d) {
                                                 // Uses the other date box and a month without its
                                                 // leading zero; the last day of February 2026 is
                                                 // still valid.
                                                 type(d.E_DatumAusf, "28.2.2026");
                                                 click(d.OKButton);
                                                 EXPECT_FALSE(d.isVisible());
                                             });
    double erwartet = 0.0;
    // The expected value comes from the padded spelling, so both spellings must give the same
    // date. ASSERT stops here if parsing fails, since 0.0 would be a meaningless expectation.
    ASSERT_TRUE(platform::parseDateValue(QStringLiteral("28.02.2026"), erwartet));
    EXPECT_EQ(settings::einstellungen().KopfDatumAusf, erwartet);
}

} // namespace
