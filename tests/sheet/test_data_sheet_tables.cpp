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

// The list keeps one entry per row, empty labels included, so an index in it is the row's index in
// the table. Comparing the whole list therefore notices a missing, an added and a moved row alike.
QStringList labels(const std::vector<TableRow>& zeilen)
{
    QStringList l;
    for (const TableRow& z : zeilen)
        l << z.label;
    return l;
}

// The tests pick single values out of this list by row index, counted from 0 with the empty rows
// included: in table 1 row 10 is the Ungleichförmigkeit and row 15 the kf-Wert.
QStringList werte(const std::vector<TableRow>& zeilen)
{
    QStringList w;
    for (const TableRow& z : zeilen)
        w << z.value;
    return w;
}

// A record with the results of the worked examples.
records::ProbenDatensatz ergebnisse()
{
    // The grain fractions are not set below, so those expected later (35,0 % medium sand, 3,0 %
    // clay) come from this base record. A change to them there shows up in the fraction rows here.
    records::ProbenDatensatz r = beschrifteterDatensatz();
    // Estimate, lower end and upper end differ in every range, so a printed text tells which of
    // them were used: 3,20 is the estimate, 2,80 and 4,10 are the ends.
    r.U = 3.2f, r.UMin = 2.8f, r.UMax = 4.1f;
    r.DG = 0.2f, r.DGMin = 0.12f, r.DGMax = 0.31f;
    r.kf = 1.2e-4f, r.kfMin = 8.5e-5f, r.kfMax = 2.1e-4f;
    // The threshold diameter and the porosity share the value 0.25 on purpose of the comparison:
    // they read "0,2500" and "0,25", so the number of decimals belongs to the row and not to the
    // value.
    r.DX = 0.25f;
    r.p = 0.25f, r.pMin = 0.2f, r.pMax = 0.3f;
    // D3 and D2 lie on either side of 0.005, so three decimals round one down and the other up to
    // the same "0,005 mm".
    r.D95 = 4.0f, r.D3 = 0.0051f, r.D2 = 0.0049f;
    return r;
}

// GoogleTest wants one fixture class per suite name, so the tests that need the fixture carry this
// name and the plain ones DatenblattTabellen. Tests that change the settings or draw the sheet
// belong here.
class Tabellen : public DatenblattTest { };

} // namespace

