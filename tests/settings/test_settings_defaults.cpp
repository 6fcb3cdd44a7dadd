// Factory defaults, the restore command, the chosen description key and the start-up
// initialisation.
#include "records/program_state.h"
#include "settings/initialisation.h"
#include "settings/settings.h"
#include "support/fake_clock.h"
#include "support/temp_program_folder.h"

#include <QDate>
#include <gtest/gtest.h>

#include <array>
#include <cmath>

using settings::Einstellungen;
using settings::einstellungen;

namespace {

// Pins down what the settings hold when no settings file has been read, what the restore command
// puts back, how six flags stand for one description key and how dates become day numbers. One
// helper checks the fixed factory values. A second overwrites the values that a first start leaves
// at 0 but a restore does not touch, so together they let a test compare a whole settings object.
// The settings and the program state are global, so the fixture resets both around its tests, and
// tests that check a date put their own clock in force before they call the code.
class SettingsDefaults : public ::testing::Test {
protected:
    // Both resets are needed: ProgrammInitialisieren and StandardEinstellungen write the program
    // state (titles, paths, printer names, messages) as well as the settings, and either could
    // carry over from an earlier test in the same process.
    void SetUp() override
    {
        records::resetZustand();
        settings::resetEinstellungen();
    }
    void TearDown() override
    {
        records::resetZustand();
        settings::resetEinstellungen();
    }
    // As a fixture member it is built before SetUp and destroyed after TearDown, so the temporary
    // folder is there for the whole test, resets included.
    TempProgramFolder folder_;
};

// Every value of the settings tables as a start without settings file leaves it.
void expectFactoryDefaults(const Einstellungen& e)
{
    // Description key and pre-treatment
    EXPECT_EQ(e.BeschreibungsSchluessel, (std::array<int16_t, 6>{-1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(e.KonvertierungBeruecksichtigen, 0);
    EXPECT_EQ(e.UmwandelnSand, -1);
    EXPECT_EQ(e.UmwandelnSandHK, -1);
    EXPECT_EQ(e.UmwandelnKies, -1);
    EXPECT_EQ(e.UmwandelnKiesHK, -1);
    EXPECT_EQ(e.UmwandelnGrobSchluff, 0);
    EXPECT_EQ(e.SemikolonEndeHauptkomponenten, -1);
    EXPECT_EQ(e.BerechnungSchluff, -1);
    // The five grades run without gaps: the upper limit of one is the lower limit of the next, so
    // grade 3 goes from "15" to "25". The settings count grades from 1, these two arrays from 0,
    // hence the i - 1 below.
    const char* mins[] = {"0", "5", "15", "25", "35"};
    const char* maxs[] = {"5", "15", "25", "35", "40"};
    for (int i = 1; i <= 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(e.ZusatzzeichenMin[i], QString::fromLatin1(mins[i - 1]));
        EXPECT_EQ(e.ZusatzzeichenMax[i], QString::fromLatin1(maxs[i - 1]));
        EXPECT_EQ(e.ZusatzzeichenKuerzel[i], QString::number(i));
        // The sizes are asserted before the lists are indexed, since index 5 needs six entries. A
        // failed ASSERT leaves only this helper; the calling test goes on with its own checks.
        ASSERT_EQ(e.ZusatzzeichenListe.size(), 6);
        ASSERT_EQ(e.ZusatzzeichenListe2.size(), 6);
        EXPECT_EQ(e.ZusatzzeichenListe[i], QString::number(i));
        EXPECT_EQ(e.ZusatzzeichenListe2[i], QString::number(i));
    }
    EXPECT_EQ(e.VorbReserve1, -1);
    EXPECT_EQ(e.VorbReserve2, 0);
    EXPECT_EQ(e.VorbReserve3, 0);
    EXPECT_EQ(e.VorbReserve4, 0);

    // Component rules
    EXPECT_EQ(e.UeberschreitungRegel, 1);
    // The display copy has to match the rule itself. The restore test sets both to 3 beforehand,
    // so a restore that forgot one of them would show up here.
    EXPECT_EQ(e.UeberschreitungRegelAnzeige, 1);

    // Calculation switches: every one on
    for (int16_t v : {e.SysCalcKf, e.SysCalcP, e.SysCalcNp, e.SysCalcDp, e.SysCalcE, e.SysCalcFrost, e.SysCalcC,
                      e.SysCalcKfMaxMin, e.SysCalcUMaxMin, e.SysCalcDx, e.SysCalcDk, e.SysCalcDg, e.SysCalcStat,
                      e.SysCalcPetro14688, e.SysCalcPetro18196, e.SysCalc18130, e.SysCalcReserve1})
        EXPECT_EQ(v, -1);

    // Methods and parameters
    EXPECT_EQ(e.KfVerfahren, "automatisch ermitteln");
    EXPECT_EQ(e.KfEinheit, "m/s");
    EXPECT_EQ(e.BeyerInterpoliert, 1);
    EXPECT_EQ(e.GlimmergehaltWahl, "kein Glimmergehalt bis Spuren");
    EXPECT_EQ(e.GwTemperatur, 10.0f);
    EXPECT_EQ(e.PorositaetKf, 54.0f);
    EXPECT_EQ(e.SchrankenwertProzent, 43.0f);
    EXPECT_EQ(e.DurchlaessigkeitsGliederung, "DIN 18130");
    EXPECT_EQ(e.GesamtporositaetVerfahren, "Balke et al. (2000)");
    EXPECT_EQ(e.NutzporositaetVerfahren, "Hennig (1966)");
    EXPECT_EQ(e.DurchflussporositaetVerfahren, "Balke et al. (2000)");
    EXPECT_EQ(e.AnwendungsgrenzenIgnorieren, 0);
    EXPECT_EQ(e.FrostVerfahren, "ZTVE-StB 97");

    // Diagram
    EXPECT_EQ(e.ZeigeKornsummenkurve, -1);
    EXPECT_EQ(e.ZeigeHuellkurveOben, -1);
    EXPECT_EQ(e.ZeigeHuellkurveUnten, -1);
    EXPECT_EQ(e.ZeigeRueckstandskurve, -1);
    EXPECT_EQ(e.ZeigeKornverteilungskurve, 0);
    EXPECT_EQ(e.ZeigeBieske, 0);
    EXPECT_EQ(e.ZeigeSchnittpunktlinien, -1);
    EXPECT_EQ(e.ZeigeSaeulen, -1);
    EXPECT_EQ(e.ZeigeGitter, -1);
    EXPECT_EQ(e.StatistikRechts, 0);
    EXPECT_EQ(e.ZeigeOrdinate2, -1);
    EXPECT_EQ(e.AbszSkala, 1);
    EXPECT_EQ(e.OrdinateSkala, 1);
    EXPECT_EQ(e.Absz1Einheit, 1);
    EXPECT_EQ(e.Absz2Einheit, 3);
    EXPECT_EQ(e.ZeigeSekAbszisse, -1);
    EXPECT_EQ(e.SkalaMin, 0.001f);
    EXPECT_EQ(e.SkalaMax, 100.0f);
    // The f suffix matters with ==: 99.98 has no exact binary form, so the double 99.98 would
    // differ from the stored float.
    EXPECT_EQ(e.AbbruchProzent, 99.98f);
    EXPECT_EQ(e.ZeigeFraktionierung, -1);
    EXPECT_EQ(e.FraktionierungNorm, 1);
    EXPECT_EQ(e.ZeigeBenennung, -1);
    EXPECT_EQ(e.BenennungNorm, "DIN 4022-1");
    EXPECT_EQ(e.ZeigeLegende, -1);
    EXPECT_EQ(e.LegendeUeberschrift, "Legende und Parameter");
    EXPECT_EQ(e.ZeigeDiagUeberschrift, -1);
    EXPECT_EQ(e.ZeigeKeineBerechnungDiag, -1);
    EXPECT_EQ(e.StrichstaerkeKurven, 2);
    EXPECT_EQ(e.SymbolGroesse, 70);
    EXPECT_EQ(e.FarbeSaeule135, 0x00C0C0C0);
    EXPECT_EQ(e.FarbeSaeule246, 0x00808080);
    EXPECT_EQ(e.FarbeKornsumme, 0x00FF8000);
    EXPECT_EQ(e.FarbeHuellkurven, 0x0000FF80);
    EXPECT_EQ(e.FarbeBieske, 0x000000FF);
    EXPECT_EQ(e.FarbeSchnittpunkte, 0x004080FF);
    EXPECT_EQ(e.FarbeRueckstand, 0x00800040);
    EXPECT_EQ(e.FarbeKornverteilung, 0x00A00000);
    EXPECT_EQ(e.FarbeKeineBerechnungDiag, 0x000000FF);
    EXPECT_EQ(e.SchriftGrDiagramm, 8);
    EXPECT_EQ(e.SchriftGrDiagUeberschrift, 12);
    EXPECT_EQ(e.SchriftGrDiagKopf, 6);
    EXPECT_EQ(e.SchriftGrLegende, 5);
    EXPECT_EQ(e.DiagAnfangLinks, 2.0f);
    EXPECT_EQ(e.DiagAnfangOben, 1.0f);
    EXPECT_EQ(e.DiagBreite, 18.0f);
    EXPECT_EQ(e.DiagHoehe, 9.0f);

    // Data sheet
    EXPECT_EQ(e.ZeigeKeineBerechnungBlatt, -1);
    EXPECT_EQ(e.FarbeKeineBerechnungBlatt, 0x000000FF);
    EXPECT_EQ(e.SchriftGrBlattKopf, 10);
    EXPECT_EQ(e.SchriftGrBlattUeberschrift, 14);
    EXPECT_EQ(e.SchriftGrBlattListe, 9);
    EXPECT_EQ(e.BlattAnfangLinks, 2.0f);
    EXPECT_EQ(e.BlattAnfangOben, 2.0f);
    EXPECT_EQ(e.BlattBreite, 26.0f);
    EXPECT_EQ(e.BlattHoehe, 18.0f);

    // Header data
    EXPECT_TRUE(e.KopfUeberschrift.startsWith("Trinkwassergewinnungsanlage "));
    EXPECT_EQ(e.KopfFirmenname, "NRV GmbH");
    EXPECT_FALSE(e.KopfAdresse1.isEmpty());
    EXPECT_FALSE(e.KopfAdresse2.isEmpty());
    EXPECT_FALSE(e.KopfProbenehmer.isEmpty());
    EXPECT_EQ(e.KopfArtProbe, QString::fromUtf8("Gestört"));
    for (int16_t v : {e.ZeigeFirmenname, e.ZeigeFirmenadresse, e.ZeigeProbenehmer, e.ZeigeArtProbe, e.ZeigeDatumAusf,
                      e.ZeigeDatumProbe})
        EXPECT_EQ(v, -1);

    // Window and files
    EXPECT_EQ(e.Ansicht, 1);
    EXPECT_EQ(e.FensterTeilung, 2);
    EXPECT_EQ(e.StatusleisteAnzeige, 1);
    EXPECT_EQ(e.Standarddateityp, "SLV");
    EXPECT_EQ(e.ImportDatenformat, 1);
    EXPECT_EQ(e.SchriftGrAnzeige, 8);
    EXPECT_EQ(e.ProbenBezeichnungArt, 2);

    // Reserves
    EXPECT_EQ(e.ReserveFaktor1, 1.0f);
    EXPECT_EQ(e.ReserveFaktor2, 1.0f);

    // Kept in no file
    EXPECT_EQ(e.LabelGrau, 0x00404040);
    EXPECT_EQ(e.DarstellungsVariante, 1);
    EXPECT_EQ(e.PapierFormat, "A4");
    EXPECT_EQ(e.SeiteBreiteCm, 29.7f);
    EXPECT_EQ(e.SeiteHoeheCm, 21.0f);
    EXPECT_EQ(e.Ausrichtung, 2);
    EXPECT_EQ(e.PapierGroesse, 9);
}

// The values that are 0 only at the first start, set to something else.
void setFirstStartValues(Einstellungen& e, int16_t v, const QString& text)
{
    // None of these fields appears in expectFactoryDefaults, because their value depends on the
    // way there: 0 or empty after a start without file, whatever the user had after a restore. A
    // new setting belongs in one of the two helpers, or the whole-object comparisons no longer
    // account for it.
    e.ZeigeEinzelpunkte = v;
    e.OrdinateLinksFarbig = v;
    e.OrdinateRechtsFarbig = v;
    e.ZeigeTickmarken = v;
    e.ZeigeSchrankenwert = v;
    e.ZeigeStuetzstellen = v;
    e.ZeigeLegendeUeberschrift = v;
    e.ZeigeBlattUeberschrift = v;
    e.LegendeSpalten = v;
    e.LegendeZeilen = v;
    e.DiagReserve1 = v;
    // The list starts at reserve 2. Reserve 1 has a real factory default of -1 and is checked with
    // the calculation switches.
    for (int16_t* r :
         {&e.SysCalcReserve2, &e.SysCalcReserve3, &e.SysCalcReserve4, &e.SysCalcReserve5, &e.SysCalcReserve6,
          &e.SysCalcReserve7, &e.SysCalcReserve8, &e.SysCalcReserve9, &e.SysCalcReserve10, &e.SysCalcReserve11,
          &e.SysCalcReserve12, &e.SysCalcReserve13, &e.SysCalcReserve14, &e.SysCalcReserve15, &e.SysCalcReserve16,
          &e.SysCalcReserve17, &e.SysCalcReserve18, &e.SysCalcReserve19, &e.SysCalcReserve20})
        *r = v;
    e.ReserveText1 = text;
    e.ReserveText2 = text;
}

} // namespace

// The dates of the defaults are the program clock's day (a second before midnight: no time of
// day reaches them).
namespace {
const QDate kClockDay(2031, 7, 9);

testsupport::FunctionClock clockOnDay()
{
    // At 23:59:59 a day number that took the time along would end in about .99999. The tests would
    // then see a fraction, or the next day if it were rounded.
    return testsupport::FunctionClock({}, [] { return QDateTime(kClockDay, QTime(23, 59, 59)); });
}
} // namespace

TEST_F(SettingsDefaults, StartWithoutFileHasEveryFactoryDefault)
{
    testsupport::FunctionClock clock = clockOnDay();
    // Declared after the clock it refers to, so it is destroyed first and the clock still exists
    // when the override ends.
    const platform::ScopedClock clockInForce(clock);
    settings::ProgrammInitialisieren();
    const Einstellungen& e = einstellungen();
    expectFactoryDefaults(e);

    // The values of a first start are 0.
    Einstellungen firstStart = e;
    // Writing 0 and empty texts into a copy changes nothing exactly when the fields held them
    // already, so the equality below checks all these fields at once. A null QString equals an
    // empty one, so either form passes.
    setFirstStartValues(firstStart, 0, QString());
    EXPECT_EQ(firstStart, e);

    EXPECT_EQ(settings::GewaehlterSchluessel(), 1);
    // Both header dates have to follow the program clock put in force above. With the system clock
    // they would give the day of the test run and not 9 July 2031.
    EXPECT_EQ(settings::dateFromDayNumber(e.KopfDatumAusf), kClockDay);
    EXPECT_EQ(settings::dateFromDayNumber(e.KopfDatumProbe), kClockDay);
    // Dates without time of day.
    EXPECT_EQ(e.KopfDatumAusf, std::floor(e.KopfDatumAusf));
}

TEST_F(SettingsDefaults, RestoreResetsEverythingButTheFirstStartValues)
{
    // A reference to the global settings, not a copy: the restore below works on the same object,
    // so the checks after it see the result through e.
    Einstellungen& e = einstellungen();
    // A user who changed many things, among them values the restore leaves alone.
    e.ZeigeGitter = 0;
    e.KfVerfahren = "Hazen (1892)";
    e.KfEinheit = "cm/s";
    e.BeschreibungsSchluessel = {0, 0, 0, 1, 0, 0};
    e.ZusatzzeichenKuerzel[3] = "x";
    e.ZusatzzeichenListe[2] = "y";
    e.FensterTeilung = 1;
    e.UeberschreitungRegel = 3;
    e.UeberschreitungRegelAnzeige = 3;
    e.PapierFormat = "A3";
    e.KopfDatumAusf = settings::dayNumberFromDate(QDate(2001, 2, 3));
    // -1 and "Rest" differ from the 0 and empty text of a first start, so a restore that cleared
    // these fields could not pass unnoticed.
    setFirstStartValues(e, -1, "Rest");

    testsupport::FunctionClock clock = clockOnDay();
    const platform::ScopedClock clockInForce(clock);
    settings::StandardEinstellungen();

    expectFactoryDefaults(e);
    EXPECT_EQ(settings::dateFromDayNumber(e.KopfDatumAusf), kClockDay);
    EXPECT_EQ(e.ZeigeTickmarken, -1);
    // The copy gets the expected survivors written over it. If it still equals e, the restore left
    // each of them alone; the check of ZeigeTickmarken before it only names one of them directly.
    Einstellungen expected = e;
    setFirstStartValues(expected, -1, "Rest");
    EXPECT_EQ(expected, e);

    // The title and paths are set by the same routine.
    EXPECT_EQ(records::zustand().ProgrammTitel, "NRV-Siltavo 1.6.17");
    EXPECT_EQ(records::zustand().HauptfensterTitel, "NRV-Siltavo 1.6.17");
}

// Flag positions 0 to 4 stand for keys 1 to 5 and position 5 for key 7; there is no key 6. The
// search goes from the front, so {0, 0, 2, 1, 0, 0} stops at position 2 and gives key 3. With no
// flag set the answer is key 1, the same as for the factory default.
TEST(SettingsKey, ChosenKeyIsTheFirstNonzeroFlag)
{
    struct Case {
        std::array<int16_t, 6> flags;
        int key;
    };
    const Case cases[] = {
        {{-1, 0, 0, 0, 0, 0}, 1}, // factory default
        {{0, 0, 0, 0, 0, 0}, 1},  // nothing chosen
        {{1, 0, 0, 0, 0, 0}, 1},  {{0, 1, 0, 0, 0, 0}, 2},  {{0, 0, 1, 0, 0, 0}, 3}, {{0, 0, 0, 1, 0, 0}, 4},
        {{0, 0, 0, 0, 1, 0}, 5},  {{0, 0, 0, 0, 0, 1}, 7},  {{0, 1, 0, 0, 0, 1}, 2}, // two flags: the first counts
        {{-1, 0, 0, 0, 0, 1}, 1}, {{0, 0, 0, 0, 0, -1}, 7},                          // any nonzero value counts
        {{0, 0, 2, 1, 0, 0}, 3},
    };
    for (const Case& c : cases) {
        Einstellungen e;
        e.BeschreibungsSchluessel = c.flags;
        EXPECT_EQ(settings::GewaehlterSchluessel(e), c.key)
            << c.flags[0] << ' ' << c.flags[1] << ' ' << c.flags[2] << ' ' << c.flags[3] << ' ' << c.flags[4] << ' '
            << c.flags[5];
    }

    // The form without argument reads the global settings. This test has no fixture, so it resets
    // them itself, before and after.
    settings::resetEinstellungen();
    einstellungen().BeschreibungsSchluessel = {0, 0, 0, 0, 1, 0};
    EXPECT_EQ(settings::GewaehlterSchluessel(), 5);
    settings::resetEinstellungen();
}

// The writer has to clear as well as set. Starting from {-1, 1, 0, 1, 0, 1}, a writer that only
// set the flag of key 7 would still read back as key 1, because position 0 stayed nonzero. Numbers
// that are no key, here 6 and 0, end as key 1. The flag is written as 1, not as the -1 of the
// factory default.
TEST(SettingsKey, WritingAKeyLeavesExactlyItsFlagSet)
{
    struct Case {
        int key;
        std::array<int16_t, 6> flags;
        int reads;
    };
    const Case cases[] = {
        {1, {1, 0, 0, 0, 0, 0}, 1}, {2, {0, 1, 0, 0, 0, 0}, 2}, {3, {0, 0, 1, 0, 0, 0}, 3}, {4, {0, 0, 0, 1, 0, 0}, 4},
        {5, {0, 0, 0, 0, 1, 0}, 5}, {7, {0, 0, 0, 0, 0, 1}, 7}, {6, {1, 0, 0, 0, 0, 0}, 1}, // no key
        {0, {1, 0, 0, 0, 0, 0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Einstellungen e;
        e.BeschreibungsSchluessel = {-1, 1, 0, 1, 0, 1}; // several flags, as a damaged file may hold
        settings::SchluesselSetzen(e, c.key);
        EXPECT_EQ(e.BeschreibungsSchluessel, c.flags);
        EXPECT_EQ(settings::GewaehlterSchluessel(e), c.reads);
    }
}

// Day 0 is 30 December 1899, so 1 January 1900 is day 2 and earlier dates are negative. The
// accepted range runs from 1 January 100 (-657434) to 31 December 9999 (2958465). The first number
// beyond either end, like NaN and the infinities, has to give an invalid QDate.
TEST(SettingsDates, DayNumbersCountFromTheThirtiethOfDecember1899)
{
    struct Case {
        QDate date;
        double day;
    };
    const Case cases[] = {
        {QDate(1899, 12, 30), 0.0},       {QDate(1899, 12, 31), 1.0},    {QDate(1900, 1, 1), 2.0},
        {QDate(1899, 12, 29), -1.0},      {QDate(2000, 1, 1), 36526.0},  {QDate(2024, 3, 15), 45366.0},
        {QDate(9999, 12, 31), 2958465.0}, {QDate(100, 1, 1), -657434.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(settings::dayNumberFromDate(c.date), c.day) << c.date.toString().toStdString();
        EXPECT_EQ(settings::dateFromDayNumber(c.day), c.date) << c.day;
    }
    // A time of day does not change the date, on either side of day 0.
    EXPECT_EQ(settings::dateFromDayNumber(45366.75), QDate(2024, 3, 15));
    // The fraction is a time of day on both sides of 0, so the whole part is cut towards zero:
    // -1.5 gives -1, the 29th. Rounding down would give -2 and the 28th.
    EXPECT_EQ(settings::dateFromDayNumber(-1.5), QDate(1899, 12, 29));
    // Numbers that are no date.
    for (double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL, 2958466.0, -657435.0, 1e30})
        EXPECT_FALSE(settings::dateFromDayNumber(bad).isValid()) << bad;
}

TEST_F(SettingsDefaults, InitialisationCreatesListsDefaultsAndMessagesInOrder)
{
    // One list too short, one empty and an old printer name: the initialisation has to replace
    // what is there, not append to it or rely on it being empty.
    einstellungen().ZusatzzeichenListe = QStringList{"a"};
    einstellungen().ZusatzzeichenListe2.clear();
    records::zustand().DruckerName = QStringList{"alt"};

    settings::ProgrammInitialisieren();

    const records::Programmzustand& z = records::zustand();
    // The grade lists count from 1 and leave entry 0 empty; the printer list also starts with an
    // empty entry, and with it the old name "alt" is gone.
    EXPECT_EQ(z.DruckerName.size(), 1001);
    EXPECT_TRUE(z.DruckerName.at(0).isEmpty());
    const Einstellungen& e = einstellungen();
    ASSERT_EQ(e.ZusatzzeichenListe.size(), 6);
    ASSERT_EQ(e.ZusatzzeichenListe2.size(), 6);
    EXPECT_TRUE(e.ZusatzzeichenListe[0].isEmpty());
    EXPECT_TRUE(e.ZusatzzeichenListe2[0].isEmpty());
    // The message table was built after the title was set.
    ASSERT_EQ(z.Meldungen.size(), 51);
    // The text contains the program title, so a message table built before the title was set would
    // lack it here.
    EXPECT_EQ(z.Meldungen[2], QString::fromUtf8("Keine Datendatei für NRV-Siltavo 1.6.17"));
    EXPECT_TRUE(z.Meldungen[0].isEmpty());
    for (int i = 32; i <= 50; ++i)
        EXPECT_TRUE(z.Meldungen[i].isEmpty()) << i;
    EXPECT_TRUE(z.ProgrammPfad.endsWith('/'));
    EXPECT_TRUE(z.TempDatenbankPfad.endsWith("_NRV_Siltavo.tmp"));
}
