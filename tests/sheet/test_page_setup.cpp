// The page setup apart from its window: the opening with its one survey, the printer and paper
// lists, OK with the page size from the surveyed page, the fallback to A4 portrait, copies,
// printing, a printer that is gone, no printer at all, and the screen view after OK.
#include "sheet/page_setup.h"

#include "sheet/printer_test_support.h"
#include "sheet/screen_test_support.h"
#include "sheet/zoom.h"

#include <gtest/gtest.h>

using namespace sheet;
using namespace sheet::testing_support;

namespace {

class Seiteneinrichtung : public BildTest {
protected:
    // An entry of the survey lists, as the survey writes it.
    static void eintragen(int i, const QString& drucker, const QString& format, float w, float h, int16_t code)
    {
        records::Programmzustand& z = records::zustand();
        z.DruckerName[i] = drucker;
        z.PapierFormatText[i] = format;
        z.PapierBreiteMm[i] = w;
        z.PapierHoeheMm[i] = h;
        z.PapierGroesseCode[i] = code;
    }

    // Opening and OK as the dialog runs them: without a window to open there is no OK.
    void ok(int16_t modus, const Seitenwahl& wahl)
    {
        if (!SeiteneinrichtungVorbereiten(modus))
            return;
        SeiteneinrichtungUebernehmen(wahl);
        SeiteneinrichtungAbschliessen();
    }

    const QString pdf = ordner.file(QStringLiteral("druck.pdf"));
    TestDrucker drucker{pdf};
    DruckerInstalliert installiert{drucker};
};

} // namespace

TEST_F(Seiteneinrichtung, TheSurveyRunsOnTheFirstOpeningOnly)
{
    drucker.hinzufuegen(QStringLiteral("Büro"), {{9, {210, 297}}});
    drucker.hinzufuegen(QStringLiteral("Plotter"), {{8, {297, 420}}});
    SeiteneinrichtungVorbereiten(kModusSeiteEinrichten);
    // The current printer's name was taken before the survey made another printer current.
    EXPECT_EQ(DruckerAktuell(), "Büro");
    EXPECT_EQ(seiteneinrichtung().DruckerGeprueft, -1);
    EXPECT_EQ(seiteneinrichtung().SeiteneinrichtungModus, kModusSeiteEinrichten);
    EXPECT_EQ(seiteneinrichtung().AusrichtungVorher, 2);
    EXPECT_EQ(DruckerListe(), (QStringList{"Büro", "Plotter"}));
    EXPECT_EQ(verlauf.labels.size(), 2);

    drucker.protokoll.clear();
    e().Ausrichtung = 1;
    SeiteneinrichtungVorbereiten(kModusDrucken);
    EXPECT_TRUE(drucker.protokoll.isEmpty());
    EXPECT_EQ(verlauf.labels.size(), 2);
    EXPECT_EQ(seiteneinrichtung().SeiteneinrichtungModus, kModusDrucken);
    EXPECT_EQ(seiteneinrichtung().AusrichtungVorher, 1);
    EXPECT_TRUE(meldungen.messages.isEmpty());
}

TEST_F(Seiteneinrichtung, PrintersAreListedOnceAndMatchedByTheirExactName)
{
    eintragen(1, "HP LaserJet", kA4, 210, 297, 9);
    eintragen(2, "HP LaserJet", kA3, 297, 420, 8);
    eintragen(3, "HP", kA4, 210, 297, 9);
    eintragen(4, "hp", kA5, 148.5f, 210, 11);
    eintragen(6, "Plotter", kA3, 297, 420, 8); // behind an empty entry
    EXPECT_EQ(DruckerListe(), (QStringList{"HP LaserJet", "HP", "hp", "Plotter"}));

    struct Case {
        QString drucker, format;
        QStringList formate;
        QString vorauswahl;
    };
    const Case cases[] = {
        {"HP LaserJet", "A4", {kA4, kA3}, kA4},
        {"HP LaserJet", "a3", {kA4, kA3}, kA3},
        {"HP", "A4", {kA4}, kA4},
        {"hp", "A4", {kA5}, {}}, // no A4 for this printer: nothing preselected
        {"hp laserjet", "A4", {}, {}},
        {"", "A4", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.drucker + " " + c.format).toStdString());
        e().PapierFormat = c.format;
        const Papierauswahl auswahl = PapierListe(c.drucker);
        EXPECT_EQ(auswahl.formate, c.formate);
        EXPECT_EQ(auswahl.vorauswahl, c.vorauswahl);
    }
}