TEST(DatenblattTabellen, LabelsOfTheThreeTables)
{
    // A default record is enough, since the labels do not depend on computed results.
    const records::ProbenDatensatz r;
    // The second argument chooses the single values (true) or the ranges (false). Table 3 has no
    // such argument. This list also fixes table 1 at 21 rows; whoever adds or moves a row must
    // adjust the row numbers in the tests below.
    EXPECT_EQ(labels(table1(r, false)), (QStringList{"Probe:",
                                                     "Bezeichnung:",
                                                     "",
                                                     "Petrographie:",
                                                     "Vorbehandlung:",
                                                     "Erkannte Petrographie:",
                                                     "",
                                                     "Bodenklassifikation (DIN 18196):",
                                                     "Petrographie (DIN 14688):",
                                                     "Kornkennzahl (DIN 4022):",
                                                     "Ungleichförmigkeit:",
                                                     "Wasserdurchlässigkeit:",
                                                     "Schrankenwert:",
                                                     "Maßgebl. Korndurchm. dg:",
                                                     "",
                                                     "kf-Wert:",
                                                     "Verfahren:",
                                                     "Fehlerausgabe:",
                                                     "",
                                                     "",
                                                     ""}));
    EXPECT_EQ(labels(table2(r, false)),
              (QStringList{"Porosität:", "Nutzporosität:", "Porenzahl:", "Krümmungszahl:", "",
                           "Median (TRASK):", "Mittlere Korngröße (TRASK):", "Sortierung (TRASK):", "Schiefe (TRASK):",
                           "Kurtosis (nach KELLEY):", "Kennkorn Bieske:"}));
    // The empty rows count too: they put clay at row 11, D95 at 13, D10 at 28 and D2 at 32, the
    // numbers used in the tests below.
    EXPECT_EQ(labels(table3(r)), (QStringList{"> 63 mm (Stein):",
                                              "",
                                              "> 20 mm (Grobkies):",
                                              "> 6.3 mm (Mittelkies):",
                                              "> 2 mm (Feinkies):",
                                              "",
                                              "> 0.63 mm (Grobsand):",
                                              "> 0.2 mm (Mittelsand):",
                                              "> 0.063 mm (Feinsand):",
                                              "",
                                              "> 0.002 mm (Schluff):",
                                              "< 0.002 mm (Ton):",
                                              "",
                                              "D95:",
                                              "D90:",
                                              "D84:",
                                              "D80:",
                                              "",
                                              "D75 (Q3):",
                                              "D60:",
                                              "D50 (Q2):",
                                              "D30:",
                                              "",
                                              "D25 (Q1):",
                                              "D20:",
                                              "D17:",
                                              "D16:",
                                              "",
                                              "D10:",
                                              "D5:",
                                              "D4:",
                                              "D3:",
                                              "D2:"}));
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
    // Ranges come in two forms. U and kf show the estimate and then the range in brackets; dg and
    // the porosity show the range alone, so the dg estimate of 0.2 appears only with single
    // values.
    const Case cases[] = {
        {false, "3,20 (2,80 - 4,10)", "0,12 - 0,31", "1,20E-04 (8,50E-05 - 2,10E-04)", "0,20 - 0,30"},
        {true, "3,20", "0,20", "1,20E-04", "0,25"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.einzelwerte);
        const QStringList t1 = werte(table1(r, c.einzelwerte));
        EXPECT_EQ(t1[10], c.ungleich);
        EXPECT_EQ(t1[13], c.dg);
        EXPECT_EQ(t1[15], c.kf);
        // The threshold diameter never shows a range; it lies on a grid of 0.0001 mm.
        EXPECT_EQ(t1[12], "0,2500");
        EXPECT_EQ(werte(table2(r, c.einzelwerte))[0], c.porositaet);
    }
    // Fractions of the mean estimate with one decimal, D-values with three (their grid); a value
    // off the grid below 0.01 mm reads in the pattern too, which shows it as not 0.
    const QStringList t3 = werte(table3(r));
    // A fraction of 0 reads as a number here because the record holds other fractions; in a record
    // without any, the same row reads "–".
    EXPECT_EQ(t3[0], "0,0 %");
    EXPECT_EQ(t3[7], "35,0 %");
    EXPECT_EQ(t3[11], "3,0 %");
    EXPECT_EQ(t3[13], "4,000 mm");
    EXPECT_EQ(t3[31], "0,005 mm");
    EXPECT_EQ(t3[32], "0,005 mm");
}

