// The printer and paper survey: recognising a format from the measured page, the survey over
// test printers (codes, formats once per printer, the progress window, full lists), and the
// survey of the real CUPS PDF queue.
#include "sheet/printer_survey.h"

#include "records/program_state.h"
#include "settings/initialisation.h"
#include "settings/settings.h"
#include "sheet/page_setup.h"
#include "sheet/printer_test_support.h"
#include "sheet/redraw.h"
#include "support/fake_progress.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

using namespace sheet;
using namespace sheet::testing_support;

namespace {

// One entry of the survey lists.
struct Eintrag {
    QString drucker;
    QString format;
    int16_t code;
    friend bool operator==(const Eintrag&, const Eintrag&) = default;
};

// GoogleTest finds this printer by argument-dependent lookup, so it must stay in the namespace of
// Eintrag; elsewhere a failed comparison would print raw bytes instead of names and codes.
void PrintTo(const Eintrag& e, std::ostream* os)
{
    *os << e.drucker.toStdString() << " / " << e.format.toStdString() << " / " << e.code;
}

// Collects the survey's parallel lists into one list that a test can compare whole. Entries start
// at index 1, and the first empty printer name ends the run, so an entry behind a gap would not be
// seen.
std::vector<Eintrag> eintraege()
{
    const records::Programmzustand& z = records::zustand();
    std::vector<Eintrag> liste;
    for (int i = 1; i < z.DruckerName.size() && !z.DruckerName[i].isEmpty(); ++i)
        liste.push_back({z.DruckerName[i], z.PapierFormatText[i], z.PapierGroesseCode[i]});
    return liste;
}

// The survey writes to global state, so that state is reset before and after each test. GoogleTest
// constructs the members before SetUp, so the program folder and the progress service already
// exist when ProgrammInitialisieren runs.
class Druckerpruefung : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings::resetEinstellungen();
        records::resetZustand();
        settings::ProgrammInitialisieren();
        resetBlattZustand();
        resetSeiteneinrichtung();
    }
    void TearDown() override
    {
        resetBlattZustand();
        resetSeiteneinrichtung();
        records::resetZustand();
        settings::resetEinstellungen();
    }

    TempProgramFolder ordner;
    testsupport::FakeProgress verlauf;
    // Declared after verlauf because members are destroyed in reverse order: the scoped service
    // goes first, while the fake it was given still exists.
    calc::ScopedProgressService verlaufInstalliert{verlauf};
};

} // namespace

