// The diagram settings dialog: what the opener shows, what OK stores (and what it refuses), the
// enable rules while the dialog is open and as the settings leave them at opening, colours that
// reach the settings only on OK, key 7, and the screen diagram redrawn with the new settings.
#include "sheet_dialog_fixture.h"

#include "gui/settings/diagram_dialog.h"
#include "gui/settings/sheet_limits.h"

#include <QButtonGroup>
#include <QLabel>

#include <cmath>

using namespace settings::dialogs;
using dialogtest::click;
using dialogtest::disabledControls;
using dialogtest::type;
using platform::Primitive;

namespace {

// Takes its list by value, so a shared constant such as kZweiteAbszisse keeps its order. Expected
// names go through here before they are compared with disabledControls(), because QStringList
// equality depends on order.
QStringList sorted(QStringList names)
{
    names.sort();
    return names;
}

// Object names, not member names: the member E_LegendeUeS is the control "E_LegendeÜS". The name
// lists in the tests and the findChild() lookups need this spelling, umlauts and µ included.
const QStringList kZweiteAbszisse{"E_Absz2mm", "E_Absz2µm", "E_Absz2Phi"};
const QStringList kLegendenUeberschrift{"E_LegendeÜSZ", "E_LegendeÜS"};

// Each test hands open() a callback that works on the dialog and ends by clicking OK or Abbrechen.
// What the click stored is then checked after open() has returned.
class DiagramDialog : public dialogtest::SheetDialogTest {
protected:
    // The callback has run by the time this returns; callers rely on it, since their lambdas
    // capture locals by reference and the settings are read straight afterwards. redraw stays
    // false except in the test that compares the screen diagram before and after OK.
    void open(std::function<void(FEinstellungenDiagramm&)> run, bool redraw = false)
    {
        openSheetDialog(EinstellungenDiagrammZeigen, std::move(run), redraw);
    }

