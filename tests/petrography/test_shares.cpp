// Main-component shares: the 40 % floor of descriptions and the rules for measured class
// fractions above 100 %.
#include "petrography/shares.h"

#include "petrography/components.h"
#include "records/sample_record.h"
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace petrography {
namespace {

// Checks how main-component shares are completed so that main and secondary components together
// make 100 %. Two table-driven tests fill a main table and a secondary table from rows of index
// and percentage, run the completion once, then compare single shares and the column sum.
// Description mode is checked in all three estimates, measured mode in estimate 2. The fixture at
// the end repeats the checks through the program-wide tables and settings, where the rule comes
// from the settings and is also written into the sample record.
struct Wert {
    int index;
    float prozent;
};

// Sums one estimate over both tables. Components count from 1, so row 0 is left out and a share
// written there would show up as a sum below 100.
float summeVariante(const Komponententabelle& hk, const Komponententabelle& nk, int v)
{
    double s = 0;
    for (int k = 1; k <= AnzahlKomponenten; ++k)
        s += hk[k][v] + nk[k][v];
    return static_cast<float>(s);
}

// ---- Descriptions: secondaries given in all three estimates, main shares still 0 ----------

struct BeschreibungFall {
    const char* name;
    // The number of main components, then their indices; zweite is 0 when there is one main
    // component.
    std::int16_t n, erste, zweite;
    std::vector<Wert> neben;         // the same secondaries in every estimate
    // Holds for each main component separately, so 40 with two mains leaves 20 for all secondaries
    // together.
    float hauptErwartet;             // share of each main component
    std::vector<Wert> nebenErwartet; // secondaries afterwards
};

// A main component gets (100 - secondaries) / n, but at least 40. With one main and secondaries of
// 75 the rest would be 25, so the main is set to 40 and the secondaries shrink by 60/75: 40
// becomes 32 and 35 becomes 28. Two mains beside 30 would get 35 each, so both rise to 40 and the
// secondaries shrink by 20/30. Beside 20 they get exactly 40, the boundary at which nothing is
// scaled.
const BeschreibungFall kBeschreibung[] = {
    {"one main, secondaries 30: main takes the rest", 1, 6, 0, {{7, 20}, {9, 10}}, 70, {{7, 20}, {9, 10}}},
    {"one main, secondaries 75: floor 40, secondaries x0.8", 1, 6, 0, {{7, 40}, {9, 35}}, 40, {{7, 32}, {9, 28}}},
    {"one main, secondaries 120: floor 40, secondaries x0.5", 1, 6, 0, {{5, 60}, {9, 60}}, 40, {{5, 30}, {9, 30}}},
    {"two mains, secondaries 30: both 40, secondaries to 20",
     2,
     5,
     7,
     {{9, 20}, {10, 10}},
     40,
     {{9, 40.0f / 3}, {10, 20.0f / 3}}},
    {"two mains, secondaries 20: s exactly 40, nothing raised", 2, 5, 7, {{9, 15}, {10, 5}}, 40, {{9, 15}, {10, 5}}},
    {"one main coarser than its secondary", 1, 7, 0, {{5, 2.5f}}, 97.5f, {{5, 2.5f}}},
};

TEST(Shares, DescriptionGivesMainComponentsTheRestWithAFloorOf40)
{
    for (const auto& f : kBeschreibung) {
        SCOPED_TRACE(f.name);
        Komponententabelle hk{}, nk{};
        for (int v = 1; v <= 3; ++v)
            for (const Wert& w : f.neben)
                nk[w.index][v] = w.prozent;

        anteileVervollstaendigen(hk, nk, f.n, f.erste, f.zweite, ModusBeschreibung, 1);

        for (int v = 1; v <= 3; ++v) {
            SCOPED_TRACE(v);
            EXPECT_FLOAT_EQ(hk[f.erste][v], f.hauptErwartet);
            // With zweite 0 there is no second main component, and row 0 carries no share to
            // compare.
            if (f.zweite > 0) {
                EXPECT_FLOAT_EQ(hk[f.zweite][v], f.hauptErwartet);
            }
            for (const Wert& w : f.nebenErwartet)
                EXPECT_NEAR(nk[w.index][v], w.prozent, 1e-4);
            // The sum runs over all components, so it also catches a share that landed on a
            // component the row does not list.
            EXPECT_NEAR(summeVariante(hk, nk, v), 100.0f, 1e-4);
        }
    }
}

TEST(Shares, DescriptionWithoutSecondariesSplitsTwoMainsByEstimate)
{
    Komponententabelle hk{}, nk{};
    anteileVervollstaendigen(hk, nk, 2, 4, 6, ModusBeschreibung, 1);
    // Lower estimate: the finer main component gets the larger share.
    EXPECT_EQ(hk[4][1], 40.0f);
    EXPECT_EQ(hk[6][1], 60.0f);
    EXPECT_EQ(hk[4][2], 50.0f);
    EXPECT_EQ(hk[6][2], 50.0f);
    EXPECT_EQ(hk[4][3], 60.0f);
    EXPECT_EQ(hk[6][3], 40.0f);
    // Comparing the whole table shows that no secondary share appears where none was given.
    EXPECT_EQ(nk, Komponententabelle{});

    // Fresh tables, because the shares from the two-main call would otherwise count in this one.
    Komponententabelle hk1{}, nk1{};
    anteileVervollstaendigen(hk1, nk1, 1, 9, 0, ModusBeschreibung, 1);
    for (int v = 1; v <= 3; ++v)
        EXPECT_EQ(hk1[9][v], 100.0f);
}

TEST(Shares, DescriptionTreatsEachEstimateOnItsOwn)
{
    // Lower estimate 30 % secondaries, mean 75 %, upper none.
    Komponententabelle hk{}, nk{};
    // Expected per column: 100 - 30 = 70 for the main; 100 - 75 = 25 lies under the floor, so 40
    // with the secondary cut to 60; and 100 where no secondary is given.
    nk[9][1] = 30;
    nk[9][2] = 75;
    anteileVervollstaendigen(hk, nk, 1, 6, 0, ModusBeschreibung, 1);
    EXPECT_FLOAT_EQ(hk[6][1], 70);
    EXPECT_FLOAT_EQ(nk[9][1], 30);
    EXPECT_FLOAT_EQ(hk[6][2], 40);
    EXPECT_FLOAT_EQ(nk[9][2], 60);
    EXPECT_FLOAT_EQ(hk[6][3], 100);
}

// ---- Measured class fractions: estimate 2 alone -------------------------------------------

struct KornverteilungFall {
    const char* name;
    // Matters above 100 %: 1 reduces the secondaries, 2 the main components, 3 both in proportion.
    // Below 100 % the mains take the gap.
    std::int16_t regel;
    std::int16_t n, erste, zweite;
    std::vector<Wert> haupt, neben;
    std::vector<Wert> hauptErwartet, nebenErwartet;
};

const KornverteilungFall kKornverteilung[] = {
    {"110 %, rule 1 scales the secondaries by 2/3",
     1,
     1,
     2,
     0,
     {{2, 80}},
     {{6, 20}, {9, 10}},
     {{2, 80}},
     {{6, 40.0f / 3}, {9, 20.0f / 3}}},
    {"110 %, rule 2 scales the main component by 70/80",
     2,
     1,
     2,
     0,
     {{2, 80}},
     {{6, 20}, {9, 10}},
     {{2, 70}},
     {{6, 20}, {9, 10}}},
    {"110 %, rule 3 scales everything by 100/110",
     3,
     1,
     2,
     0,
     {{2, 80}},
     {{6, 20}, {9, 10}},
     {{2, 8000.0f / 110}},
     {{6, 2000.0f / 110}, {9, 1000.0f / 110}}},
    {"110 %, an unknown rule reduces nothing",
     0,
     1,
     2,
     0,
     {{2, 80}},
     {{6, 20}, {9, 10}},
     {{2, 80}},
     {{6, 20}, {9, 10}}},
    {"95 %: one main component gets the gap", 1, 1, 6, 0, {{6, 60}}, {{7, 35}}, {{6, 65}}, {{7, 35}}},
    {"95 %: two main components share the gap",
     1,
     2,
     5,
     7,
     {{5, 50}, {7, 42}},
     {{9, 3}},
     {{5, 52.5f}, {7, 44.5f}},
     {{9, 3}}},
    {"exactly 100 %: unchanged", 3, 1, 9, 0, {{9, 60}}, {{7, 25}, {10, 15}}, {{9, 60}}, {{7, 25}, {10, 15}}},
    // The main components alone exceed 100 %: the secondaries cannot become negative, they go
    // to 0 and the main components are scaled to 100 % in their proportion.
    {"rule 1, mains 55 + 50 with 3 % secondaries",
     1,
     2,
     2,
     6,
     {{2, 55}, {6, 50}},
     {{9, 3}},
     {{2, 5500.0f / 105}, {6, 5000.0f / 105}},
     {{9, 0}}},
    {"rule 1, mains 60 + 50 without secondaries",
     1,
     2,
     2,
     6,
     {{2, 60}, {6, 50}},
     {},
     {{2, 6000.0f / 110}, {6, 5000.0f / 110}},
     {}},
    {"rule 1, mains exactly 100 with 5 % secondaries",
     1,
     2,
     2,
     6,
     {{2, 60}, {6, 40}},
     {{9, 5}},
     {{2, 60}, {6, 40}},
     {{9, 0}}},
    // The same for rule 2 when the secondaries alone reach 100 %.
    {"rule 2, secondaries 117 % beside a main of 40",
     2,
     1,
     2,
     0,
     {{2, 40}},
     {{5, 39}, {6, 39}, {9, 39}},
     {{2, 0}},
     {{5, 3900.0f / 117}, {6, 3900.0f / 117}, {9, 3900.0f / 117}}},
};

TEST(Shares, MeasuredFractionsAreBroughtToExactly100ByTheRule)
{
    for (const auto& f : kKornverteilung) {
        SCOPED_TRACE(f.name);
        Komponententabelle hk{}, nk{};
        for (const Wert& w : f.haupt)
            hk[w.index][2] = w.prozent;
        for (const Wert& w : f.neben)
            nk[w.index][2] = w.prozent;

        anteileVervollstaendigen(hk, nk, f.n, f.erste, f.zweite, ModusKornverteilung, f.regel);

        for (const Wert& w : f.hauptErwartet)
            EXPECT_NEAR(hk[w.index][2], w.prozent, 1e-4) << "main " << w.index;
        for (const Wert& w : f.nebenErwartet)
            EXPECT_NEAR(nk[w.index][2], w.prozent, 1e-4) << "secondary " << w.index;
        for (int k = 1; k <= AnzahlKomponenten; ++k) {
            EXPECT_GE(hk[k][2], 0.0f);
            EXPECT_GE(nk[k][2], 0.0f);
            // Infinity would pass the comparisons with 0, so it is excluded here. The row without
            // secondaries is the critical one, since a scale factor formed from their sum would
            // divide by 0.
            EXPECT_TRUE(std::isfinite(hk[k][2]) && std::isfinite(nk[k][2]));
        }
        // An unknown rule leaves the 110 % standing, so the sum is checked for rules 1 to 3.
        if (f.regel >= 1 && f.regel <= 3) {
            EXPECT_NEAR(summeVariante(hk, nk, 2), 100.0f, 1e-4);
        }
    }
}

TEST(Shares, MeasuredFractionsLeaveEstimates1And3Alone)
{
    Komponententabelle hk{}, nk{};
    // Columns 1 and 3 are far from 100 %, so any completion of them would change these values.
    hk[6][1] = 30;
    nk[9][3] = 7;
    hk[6][2] = 90; // 90 % in estimate 2 only
    anteileVervollstaendigen(hk, nk, 1, 6, 0, ModusKornverteilung, 1);
    EXPECT_EQ(hk[6][2], 100.0f);
    EXPECT_EQ(hk[6][1], 30.0f);
    EXPECT_EQ(nk[9][3], 7.0f);
}

// ---- The form on the program-wide tables ----------------------------------------------------

class SharesState : public ::testing::Test {
protected:
    // Settings and tables are shared by the whole program, so each test starts from a reset state.
    void SetUp() override
    {
        settings::resetEinstellungen();
        zustandZuruecksetzen();
    }
    void TearDown() override
    {
        // Resetting again keeps a changed rule or filled table from reaching later tests.
        settings::resetEinstellungen();
        zustandZuruecksetzen();
    }
};

TEST_F(SharesState, RecordKeepsTheRuleEvenWithoutAReduction)
{
    // 7 is no known rule, yet the record must carry the value of the setting unchanged.
    for (const std::int16_t regel : {std::int16_t(1), std::int16_t(2), std::int16_t(3), std::int16_t(7)}) {
        SCOPED_TRACE(regel);
        settings::einstellungen().UeberschreitungRegel = regel;
        zustandZuruecksetzen();
        // Exactly 100 %, so no rule has anything to reduce and the share must stay as it is.
        zustand().AnteileHK[6][2] = 100;
        records::ProbenDatensatz datensatz;
        HauptkomponentenAnteile(datensatz, 1, 6, 0, ModusKornverteilung);
        EXPECT_EQ(datensatz.Reduktionsregel, regel);
        EXPECT_EQ(zustand().AnteileHK[6][2], 100.0f);
    }
}

TEST_F(SharesState, UsesTheRuleOfTheSettings)
{
    settings::einstellungen().UeberschreitungRegel = 2;
    // 80 + 30 = 110, so rule 2 lowers the main to 70 and leaves the secondary at 30.
    zustand().AnteileHK[2][2] = 80;
    zustand().AnteileNK[6][2] = 30;
    records::ProbenDatensatz datensatz;
    HauptkomponentenAnteile(datensatz, 1, 2, 0, ModusKornverteilung);
    EXPECT_FLOAT_EQ(zustand().AnteileHK[2][2], 70);
    EXPECT_FLOAT_EQ(zustand().AnteileNK[6][2], 30);

    // A description sets the record's rule too.
    zustandZuruecksetzen();
    zustand().AnteileNK[9][1] = 10;
    // A new record, so the rule found in it must come from the description call.
    records::ProbenDatensatz beschreibung;
    HauptkomponentenAnteile(beschreibung, 1, 6, 0, ModusBeschreibung);
    EXPECT_EQ(beschreibung.Reduktionsregel, 2);
    EXPECT_FLOAT_EQ(zustand().AnteileHK[6][1], 90);
}

} // namespace
} // namespace petrography
