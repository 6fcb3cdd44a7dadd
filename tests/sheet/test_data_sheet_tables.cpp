// The data sheet's value tables: labels, number patterns in the user's locale, the range rule
// and the single-value marker, the remarks lines, and the order in which the cells are printed.
#include "sheet/data_sheet_tables.h"
#include "sheet/data_sheet_test_support.h"
#include "support/computed_records.h"

#include "platform/numbers.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

using namespace sheet;
using namespace sheet::testing_support;
using diagram::testing_support::gedruckteTexte;

namespace {

QStringList labels(const std::vector<Tabellenzeile>& zeilen)
{
    QStringList l;
    for (const Tabellenzeile& z : zeilen)
        l << z.label;
    return l;
}

QStringList werte(const std::vector<Tabellenzeile>& zeilen)
{
    QStringList w;
    for (const Tabellenzeile& z : zeilen)
        w << z.wert;
    return w;
}

// A record with the results of the worked examples.
records::ProbenDatensatz ergebnisse()
{
    records::ProbenDatensatz r = beschrifteterDatensatz();
    r.U = 3.2f, r.UMin = 2.8f, r.UMax = 4.1f;
    r.DG = 0.2f, r.DGMin = 0.12f, r.DGMax = 0.31f;
    r.kf = 1.2e-4f, r.kfMin = 8.5e-5f, r.kfMax = 2.1e-4f;
    r.DX = 0.25f;
    r.p = 0.25f, r.pMin = 0.2f, r.pMax = 0.3f;
    r.D95 = 4.0f, r.D3 = 0.0051f, r.D2 = 0.0049f;
    return r;
}

class Tabellen : public DatenblattTest {};

} // namespace

TEST(DatenblattTabellen, LabelsOfTheThreeTables)
{
    const records::ProbenDatensatz r;
    EXPECT_EQ(labels(tabelle1(r, false)),
              (QStringList{"Probe:", "Bezeichnung:", "", "Petrographie:", "Vorbehandlung:", "Erkannte Petrographie:", "",
                           "Bodenklassifikation (DIN 18196):", "Petrographie (DIN 14688):", "Kornkennzahl (DIN 4022):",
                           "Ungleichförmigkeit:", "Wasserdurchlässigkeit:", "Schrankenwert:", "Maßgebl. Korndurchm. dg:",
                           "", "kf-Wert:", "Verfahren:", "Fehlerausgabe:", "", "", ""}));
    EXPECT_EQ(labels(tabelle2(r, false)),
              (QStringList{"Porosität:", "Nutzporosität:", "Porenzahl:", "Krümmungszahl:", "", "Median (TRASK):",
                           "Mittlere Korngröße (TRASK):", "Sortierung (TRASK):", "Schiefe (TRASK):",
                           "Kurtosis (nach KELLEY):", "Kennkorn Bieske:"}));
    EXPECT_EQ(labels(tabelle3(r)),
              (QStringList{"> 63 mm (Stein):", "", "> 20 mm (Grobkies):", "> 6.3 mm (Mittelkies):", "> 2 mm (Feinkies):", "",
                           "> 0.63 mm (Grobsand):", "> 0.2 mm (Mittelsand):", "> 0.063 mm (Feinsand):", "",
                           "> 0.002 mm (Schluff):", "< 0.002 mm (Ton):", "", "D95:", "D90:", "D84:", "D80:", "",
                           "D75 (Q3):", "D60:", "D50 (Q2):", "D30:", "", "D25 (Q1):", "D20:", "D17:", "D16:", "", "D10:",
                           "D5:", "D4:", "D3:", "D2:"}));
}