    // Both ends are included: numbers(4, 12) gives the nine texts "4" to "12", in the order the
    // list must show them.
    static QStringList numbers(int from, int to)
    {
        QStringList texts;
        for (int i = from; i <= to; ++i)
            texts << QString::number(i);
        return texts;
    }
};

TEST_F(DiagramDialog, TheDefaultsAreShownInTheirControlsAndListsInTheirOrder)
{
    // No setting is changed beforehand, so what is read here are the defaults as the opener turns
    // them into ticks, texts and list entries. Later tests count on several of them, such as the
    // width 18 and the limits 0,001 and 100.
    open([&](FEinstellungenDiagramm& d) {
        EXPECT_TRUE(d.E_Kornsummenkurve->isChecked());
        EXPECT_TRUE(d.E_HuellkOben->isChecked());
        EXPECT_TRUE(d.E_HuellkUnten->isChecked());
        EXPECT_TRUE(d.E_Rueckstandskurve->isChecked());
        EXPECT_TRUE(d.E_SaeulenZeichnen->isChecked());
        EXPECT_FALSE(d.E_Bieske->isChecked());
        EXPECT_TRUE(d.E_SchnittpD80->isChecked());
        EXPECT_TRUE(d.E_KeineBerechnung->isChecked());
        EXPECT_FALSE(d.E_Stuetzstellen->isChecked());
        EXPECT_FALSE(d.E_Einzelp->isChecked());
        EXPECT_FALSE(d.E_Schrankenwert->isChecked());
        EXPECT_FALSE(d.E_TickmYZ->isChecked());
        EXPECT_TRUE(d.E_Ordinate2Z->isChecked());
        EXPECT_TRUE(d.E_UeberschriftZ->isChecked());
        EXPECT_FALSE(d.E_LegendeUeSZ->isChecked());
        EXPECT_FALSE(d.E_StatRechtsZ->isChecked());

        // Numbers in the German format; the symbol size in tenths.
        EXPECT_EQ(d.E_GrSymbole->currentText(), "7");
        EXPECT_EQ(d.E_AbbruchProz->text(), "99,98");
        EXPECT_EQ(d.E_StrStKurven->currentText(), "2");
        EXPECT_EQ(d.E_DiagAnfangLinks->text(), "2");
        EXPECT_EQ(d.E_DiagAnfangOben->text(), "1");
        EXPECT_EQ(d.E_DiagrammBreite->text(), "18");
        EXPECT_EQ(d.E_DiagrammHoehe->text(), "9");
        EXPECT_EQ(d.E_SchriftgrUeS->currentText(), "12");
        EXPECT_EQ(d.E_SchriftgroesseDiagramm->currentText(), "8");
        EXPECT_EQ(d.E_SchriftGrKopf->currentText(), "6");
        EXPECT_EQ(d.E_SchrGrLegende->currentText(), "5");
        // The minimum 0.001 is the first entry of its list.
        EXPECT_EQ(d.E_SkalaMin->currentText(), "0,001");
        EXPECT_EQ(d.E_SkalaMin->itemText(0), "0,001");
        EXPECT_EQ(d.E_SkalaMax->currentText(), "100");
        EXPECT_EQ(d.E_FraktionierungL->currentText(), "DIN 4022 / DIN 14688");
        EXPECT_EQ(d.E_BenennungL->currentText(), "DIN 4022-1");
        EXPECT_EQ(d.E_LegendeUeS->text(), "Legende und Parameter");

        EXPECT_TRUE(d.E_OrdinateLinear->isChecked());
        EXPECT_TRUE(d.E_Absz1mm->isChecked());
        EXPECT_TRUE(d.E_Absz2Phi->isChecked());
        EXPECT_TRUE(d.E_AbszLoga->isChecked());

        // The order matters beyond looks: the setting FraktionierungNorm holds the position
        // counted from 1, so "DIN 18123", the third entry, is stored as 3 and "TGL 23984" as 4.
        // The naming scheme is stored as its text instead.
        EXPECT_EQ(dialogtest::listEntries(d.E_FraktionierungL),
                  QStringList({"DIN 4022 / DIN 14688", "DIN 19683", "DIN 18123", "TGL 23984"}));
        EXPECT_EQ(dialogtest::listEntries(d.E_BenennungL), QStringList({"DIN 4022-1", "DIN EN ISO 14688-1"}));
        EXPECT_EQ(dialogtest::listEntries(d.E_SkalaMin), QStringList({"0,001", "0,01"}));
        EXPECT_EQ(dialogtest::listEntries(d.E_SkalaMax), QStringList({"10", "100"}));
        EXPECT_EQ(dialogtest::listEntries(d.E_GrSymbole), numbers(1, 20));
        EXPECT_EQ(dialogtest::listEntries(d.E_StrStKurven), numbers(1, 20));
        for (const QComboBox* list : {d.E_SchriftgroesseDiagramm, d.E_SchriftGrKopf, d.E_SchrGrLegende})
            EXPECT_EQ(dialogtest::listEntries(list), numbers(4, 12)) << list->objectName().toStdString();
        EXPECT_EQ(dialogtest::listEntries(d.E_SchriftgrUeS), numbers(8, 16));

        const settings::Einstellungen& e = settings::einstellungen();
        // Each colour field is paired with the setting it must show. Both envelopes share one
        // colour, so E_FarbeObGr stands for FarbeHuellkurven and there is no second field for the
        // lower curve.
        const std::pair<QLineEdit*, int32_t> swatches[] = {
            {d.E_FarbeKornsumme, e.FarbeKornsumme},       {d.E_FarbeObGr, e.FarbeHuellkurven},
            {d.E_FarbeRueckstand, e.FarbeRueckstand},     {d.E_FarbeSaeule135, e.FarbeSaeule135},
            {d.E_FarbeSaeule246, e.FarbeSaeule246},       {d.E_FarbeBieske, e.FarbeBieske},
            {d.E_FarbeSchnittpD80, e.FarbeSchnittpunkte}, {d.E_KeineBerechnungFarbe, e.FarbeKeineBerechnungDiag},
        };
        for (const auto& [swatch, colour] : swatches) {
            EXPECT_EQ(kit::backColour(swatch), colour) << swatch->objectName().toStdString();
            // The text colour equals the background, so whatever text the field holds cannot be
            // seen on the swatch.
            EXPECT_EQ(kit::bgrFromColour(swatch->palette().color(QPalette::Text)), colour);
        }
        click(d.CancelButton);
    });
}

// A round trip: the opener turns settings into control states and OK turns them back. Any loss on
// the way, in rounding, number format or list position, shows up as a difference between before
// and after.
TEST_F(DiagramDialog, OkWithoutAChangeKeepsEverySettingWritesTheFileAndRedraws)
{
    // The defaults, and settings that differ from them in every control.
    const std::function<void(settings::Einstellungen&)> variants[] = {
        [](settings::Einstellungen&) {},
        [](settings::Einstellungen& e) {
            e.ZeigeKornsummenkurve = 0;
            e.OrdinateLinksFarbig = -1;
            e.ZeigeHuellkurveOben = 0;
            e.ZeigeRueckstandskurve = 0;
            e.OrdinateRechtsFarbig = -1;
            e.ZeigeSaeulen = 0;
            e.ZeigeBieske = -1;
            e.ZeigeSchnittpunktlinien = 0;
            e.ZeigeKeineBerechnungDiag = 0;
            e.ZeigeStuetzstellen = -1;
            e.ZeigeEinzelpunkte = -1;
            // Held in tenths: 75 is shown as 7,5 and must come back as 75, although that size is
            // not among the list's whole numbers.
            e.SymbolGroesse = 75;
            e.ZeigeSchrankenwert = -1;
            e.AbbruchProzent = 97.5f;
            e.StrichstaerkeKurven = 7;
            e.DiagAnfangLinks = -0.5f;
            e.DiagAnfangOben = 1.25f;
            // 21.3 and 10.7 have no exact binary form, so these two check that the text shown in
            // the dialog reads back to the very same float.
            e.DiagBreite = 21.3f;
            e.DiagHoehe = 10.7f;
            e.ZeigeDiagUeberschrift = 0;
            e.SchriftGrDiagUeberschrift = 15;
            e.SchriftGrDiagramm = 9;
            e.OrdinateSkala = 2;
            e.ZeigeTickmarken = -1;
            e.Absz1Einheit = 3;
            e.ZeigeSekAbszisse = 0;
            e.Absz2Einheit = 2;
            // With the linear scale set below, the two limit lists are disabled while the dialog
            // is open. OK must still keep their values, so being disabled may not mean being
            // reset.
            e.SkalaMin = 0.01f;
            e.SkalaMax = 10.0f;
            e.AbszSkala = 2;
            e.ZeigeFraktionierung = 0;
            e.FraktionierungNorm = 4;
            e.SchriftGrDiagKopf = 11;
            e.ZeigeBenennung = 0;
            e.BenennungNorm = "DIN EN ISO 14688-1";
            e.ZeigeGitter = 0;
            e.ZeigeLegende = 0;
            e.ZeigeLegendeUeberschrift = -1;
            e.LegendeUeberschrift = "Kennwerte";
            e.SchriftGrLegende = 4;
            // The eight colours use the bytes 01 to 18 (hex) once each, so two settings mixed up
            // or two colour channels swapped cannot pass unnoticed.
            e.FarbeKornsumme = 0x00010203;
            e.FarbeHuellkurven = 0x00040506;
            e.FarbeRueckstand = 0x00070809;
            e.FarbeSaeule135 = 0x000A0B0C;
            e.FarbeSaeule246 = 0x000D0E0F;
            e.FarbeBieske = 0x00101112;
            e.FarbeSchnittpunkte = 0x00131415;
            e.FarbeKeineBerechnungDiag = 0x00161718;
        },
    };
    for (const auto& variant : variants) {
        settings::resetEinstellungen();
        variant(settings::einstellungen());
        const settings::Einstellungen before = settings::einstellungen();
        // Without the old file, settingsInFile() can only return what this OK has written, not
        // what the previous variant left behind.
        QFile::remove(settingsFile());
        log.clear();
        open([&](FEinstellungenDiagramm& d) { click(d.OKButton); });
        EXPECT_EQ(settings::einstellungen(), before);
        EXPECT_EQ(settingsInFile(), before);
        // Exactly one entry: OK triggers the relayout once, also when no value has changed. The
        // log is cleared in each round so that entries do not add up.
        EXPECT_EQ(log, QStringList({"HauptfensterAnordnen"}));
    }
}

// One row is one entry typed into one control of a freshly reset dialog. The row says what the
// settings must be after OK; whether the entry counts as accepted or refused is worked out from
// that.
TEST_F(DiagramDialog, OkStoresTypedValuesAndKeepsThoseTheDiagramCannotUse)
{
    using E = settings::Einstellungen;
    // The two functions change settings: setup prepares the live ones before the dialog opens,
    // expect is applied to a copy. An accepted entry must therefore differ from the value already
    // set, otherwise the loop would take the row for a refusal.
    struct Case {
        const char* control;
        const char* text;
        std::function<void(E&)> expect; // applied to the settings before: what OK leaves
        // Empty unless a row needs it, and tested before the call, since calling an empty
        // std::function throws.
        std::function<void(E&)> setup = {};
    };
    // Marks a row as a refusal: the expected copy stays equal to the settings, and the loop then
    // demands a message, an open dialog and an untouched file.
    const auto unchanged = [](E&) {};
    // Ties go to the even neighbour: 7,25 is 72.5 tenths and becomes 72, 7,75 is 77.5 and becomes
    // 78; 12,5 gives 12 but 3,5 gives 4. The entry 0,04 is 0.4 tenths, rounds to 0 and is refused
    // as no size. Limits are judged against the partner on show: a minimum of 200 or 100 fails
    // against the maximum 100, a maximum of 0,0005 against the minimum 0,001.
    const Case cases[] = {
        // The symbol size in tenths, rounded half to even; it needs a size.
        {"E__GrSymbole", "7,5", [](E& e) { e.SymbolGroesse = 75; }},
        {"E__GrSymbole", "7,25", [](E& e) { e.SymbolGroesse = 72; }},
        {"E__GrSymbole", "7,75", [](E& e) { e.SymbolGroesse = 78; }},
        {"E__GrSymbole", "12", [](E& e) { e.SymbolGroesse = 120; }},
        {"E__GrSymbole", "0,04", unchanged},
        {"E__GrSymbole", "-2", unchanged},
        {"E__GrSymbole", "sieben", unchanged},
        // Font sizes: outside their lists they are stored, rounded half to even, within 1 ... 72.
        {"E_SchriftgrÜS", "3", [](E& e) { e.SchriftGrDiagUeberschrift = 3; }},
        {"E_SchriftgrÜS", "2,5", [](E& e) { e.SchriftGrDiagUeberschrift = 2; }},
        {"E_SchriftgrÜS", "0", unchanged},
        {"E_SchriftgrÜS", "1000", unchanged},
        {"E_SchriftgrößeDiagramm", "72", [](E& e) { e.SchriftGrDiagramm = 72; }},
        {"E_SchriftgrößeDiagramm", "73", unchanged},
        {"E_SchriftGrKopf", "12,5", [](E& e) { e.SchriftGrDiagKopf = 12; }},
        {"E_SchrGrLegende", "", unchanged},
        // Line width: at least one pixel.
        {"E__StrStKurven", "25", [](E& e) { e.StrichstaerkeKurven = 25; }},
        {"E__StrStKurven", "3,5", [](E& e) { e.StrichstaerkeKurven = 4; }},
        {"E__StrStKurven", "0", unchanged},
        {"E__AbbruchProz", "99,5", [](E& e) { e.AbbruchProzent = 99.5f; }},
        {"E__AbbruchProz", "99.5", unchanged}, // a point is no decimal sign in German
        {"E__AbbruchProz", "9,9,5", unchanged},
        // Sizes above 0, offsets either way, both within 10 m.
        {"E_DiagrammBreite", "20,5", [](E& e) { e.DiagBreite = 20.5f; }},
        {"E_DiagrammBreite", "0", unchanged},
        {"E_DiagrammBreite", "-3", unchanged},
        {"E_DiagrammBreite", "5000", unchanged},
        {"E_DiagrammHöhe", "1E39", unchanged},
        {"E_DiagrammHöhe", "12", [](E& e) { e.DiagHoehe = 12.0f; }},
        {"E_DiagAnfangLinks", "-1,5", [](E& e) { e.DiagAnfangLinks = -1.5f; }},
        {"E_DiagAnfangOben", "2000", unchanged},
        {"E_DiagAnfangOben", "", unchanged},
        // Scale limits: 0 < minimum < maximum.
        {"E_SkalaMin", "0,01", [](E& e) { e.SkalaMin = 0.01f; }},
        {"E_SkalaMin", "0", unchanged},
        {"E_SkalaMin", "200", unchanged},
        {"E_SkalaMin", "100", unchanged},
        {"E_SkalaMax", "10", [](E& e) { e.SkalaMax = 10.0f; }},
        {"E_SkalaMax", "0,0005", unchanged},
        {"E_SkalaMax", "-100", unchanged},
        // The band's scheme and the naming scheme by an exact comparison of the list text.
        {"E_FraktionierungL", "DIN 18123", [](E& e) { e.FraktionierungNorm = 3; }},
        {"E_FraktionierungL", "TGL 23984", [](E& e) { e.FraktionierungNorm = 4; }},
        {"E_FraktionierungL", "din 18123", unchanged},
        {"E_FraktionierungL", "DIN 18123 ", unchanged},
        {"E_BenennungL", "DIN EN ISO 14688-1", [](E& e) { e.BenennungNorm = "DIN EN ISO 14688-1"; }},
        {"E_BenennungL", "eigene Benennung", unchanged},
        {"E_BenennungL", "", unchanged},
        // The legend heading (its box is enabled only without the secondary abscissa).
        {"E_LegendeÜS", "Kennwerte der Probe", [](E& e) { e.LegendeUeberschrift = "Kennwerte der Probe"; },
         [](E& e) { e.ZeigeSekAbszisse = 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.control) + " <- \"" + c.text + "\"");
        // Settings are global and an accepted row changes them, so each row starts again from the
        // defaults.
        settings::resetEinstellungen();
        if (c.setup)
            c.setup(settings::einstellungen());
        // Copied after setup has run, so that the preparation itself does not count as a change
        // made by the entry.
        settings::Einstellungen expected = settings::einstellungen();
        c.expect(expected);
        // An entry that changes nothing was refused: one message says why.
        const bool refused = expected == settings::einstellungen();
        // The messages pile up over all rows, so only the growth in this round tells whether this
        // entry caused one.
        const qsizetype shownBefore = messages.messages.size();
        // The file left by earlier rows stays in place; comparing its bytes shows that a refused
        // OK does not even rewrite it with the same values.
        const QByteArray fileBefore = dialogtest::fileBytes(settingsFile());
        open([&](FEinstellungenDiagramm& d) {
            // Looked up by object name, so the row's text must be read as UTF-8 for the umlauts to
            // match. A failing ASSERT in here leaves only the lambda, not the test.
            auto* control = d.findChild<QWidget*>(QString::fromUtf8(c.control));
            ASSERT_NE(control, nullptr);
            // Guards the rows themselves: the heading field is disabled under the defaults, which
            // is why its row switches the secondary abscissa off in setup.
            ASSERT_TRUE(control->isEnabled());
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
        // An ASSERT, because the next check takes back() of the list, which is not allowed on an
        // empty one.
        ASSERT_EQ(messages.messages.size(), shownBefore + (refused ? 1 : 0));
        if (refused) {
            // The message must quote the entry after a German opening quote, without blanks at its
            // ends: "DIN 18123 " is looked for as „DIN 18123. For an empty entry only the quote
            // itself is looked for.
            EXPECT_TRUE(
                messages.messages.back().text.contains(QStringLiteral("\u201E") + QString::fromUtf8(c.text).trimmed()))
                << messages.messages.back().text.toStdString();
        }
    }
}

// Three openings in a row on the same settings, without a reset: one that is refused, one that is
// corrected, and one that only looks.
TEST_F(DiagramDialog, TheNextOpeningShowsWhatWasStored)
{
    // With refused entries nothing is stored: the next opening shows the old values.
    open([&](FEinstellungenDiagramm& d) {
        // The first two entries are valid on their own; the minimum 0 and the word "Breite" are
        // not. The second opening shows 7 and 12 again, so one refusal holds back the valid
        // entries as well.
        type(d.E_GrSymbole, "7,25");
        type(d.E_SchriftgrUeS, "2,5");
        type(d.E_SkalaMin, "0");
        type(d.E_DiagrammBreite, "Breite");
        click(d.OKButton);
        EXPECT_TRUE(d.isVisible());
        click(d.CancelButton);
    });
    open([&](FEinstellungenDiagramm& d) {
        EXPECT_EQ(d.E_GrSymbole->currentText(), "7");
        EXPECT_EQ(d.E_SchriftgrUeS->currentText(), "12");
        EXPECT_EQ(d.E_SkalaMin->currentText(), "0,001");
        EXPECT_EQ(d.E_DiagrammBreite->text(), "18");
        // Corrected, everything is taken, rounded as stored.
        type(d.E_GrSymbole, "7,25");
        type(d.E_SchriftgrUeS, "2,5");
        type(d.E_SkalaMin, "0,01");
        type(d.E_DiagrammBreite, "20");
        click(d.OKButton);
        EXPECT_FALSE(d.isVisible());
    });
    open([&](FEinstellungenDiagramm& d) {
        // Shown is the stored value, not the typed text: 7,25 became 72 tenths and reads 7,2, and
        // the font size 2,5 became 2.
        EXPECT_EQ(d.E_GrSymbole->currentText(), "7,2");
        EXPECT_EQ(d.E_SchriftgrUeS->currentText(), "2");
        EXPECT_EQ(d.E_SkalaMin->currentText(), "0,01");
        EXPECT_EQ(d.E_DiagrammBreite->text(), "20");
        click(d.CancelButton);
    });
}

// Calls storeScaleLimits() directly on two bare lists, without a dialog, because the pair rule
// needs many combinations of both texts.
TEST_F(DiagramDialog, ScaleLimitsAreTakenOnlyAsAPairTheDiagramCanDraw)
{
    // min and max are the values expected afterwards. Rows ending in 0.001 and 100 are refusals,
    // except "0,001" with "100", which is a valid pair equal to the stored one.
    struct Case {
        const char* minText;
        const char* maxText;
        float min;
        float max;
    };
    // Stored: 0.001 ... 100 mm. A limit that fails, or two that do not form a range, leave both
    // as they were: half a pair would be a range nobody typed.
    const Case cases[] = {
        {"0,01", "10", 0.01f, 10.0f},    {"0,001", "100", 0.001f, 100.0f}, {"0,01", "10000", 0.01f, 10000.0f},
        {"0", "10", 0.001f, 100.0f},     {"", "50", 0.001f, 100.0f},       {"0,01", "x", 0.001f, 100.0f},
        {"1", "0,5", 0.001f, 100.0f},    {"200", "150", 0.001f, 100.0f},   {"50", "0,0001", 0.001f, 100.0f},
        {"50", "0,005", 0.001f, 100.0f}, {"100", "100", 0.001f, 100.0f},   // equal limits give no decade
        {"-1", "-5", 0.001f, 100.0f},    {"0,01", "1E12", 0.001f, 100.0f}, // beyond 10 m: the drawing's coordinates
                                                                           // overflow
    };
    // The lists must be editable: setEditText() has no effect on a list that is not, and texts
    // such as "x" or an empty one are not entries to select.
    QComboBox minList;
    QComboBox maxList;
    minList.setEditable(true);
    maxList.setEditable(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.minText) + " / " + c.maxText);
        // Both are passed in as the stored values and overwritten on success, so they start from
        // the stored pair in each round.
        float min = 0.001f;
        float max = 100.0f;
        minList.setEditText(QString::fromUtf8(c.minText));
        maxList.setEditText(QString::fromUtf8(c.maxText));
        // The result tells whether the stored pair has changed, not whether the entry was valid:
        // "0,001" with "100" is accepted and still gives false.
        const bool changed = storeScaleLimits(&minList, &maxList, min, max);
        EXPECT_EQ(min, c.min);
        EXPECT_EQ(max, c.max);
        // Exact float comparison is meant here: a limit read from text must be the same float as
        // the literal, and an untouched one keeps its bits.
        EXPECT_EQ(changed, c.min != 0.001f || c.max != 100.0f);
    }
}

// The length limit has to hold in memory as well as in the file; otherwise the heading would
// change between this session and the next start.
TEST_F(DiagramDialog, TextsLongerThanTheSettingsFileKeepsAreCut)
{
    const QString lang = QString(300, QChar(u'x'));
    open([&](FEinstellungenDiagramm& d) {
        // Switches the secondary abscissa off, which enables the heading field. The heading's own
        // box stays clear, and OK stores the text all the same.
        click(d.E_SekAbszZ);
        d.E_LegendeUeS->setText(lang); // pasted
        click(d.OKButton);
    });
    const settings::Einstellungen& e = settings::einstellungen();
    EXPECT_EQ(e.LegendeUeberschrift, lang.left(255));
    EXPECT_EQ(settingsInFile().LegendeUeberschrift, e.LegendeUeberschrift);
}

// disabled lists the object names of all controls that must be off after opening, in any order;
// the loop sorts them.
struct OpeningCase {
    const char* name;
    std::function<void(settings::Einstellungen&)> set;
    QStringList disabled;
};

// Compares the complete set of disabled controls, so a rule that switches off too much fails just
// like one that switches off too little.
TEST_F(DiagramDialog, TheSettingsDecideWhichControlsAreEnabledWhenTheWindowOpens)
{
    // The defaults show the secondary abscissa, and while it is shown its unit options and the
    // legend heading's box and text are disabled. Most rows build on this set.
    const QStringList standard = kZweiteAbszisse + kLegendenUeberschrift;
    // What the linear scale switches off in addition. The list E_FraktionierungL is not part of
    // it; it depends on the band setting only.
    const QStringList linear = QStringList{"E_SkalaMin", "E_SkalaMax", "E_SekAbszZ", "E_FraktionierungZ"};
    const QStringList rueckstand{"E__Rückstandskurve", "E__FarbeRückstand", "AwFarbeRückstand", "E__FarbeROrdZ"};
    const OpeningCase cases[] = {
        {"defaults", [](settings::Einstellungen&) {}, standard},
        {"linear abscissa", [](settings::Einstellungen& e) { e.AbszSkala = 2; }, linear + standard},
        {"linear abscissa without the secondary one",
         [](settings::Einstellungen& e) {
             // The two rules overlap on the unit options: without the secondary abscissa they
             // would be free, but the linear scale keeps them off. The heading controls are free,
             // so only kZweiteAbszisse is added.
             e.AbszSkala = 2;
             e.ZeigeSekAbszisse = 0;
         },
         linear + kZweiteAbszisse},
        {"no secondary abscissa", [](settings::Einstellungen& e) { e.ZeigeSekAbszisse = 0; }, {}},
        {"no secondary abscissa, legend heading on",
         [](settings::Einstellungen& e) {
             // Nothing is disabled here, nor in the row before with the heading off: at opening
             // the text is enabled whatever its box says. Only a click on the box ties the text to
             // it.
             e.ZeigeSekAbszisse = 0;
             e.ZeigeLegendeUeberschrift = -1;
         },
         {}},
        {"band and symbols off",
         [](settings::Einstellungen& e) {
             e.ZeigeFraktionierung = 0;
             e.ZeigeBenennung = 0;
         },
         standard + QStringList{"E_FraktionierungL", "E_BenennungL"}},
        {"band off on the linear abscissa",
         [](settings::Einstellungen& e) {
             // Here the box is off because of the linear scale and the list because of the band
             // setting, so both names are expected.
             e.ZeigeFraktionierung = 0;
             e.AbszSkala = 2;
         },
         linear + standard + QStringList{"E_FraktionierungL"}},
        {"statistics table", [](settings::Einstellungen& e) { e.StatistikRechts = -1; },
         standard + QStringList{"E_Ordinate2Z"}},
        {"mean curve off", [](settings::Einstellungen& e) { e.ZeigeKornsummenkurve = 0; }, standard + rueckstand},
        {"key 7", [](settings::Einstellungen& e) { settings::SchluesselSetzen(e, 7); },
         standard + QStringList{"E__HüllkOben", "E__HüllkUnten"}},
        {"key 5", [](settings::Einstellungen& e) { settings::SchluesselSetzen(e, 5); }, standard},
    };
    for (const OpeningCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Abbrechen undoes nothing that c.set() has written, so without the reset the rows would
        // build on one another.
        settings::resetEinstellungen();
        c.set(settings::einstellungen());
        open([&](FEinstellungenDiagramm& d) {
            EXPECT_EQ(disabledControls(d), sorted(c.disabled));
            click(d.CancelButton);
        });
    }
}

// Separates the rules that run in the constructor from those the opener applies after filling the
// controls. A change in the order of the two steps shows up here first.
TEST_F(DiagramDialog, TheLoadRulesWorkOnTheEmptyControlsBeforeAnythingIsFilled)
{
    // The window as its load leaves it, before the opener fills it: every box clear, no option
    // selected; rule F after rule E leaves the legend text enabled.
    for (const bool key7 : {false, true}) {
        SCOPED_TRACE(key7);
        settings::resetEinstellungen();
        if (key7)
            settings::SchluesselSetzen(settings::einstellungen(), 7);
        const settings::Einstellungen before = settings::einstellungen();
        // Built directly and never shown, so the opener does not run and the settings are not yet
        // copied into the boxes.
        FEinstellungenDiagramm d(services());
        // With both boxes still clear their lists are off. The unit options are on, since the box
        // of the secondary abscissa is clear too, although the setting says it is shown.
        QStringList disabled{"E_FraktionierungL", "E_BenennungL"};
        if (key7)
            disabled << "E__HüllkOben"
                     << "E__HüllkUnten";
        EXPECT_EQ(disabledControls(d), sorted(disabled));
        EXPECT_EQ(kit::foreColour(d.Label21), kSchwarz);
        EXPECT_EQ(kit::foreColour(d.Label22), kSchwarz);
        // isHidden() instead of isVisible(): in a window that was never shown isVisible() is false
        // for each child, so it would prove nothing.
        EXPECT_TRUE(d.E_Ordinate2Z_Hinweis->isHidden());
        EXPECT_FALSE(d.E_Ordinate2Z->font().italic());
        // Loading the window changes no setting, also under key 7.
        EXPECT_EQ(settings::einstellungen(), before);
    }
}

// The settings file may hold a flag other than 0 and -1. For such a value the box, the row and the
// hint labels each answer differently, which a change to one shared test would alter.
TEST_F(DiagramDialog, TheClosingMeanCurveRuleReadsTheSettingRatherThanTheBox)
{
    struct Case {
        int16_t flag;
        bool ticked;
        bool rowEnabled;
        bool hintsBlack;
    };
    // A flag of 1 leaves the box clear, yet counts as on for the row; only -1 makes the hints black.
    const Case cases[] = {{-1, true, true, true}, {0, false, false, false}, {1, false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        // No reset is needed between the rounds: the flag is set anew each time and Abbrechen
        // keeps everything else.
        settings::einstellungen().ZeigeKornsummenkurve = c.flag;
        open([&](FEinstellungenDiagramm& d) {
            EXPECT_EQ(d.E_Kornsummenkurve->isChecked(), c.ticked);
            // The casts give the braces one common type; check boxes, a line edit and a button
            // have none the compiler would deduce.
            for (QWidget* w : {static_cast<QWidget*>(d.E_Rueckstandskurve), static_cast<QWidget*>(d.E_FarbeRueckstand),
                               static_cast<QWidget*>(d.AwFarbeRueckstand), static_cast<QWidget*>(d.E_FarbeROrdZ)})
                EXPECT_EQ(w->isEnabled(), c.rowEnabled) << w->objectName().toStdString();
            // The grey is itself a setting, so it is read from there, while black is a constant.
            const int32_t hint = c.hintsBlack ? kSchwarz : settings::einstellungen().LabelGrau;
            EXPECT_EQ(kit::foreColour(d.Label14), hint);
            EXPECT_EQ(kit::foreColour(d.Label16), hint);
            click(d.CancelButton);
        });
    }
}

// The exception to the rule that OK without a change keeps all settings: with the statistics table
// on, opening clears the box of the secondary ordinate, and OK stores what the box shows.
TEST_F(DiagramDialog, TheStatisticsTableClearsTheSecondaryOrdinateAndOkStoresItOff)
{
    settings::einstellungen().StatistikRechts = -1;
    open([&](FEinstellungenDiagramm& d) {
        EXPECT_FALSE(d.E_Ordinate2Z->isChecked());
        EXPECT_FALSE(d.E_Ordinate2Z->isEnabled());
        EXPECT_TRUE(d.E_Ordinate2Z->font().italic());
        EXPECT_TRUE(d.E_Ordinate2Z_Hinweis->isVisible());
        EXPECT_EQ(d.E_Ordinate2Z_Hinweis->text(), "Zur Einblendung Statistik deaktivieren!");
        EXPECT_EQ(kit::foreColour(d.E_Ordinate2Z_Hinweis), kRot);
        EXPECT_EQ(kit::foreColour(d.E_StatRechtsZ), kRot);
        click(d.OKButton);
    });
    // The setting was on by default and no one clicked its box; the 0 comes from the cleared box
    // alone.
    EXPECT_EQ(settings::einstellungen().ZeigeOrdinate2, 0);
    EXPECT_EQ(settingsInFile().ZeigeOrdinate2, 0);
}

// One long session: each block starts from the state the last one left, so the blocks cannot be
// reordered or removed without changing the expected lists after them.
TEST_F(DiagramDialog, ClicksRunTheRulesOfTheirControls)
{
    open([&](FEinstellungenDiagramm& d) {
        const QStringList standard = sorted(kZweiteAbszisse + kLegendenUeberschrift);
        ASSERT_EQ(disabledControls(d), standard);

        // Secondary abscissa off: its units and the legend heading box and text come alive; on
        // again: they go; the unit picked meanwhile stays.
        click(d.E_SekAbszZ);
        EXPECT_EQ(disabledControls(d), QStringList());
        // Possible only while the secondary abscissa is off. The choice is checked again below and
        // ends up in Absz2Einheit.
        click(d.E_Absz2mm);
        click(d.E_LegendeUeSZ);
        EXPECT_TRUE(d.E_LegendeUeS->isEnabled());
        click(d.E_LegendeUeSZ);
        EXPECT_FALSE(d.E_LegendeUeS->isEnabled()); // rule E: the text follows its box
        // Ticked again so that OK stores the heading as on, although its box is disabled by then.
        click(d.E_LegendeUeSZ);
        click(d.E_SekAbszZ);
        EXPECT_EQ(disabledControls(d), standard);
        EXPECT_TRUE(d.E_Absz2mm->isChecked());

        // Linear scale: limits, secondary abscissa, band box and units off, labels grey; the
        // logarithmic scale brings all back, the units too, while the secondary abscissa stays on.
        click(d.E_AbszLinear);
        // The unit options are already in the standard set, as the secondary abscissa is on again;
        // after switching back to the logarithmic scale they are missing from the list, because
        // that rule enables them regardless.
        EXPECT_EQ(disabledControls(d),
                  sorted(standard + QStringList{"E_SkalaMin", "E_SkalaMax", "E_SekAbszZ", "E_FraktionierungZ"}));
        EXPECT_EQ(kit::foreColour(d.Label21), settings::einstellungen().LabelGrau);
        EXPECT_EQ(kit::foreColour(d.Label22), settings::einstellungen().LabelGrau);
        EXPECT_TRUE(d.E_FraktionierungL->isEnabled()); // no rule ties the list to its box's state
        click(d.E_AbszLoga);
        EXPECT_EQ(disabledControls(d), sorted(kLegendenUeberschrift));
        EXPECT_TRUE(d.E_SekAbszZ->isChecked());
        EXPECT_EQ(kit::foreColour(d.Label21), kSchwarz);

        // Band and symbols: their lists follow their boxes.
        click(d.E_FraktionierungZ);
        click(d.E_BenennungZ);
        EXPECT_FALSE(d.E_FraktionierungL->isEnabled());
        EXPECT_FALSE(d.E_BenennungL->isEnabled());
        click(d.E_FraktionierungZ);
        click(d.E_BenennungZ);
        EXPECT_TRUE(d.E_FraktionierungL->isEnabled());
        EXPECT_TRUE(d.E_BenennungL->isEnabled());

        // Statistics table on: the secondary ordinate is cleared, off: it comes back, still clear.
        click(d.E_StatRechtsZ);
        // The tick is lost for good: switching the table off enables the box but does not restore
        // it, hence ZeigeOrdinate2 is 0 at the end.
        EXPECT_FALSE(d.E_Ordinate2Z->isChecked());
        EXPECT_FALSE(d.E_Ordinate2Z->isEnabled());
        EXPECT_TRUE(d.E_Ordinate2Z->font().italic());
        EXPECT_TRUE(d.E_Ordinate2Z_Hinweis->isVisible());
        click(d.E_StatRechtsZ);
        EXPECT_FALSE(d.E_Ordinate2Z->isChecked());
        EXPECT_TRUE(d.E_Ordinate2Z->isEnabled());
        EXPECT_FALSE(d.E_Ordinate2Z->font().italic());
        EXPECT_FALSE(d.E_Ordinate2Z_Hinweis->isVisible());
        EXPECT_EQ(kit::foreColour(d.E_StatRechtsZ), kSchwarz);

        // Mean curve off: the residue row goes and its hints turn grey; on: back, black.
        click(d.E_Kornsummenkurve);
        EXPECT_EQ(disabledControls(d), sorted(kLegendenUeberschrift
                                              + QStringList{"E__Rückstandskurve", "E__FarbeRückstand",
                                                            "AwFarbeRückstand", "E__FarbeROrdZ"}));
        EXPECT_EQ(kit::foreColour(d.Label14), settings::einstellungen().LabelGrau);
        EXPECT_EQ(kit::foreColour(d.Label16), settings::einstellungen().LabelGrau);
        // Label15 is not part of the rule: it stays black while its neighbours Label14 and Label16
        // turn grey.
        EXPECT_EQ(kit::foreColour(d.Label15), kSchwarz);
        click(d.E_Kornsummenkurve);
        EXPECT_EQ(disabledControls(d), sorted(kLegendenUeberschrift));
        EXPECT_EQ(kit::foreColour(d.Label14), kSchwarz);

        click(d.OKButton);
    });
    const settings::Einstellungen& e = settings::einstellungen();
    // The unit picked early in the session, stored as 1 for mm, although the option was disabled
    // and enabled again in between.
    EXPECT_EQ(e.Absz2Einheit, 1);
    EXPECT_EQ(e.ZeigeSekAbszisse, -1);
    EXPECT_EQ(e.ZeigeLegendeUeberschrift, -1);
    EXPECT_EQ(e.ZeigeOrdinate2, 0);
    EXPECT_EQ(e.AbszSkala, 1);
}

// Key 7 clears the envelope boxes in the dialog only. The settings must stay on until OK,
// otherwise just looking at the dialog would lose them for the other keys.
TEST_F(DiagramDialog, UnderKey7CancelChangesNoSettingAndOkStoresTheEnvelopesOff)
{
    settings::SchluesselSetzen(settings::einstellungen(), 7);
    // Copied after the key is set, so the key itself does not count as a change.
    const settings::Einstellungen before = settings::einstellungen();
    open([&](FEinstellungenDiagramm& d) {
        EXPECT_FALSE(d.E_HuellkOben->isChecked());
        EXPECT_FALSE(d.E_HuellkUnten->isChecked());
        EXPECT_FALSE(d.E_HuellkOben->isEnabled());
        EXPECT_FALSE(d.E_HuellkUnten->isEnabled());
        // The envelopes' colour stays open to change.
        EXPECT_TRUE(d.AwFarbeObGr->isEnabled());
        click(d.CancelButton);
    });
    EXPECT_EQ(settings::einstellungen(), before);
    EXPECT_FALSE(QFile::exists(settingsFile()));
    // The next writing of the settings file keeps the envelopes as they were.
    ASSERT_TRUE(settings::EinstellungenSpeichern());
    // Saving writes the settings in memory, so a flag cleared on opening would reach the file here
    // even after Abbrechen.
    EXPECT_EQ(settingsInFile().ZeigeHuellkurveOben, -1);
    EXPECT_EQ(settingsInFile().ZeigeHuellkurveUnten, -1);

    open([&](FEinstellungenDiagramm& d) { click(d.OKButton); });
    // OK stores the boxes as they stand, and under key 7 both are clear.
    EXPECT_EQ(settings::einstellungen().ZeigeHuellkurveOben, 0);
    EXPECT_EQ(settings::einstellungen().ZeigeHuellkurveUnten, 0);
    EXPECT_EQ(settingsInFile().ZeigeHuellkurveOben, 0);
}

TEST_F(DiagramDialog, ColoursChosenInTheColourDialogReachTheSettingsOnlyOnOk)
{
    using E = settings::Einstellungen;
    // The setting is a pointer to member, so one row serves to read the starting colour, the
    // stored colour and the colour in the file.
    struct Case {
        const char* button;
        int32_t E::*setting;
    };
    const Case cases[] = {
        {"AwFarbeKornsummenkurve", &E::FarbeKornsumme}, {"AwFarbeObGr", &E::FarbeHuellkurven},
        {"AwFarbeRückstand", &E::FarbeRueckstand},      {"AwFarbeSäule135", &E::FarbeSaeule135},
        {"AwFarbeSäule246", &E::FarbeSaeule246},        {"AwFarbeBieske", &E::FarbeBieske},
        {"AwFarbeSchnittpD80", &E::FarbeSchnittpunkte}, {"AwKeineBerechnungFarbe", &E::FarbeKeineBerechnungDiag},
    };
    const settings::Einstellungen before = settings::einstellungen();
    // Filled once for both rounds: each colour dialog must start from the stored colour, and after
    // Abbrechen that is still the old one.
    QList<int32_t> startedFrom;
    for (const Case& c : cases)
        startedFrom << before.*(c.setting);

    // Abbrechen: every colour stays. OK: each colour in its own setting.
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Abbrechen");
        // Different bases per round: the answers run from 0x00100000 to 0x00100007 for Abbrechen
        // and from 0x00200000 to 0x00200007 for OK. A colour kept from the first round could not
        // pass for one of the second.
        const int32_t base = ok ? 0x00200000 : 0x00100000;
        colours.initials.clear();
        // Answers are queued in the order of the clicks below; the position in the table makes
        // each one unique, so a colour stored in the wrong setting is found.
        for (const Case& c : cases)
            colours.answers << base + int32_t(&c - cases);
        open([&](FEinstellungenDiagramm& d) {
            for (const Case& c : cases)
                click(d.findChild<QPushButton*>(QString::fromUtf8(c.button)));
            // All eight colours are chosen at this point, but they live in the dialog alone until
            // a button closes it.
            EXPECT_EQ(settings::einstellungen(), before);
            click(ok ? d.OKButton : d.CancelButton);
        });
        EXPECT_EQ(colours.initials, startedFrom);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.button);
            const int32_t expected = ok ? base + int32_t(&c - cases) : before.*(c.setting);
            EXPECT_EQ(settings::einstellungen().*(c.setting), expected);
            if (ok) {
                EXPECT_EQ(settingsInFile().*(c.setting), expected);
            }
        }
        // Works only with the Abbrechen round first, since the OK round leaves a file behind.
        EXPECT_EQ(QFile::exists(settingsFile()), ok);
    }
}