TEST_F(Seiteneinrichtung, OkMakesTheSurveyedPageThePageInWholeMillimetres)
{
    drucker.hinzufuegen(QStringLiteral("Büro"), {{9, {210, 297}}, {8, {297, 420}}});
    drucker.hinzufuegen(QStringLiteral("Plotter"), {{8, {297, 420}}});
    struct Case {
        int16_t ausrichtung;
        float breite, hoehe;
    };
    for (const Case& c : {Case{1, 20.9f, 29.7f}, Case{2, 29.7f, 20.9f}}) {
        SCOPED_TRACE(c.ausrichtung);
        eintragen(1, "Büro", kA4, 209.98f, 297.03f, 9);
        eintragen(2, "Büro", kA3, 297.0f, 420.0f, 8);
        seiteneinrichtung().DruckerGeprueft = -1;
        e().PapierFormat = "A3";
        e().PapierGroesse = 8;
        drucker.protokoll.clear();
        ok(kModusSeiteEinrichten, {"Büro", kA4, c.ausrichtung, {}});
        EXPECT_FLOAT_EQ(e().SeiteBreiteCm, c.breite);
        EXPECT_FLOAT_EQ(e().SeiteHoeheCm, c.hoehe);
        EXPECT_EQ(e().Ausrichtung, c.ausrichtung);
        EXPECT_EQ(e().PapierFormat, "A4");
        EXPECT_EQ(e().PapierGroesse, 9);
        EXPECT_EQ(DruckerAktuell(), "Büro");
        EXPECT_EQ(drucker.protokoll,
                  (QStringList{"aktuell Büro", QStringLiteral("ausrichtung %1").arg(c.ausrichtung), "code 9"}));
    }
    // Page setup prints nothing.
    EXPECT_FALSE(QFile::exists(pdf));
}

// A paper the lists do not hold for the chosen printer keeps the page's paper, in the orientation
// chosen: the page never becomes 0 x 0 under a diagram drawn for another page.
TEST_F(Seiteneinrichtung, APaperNotInTheListsKeepsThePagesPaperInTheOrientationChosen)
{
    drucker.hinzufuegen(QStringLiteral("Büro"), {{9, {210, 297}}, {8, {297, 420}}});
    eintragen(1, "Büro", kA3, 297, 420, 8);
    seiteneinrichtung().DruckerGeprueft = -1;
    e().PapierFormat = "A3";
    e().PapierGroesse = 8;
    e().Ausrichtung = 1;
    e().SeiteBreiteCm = 29.7f;
    e().SeiteHoeheCm = 42.0f;
    SeiteneinrichtungVorbereiten(kModusSeiteEinrichten);
    SeiteneinrichtungUebernehmen({"Büro", kA4, 2, {}});
    EXPECT_FLOAT_EQ(e().SeiteBreiteCm, 42.0f);
    EXPECT_FLOAT_EQ(e().SeiteHoeheCm, 29.7f);
    EXPECT_EQ(e().PapierFormat, "A3");
    // The printer has the chosen orientation and the old code.
    EXPECT_EQ(drucker.ausrichtung, 2);
    EXPECT_EQ(drucker.code, 8);

    SeiteneinrichtungAbschliessen();
    EXPECT_FLOAT_EQ(e().SeiteBreiteCm, 42.0f);
    EXPECT_FLOAT_EQ(e().SeiteHoeheCm, 29.7f);
    EXPECT_EQ(e().Ausrichtung, 2);
    EXPECT_EQ(e().PapierGroesse, 8);
    EXPECT_EQ(e().PapierFormat, "A3");
    EXPECT_TRUE(meldungen.messages.isEmpty());
}