TEST(Papierformate, AFormatIsTheFirstRowWhoseClosedWindowsHoldTheMeasure)
{
    struct Case {
        float w, h;
        QString format;
    };
    // An empty format means that no window holds the page. The last US sheet is the tightest case:
    // its height of 1117.6 mm lies in the A0 window, and only its width of 863.6 mm, 0.6 mm over
    // the limit, keeps it out.
    const Case cases[] = {
        {209.97f, 297.0f, kA4}, {148.5f, 210.0f, kA5},  {209.0f, 296.0f, kA4}, // the lower bounds belong to the window
        {211.0f, 298.0f, kA4},                                                 // and the upper bounds
        {208.99f, 297.0f, {}},  {297.0f, 420.0f, kA3},  {420.0f, 594.0f, kA2},
        {594.0f, 840.0f, kA1},  {839.0f, 1117.0f, kA0}, // A0 from 839 to 863 mm wide and 1117 to 1189 mm high
        {863.0f, 1189.0f, kA0}, {838.9f, 1188.0f, {}},  {840.0f, 1189.1f, {}},
        {297.0f, 210.0f, {}}, // landscape: the windows are portrait
        {215.9f, 279.4f, {}}, // US letter
        {431.8f, 558.8f, {}}, // US C, D and E sheets
        {558.8f, 863.6f, {}},   {863.6f, 1117.6f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        EXPECT_EQ(PapierformatErkennen(c.w, c.h), c.format);
    }
}

TEST_F(Druckerpruefung, EachFormatOncePerPrinterFromTheFirstCodeThatGaveIt)
{
    TestDrucker drucker;
    // Code 9 measures 209.97 x 297 mm; 257 measures A4 as well; 24 to 26 are the US C, D and E
    // sheets, which the driver accepts; 270 is A0.
    drucker.hinzufuegen(QStringLiteral("Laser"), {{9, {209.97, 297}},
                                                  {24, {431.8, 558.8}},
                                                  {25, {558.8, 863.6}},
                                                  {26, {863.6, 1117.6}},
                                                  {257, {210, 297}},
                                                  {270, {841, 1189}},
                                                  {11, {148, 210}}});
    DruckerInstalliert installiert(drucker);
    DruckerPruefen();
    // The entries follow ascending codes, although 11 was added last. A4 keeps code 9 because 257
    // gives a format this printer already has, and 24 to 26 match no window.
    const std::vector<Eintrag> erwartet{{"Laser", kA4, 9}, {"Laser", kA5, 11}, {"Laser", kA0, 270}};
    EXPECT_EQ(eintraege(), erwartet);
    const records::Programmzustand& z = records::zustand();
    // 209.97 mm x 56.7 is 11905.3 twips, held as 11905, and 297 mm x 56.7 is 16839.9, held as
    // 16840. The stored size is therefore this rounded measure divided back, not the millimetres
    // entered above.
    EXPECT_FLOAT_EQ(z.PapierBreiteMm[1], float(11905 / 56.7)); // the page in whole twips
    EXPECT_FLOAT_EQ(z.PapierHoeheMm[1], float(16840 / 56.7));
}

TEST_F(Druckerpruefung, SurveyCasesOverSeveralPrinters)
{
    struct Case {
        const char* name;
        std::vector<std::pair<QString, std::map<int16_t, QSizeF>>> drucker;
        std::vector<Eintrag> erwartet;
    };
    const std::map<int16_t, QSizeF> iso{{8, {297, 420}}, {9, {210, 297}}, {11, {148.5, 210}}};
    // In the case of codes outside the list, the page of code 1 is exactly A4. It would give an
    // entry if the code were tried, so the empty result shows that it was not.
    const Case cases[] = {
        {"a US sheet is recorded nowhere, also after an earlier printer recorded a format",
         {{"Erster", {{9, {210, 297}}}}, {"Zweiter", {{8, {215.9, 279.4}}, {9, {215.9, 355.6}}}}},
         {{"Erster", kA4, 9}}},
        {"a printer whose default orientation is landscape gets no entry",
         {{"Quer", {{8, {420, 297}}, {9, {297, 210}}, {11, {210, 148.5}}}}, {"Hoch", {{9, {210, 297}}}}},
         {{"Hoch", kA4, 9}}},
        {"two printers with the same formats give two runs of entries with their own names",
         {{"Links", iso}, {"Rechts", iso}},
         {{"Links", kA3, 8},
          {"Links", kA4, 9},
          {"Links", kA5, 11},
          {"Rechts", kA3, 8},
          {"Rechts", kA4, 9},
          {"Rechts", kA5, 11}}},
        {"a printer that accepts no code yields nothing",
         {{"Stumm", {}}, {"Laut", {{11, {148.5, 210}}}}},
         {{"Laut", kA5, 11}}},
        {"codes outside the list are never tried", {{"Fremd", {{1, {210, 297}}, {12, {250, 353}}}}}, {}},
        {"no printer installed: the lists stay empty", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture prepares the state once for the whole test, not once per case. Entries left
        // by the case before would otherwise be read again by eintraege().
        settings::FelderDimensionieren();
        TestDrucker drucker;
        for (const auto& [name, seiten] : c.drucker)
            drucker.hinzufuegen(name, seiten);
        DruckerInstalliert installiert(drucker);
        DruckerPruefen();
        EXPECT_EQ(eintraege(), c.erwartet);
    }
}

TEST_F(Druckerpruefung, TheProgressWindowNamesEachPrinterAndTheLastPrinterStaysCurrent)
{
    records::zustand().ProgrammTitel = QStringLiteral("NRV-Siltavo");
    TestDrucker drucker;
    drucker.hinzufuegen(QStringLiteral(" Büro "), {{9, {210, 297}}, {11, {148, 210}}});
    // Code 271 is accepted but its page of 100 x 100 mm is no known format. It adds no entry and
    // yet is the code the printer is left with, which the last check below relies on.
    drucker.hinzufuegen(QStringLiteral("Plotter"), {{8, {297, 420}}, {257, {420, 594}}, {271, {100, 100}}});
    DruckerInstalliert installiert(drucker);
    DruckerPruefen();

    // Without a caption the loop below would check nothing and still pass.
    ASSERT_FALSE(verlauf.captions.isEmpty());
    for (const QString& caption : verlauf.captions)
        EXPECT_EQ(caption, "NRV-Siltavo prüft Drucker");
    EXPECT_EQ(verlauf.labels, (QStringList{"Büro", "Plotter"}));
    EXPECT_FALSE(verlauf.counted);
    EXPECT_FALSE(verlauf.cancellable);
    // Events once per printer, with no other command able to start meanwhile.
    EXPECT_EQ(verlauf.busyDuringEvents, (std::vector<bool>{true, true}));
    EXPECT_FALSE(verlauf.loaded);
    EXPECT_EQ(verlauf.log.last(), "unload");
    // The entries keep the device name as the system gives it.
    EXPECT_EQ(eintraege().front().drucker, " Büro ");
    // The last printer is current with the last code it accepted.
    EXPECT_EQ(drucker.aktuell, "Plotter");
    EXPECT_EQ(drucker.code, 271);
}

TEST_F(Druckerpruefung, EntriesBeyondTheThousandthAreNotKept)
{
    TestDrucker drucker;
    const std::map<int16_t, QSizeF> alle{{11, {148, 210}},  {9, {210, 297}},   {8, {297, 420}},
                                         {257, {420, 594}}, {269, {594, 840}}, {270, {840, 1188}}};
    // 170 printers with six formats each offer 1020 entries, 20 more than the lists keep.
    for (int i = 0; i < 170; ++i)
        drucker.hinzufuegen(QStringLiteral("Drucker %1").arg(i), alle);
    DruckerInstalliert installiert(drucker);
    DruckerPruefen();
    const records::Programmzustand& z = records::zustand();
    // Index 0 is unused, so 1000 entries need 1001 places.
    EXPECT_EQ(z.DruckerName.size(), 1001);
    // Entry 1000 has 999 before it: 166 full printers of six, then three more. It is thus the
    // fourth format of the printer numbered 166, and in ascending order 8, 9, 11, 257 that is A2.
    EXPECT_EQ(z.DruckerName[1000], "Drucker 166");
    EXPECT_EQ(z.PapierFormatText[1000], kA2);
    EXPECT_EQ(eintraege().size(), 1000u);
}

TEST_F(Druckerpruefung, TheCupsPdfQueueOffersA5ToA0AndNoUsSheet)
{
    if (pdfAusgabeOrdner().isEmpty())
        GTEST_SKIP() << ohneWarteschlange("the survey of a real printer");
    DruckerPruefen();
    std::vector<Eintrag> queue;
    // The machine may have other printers, whose entries must not affect the comparison.
    for (const Eintrag& e : eintraege())
        if (e.drucker == kPdfWarteschlange)
            queue.push_back(e);
    const std::vector<Eintrag> erwartet{{kPdfWarteschlange, kA3, 8},   {kPdfWarteschlange, kA4, 9},
                                        {kPdfWarteschlange, kA5, 11},  {kPdfWarteschlange, kA2, 257},
                                        {kPdfWarteschlange, kA1, 269}, {kPdfWarteschlange, kA0, 270}};
    EXPECT_EQ(queue, erwartet);

    // The page setup turns each into a page from the printer's points x 20 twips: whole mm, in cm.
    struct Case {
        QString format;
        float breite, hoehe; // cm, portrait
    };
    // Whole millimetres are cut, not rounded. An A4 width of 595 points is 11900 twips, and 11900
    // / 56.7 = 209.88 mm becomes 209 mm, or 20.9 cm. The height of 842 points gives 16840 twips,
    // 297.0 mm and 29.7 cm.
    const Case cases[] = {
        {kA5, 14.8f, 20.9f}, {kA4, 20.9f, 29.7f}, {kA3, 29.7f, 42.0f},
        {kA2, 42.0f, 59.4f}, {kA1, 59.4f, 84.0f}, {kA0, 84.0f, 118.8f},
    };
    // A reference to the global settings, so the checks in the loop see what each page setup has
    // just written.
    settings::Einstellungen& e = settings::einstellungen();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format.toStdString());
        SeiteneinrichtungUebernehmen({kPdfWarteschlange, c.format, 1, {}});
        EXPECT_FLOAT_EQ(e.SeiteBreiteCm, c.breite);
        EXPECT_FLOAT_EQ(e.SeiteHoeheCm, c.hoehe);
        EXPECT_EQ(e.PapierFormat, c.format.left(2));
        // The printer now measures that page.
        double w = 0, h = 0;
        // A failed measurement must stop the test here, since the next line would otherwise judge
        // a page that was not measured.
        ASSERT_TRUE(druckerdienst().seiteMessen(w, h));
        // The measure is in twips and keeps its fraction here, so the A4 width of 209.88 mm still
        // lies in the window from 209 to 211 mm.
        EXPECT_EQ(PapierformatErkennen(float(w / 56.7), float(h / 56.7)), c.format);
    }
    EXPECT_EQ(druckerdienst().aktuellerDruckerName(), kPdfWarteschlange);
}