TEST_F(DiagramDialog, AfterOkTheScreenDiagramShowsTheNewSettings)
{
    constexpr int32_t kGruen = 0x0000C000;
    drawScreen();
    // The longest horizontal line stands in for the width of the plot. With no such line the
    // result is 0, which the ASSERT below rules out before it is used as a divisor.
    const auto widest = [this] {
        double breite = 0.0;
        for (const Primitive& p : screen.of(Primitive::Art::Line))
            if (p.y1 == p.y2)
                breite = std::max(breite, std::fabs(p.x2 - p.x1));
        return breite;
    };
    const double breiteVorher = widest();
    ASSERT_GT(breiteVorher, 0.0);
    // Neither the green nor the heading may be on the screen beforehand; otherwise finding them
    // after OK would prove nothing.
    EXPECT_TRUE(screen.of(Primitive::Art::Line, kGruen).isEmpty());
    EXPECT_FALSE(screenTexts().contains("Legende und Parameter"));

    open(
        [&](FEinstellungenDiagramm& d) {
            click(d.E_Bieske);
            // The answer has to be queued before the click, because the button asks for the colour
            // at once.
            colours.answers << kGruen;
            click(d.AwFarbeBieske);
            type(d.E_DiagrammBreite, "20");
            // Must come before the heading's box and text, which are disabled as long as the
            // secondary abscissa is on.
            click(d.E_SekAbszZ);
            click(d.E_LegendeUeSZ);
            type(d.E_LegendeUeS, "Legende und Parameter");
            click(d.OKButton);
        },
        true);

    // The relayout redrew the screen: Bieske's line in its colour, the plot 20 cm wide instead of
    // 18, the legend with its heading.
    EXPECT_EQ(log, QStringList({"HauptfensterAnordnen"}));
    EXPECT_FALSE(screen.of(Primitive::Art::Line, kGruen).isEmpty());
    // A ratio instead of a length keeps the test free of the screen's scale: 20 / 18 is about
    // 1.1111, whatever a centimetre measures on it.
    EXPECT_NEAR(widest() / breiteVorher, 20.0 / 18.0, 1e-4);
    EXPECT_TRUE(screenTexts().contains("Legende und Parameter"));
    EXPECT_TRUE(messages.messages.isEmpty());

    const settings::Einstellungen inFile = settingsInFile();
    EXPECT_EQ(inFile.ZeigeBieske, -1);
    EXPECT_EQ(inFile.FarbeBieske, kGruen);
    EXPECT_EQ(inFile.DiagBreite, 20.0f);
    EXPECT_EQ(inFile.ZeigeLegendeUeberschrift, -1);
}