TEST_F(Seiteneinrichtung, CopiesTyped)
{
    struct Case {
        const char* text;
        int16_t kopien;
    };
    const Case cases[] = {{"3", 3}, {" 12 ", 12}, {"x", 1}, {"", 1}, {"0", 1}, {"-2", 1}, {"40000", 1}, {"2,6", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(KopienAusText(QString::fromUtf8(c.text)), c.kopien);
    }
}

TEST_F(Seiteneinrichtung, PrintModeSetsTheCopiesAndPrintsOnePage)
{
    drucker.hinzufuegen(QStringLiteral("Büro"), {{9, {210, 297}}});
    eintragen(1, "Büro", kA4, 209.88f, 297.0f, 9);
    seiteneinrichtung().DruckerGeprueft = -1;
    for (const char* kopien : {"x", "3"}) {
        SCOPED_TRACE(kopien);
        drucker.protokoll.clear();
        QFile::remove(pdf);
        ok(kModusDrucken, {"Büro", kA4, 2, QString::fromUtf8(kopien)});
        EXPECT_EQ(drucker.kopien, QString::fromUtf8(kopien) == "3" ? 3 : 1);
        EXPECT_EQ(drucker.protokoll.filter("drucken"), (QStringList{"drucken Büro"}));
        EXPECT_TRUE(QFile::exists(pdf));
    }
    const QString text = werkzeug(QStringLiteral("pdfinfo"), {pdf});
    if (!text.isEmpty()) {
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << text.toStdString();
    }
}

TEST_F(Seiteneinrichtung, APrinterThatIsNotInstalledIsNamedAndNothingPrints)
{
    drucker.hinzufuegen(QStringLiteral("Neu"), {{9, {210, 297}}});
    eintragen(1, "Alt", kA4, 209.88f, 297.0f, 9);
    eintragen(2, "Neu", kA4, 209.88f, 297.0f, 9);
    seiteneinrichtung().DruckerGeprueft = -1;
    drucker.aktuellMachen(QStringLiteral("Neu"));
    drucker.protokoll.clear();
    struct Case {
        QString name;
        int16_t modus;
        QString meldung;
    };
    const Case cases[] = {
        {"Alt", kModusSeiteEinrichten, "Der Drucker \"Alt\" ist nicht installiert."},
        {"Alt", kModusDrucken, "Der Drucker \"Alt\" ist nicht installiert.\rDas Blatt wird nicht gedruckt."},
        // A name differing in case only is another printer.
        {"neu", kModusDrucken, "Der Drucker \"neu\" ist nicht installiert.\rDas Blatt wird nicht gedruckt."},
        {"", kModusDrucken, "Es ist kein Drucker gewählt.\rDas Blatt wird nicht gedruckt."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.name + QStringLiteral(" %1").arg(c.modus)).toStdString());
        meldungen.messages.clear();
        ok(c.modus, {c.name, kA4, 1, "2"});
        ASSERT_EQ(meldungen.messages.size(), 1);
        EXPECT_EQ(meldungen.messages[0].text, c.meldung);
        EXPECT_EQ(meldungen.messages[0].icon, platform::MessageIcon::Exclamation);
        EXPECT_EQ(meldungen.messages[0].title, "NRV-Siltavo");
        // No other printer stands in, nothing changes on the current one, and the page stays.
        EXPECT_TRUE(drucker.protokoll.isEmpty());
        EXPECT_EQ(DruckerAktuell(), "Neu");
        EXPECT_FLOAT_EQ(e().SeiteBreiteCm, 29.7f);
        EXPECT_FLOAT_EQ(e().SeiteHoeheCm, 21.0f);
        EXPECT_EQ(e().Ausrichtung, 2);
        EXPECT_EQ(e().PapierFormat, "A4");
        EXPECT_EQ(drucker.kopien, 1);
        EXPECT_FALSE(QFile::exists(pdf));
    }
}

