// Descriptions from measured class fractions (records of data kind 2).
#include "petrography/from_fractions.h"

#include "petrography/keys.h"
#include "records/program_state.h"
#include "records/record_file.h"
#include "records/sample_record.h"
#include "support/temp_program_folder.h"
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include <array>
#include <cmath>
#include <limits>

namespace petrography {
namespace {

// Classes: stones, gG, mG, fG, gS, mS, fS, U, T.
using Klassen = std::array<float, 9>;

// Checks how measured class fractions become a description and the shares of estimate 2. Records
// built here are either passed straight to beschreibungAusFraktionen or written to the work file
// and treated as a range by PetrographieAusKornverteilung. The outcome is read from the record and
// from the program-wide state, where the component lists and tables are left; the fixtures
// therefore reset that state and the settings around each of their tests. The helper calls
// DatensatzLeeren last, since that step needs the fractions already filled in.
records::ProbenDatensatz messwerte(const Klassen& fraktionen)
{
    records::ProbenDatensatz d;
    d.Nr = 1;
    d.Datenart = 2;
    for (int k = 0; k < 9; ++k)
        d.Fraktionen[k] = fraktionen[k];
    records::DatensatzLeeren(d); // as the pre-treatment leaves it: estimate 2 = Fraktionen
    return d;
}

class FromFractions : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings::resetEinstellungen();
        zustandZuruecksetzen();
    }
    void TearDown() override
    {
        settings::resetEinstellungen();
        zustandZuruecksetzen();
    }
};