TEST(DatenblattTabellen, RangesAndSingleValuesInTheUsersLocale)
{
    const records::ProbenDatensatz r = ergebnisse();
    struct Case {
        bool einzelwerte;
        const char* ungleich;
        const char* dg;
        const char* kf;
        const char* porositaet;
    };
    const Case cases[] = {
        {false, "3,20 (2,80 - 4,10)", "0,12 - 0,31", "1,20E-04 (8,50E-05 - 2,10E-04)", "0,20 - 0,30"},
        {true, "3,20", "0,20", "1,20E-04", "0,25"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.einzelwerte);
        const QStringList t1 = werte(tabelle1(r, c.einzelwerte));
        EXPECT_EQ(t1[10], c.ungleich);
        EXPECT_EQ(t1[13], c.dg);
        EXPECT_EQ(t1[15], c.kf);
        // The threshold diameter never shows a range.
        EXPECT_EQ(t1[12], "0,25");
        EXPECT_EQ(werte(tabelle2(r, c.einzelwerte))[0], c.porositaet);
    }
    // Fractions of the mean estimate with one decimal, D-values with two; below 0.01 mm (silt
    // and clay) a D-value shows three significant digits instead of "0,00".
    const QStringList t3 = werte(tabelle3(r));
    EXPECT_EQ(t3[0], "0,0 %");
    EXPECT_EQ(t3[7], "35,0 %");
    EXPECT_EQ(t3[11], "3,0 %");
    EXPECT_EQ(t3[13], "4,00 mm");
    EXPECT_EQ(t3[31], "0,00510 mm");
    EXPECT_EQ(t3[32], "0,00490 mm");
}