TEST(DatenblattTabellen, DiametersShowTheResolutionOfTheGridThatFoundThem)
{
    // D-values and the TRASK median and mean lie on the grid of 0.001 mm, dk and the threshold
    // diameter on 0.0001 mm, dg on 0.02 mm: each with as many decimals, so none reads "0,00".
    struct Case {
        const char* name;
        // The pointer to member lets each case fill exactly one field of an otherwise default
        // record, so no other result can influence the row under test.
        float records::ProbenDatensatz::*feld;
        float wert;
        // The table is numbered from 1, the row from 0 with the empty rows counted.
        int tabelle, zeile;
        const char* text;
    };
    const Case cases[] = {
        {"D10 of a silt", &records::ProbenDatensatz::D10, 0.002f, 3, 28, "0,002 mm"},
        {"D10 of a fine sand", &records::ProbenDatensatz::D10, 0.012f, 3, 28, "0,012 mm"},
        {"D80 above 1 mm", &records::ProbenDatensatz::D80, 1.0109907f, 3, 16, "1,011 mm"},
        {"D2 not reached", &records::ProbenDatensatz::D2, 0.0f, 3, 32, "–"},
        {"threshold diameter", &records::ProbenDatensatz::DX, 0.0024f, 1, 12, "0,0024"},
        {"dg", &records::ProbenDatensatz::DG, 0.3f, 1, 13, "0,30"},
        {"TRASK median", &records::ProbenDatensatz::MdTRASK, 0.006f, 2, 5, "0,006"},
        {"TRASK mean", &records::ProbenDatensatz::MTRASK, 0.008f, 2, 6, "0,008"},
        {"TRASK sorting", &records::ProbenDatensatz::SoTRASK, 1.414f, 2, 7, "1,41"},
        {"dk of a clay", &records::ProbenDatensatz::KennkornDk, 0.0018f, 2, 10, "0,0018"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        records::ProbenDatensatz r;
        r.*c.feld = c.wert;
        // Single values are asked for because only the estimate is set: dg then reads "0,30" from
        // DG itself, without needing its two range ends.
        const QStringList t = c.tabelle == 1   ? werte(table1(r, true))
                              : c.tabelle == 2 ? werte(table2(r, true))
                                               : werte(table3(r));
        EXPECT_EQ(t[c.zeile], c.text);
    }
    // Fine soils computed from their descriptions and a pure clay: no diameter that is not 0
    // reads as 0, and one that is 0 (not reached) reads "–".
    for (const records::ProbenDatensatz& r :
         {diagram::testing_support::beschriebenerDatensatz("U, t"),
          diagram::testing_support::beschriebenerDatensatz("U;t5,fs1"), diagram::testing_support::reinerTon()}) {
        SCOPED_TRACE(r.Petrographie.clean().toStdString());
        const QStringList t1 = werte(table1(r, true)), t2 = werte(table2(r, true)), t3 = werte(table3(r));
        // Each number is paired with the text of its own row, so a wrong row index here would
        // compare a diameter with a neighbour's text.
        const std::pair<float, QString> durchmesser[] = {
            {r.DX, t1[12]},  {r.MdTRASK, t2[5]}, {r.MTRASK, t2[6]}, {r.KennkornDk, t2[10]}, {r.D95, t3[13]},
            {r.D80, t3[16]}, {r.D60, t3[19]},    {r.D50, t3[20]},   {r.D30, t3[21]},        {r.D25, t3[23]},
            {r.D20, t3[24]}, {r.D10, t3[28]},    {r.D5, t3[29]},    {r.D2, t3[32]},
        };
        for (const auto& [wert, text] : durchmesser) {
            SCOPED_TRACE(text.toStdString());
            // The comparison with exactly 0 is intended, as 0 stands for a diameter that was not
            // reached. The dash is no number, so this case must leave the loop before the parsing
            // below.
            if (wert == 0.0f) {
                EXPECT_EQ(text, QStringLiteral("–"));
                continue;
            }
            bool ok = false;
            // Only the part before the first space is parsed: "0,012 mm" gives "0,012", while the
            // texts of tables 1 and 2, which carry no unit, pass whole.
            const double gelesen = platform::parseNumber(text.section(QChar(' '), 0, 0), &ok);
            // The checks below mean nothing if the text was not a number, so the test stops here.
            ASSERT_TRUE(ok);
            EXPECT_EQ(gelesen == 0.0, wert == 0.0f);
            // Three decimals may be off by half a step, 0.0005; the remaining 0.00001 leaves room
            // for float rounding. Rows with four decimals pass the same limit easily.
            EXPECT_NEAR(gelesen, wert, 0.00051);
        }
    }
}

TEST_F(Tabellen, ARangeWithAnEndNotComputedShowsTheValueAlone)
{
    // Ranges whose end is 0 were not computed (here: no upper kf for clay of 40 %, or a switch
    // off): the value alone, never a range to or from 0. The record keeps its fields.
    struct Case {
        const char* name;
        float records::ProbenDatensatz::*feld;
        int tabelle, zeile;
        const char* text;
    };
    // One end set to 0 is enough to drop the range, whichever end it is. For dg and the porosity
    // the estimate then takes the place of a range that would not have shown it.
    const Case cases[] = {
        {"kf max", &records::ProbenDatensatz::kfMax, 1, 15, "1,20E-04"},
        {"kf min", &records::ProbenDatensatz::kfMin, 1, 15, "1,20E-04"},
        {"U min", &records::ProbenDatensatz::UMin, 1, 10, "3,20"},
        {"dg max", &records::ProbenDatensatz::DGMax, 1, 13, "0,20"},
        {"n min", &records::ProbenDatensatz::pMin, 2, 0, "0,25"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The record is built anew for each case, so only one end is 0 at a time.
        records::ProbenDatensatz r = ergebnisse();
        r.*c.feld = 0.0f;
        // Ranges are asked for, so a single value in the row can only come from the missing end.
        const QStringList t = c.tabelle == 1 ? werte(table1(r, false)) : werte(table2(r, false));
        EXPECT_EQ(t[c.zeile], c.text);
        EXPECT_EQ(r.*c.feld, 0.0f);
    }

    // From descriptions, drawn with key 1 chosen: «U;t5,fs1» has no upper kf (40 % clay); the key
    // 7 sample «U80,T20» has no lower and upper estimate, so none of its rows shows a range.
    struct Probe {
        const char* beschreibung;
        // Texts that must be printed, and texts that must not.
        QStringList da, nicht;
    };
    const Probe proben[] = {
        {"U;t5,fs1",
         {"3,98E-08", "2,00", "0,34"},
         {"3,98E-08 (3,98E-08 - 0,00E+00)", "2,00 (0,00 - 2,00)", "0,00 - 0,34"}},
        {"U80,T20", {"3,98E-08", "–", "0,009", "0,0251"}, {"82,90 - 82,90", "0,009 - 83,010", "0,00 - 0,34"}},
    };
    for (const Probe& p : proben) {
        SCOPED_TRACE(p.beschreibung);
        // The settings are shared between the samples, so they are reset before the view is chosen
        // and the record made current; the drawing then uses both.
        settings::resetEinstellungen();
        // View 2 is the data sheet, view 1 the diagram.
        e().Ansicht = 2;
        aktuell(diagram::testing_support::beschriebenerDatensatz(p.beschreibung));
        platform::RecordingSurface papier;
        BlattZeichnen(kZielDrucker, papier);
        const QStringList texte = gedruckteTexte(papier);
        // The list is searched for whole texts, not parts of them: "2,00" is not found inside
        // "2,00 (0,00 - 2,00)", so a range cannot pass for the single value.
        for (const QString& t : p.da)
            EXPECT_TRUE(texte.contains(t)) << t.toStdString() << "\n" << texte.join(" | ").toStdString();
        for (const QString& t : p.nicht)
            EXPECT_FALSE(texte.contains(t)) << t.toStdString();
        for (const QString& t : texte)
            EXPECT_FALSE(t.contains(QStringLiteral("0,00E+00)")) || t.contains(QStringLiteral("(0,00 -")))
                << t.toStdString();
    }
}

TEST(DatenblattTabellen, AnEmptyRecordPrintsEmptyTextsAndDashes)
{
    // Nothing was computed: every result reads "–", and so do the fractions of a record that
    // holds none.
    const records::ProbenDatensatz r;
    const QStringList t1 = werte(table1(r, false));
    // Text fields stay empty, and so do the remarks in row 17; the dash is kept for results.
    EXPECT_EQ(t1[0], "");
    EXPECT_EQ(t1[10], "–");
    EXPECT_EQ(t1[15], "–");
    EXPECT_EQ(t1[17], "");
    EXPECT_EQ(werte(table2(r, true))[10], "–");
    EXPECT_EQ(werte(table3(r))[0], "–");
    // The dash stands without the unit mm.
    EXPECT_EQ(werte(table3(r))[32], "–");
}

TEST(DatenblattTabellen, TheRemarksStandWholeBesideFehlerausgabeAndTheirThreeEmptyRows)
{
    // The drawing breaks them between words into these four rows (test_texts_fit.cpp).
    const QString z60 = QString(59, QChar('a')) + QChar('b');
    // This makes 250 characters without a space, so there is no word boundary to break at; the
    // table must still hand the text over in one piece.
    const QString lang = z60 + QString(60, QChar('c')) + QString(60, QChar('d')) + QString(60, QChar('e'))
                         + QStringLiteral("0123456789");
    for (const QString& text :
         {QString(), z60, lang, QStringLiteral("Die Ungleichförmigkeit liegt außerhalb des Gültigkeitsbereichs.")}) {
        SCOPED_TRACE(text.size());
        records::ProbenDatensatz r;
        r.Programmhinweis.set(text);
        const std::vector<TableRow> t1 = table1(r, false);
        // Taking everything from row 17 to the end also checks that the table ends after the three
        // empty rows.
        EXPECT_EQ(labels(t1).mid(17), (QStringList{"Fehlerausgabe:", "", "", ""}));
        EXPECT_EQ(werte(t1).mid(17), (QStringList{text, "", "", ""}));
    }
}

TEST_F(Tabellen, TheSingleValueMarkerAndKey7ChooseSingleValues)
{
    struct Case {
        const char* name;
        float mittelsand;                  // % of medium sand in the mean estimate, the rest fine sand
        std::array<int16_t, 6> schluessel; // the flags of the keys 1, 2, 3, 4, 5, 7
        bool einzelwerte;
    };
    // The printed percentage cannot decide: 99.99 with one decimal reads "100,0 %" just like 100,
    // yet it keeps the ranges. The key cases use 60 % so that the rule for a single class cannot
    // be what chooses the single values.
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
        // All six flags are replaced, so nothing of the reset selection remains; key 7 is the last
        // entry, index 5.
        e().BeschreibungsSchluessel = c.schluessel;
        records::ProbenDatensatz r = ergebnisse();
        // The base record brings its own fractions. They are cleared first so that the two classes
        // set below make up the full 100 %.
        for (int k = 0; k < records::kClassCount; ++k)
            r.Anteil(k, records::VarianteMittel) = 0.0f;
        // Class 5 is medium sand and class 6 fine sand: 60 gives 60 % and 40 %, 100 leaves the
        // fine sand at 0.
        r.Anteil(5, records::VarianteMittel) = c.mittelsand;
        r.Anteil(6, records::VarianteMittel) = 100.0f - c.mittelsand;
        aktuell(r);
        platform::RecordingSurface papier;
        BlattZeichnen(kZielDrucker, papier);
        const QStringList texte = gedruckteTexte(papier);
        // Both forms are checked, each as a whole text, so exactly one of them must be on the
        // sheet.
        EXPECT_EQ(texte.contains("3,20"), c.einzelwerte);
        EXPECT_EQ(texte.contains("3,20 (2,80 - 4,10)"), !c.einzelwerte);
        // The threshold diameter is the control: it reads the same in both modes.
        EXPECT_EQ(texte.contains("0,2500"), true);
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
    const qsizetype start = texte.indexOf("Porosität:");
    // The index is used to cut the list below, so the test must stop if the label was not printed.
    ASSERT_GE(start, 0);
    // Ten labels follow each other although table 2 has eleven rows: the empty label after the
    // Krümmungszahl leaves no text. The first value, the porosity range, comes directly after the
    // last label.
    EXPECT_EQ(texte.mid(start, 12),
              (QStringList{"Porosität:", "Nutzporosität:", "Porenzahl:", "Krümmungszahl:", "Median (TRASK):",
                           "Mittlere Korngröße (TRASK):", "Sortierung (TRASK):", "Schiefe (TRASK):",
                           "Kurtosis (nach KELLEY):", "Kennkorn Bieske:", "0,20 - 0,30", texte[start + 11]}));
    // Table 1 is complete before table 2 begins, table 2 before table 3.
    EXPECT_LT(texte.indexOf("Beyer (1964)"), start);
    // The first label of table 3 marks where that table begins.
    EXPECT_LT(start, texte.indexOf("> 63 mm (Stein):"));
}