// Upper edges belong to the lower grade: 5 is grade 1, 5.01 is grade 2. From 40 on a fraction is a
// main component, so 39.9 is still grade 5. NaN and the infinities get 0, like a class with no
// share.
TEST(FromFractionsGrades, BandEdges)
{
    struct Fall {
        float x;
        int grad;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Fall faelle[] = {
        {-3, 0},
        {0, 0},
        {0.01f, 1},
        {5, 1},
        {5.01f, 2},
        {15, 2},
        {15.5f, 3},
        {25, 3},
        {25.01f, 4},
        {35, 4},
        {35.01f, 5},
        {39.9f, 5},
        {40, RolleHauptkomponente},
        {100, RolleHauptkomponente},
        {nan, 0},
        {inf, 0},
        {-inf, 0},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(gradDerFraktion(f.x), f.grad) << f.x;
}

struct Fall {
    const char* name;
    Klassen fraktionen;
    const char* beschreibung; // ErkanntePetrographie
    Klassen mittel;           // estimate 2 afterwards
};

// A gap below 100 % goes to the main component: 5 + 15 + 40 + 25 = 85 with -2 taken as 0, so 40
// becomes 55. An excess under rule 1 comes off the secondaries: beside T at 50, the shares 35 and
// 39.9 have the other 50 to divide and are scaled by 50 / 74.9. Two mains of 55 and 50 exceed 100
// % by themselves, so they become 55 / 105 = 52.38 % and 47.62 %.
const Fall kFaelle[] = {
    {"gG 50, mS 30, U 15, T 5: total 100 stays",
     {0, 50, 0, 0, 0, 30, 0, 15, 5},
     "gG,ms4,u2,t1",
     {0, 50, 0, 0, 0, 30, 0, 15, 5}},
    {"T 60, U 30, fS 10", {0, 0, 0, 0, 0, 0, 10, 30, 60}, "T,u4,fs2", {0, 0, 0, 0, 0, 0, 10, 30, 60}},
    {"U 45, T 50, fS 5: the larger main first",
     {0, 0, 0, 0, 0, 0, 5, 45, 50},
     "T,U,fs1",
     {0, 0, 0, 0, 0, 0, 5, 45, 50}},
    {"U and T equal: the finer first",
     {0, 0, 0, 0, 0, 0, 5, 47.5f, 47.5f},
     "T,U,fs1",
     {0, 0, 0, 0, 0, 0, 5, 47.5f, 47.5f}},
    {"total 90 with one main of 70: the main takes the gap",
     {0, 0, 0, 0, 0, 70, 20, 0, 0},
     "mS,fs3",
     {0, 0, 0, 0, 0, 80, 20, 0, 0}},
    {"band edges; negative and zero fractions end as 0",
     {5, 15, 0, -2, 0, 40, 0, 25, 0},
     "mS,u3,gg2,fx1",
     {5, 15, 0, 0, 0, 55, 0, 25, 0}},
    {"grades 4 and 5 at 35 and 39.9",
     {0, 0, 0, 0, 0, 0, 35, 39.9f, 50},
     "T,u5,fs4",
     {0, 0, 0, 0, 0, 0, 35 * 50 / 74.9f, 39.9f * 50 / 74.9f, 50}},
    // Rule 1 with main components over 100 %: secondaries 0, mains scaled to 100 %.
    {"gG 55, mS 50, U 3 under rule 1",
     {0, 55, 0, 0, 0, 50, 0, 3, 0},
     "gG,mS,u1",
     {0, 52.38f, 0, 0, 0, 47.62f, 0, 0, 0}},
    {"rounding of the completed shares",
     {0, 0, 0, 0, 0, 60.004f, 0, 30.126f, 0},
     "mS,u4",
     {0, 0, 0, 0, 0, 69.87f, 0, 30.13f, 0}},
};

TEST_F(FromFractions, ComponentsSharesAndDescription)
{
    for (const Fall& f : kFaelle) {
        SCOPED_TRACE(f.name);
        // Each case starts with empty lists and tables, as the previous one left its own in the
        // program-wide state.
        zustandZuruecksetzen();
        records::ProbenDatensatz d = messwerte(f.fraktionen);
        // A remark set earlier must outlive a successful description; a failure replaces it.
        d.Programmhinweis.set("aus der Vorbehandlung");

        ASSERT_TRUE(beschreibungAusFraktionen(d));

        EXPECT_EQ(d.ErkanntePetrographie.clean(), QString::fromUtf8(f.beschreibung));
        // Two mains from class fractions stand as "A,B," (one comma between them), so the
        // extended main list reads like the description.
        EXPECT_EQ(zustand().HauptkomponentenListe, QString::fromUtf8(f.beschreibung));
        EXPECT_EQ(d.Reduktionsregel, 1);
        EXPECT_EQ(d.Programmhinweis.clean(), QStringLiteral("aus der Vorbehandlung"));
        float summe = 0;
        for (int k = 0; k < 9; ++k) {
            EXPECT_NEAR(d.Anteil(k, 2), f.mittel[k], 0.006) << "class " << k;
            EXPECT_GE(d.Anteil(k, 2), 0.0f);
            EXPECT_EQ(d.Anteil(k, 1), 0.0f);
            EXPECT_EQ(d.Anteil(k, 3), 0.0f);
            EXPECT_EQ(d.Anteil(k, 2), static_cast<float>(std::round(d.Anteil(k, 2) * 100.0) / 100.0));
            summe += d.Anteil(k, 2);
        }
        EXPECT_NEAR(summe, 100.0f, 0.02);
    }
}

TEST_F(FromFractions, ListsOfTheFirstEdgeCase)
{
    records::ProbenDatensatz d = messwerte({0, 50, 0, 0, 0, 30, 0, 15, 5});
    beschreibungAusFraktionen(d);
    // The recognised description consumed the secondary list and extended the main list.
    EXPECT_EQ(zustand().HauptkomponentenListe, QStringLiteral("gG,ms4,u2,t1"));
    EXPECT_EQ(zustand().NebenkomponentenListe.trimmed(), QString());
    // The entries are overwritten with blanks and not removed, so the length stays at three times
    // five characters.
    EXPECT_EQ(zustand().NebenkomponentenListe.size(), 15); // "4ms  " "2u   " "1t   "
    // The first index is the component number, not the class: gG is component 2 but class 1, U is
    // component 9 but class 7. The second index is the estimate.
    EXPECT_EQ(zustand().AnteileHK[2][2], 50.0f);
    EXPECT_EQ(zustand().AnteileNK[6][2], 30.0f);
    EXPECT_EQ(zustand().AnteileNK[9][2], 15.0f);
    EXPECT_EQ(zustand().AnteileNK[10][2], 5.0f);
}

TEST_F(FromFractions, OtherRulesOfTheSettings)
{
    // gG 80, mS 20, U 10 (110 %).
    struct RegelFall {
        std::int16_t regel;
        float gG, mS, U;
    };
    // The excess is 10. Rule 1 keeps the 80 and scales 20 and 10 by 20 / 30. Rule 2 takes the 10
    // from the main component. Rule 3 scales all three by 100 / 110.
    const RegelFall faelle[] = {
        {1, 80, 13.33f, 6.67f},
        {2, 70, 20, 10},
        {3, 72.73f, 18.18f, 9.09f},
        {4, 80, 20, 10}, // no rule: the total stays above 100 %
    };
    for (const RegelFall& f : faelle) {
        SCOPED_TRACE(f.regel);
        settings::einstellungen().UeberschreitungRegel = f.regel;
        records::ProbenDatensatz d = messwerte({0, 80, 0, 0, 0, 20, 0, 10, 0});
        ASSERT_TRUE(beschreibungAusFraktionen(d));
        EXPECT_FLOAT_EQ(d.Anteil(1, 2), f.gG);
        EXPECT_FLOAT_EQ(d.Anteil(5, 2), f.mS);
        EXPECT_FLOAT_EQ(d.Anteil(7, 2), f.U);
        EXPECT_EQ(d.Reduktionsregel, f.regel);
    }
}

TEST_F(FromFractions, Rule2NeverMakesTheMainComponentNegative)
{
    // gG 40 beside secondaries of 39 + 39 + 39 (157 %): reducing the main component alone
    // would give it -17 %; it goes to 0 and the secondaries share the 100 %.
    settings::einstellungen().UeberschreitungRegel = 2;
    records::ProbenDatensatz d = messwerte({0, 40, 0, 0, 0, 39, 39, 39, 0});
    ASSERT_TRUE(beschreibungAusFraktionen(d));
    // The grades come from the measured 39 % and not from the reduced shares, and gG still leads
    // although its share ends at 0.
    EXPECT_EQ(d.ErkanntePetrographie.clean(), QStringLiteral("gG,ms5,fs5,u5"));
    EXPECT_EQ(d.Anteil(1, 2), 0.0f);
    // The three secondaries add up to 117, so each becomes 39 * 100 / 117 = 33.33.
    for (int klasse : {5, 6, 7})
        EXPECT_EQ(d.Anteil(klasse, 2), 33.33f) << klasse;
    EXPECT_EQ(d.Reduktionsregel, 2);
}

TEST_F(FromFractions, FailuresReplaceTheRemarksAndKeepTheImportedFractions)
{
    struct FehlerFall {
        Klassen fraktionen;
        const char* hinweis;
    };
    // The first case has no fraction of 40 or above; the last has three mains, one more than the
    // cases described successfully above.
    const FehlerFall faelle[] = {
        {{0, 0, 0, 0, 0, 30, 30, 30, 10}, "Keine gültige Hauptkomponente"},
        {{0, 0, 0, 0, 0, 0, 0, 0, 0}, "Keine gültige Hauptkomponente"},
        {{0, 40, 0, 0, 0, 40, 0, 40, 0}, "Zu viele Hauptkomponenten"},
    };
    for (const FehlerFall& f : faelle) {
        SCOPED_TRACE(f.hinweis);
        records::ProbenDatensatz d = messwerte(f.fraktionen);
        // Rounding to hundredths would turn 30.004 into 30, so the comparison below would reveal a
        // failure path that wrote rounded shares back.
        d.Anteil(5, 2) = f.fraktionen[5] + 0.004f; // unrounded imported value
        d.Programmhinweis.set("Information zur Genese entfernt");
        d.ErkanntePetrographie.setEmpty();
        const records::ProbenDatensatz vorher = d;

        // True also on failure: it says that the record was treated, not that a description was
        // found.
        ASSERT_TRUE(beschreibungAusFraktionen(d));

        EXPECT_EQ(d.Programmhinweis.clean(), QString::fromUtf8(f.hinweis));
        records::ProbenDatensatz ohneHinweis = d;
        // The remark is the one field allowed to differ; with it made equal, the whole record can
        // be compared.
        ohneHinweis.Programmhinweis = vorher.Programmhinweis;
        EXPECT_EQ(ohneHinweis, vorher); // fractions, description and rule as they were
    }
}

TEST_F(FromFractions, DescribedRecordsAreNotTouched)
{
    records::ProbenDatensatz d = messwerte({0, 50, 0, 0, 0, 50, 0, 0, 0});
    // These fractions would give two main components; only the data kind keeps them from being
    // described.
    d.Datenart = 1;
    // A marker that shows whether the program-wide lists are left alone for such a record.
    zustand().HauptkomponentenListe = "vorher";
    const records::ProbenDatensatz vorher = d;
    EXPECT_FALSE(beschreibungAusFraktionen(d));
    EXPECT_EQ(d, vorher);
    EXPECT_EQ(zustand().HauptkomponentenListe, QStringLiteral("vorher"));
}

// ---- The loop over a range of records of the work file -------------------------------------

class FromFractionsWorkFile : public FromFractions {
protected:
    void SetUp() override
    {
        FromFractions::SetUp();
        records::resetZustand();
        ASSERT_TRUE(records::ArbeitsdateiOeffnen());
    }
    void TearDown() override
    {
        records::ArbeitsdateiSchliessen();
        records::resetZustand();
        FromFractions::TearDown();
    }

    // Goes through the shared record buffer, which it overwrites, and sets Nr to the position, so
    // one prepared record can be written to several places.
    void schreiben(std::int32_t nr, const records::ProbenDatensatz& d)
    {
        records::ProbenPuffer() = d;
        records::ProbenPuffer().Nr = nr;
        ASSERT_TRUE(records::DatensatzSchreiben(nr));
    }
    // Returns a copy, so that a later read into the same buffer does not change the result.
    records::ProbenDatensatz lesen(std::int32_t nr)
    {
        EXPECT_TRUE(records::DatensatzLesen(nr));
        return records::ProbenPuffer();
    }

    // As a member it exists before SetUp opens the work file and until after TearDown has closed
    // it.
    TempProgramFolder folder_;
};

TEST_F(FromFractionsWorkFile, TreatsTheRecordsOfDataKind2InTheRange)
{
    const records::ProbenDatensatz gut = messwerte({0, 50, 0, 0, 0, 30, 0, 15, 5});
    records::ProbenDatensatz beschrieben = messwerte({0, 60, 0, 0, 0, 40, 0, 0, 0});
    beschrieben.Datenart = 1;
    beschrieben.Petrographie.set("gG,ms");
    const records::ProbenDatensatz ohneHaupt = messwerte({0, 0, 0, 0, 0, 30, 30, 30, 10});
    schreiben(1, gut);
    schreiben(2, beschrieben);
    schreiben(3, ohneHaupt);
    schreiben(4, gut);
    // The records as stored, with their own numbers; the prepared ones both carry Nr 1.
    const records::ProbenDatensatz zwei = lesen(2);
    const records::ProbenDatensatz vier = lesen(4);

    PetrographieAusKornverteilung(1, 3);

    const records::ProbenDatensatz eins = lesen(1);
    EXPECT_EQ(eins.ErkanntePetrographie.clean(), QStringLiteral("gG,ms4,u2,t1"));
    EXPECT_EQ(eins.Reduktionsregel, 1);
    EXPECT_EQ(eins.Anteil(1, 2), 50.0f);
    EXPECT_EQ(eins.Nr, 1);
    EXPECT_EQ(lesen(2), zwei);
    EXPECT_EQ(lesen(3).Programmhinweis.clean(), QStringLiteral("Keine gültige Hauptkomponente"));
    EXPECT_EQ(lesen(4), vier); // outside the range
}

TEST_F(FromFractionsWorkFile, EmptyRangesAndRecordsBeyondTheEndWriteNothing)
{
    schreiben(1, messwerte({0, 50, 0, 0, 0, 50, 0, 0, 0}));
    const records::ProbenDatensatz vorher = lesen(1);

    PetrographieAusKornverteilung(1, 0); // first above last
    EXPECT_EQ(lesen(1), vorher);

    // Records 2 to 3 do not exist: they read as empty records and are not written.
    PetrographieAusKornverteilung(2, 3);
    // A write to record 2 or 3 would have lengthened the file.
    EXPECT_EQ(records::Arbeitsdatei().count(), 1);
}

} // namespace
} // namespace petrography
