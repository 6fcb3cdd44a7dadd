// Class fractions of the three estimates from the component tables.
#include "petrography/fractions.h"

#include "petrography/components.h"
#include "records/sample_record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace petrography {
namespace {

TEST(Fractions, RoundsToHundredthsHalfToEven)
{
    struct Fall {
        float x, erwartet;
    };
    const Fall faelle[] = {
        {10.125f, 10.12f},                       // exact half: to the even hundredth
        {10.375f, 10.38f},    {12.345f, 12.35f}, // the float lies slightly above 12.345
        {-10.125f, -10.12f},  {33.333333f, 33.33f},
        {0.004f, 0.0f},       {327.67f, 327.67f}, // 32767 hundredths: still a 16-bit integer
        {400.0f, 400.0f},                         // 40000 hundredths cannot be rounded: stays
        {400.125f, 400.125f}, {-400.125f, -400.125f},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(aufHundertstelRunden(f.x), f.erwartet) << f.x;
}

TEST(Fractions, NonFiniteSumsNeverReachTheRecord)
{
    EXPECT_EQ(aufHundertstelRunden(std::numeric_limits<float>::quiet_NaN()), 0.0f);
    EXPECT_EQ(aufHundertstelRunden(std::numeric_limits<float>::infinity()), 0.0f);
    EXPECT_EQ(aufHundertstelRunden(-std::numeric_limits<float>::infinity()), 0.0f);
}

TEST(Fractions, ClassFractionIsMainPlusSecondaryShare)
{
    Komponententabelle hk{}, nk{};
    hk[KomponenteGrobkies][2] = 45;
    nk[KomponenteGrobkies][2] = 5;
    nk[KomponenteSchluff][2] = 20.125f;
    EXPECT_EQ(klassenanteil(hk, nk, 1, 2), 50.0f);  // gG
    EXPECT_EQ(klassenanteil(hk, nk, 7, 2), 20.12f); // U
    EXPECT_EQ(klassenanteil(hk, nk, 0, 2), 0.0f);   // stones: neither share
    EXPECT_EQ(klassenanteil(hk, nk, 1, 1), 0.0f);   // other estimate
}

TEST(Fractions, WritesAll27FractionsInFileOrder)
{
    Komponententabelle hk{}, nk{};
    // Coarse gravel 10 / 20 / 30 % in the lower / mean / upper estimate.
    hk[KomponenteGrobkies][1] = 10;
    hk[KomponenteGrobkies][2] = 20;
    hk[KomponenteGrobkies][3] = 30;
    nk[KomponenteTon][1] = 1.005f;

    records::ProbenDatensatz datensatz;
    for (auto& triple : datensatz.FraktionenVarianten)
        triple.fill(99.0f); // everything is overwritten
    fraktionenSchreiben(hk, nk, datensatz);

    // File order of a class: estimate 3, estimate 2, estimate 1.
    EXPECT_EQ(datensatz.FraktionenVarianten[1][0], 30.0f);
    EXPECT_EQ(datensatz.FraktionenVarianten[1][1], 20.0f);
    EXPECT_EQ(datensatz.FraktionenVarianten[1][2], 10.0f);
    EXPECT_EQ(datensatz.Anteil(8, 1), 1.0f); // 1.005f lies below 1.005
    for (int klasse = 0; klasse < AnzahlKlassen; ++klasse) {
        if (klasse == 1 || klasse == 8)
            continue;
        for (int v = 1; v <= 3; ++v)
            EXPECT_EQ(datensatz.Anteil(klasse, v), 0.0f) << klasse << "/" << v;
    }
}

TEST(Fractions, FinestSandFeedsNoClass)
{
    Komponententabelle hk{}, nk{};
    hk[KomponenteMittelsand][2] = 70;
    nk[KomponenteFeinstsand][2] = 20;
    nk[KomponenteFeinsand][2] = 10;
    records::ProbenDatensatz datensatz;
    fraktionenSchreiben(hk, nk, datensatz);
    float summe = 0;
    for (int klasse = 0; klasse < AnzahlKlassen; ++klasse)
        summe += datensatz.Anteil(klasse, 2);
    EXPECT_EQ(summe, 80.0f);
    EXPECT_EQ(datensatz.Anteil(6, 2), 10.0f); // fS keeps only its own share
}

TEST(Fractions, ProgramWideTablesGoIntoTheRecord)
{
    zustandZuruecksetzen();
    zustand().AnteileHK[KomponenteMittelsand][2] = 52.5f;
    zustand().AnteileNK[KomponenteSchluff][2] = 47.5f;
    records::ProbenDatensatz datensatz;
    KomponentenInFraktionen(datensatz);
    EXPECT_EQ(datensatz.Anteil(5, 2), 52.5f);
    EXPECT_EQ(datensatz.Anteil(7, 2), 47.5f);
    zustandZuruecksetzen();
}

} // namespace
} // namespace petrography