// With no printer the opening says so once, in page-setup mode without a word on printing, and
// no window opens: the page stays as it is and nothing is drawn or printed.
TEST_F(Seiteneinrichtung, WithNoPrinterTheSetupSaysSoOnceAndOpensNoWindow)
{
    struct Case {
        int16_t modus;
        QString meldung;
    };
    const Case cases[] = {
        {kModusSeiteEinrichten, "Es ist kein Drucker installiert.\rDie Seite bleibt, wie sie ist."},
        {kModusDrucken, "Es ist kein Drucker installiert.\rDie Seite bleibt, wie sie ist, und gedruckt wird nichts."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modus);
        meldungen.messages.clear();
        EXPECT_FALSE(SeiteneinrichtungVorbereiten(c.modus));
        ASSERT_EQ(meldungen.messages.size(), 1);
        EXPECT_EQ(meldungen.messages[0].text, c.meldung);
        EXPECT_TRUE(DruckerListe().isEmpty());
        EXPECT_TRUE(DruckerVorauswahl().isEmpty());
        EXPECT_TRUE(PapierListe({}).formate.isEmpty());
    }
    EXPECT_EQ(bildschirm, 0);
    EXPECT_EQ(zwischenablage, 0);
    EXPECT_FLOAT_EQ(e().SeiteBreiteCm, 29.7f);
    EXPECT_FLOAT_EQ(e().SeiteHoeheCm, 21.0f);
    EXPECT_EQ(e().Ausrichtung, 2);
    EXPECT_FALSE(QFile::exists(pdf));

    // A printer installed since: the next opening finds it and opens the window.
    drucker.hinzufuegen(QStringLiteral("Büro"), {{9, {210, 297}}});
    meldungen.messages.clear();
    EXPECT_TRUE(SeiteneinrichtungVorbereiten(kModusSeiteEinrichten));
    EXPECT_TRUE(meldungen.messages.isEmpty());
}

// Every printer gone while the window is open: the OK says so as the opening would have, and
// changes nothing.
TEST_F(Seiteneinrichtung, PrintersGoneWhileTheWindowIsOpenAreSaidAtOk)
{
    drucker.hinzufuegen(QStringLiteral("Büro"), {{9, {210, 297}}});
    ASSERT_TRUE(SeiteneinrichtungVorbereiten(kModusSeiteEinrichten));
    ASSERT_TRUE(meldungen.messages.isEmpty());
    TestDrucker keiner;
    setDruckerdienst(&keiner);
    SeiteneinrichtungUebernehmen({"Büro", kA4, 1, {}});
    setDruckerdienst(&drucker);
    ASSERT_EQ(meldungen.messages.size(), 1);
    EXPECT_EQ(meldungen.messages[0].text, "Es ist kein Drucker installiert.\rDie Seite bleibt, wie sie ist.");
    EXPECT_FLOAT_EQ(e().SeiteBreiteCm, 29.7f);
    EXPECT_EQ(e().Ausrichtung, 2);
}

// A print server that does not answer when the dialog opens: the user is told, no survey runs, no
// printer is offered and no window opens. The next opening asks the server again.
TEST_F(Seiteneinrichtung, APrintServerThatDoesNotAnswerOffersNoPrinterAndIsAskedAgainAtTheNextOpening)
{
    drucker.hinzufuegen(QStringLiteral("Büro"), {{9, {210, 297}}});
    drucker.stumm = true;
    EXPECT_FALSE(SeiteneinrichtungVorbereiten(kModusDrucken));
    ASSERT_EQ(meldungen.messages.size(), 1);
    EXPECT_EQ(meldungen.messages[0].text,
              "Der Druckserver antwortet nicht.\rDie Seite bleibt, wie sie ist, und gedruckt wird nichts.");
    EXPECT_EQ(meldungen.messages[0].icon, platform::MessageIcon::Exclamation);
    EXPECT_EQ(seiteneinrichtung().DruckerGeprueft, 0);
    EXPECT_TRUE(verlauf.labels.isEmpty());
    EXPECT_TRUE(DruckerListe().isEmpty());
    EXPECT_FLOAT_EQ(e().SeiteBreiteCm, 29.7f);
    EXPECT_FLOAT_EQ(e().SeiteHoeheCm, 21.0f);
    EXPECT_EQ(e().Ausrichtung, 2);
    EXPECT_FALSE(QFile::exists(pdf));

    drucker.stumm = false;
    meldungen.messages.clear();
    EXPECT_TRUE(SeiteneinrichtungVorbereiten(kModusSeiteEinrichten));
    EXPECT_EQ(drucker.serverfragen, 2);
    EXPECT_TRUE(meldungen.messages.isEmpty());
    EXPECT_EQ(seiteneinrichtung().DruckerGeprueft, -1);
    EXPECT_EQ(DruckerListe(), QStringList{"Büro"});
}