TEST_F(DiagramDialog, WindowLinksAndPicture)
{
    // Places the two pages under the test folder's Hilfe/files, where the links are expected to
    // open them.
    folder.putHelpPages({"einstellungen_diagrammdesign.html", "literatur.html"});
    open([&](FEinstellungenDiagramm& d) {
        EXPECT_EQ(d.objectName(), "FEinstellungenDiagramm");
        EXPECT_EQ(d.windowTitle(), "Einstellungen Diagramm");
        // Equal minimum and maximum mean that the window cannot be resized.
        EXPECT_EQ(d.minimumSize(), d.maximumSize());
        EXPECT_TRUE(d.OKButton->isDefault());
        // Label17 opens a page as well but is not among the hover labels; only the help link is.
        EXPECT_EQ(d.hoverLabels(), QList<QLabel*>({d.link_hilfe}));
        EXPECT_EQ(d.link_hilfe->objectName(), "link_hilfe_Vorb_Schlüssel");
        // The order of these two clicks is the order of the paths expected in shell.opened.
        click(d.link_hilfe);
        click(d.Label17);
        screenshot(d, QStringLiteral("FEinstellungenDiagramm"));
        click(d.CancelButton);
    });
    EXPECT_EQ(shell.opened, QStringList({folder.path() + "/Hilfe/files/einstellungen_diagrammdesign.html",
                                         folder.path() + "/Hilfe/files/literatur.html"}));

    // The rules' look: linear scale, statistics table, mean curve off.
    settings::Einstellungen& e = settings::einstellungen();
    // Set on the live settings, so the next opening shows all three rules at once. This part only
    // takes a picture and checks no state.
    e.AbszSkala = 2;
    e.StatistikRechts = -1;
    e.ZeigeKornsummenkurve = 0;
    open([&](FEinstellungenDiagramm& d) {
        screenshot(d, QStringLiteral("FEinstellungenDiagramm_Regeln"));
        click(d.CancelButton);
    });
}

} // namespace