TEST(DatenblattTabellen, DValuesBelowOneHundredthOfAMillimetreShowThreeSignificantDigits)
{
    struct Case {
        float d;
        const char* text;
    };
    const Case cases[] = {
        {0.0012f, "0,00120 mm"}, {0.0029f, "0,00290 mm"}, {0.0041f, "0,00410 mm"}, {0.0004f, "0,000400 mm"},
        {0.00999f, "0,00999 mm"}, {0.009996f, "0,01 mm"},  // rounds up to 0.01: two decimals
        {0.01f, "0,01 mm"},       {0.063f, "0,06 mm"},     {0.0f, "0,00 mm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d);
        records::ProbenDatensatz r;
        r.D10 = c.d;
        EXPECT_EQ(werte(tabelle3(r))[28], c.text);
    }
    // A fine silt computed from its fractions: no D-value of the first list reads "0,00 mm".
    const records::ProbenDatensatz schluff = diagram::testing_support::berechneterDatensatz(
        {0, 0, 0, 0, 0, 0, 1, 94, 5}, {0, 0, 0, 0, 0, 0, 1, 94, 5}, {0, 0, 0, 0, 0, 0, 1, 94, 5});
    const QStringList t3 = werte(tabelle3(schluff));
    for (int zeile : {19, 20, 21, 24, 25, 28, 30, 31, 32})
        EXPECT_NE(t3[zeile], "0,00 mm") << zeile;
}

TEST(DatenblattTabellen, AnEmptyRecordPrintsEmptyTextsAndZeros)
{
    const records::ProbenDatensatz r;
    const QStringList t1 = werte(tabelle1(r, false));
    EXPECT_EQ(t1[0], "");
    EXPECT_EQ(t1[10], "0,00 (0,00 - 0,00)");
    EXPECT_EQ(t1[15], "0,00E+00 (0,00E+00 - 0,00E+00)");
    EXPECT_EQ(t1[17], "");
    EXPECT_EQ(werte(tabelle2(r, true))[10], "0,00");
    EXPECT_EQ(werte(tabelle3(r))[0], "0,0 %");
    EXPECT_EQ(werte(tabelle3(r))[32], "0,00 mm");
}

TEST(DatenblattTabellen, TheRemarksStandWholeBesideFehlerausgabeAndTheirThreeEmptyRows)
{
    // The drawing breaks them between words into these four rows (test_texts_fit.cpp).
    const QString z60 = QString(59, QChar('a')) + QChar('b');
    const QString lang = z60 + QString(60, QChar('c')) + QString(60, QChar('d')) + QString(60, QChar('e')) +
                         QStringLiteral("0123456789");
    for (const QString& text :
         {QString(), z60, lang, QStringLiteral("Die Ungleichförmigkeit liegt außerhalb des Gültigkeitsbereichs.")}) {
        SCOPED_TRACE(text.size());
        records::ProbenDatensatz r;
        r.Programmhinweis.set(text);
        const std::vector<Tabellenzeile> t1 = tabelle1(r, false);
        EXPECT_EQ(labels(t1).mid(17), (QStringList{"Fehlerausgabe:", "", "", ""}));
        EXPECT_EQ(werte(t1).mid(17), (QStringList{text, "", "", ""}));
    }
}

TEST_F(Tabellen, TheSingleValueMarkerAndKey7ChooseSingleValues)
{
    struct Case {
        const char* name;
        float mittelsand;     // % of medium sand in the mean estimate, the rest fine sand
        std::array<int16_t, 6> schluessel;  // the flags of the keys 1, 2, 3, 4, 5, 7
        bool einzelwerte;
    };
    const Case cases[] = {
        {"one class at exactly 100 %", 100.0f, {-1, 0, 0, 0, 0, 0}, true},
        {"one class at 99.99 %", 99.99f, {-1, 0, 0, 0, 0, 0}, false},
        {"key 7 chosen", 60.0f, {0, 0, 0, 0, 0, 1}, true},
        {"key 7 with the factory flag -1 counts as not chosen", 60.0f, {-1, 0, 0, 0, 0, -1}, false},
        // The key is read by the one rule of the settings: the first set flag, here key 1's.
        {"flags of keys 1 and 7: key 1", 60.0f, {-1, 0, 0, 0, 0, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings::resetEinstellungen();
        e().Ansicht = 2;
        e().BeschreibungsSchluessel = c.schluessel;
        records::ProbenDatensatz r = ergebnisse();
        for (int k = 0; k < records::kClassCount; ++k)
            r.Anteil(k, records::VarianteMittel) = 0.0f;
        r.Anteil(5, records::VarianteMittel) = c.mittelsand;
        r.Anteil(6, records::VarianteMittel) = 100.0f - c.mittelsand;
        aktuell(r);
        platform::RecordingSurface papier;
        BlattZeichnen(kZielDrucker, papier);
        const QStringList texte = gedruckteTexte(papier);
        EXPECT_EQ(texte.contains("3,20"), c.einzelwerte);
        EXPECT_EQ(texte.contains("3,20 (2,80 - 4,10)"), !c.einzelwerte);
        EXPECT_EQ(texte.contains("0,25"), true);
        EXPECT_EQ(texte.contains("0,20 - 0,30"), !c.einzelwerte);
        // The fraction rows show the mean estimate either way.
        EXPECT_TRUE(texte.contains(platform::formatPattern(c.mittelsand, 1) + " %"));
    }
}

TEST_F(Tabellen, EachTablePrintsItsLabelsThenItsValuesFromTheTopDown)
{
    aktuell(ergebnisse());
    platform::RecordingSurface papier;
    BlattZeichnen(kZielDrucker, papier);
    const QStringList texte = gedruckteTexte(papier);
    const int start = texte.indexOf("Porosität:");
    ASSERT_GE(start, 0);
    EXPECT_EQ(texte.mid(start, 12),
              (QStringList{"Porosität:", "Nutzporosität:", "Porenzahl:", "Krümmungszahl:", "Median (TRASK):",
                           "Mittlere Korngröße (TRASK):", "Sortierung (TRASK):", "Schiefe (TRASK):",
                           "Kurtosis (nach KELLEY):", "Kennkorn Bieske:", "0,20 - 0,30", texte[start + 11]}));
    // Table 1 is complete before table 2 begins, table 2 before table 3.
    EXPECT_LT(texte.indexOf("Beyer (1964)"), start);
    EXPECT_LT(start, texte.indexOf("> 63 mm (Stein):"));
}