// A print server that answered when the window opened and is silent at OK: the user is told and
// no page setting changes; a paper typed into the box that no list holds keeps the page's paper in
// the orientation chosen, so the page never becomes 0 x 0.
TEST_F(Seiteneinrichtung, AServerGoneSilentAtOkOrAPaperNoListHoldsKeepsThePage)
{
    drucker.hinzufuegen(QStringLiteral("Büro"), {{9, {210, 297}}});
    eintragen(1, "Büro", kA4, 209.88f, 297.0f, 9);
    seiteneinrichtung().DruckerGeprueft = -1;

    struct Stumm {
        int16_t modus;
        QString meldung;
    };
    const Stumm stumm[] = {
        {kModusSeiteEinrichten, "Der Druckserver antwortet nicht.\rDie Seite bleibt, wie sie ist."},
        {kModusDrucken, "Der Druckserver antwortet nicht.\rDie Seite bleibt, wie sie ist, und gedruckt wird nichts."},
    };
    for (const Stumm& c : stumm) {
        SCOPED_TRACE(c.modus);
        drucker.stumm = false;
        meldungen.messages.clear();
        ASSERT_TRUE(SeiteneinrichtungVorbereiten(c.modus));
        ASSERT_TRUE(meldungen.messages.isEmpty());
        drucker.stumm = true;
        drucker.protokoll.clear();
        SeiteneinrichtungUebernehmen({"Büro", kA4, 1, "1"});
        SeiteneinrichtungAbschliessen();
        ASSERT_EQ(meldungen.messages.size(), 1);
        EXPECT_EQ(meldungen.messages[0].text, c.meldung);
        EXPECT_TRUE(drucker.protokoll.isEmpty());
        EXPECT_FLOAT_EQ(e().SeiteBreiteCm, 29.7f);
        EXPECT_FLOAT_EQ(e().SeiteHoeheCm, 21.0f);
        EXPECT_EQ(e().Ausrichtung, 2);
        EXPECT_FALSE(QFile::exists(pdf));
    }

    drucker.stumm = false;
    struct Case {
        int16_t ausrichtung;
        float breite, hoehe;
    };
    for (const Case c : {Case{1, 21.0f, 29.7f}, Case{2, 29.7f, 21.0f}, Case{0, 29.7f, 21.0f}}) {
        SCOPED_TRACE(c.ausrichtung);
        meldungen.messages.clear();
        ok(kModusSeiteEinrichten, {"Büro", QStringLiteral("Folio"), c.ausrichtung, "1"});
        EXPECT_TRUE(meldungen.messages.isEmpty());
        EXPECT_FLOAT_EQ(e().SeiteBreiteCm, c.breite);
        EXPECT_FLOAT_EQ(e().SeiteHoeheCm, c.hoehe);
        EXPECT_EQ(e().PapierFormat, "A4");
        EXPECT_EQ(e().PapierGroesse, 9);
    }
}

// A print server that answers the check and then no question to the printers, at the opening or
// at OK: the user is told that it does not answer (not that no printer is installed or chosen),
// the survey it broke off is made anew at the next opening, and no page setting changes.
TEST_F(Seiteneinrichtung, AServerThatAnswersTheCheckAndNoQuestionSinceIsSaidNotToAnswer)
{
    const QString stumm =
        QStringLiteral("Der Druckserver antwortet nicht.\rDie Seite bleibt, wie sie ist, und gedruckt wird nichts.");
    drucker.hinzufuegen(QStringLiteral("Büro"), {{9, {210, 297}}});
    drucker.verstummt = true;
    ok(kModusDrucken, {"Büro", kA4, 1, "1"});
    ASSERT_EQ(meldungen.messages.size(), 1);
    EXPECT_EQ(meldungen.messages[0].text, stumm);
    EXPECT_EQ(seiteneinrichtung().DruckerGeprueft, 0);
    EXPECT_TRUE(DruckerListe().isEmpty());
    EXPECT_FLOAT_EQ(e().SeiteBreiteCm, 29.7f);
    EXPECT_EQ(e().Ausrichtung, 2);
    EXPECT_FALSE(QFile::exists(pdf));

    drucker.verstummt = false;
    meldungen.messages.clear();
    SeiteneinrichtungVorbereiten(kModusDrucken);
    EXPECT_TRUE(meldungen.messages.isEmpty());
    EXPECT_EQ(seiteneinrichtung().DruckerGeprueft, -1);
    ASSERT_EQ(DruckerListe(), QStringList{"Büro"});

    // Silent again while the window is open: its OK says so and changes nothing.
    drucker.verstummt = true;
    SeiteneinrichtungUebernehmen({"Büro", kA4, 1, "1"});
    SeiteneinrichtungAbschliessen();
    ASSERT_EQ(meldungen.messages.size(), 1);
    EXPECT_EQ(meldungen.messages[0].text, stumm);
    EXPECT_FLOAT_EQ(e().SeiteBreiteCm, 29.7f);
    EXPECT_FLOAT_EQ(e().SeiteHoeheCm, 21.0f);
    EXPECT_EQ(e().Ausrichtung, 2);
    EXPECT_FALSE(QFile::exists(pdf));
}

// The preselected printer: the current one (the system's default), or the first of the list when
// the system names none; the paper of the page settings with it, at the first opening as later.
TEST_F(Seiteneinrichtung, TheFirstOpeningPreselectsTheCurrentPrinterOrTheFirstOfTheList)
{
    drucker.hinzufuegen(QStringLiteral("Büro"), {{9, {210, 297}}});
    drucker.hinzufuegen(QStringLiteral("Plotter"), {{8, {297, 420}}, {9, {210, 297}}});
    drucker.ohneStandard = true;
    SeiteneinrichtungVorbereiten(kModusSeiteEinrichten);
    // The survey left the last printer current; the page setup names none.
    EXPECT_TRUE(DruckerAktuell().isEmpty());
    EXPECT_EQ(DruckerVorauswahl(), "Büro");
    EXPECT_EQ(PapierListe(DruckerVorauswahl()).vorauswahl, kA4);

    DruckerAktuell() = QStringLiteral("Plotter");
    EXPECT_EQ(DruckerVorauswahl(), "Plotter");
}

TEST_F(Seiteneinrichtung, OkKeepsAZoomedViewInPlaceAndAChangedOrientationFitsThePageAnew)
{
    drucker.hinzufuegen(QStringLiteral("Büro"), {{9, {210, 297}}});
    eintragen(1, "Büro", kA4, 209.88f, 297.0f, 9);
    seiteneinrichtung().DruckerGeprueft = -1;
    BlattZeichnen(kZielBildschirm);
    ZoomPlus();
    // A drag whose release lies beyond its last move leaves an offset between the points.
    GrafikMouseDown(1, 1000, 1000);
    GrafikMouseMove(1, 1300, 1000);
    GrafikMouseUp(1, 1500, 1000);
    const Seitenrechteck gezoomt = bildschirmSeite();

    ok(kModusSeiteEinrichten, {"Büro", kA4, 2, {}});
    EXPECT_FLOAT_EQ(bildschirmSeite().Links, gezoomt.Links);
    EXPECT_FLOAT_EQ(bildschirmSeite().Oben, gezoomt.Oben);
    EXPECT_EQ(zoomZustand().ZoomAktiv, -1);

    ok(kModusSeiteEinrichten, {"Büro", kA4, 1, {}});
    EXPECT_EQ(zoomZustand().ZoomAktiv, 0);
    EXPECT_EQ(zoomZustand().GrafikMauszeiger, 0);
    // Portrait in a wide picture: the height limits.
    EXPECT_FLOAT_EQ(bildschirmSeite().Oben, bildschirmSeite().Rand);
    EXPECT_NEAR(bildschirmSeite().Unten, 15000 - bildschirmSeite().Rand, 0.01);
    EXPECT_NEAR(bildschirmSeite().Rechts, (15000 - bildschirmSeite().Rand) * 20.9 / 29.7, 0.05);
    EXPECT_TRUE(Grafik().bild().save(ausgabeOrdner() + QStringLiteral("/page_setup_portrait_screen.png")));
}
