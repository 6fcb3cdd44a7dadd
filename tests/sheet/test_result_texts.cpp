// The results on the data sheet, in the diagram's legend and statistics table and in the labels
// of its guide lines, by their one rule: each field in its pattern, with more places only where
// the pattern would show a value that is not 0 as zeros; a value that was not computed (0, or no
// number at all) reads "–"; a value is never replaced by an end of its range, and an end of a
// range keeps its side, "–" standing for the one not computed; single values or ranges are
// chosen alike for the sheet and the legend; and no number is cut. Table tests on the sheet's
// rows and the legend's cells, the texts drawn for the described silt «U,t5,fs1» and the gravel
// «gG, mG, fg2, t, gg2, s3» computed by Beyer (1964), and pictures.
#include "diagram/composition.h"
#include "diagram/guide_lines.h"
#include "diagram/legend.h"
#include "diagram/result_texts.h"
#include "sheet/data_sheet_tables.h"
#include "sheet/data_sheet_test_support.h"
#include "support/computed_records.h"

#include <QImage>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

using namespace sheet;
using namespace sheet::testing_support;
using diagram::testing_support::beschriebenerDatensatz;
using diagram::testing_support::gedruckteTexte;

namespace {

// A computed sand with ranges whose curvature, skewness, kurtosis and uniformity are set to
// values below 0.005, as an odd curve gives them: the curvature of the mean not computed, as for
// every record with ranges.
records::ProbenDatensatz kleineWerte()
{
    records::ProbenDatensatz r = beschrifteterDatensatz();
    r.c = 0.0f, r.cMin = 0.0012f, r.cMax = 0.00135f;
    r.SkTRASK = 0.001f, r.SchiTRASKMin = 0.001f, r.SchiTRASKMax = 0.001f;
    r.KTRASK = 0.1f, r.KurtTRASKMin = 0.003f, r.KurtTRASKMax = 0.28f;
    r.U = 410.42f, r.UMin = 0.0049f, r.UMax = 484.82f;
    return r;
}

// The same sand where kf (no method), U (D60 not reached), the porosities, dg and D60 were not
// computed.
records::ProbenDatensatz ohneErgebnisse()
{
    records::ProbenDatensatz r = beschrifteterDatensatz();
    r.kf = r.kfMin = r.kfMax = 0.0f;
    r.U = r.UMin = r.UMax = 0.0f;
    r.p = r.pMin = r.pMax = 0.0f;
    r.NP = r.NPMin = r.NPMax = 0.0f;
    r.DG = r.DGMin = r.DGMax = 0.0f;
    r.D60 = 0.0f;
    return r;
}

// Small values as a skewed curve gives them, each pair below the last place of the sheet's
// pattern ("0.00") but not all below the legend's ("0.000"), and ranges with ends of different
// sizes.
records::ProbenDatensatz kleineSpannen()
{
    records::ProbenDatensatz r = beschrifteterDatensatz();
    r.SoTRASK = 0.00135f, r.SortTRASKMin = 0.0f, r.SortTRASKMax = 0.0f;
    r.SkTRASK = 0.005f, r.SchiTRASKMin = 0.0049f, r.SchiTRASKMax = 0.0051f;
    r.KTRASK = 0.2f, r.KurtTRASKMin = 0.034f, r.KurtTRASKMax = 0.5123f;
    r.c = 0.0f, r.cMin = 0.0049f, r.cMax = 0.51f;
    return r;
}

// Values that are no numbers, as a damaged or foreign record file may hold them, and huge ones.
records::ProbenDatensatz keineZahlen()
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    records::ProbenDatensatz r = beschrifteterDatensatz();
    r.kf = nan, r.kfMin = 0.0f, r.kfMax = 0.0f;
    r.U = nan, r.UMin = inf, r.UMax = 1e30f;
    r.p = nan, r.pMin = -inf, r.pMax = nan;
    r.c = 1e30f, r.cMin = 0.0f, r.cMax = 0.0f;
    r.MdTRASK = 1.5e30f, r.MedianTRASKMin = 1e30f, r.MedianTRASKMax = 2e30f;
    r.SkTRASK = nan, r.SchiTRASKMin = nan, r.SchiTRASKMax = 0.2f;
    r.D60 = inf;
    r.Anteil(7, records::VarianteMittel) = nan;
    return r;
}

// A sand with 44 % stones in its mean estimate: the mean has no kf and no U, the lower and upper
// estimates have both.
records::ProbenDatensatz mittelOhneKfUndU()
{
    return diagram::testing_support::berechneterDatensatz({37.106f, 0, 0, 0, 0, 0, 62.894f, 0, 0},
                                                          {43.835f, 0, 0, 0, 0, 0, 56.165f, 0, 0},
                                                          {36.131f, 0, 0, 0, 0, 0, 63.869f, 0, 0});
}

// Where a value stands: a row of the sheet's table 1, 2 or 3 (from 0), and a legend cell (key
// column x 10 + row) or a row of the statistics table (key -row).
struct Stelle {
    int tabelle, zeile;
    int legende;
};

const Stelle kUngleich{1, 10, 27}, kDg{1, 13, 0}, kKf{1, 15, 25}, kPorositaet{2, 0, 41}, kNutzporositaet{2, 1, 42},
    kPorenzahl{2, 2, 43}, kKruemmung{2, 3, 44}, kMedian{2, 5, -2}, kMittel{2, 6, -5}, kSortierung{2, 7, -8},
    kSchiefe{2, 8, -11}, kKurtosis{2, 9, -14}, kKennkorn{2, 10, 46}, kSchluff{3, 10, 0}, kD60{3, 19, 52};

QString blattWert(const records::ProbenDatensatz& r, bool einzelwerte, const Stelle& s)
{
    const std::vector<TableRow> zeilen = s.tabelle == 1   ? table1(r, einzelwerte)
                                         : s.tabelle == 2 ? table2(r, einzelwerte)
                                                          : table3(r);
    return zeilen[std::size_t(s.zeile)].value;
}

QString legendenWert(const records::ProbenDatensatz& r, bool einzelwerte, const Stelle& s)
{
    const int16_t nur = einzelwerte ? -1 : 0;
    if (s.legende < 0)
        return diagram::statisticsRow(-s.legende, r, nur);
    return diagram::legendCell(s.legende / 10, s.legende % 10, r, nur, settings::einstellungen());
}

class Ergebnistexte : public DatenblattTest { };

// The five cases of a result with a range: (value, lower end, upper end) in range mode, and a
// single value where the record shows single values (its ends then do not count).
struct Fall {
    const char* name;
    bool einzelwerte;
    float wert, min, max;
};
constexpr Fall kFaelle[] = {
    {"(0, 0, x)", false, 0.0f, 0.0f, 1.0438f},    {"(0, x, 0)", false, 0.0f, 0.31f, 0.0f},
    {"(x, y, z)", false, 0.25f, 0.2f, 0.3f},      {"single 0.034", true, 0.034f, 0.5f, 0.7f},
    {"single 0.0012", true, 0.0012f, 0.5f, 0.7f},
};

using Feld = float records::ProbenDatensatz::*;

} // namespace

// The two ends of a range take the same places; ends that cannot (one needs an exponent, or the
// smaller's places would carry the larger past seven significant digits) are both written with
// an exponent, neither padded nor cut.
TEST(RangeTexts, EndsThatCannotShareTheirPlacesAreBothWrittenWithAnExponent)
{
    struct Case {
        float min, max;
        const char* text;
    };
    const Case cases[] = {
        {0.0049f, 484.82f, "0,005 - 484,820"},
        {0.2f, 0.3f, "0,20 - 0,30"},
        {0.5f, 1000000.0f, "0,50 - 1000000,00"},
        {1e-7f, 0.5f, "1,0E-07 - 5,0E-01"},
        {0.3f, -1e-7f, "3,0E-01 - -1,0E-07"},
        {1.2e-6f, 123456.0f, "1,2E-06 - 1,2E+05"},
        {0.0f, 1e-7f, "– - 1,0E-07"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(diagram::rangeText(c.min, c.max, 2), QString::fromUtf8(c.text));
    }
}

TEST_F(Ergebnistexte, EveryResultWithARangeReadsInItsPatternWithoutALoneEnd)
{
    // kf, U, the porosities, e, C, dg, dk and the TRASK values: the sheet's row (table 1 or 2),
    // the legend's cell (key) or the statistics table's row (-row), in the five cases. A value
    // not computed reads "–" and never gives its place to an end; an end not computed reads "–"
    // on its side of the range; every number in the pattern of its field ("0.00", "0.0" of the
    // porosities in percent, "0.000" of the statistics table and the legend's TRASK median and
    // mean, "0.0000" of dk, scientific of kf), with more places only where the pattern would show
    // zeros; both ends of a range with the same places.
    using Texte = std::array<const char*, 5>;
    struct Groesse {
        const char* name;
        Feld wert, min, max;
        Stelle stelle;
        Texte blatt;
        Texte legende; // the cell or the statistics row; nullptr where there is none
    };
    // The five cases in the patterns "0.00" and "0.000", and in the statistics table's rows.
    const Texte zwei{"– - 1,04", "0,31 - –", "0,20 - 0,30", "0,03", "0,001"};
    const Texte drei{"– - 1,044", "0,310 - –", "0,200 - 0,300", "0,034", "0,001"};
    const Texte statistik{"      – - 1,044", "      0,310 - –", "      0,200 - 0,300", "      0,034", "      0,001"};
    const Texte keine{};
    const char* const balke = " (Balke et al., 2000)";
    const char* const hennig = " (Hennig, 1966)";
    using P = records::ProbenDatensatz;
    const Groesse groessen[] = {
        {"kf",
         &P::kf,
         &P::kfMin,
         &P::kfMax,
         kKf,
         {"– (– - 1,04E+00)", "– (3,10E-01 - –)", "2,50E-01 (2,00E-01 - 3,00E-01)", "3,40E-02", "1,20E-03"},
         {"– (– - 1,04E+00 m/s)", "– (3,10E-01 - – m/s)", "2,50E-01 m/s (2,00E-01 - 3,00E-01)", "3,40E-02 m/s",
          "1,20E-03 m/s"}},
        {"U",
         &P::U,
         &P::UMin,
         &P::UMax,
         kUngleich,
         {"– (– - 1,04)", "– (0,31 - –)", "0,25 (0,20 - 0,30)", "0,03", "0,001"},
         zwei},
        {"porosity",
         &P::p,
         &P::pMin,
         &P::pMax,
         kPorositaet,
         zwei,
         {"– - 104,4 %", "31,0 - – %", "20,0 - 30,0 %", "3,4 %", "0,1 %"}},
        {"drainable porosity",
         &P::NP,
         &P::NPMin,
         &P::NPMax,
         kNutzporositaet,
         zwei,
         {"– - 104,4 %", "31,0 - – %", "20,0 - 30,0 %", "3,4 %", "0,1 %"}},
        {"pore number", &P::e, &P::eMin, &P::eMax, kPorenzahl, zwei, zwei},
        {"curvature", &P::c, &P::cMin, &P::cMax, kKruemmung, zwei, zwei},
        {"dg", &P::DG, &P::DGMin, &P::DGMax, kDg, zwei, keine},
        {"dk",
         &P::KennkornDk,
         &P::KennkornDkMin,
         &P::KennkornDkMax,
         kKennkorn,
         {"– - 1,0438", "0,3100 - –", "0,2000 - 0,3000", "0,0340", "0,0012"},
         {"– - 1,0438 [mm]$$Farbe_5", "0,3100 - – [mm]$$Farbe_5", "0,2000 - 0,3000 [mm]$$Farbe_5",
          "0,0340 [mm]$$Farbe_5", "0,0012 [mm]$$Farbe_5"}},
        {"TRASK median", &P::MdTRASK, &P::MedianTRASKMin, &P::MedianTRASKMax, kMedian, drei, statistik},
        {"TRASK mean", &P::MTRASK, &P::MeanTRASKMin, &P::MeanTRASKMax, kMittel, drei, statistik},
        {"TRASK sorting", &P::SoTRASK, &P::SortTRASKMin, &P::SortTRASKMax, kSortierung, zwei, statistik},
        {"TRASK skewness", &P::SkTRASK, &P::SchiTRASKMin, &P::SchiTRASKMax, kSchiefe, zwei, statistik},
        {"Kelley kurtosis", &P::KTRASK, &P::KurtTRASKMin, &P::KurtTRASKMax, kKurtosis, zwei, statistik},
    };
    e().ZeigeBieske = -1;
    for (const Groesse& g : groessen) {
        for (std::size_t f = 0; f < std::size(kFaelle); ++f) {
            const Fall& fall = kFaelle[f];
            SCOPED_TRACE(std::string(g.name) + " " + fall.name);
            records::ProbenDatensatz r = beschrifteterDatensatz();
            r.*g.wert = fall.wert;
            r.*g.min = fall.min;
            r.*g.max = fall.max;
            EXPECT_EQ(blattWert(r, fall.einzelwerte, g.stelle), QString::fromUtf8(g.blatt[f]));
            if (g.legende[f] == nullptr)
                continue;
            QString legende = QString::fromUtf8(g.legende[f]);
            if (g.wert == &P::p)
                legende += QString::fromUtf8(balke);
            if (g.wert == &P::NP)
                legende += QString::fromUtf8(hennig);
            EXPECT_EQ(legendenWert(r, fall.einzelwerte, g.stelle), legende);
            // The legend's label names a range where one is shown.
            if (g.stelle.legende > 0) {
                const QString label = diagram::legendCell(g.stelle.legende / 10 - 1, g.stelle.legende % 10, r,
                                                          fall.einzelwerte ? -1 : 0, settings::einstellungen());
                EXPECT_EQ(label.contains(QStringLiteral("(Spannweite)")), !fall.einzelwerte) << label.toStdString();
            }
        }
    }
}

TEST_F(Ergebnistexte, SheetRowsAndLegendCellsShowWhatTheRecordHolds)
{
    struct Case {
        const char* name;
        std::function<records::ProbenDatensatz()> datensatz;
        bool einzelwerte;
        Stelle stelle;
        const char* blatt;   // the sheet's value
        const char* legende; // the legend's cell or statistics row ("" where it has none)
    };
    const auto klein = [] { return kleineWerte(); };
    const auto ohne = [] { return ohneErgebnisse(); };
    const auto schluff = [] { return beschriebenerDatensatz("U;t5,fs1"); };
    const auto spannen = [] { return kleineSpannen(); };
    const auto keine = [] { return keineZahlen(); };
    const auto steine = [] { return mittelOhneKfUndU(); };
    const Case cases[] = {
        // A value the pattern shows with a digit that is not 0 reads as the pattern writes it; one
        // it would show as zeros gets the places of its first significant digit.
        {"sorting 0.00135 alone", spannen, false, kSortierung, "0,001", "      0,001"},
        {"skewness 0.0049 - 0.0051", spannen, false, kSchiefe, "0,005 - 0,005", "      0,005 - 0,005"},
        {"kurtosis 0.034 - 0.5123", spannen, false, kKurtosis, "0,03 - 0,51", "      0,034 - 0,512"},
        {"curvature 0.0049 - 0.51", spannen, false, kKruemmung, "0,005 - 0,510", "0,005 - 0,510"},
        {"single kurtosis 0.2", spannen, true, kKurtosis, "0,20", "      0,200"},
        // No number is no computed result: "–", as 0; a huge value in the exponent form.
        {"kf NaN", keine, false, kKf, "–", "–"},
        {"U NaN with the ends inf and 1e30", keine, false, kUngleich, "– (– - 1,0E+30)", "– - 1,0E+30"},
        {"porosity NaN and -inf", keine, false, kPorositaet, "–", "–"},
        {"curvature 1e30", keine, false, kKruemmung, "1,0E+30", "1,0E+30"},
        {"median 1e30 - 2e30", keine, false, kMedian, "1,0E+30 - 2,0E+30", "      1,0E+30 - 2,0E+30"},
        {"skewness NaN: the end that is a number on its side", keine, false, kSchiefe, "– - 0,20", "      – - 0,200"},
        {"D60 inf", keine, false, kD60, "–", "D60:   –"},
        {"silt fraction NaN", keine, false, kSchluff, "–", ""},
        {"single kf NaN", keine, true, kKf, "–", "–"},
        // The mean has neither kf nor U, both ends have them: "–" in the value's place.
        {"kf of the ends only", steine, false, kKf, "– (7,56E-05 - 7,59E-05)", "– (7,56E-05 - 7,59E-05 m/s)"},
        {"U of the ends only", steine, false, kUngleich, "– (1,99 - 2,04)", "1,99 - 2,04"},
        {"single kf of a mean without one", steine, true, kKf, "–", "–"},
        // Values below 0.005 take the places that show them, on the sheet as in the legend.
        {"curvature 0.0012 - 0.00135", klein, false, kKruemmung, "0,001 - 0,001", "0,001 - 0,001"},
        {"skewness 0.001", klein, false, kSchiefe, "0,001 - 0,001", "      0,001 - 0,001"},
        {"kurtosis 0.003 - 0.28", klein, false, kKurtosis, "0,003 - 0,280", "      0,003 - 0,280"},
        {"uniformity 410.42 (0.0049 - 484.82)", klein, false, kUngleich, "410,42 (0,005 - 484,820)", "0,005 - 484,820"},
        {"single skewness 0.001", klein, true, kSchiefe, "0,001", "      0,001"},
        {"single uniformity", klein, true, kUngleich, "410,42", "410,42"},
        // A single value whose mean was not computed reads "–", not a range end.
        {"single curvature not computed", klein, true, kKruemmung, "–", "–"},
        // Values that were not computed read "–", without unit or range.
        {"kf without a method", ohne, false, kKf, "–", "–"},
        {"U where D60 was not reached", ohne, false, kUngleich, "–", "–"},
        {"porosity not computed", ohne, false, kPorositaet, "–", "–"},
        {"dg not computed", ohne, false, kDg, "–", ""},
        {"D60 not reached", ohne, false, kD60, "–", "D60:   –"},
        // «U,t5,fs1» under key 1: e and C of the mean are not computed for a record with ranges,
        // and one end of each range neither (40 % clay in the upper estimate): the end that was,
        // on its side.
        {"silt: e max alone", schluff, false, kPorenzahl, "– - 0,52", "– - 0,52"},
        {"silt: C min alone", schluff, false, kKruemmung, "1,28 - –", "1,28 - –"},
        {"silt: dg has no grid point in its window", schluff, false, kDg, "–", ""},
        // A value that was computed stays alone where an end of its range was not.
        {"silt: kf without its upper end", schluff, false, kKf, "3,98E-08", "3,98E-08 m/s"},
        {"silt: U without its lower end", schluff, false, kUngleich, "2,00", "2,00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const records::ProbenDatensatz r = c.datensatz();
        EXPECT_EQ(blattWert(r, c.einzelwerte, c.stelle), QString::fromUtf8(c.blatt));
        if (c.stelle.legende != 0) {
            EXPECT_EQ(legendenWert(r, c.einzelwerte, c.stelle), QString::fromUtf8(c.legende));
        }
    }

    // The labels of the legend name a range only where one is shown.
    const records::ProbenDatensatz silt = schluff();
    const settings::Einstellungen& s = e();
    EXPECT_EQ(diagram::legendCell(3, 3, silt, 0, s), QStringLiteral("Porenzahl e (Spannweite):"));
    EXPECT_EQ(diagram::legendCell(3, 4, silt, 0, s), QStringLiteral("Krümmungszahl C (Spannweite):"));
    EXPECT_EQ(diagram::legendCell(3, 4, kleineWerte(), 0, s), QStringLiteral("Krümmungszahl C (Spannweite):"));
    EXPECT_EQ(diagram::legendCell(1, 5, ohneErgebnisse(), 0, s), QStringLiteral("kf-Wert: "));
    EXPECT_EQ(diagram::legendCell(1, 5, silt, 0, s), QStringLiteral("kf-Wert: "));
    EXPECT_EQ(diagram::legendCell(1, 5, mittelOhneKfUndU(), 0, s), QStringLiteral("kf-Wert (Spannweite): "));
    EXPECT_EQ(diagram::legendCell(1, 7, mittelOhneKfUndU(), 0, s),
              QStringLiteral("Ungleichförmigkeit U (Spannweite): "));
    EXPECT_EQ(mittelOhneKfUndU().kf, 0.0f);
    EXPECT_EQ(mittelOhneKfUndU().U, 0.0f);
    // The records keep their zeros: only the display says "–".
    EXPECT_EQ(silt.e, 0.0f);
    EXPECT_EQ(silt.c, 0.0f);
    EXPECT_EQ(silt.DG, 0.0f);
}

TEST_F(Ergebnistexte, NoResultOfTheDescribedSiltReadsAsZeroOnTheSheetOrInTheDiagram)
{
    // The texts drawn for «U,t5,fs1» (key 1): the sheet, and the diagram with its legend and its
    // statistics table. No number reads 0 except the class fractions the sample does not hold.
    const QRegularExpression null(QStringLiteral("(^|[ (])-?0,0+($|[ )])"));
    for (int16_t ansicht : {int16_t(2), int16_t(1)}) {
        SCOPED_TRACE(ansicht);
        settings::resetEinstellungen();
        e().Ansicht = ansicht;
        e().ZeigeBieske = -1;
        e().StatistikRechts = ansicht == 1 ? -1 : 0;
        aktuell(beschriebenerDatensatz("U;t5,fs1"));
        platform::RecordingSurface papier;
        ASSERT_TRUE(BlattZeichnen(kZielDrucker, papier));
        const QStringList texte = gedruckteTexte(papier);
        for (const QString& t : texte) {
            if (t == QStringLiteral("0,0 %"))
                continue;
            EXPECT_FALSE(null.match(t).hasMatch()) << t.toStdString();
            EXPECT_FALSE(t.contains(QStringLiteral("E+00"))) << t.toStdString();
        }
        if (ansicht == 2) {
            for (const char* t : {"Porenzahl:", "– - 0,52", "Krümmungszahl:", "1,28 - –", "–", "3,98E-08"})
                EXPECT_TRUE(texte.contains(QString::fromUtf8(t))) << t;
        } else {
            for (const char* t :
                 {"Porenzahl e (Spannweite):", "– - 0,52", "Krümmungszahl C (Spannweite):", "1,28 - –", "3,98E-08 m/s"})
                EXPECT_TRUE(texte.contains(QString::fromUtf8(t))) << t;
        }
    }
}

namespace {

// The text drawn right of `label` on its line (the nearest to its right), "" where none is: the
// value of a sheet row or of a legend cell.
QString wertRechts(const platform::RecordingSurface& papier, const QString& label)
{
    const platform::Primitive* l = papier.findText(label);
    if (l == nullptr)
        return QStringLiteral("(no label %1)").arg(label);
    const QList<platform::Primitive> texte = papier.texts();
    const platform::Primitive* naechster = nullptr;
    for (const platform::Primitive& p : texte)
        if (std::abs(p.y1 - l->y1) < 1.0 && p.x1 > l->x1 && (naechster == nullptr || p.x1 < naechster->x1))
            naechster = &p;
    return naechster == nullptr ? QString() : naechster->text;
}

} // namespace

TEST_F(Ergebnistexte, SheetAndLegendChooseSingleValuesOrRangesByOneRule)
{
    // The sheet's rows and the legend's cells of one record, drawn: single values where the
    // curves show the mean only (a class at 100 %, an estimate without fractions, key 7 chosen),
    // else ranges, the same in both pictures.
    struct Case {
        const char* name;
        const char* beschreibung;
        int schluessel; // the key chosen when the picture is drawn
        const char* porenzahl;
        const char* kruemmung;
        const char* nutzporositaetBlatt;
        const char* nutzporositaetLegende;
    };
    const Case cases[] = {
        // Under key 1 the ends that were computed.
        {"silt under key 1", "U;t5,fs1", 1, "– - 0,52", "1,28 - –", "–", "–"},
        // Computed under key 1, then key 7 chosen: the mean only, whose e and C were not computed.
        {"silt, then key 7 chosen", "U;t5,fs1", 7, "–", "–", "–", "–"},
        {"sand under key 1", "mS-gS, fs2, fg2, mg1, gg1, u1, t1, x1", 1, "0,36 - 0,48", "0,36 - 1,10", "0,21 - 0,24",
         "20,6 - 24,4 % (Hennig, 1966)"},
        {"sand, then key 7 chosen", "mS-gS, fs2, fg2, mg1, gg1, u1, t1, x1", 7, "–", "–", "0,23",
         "22,8 % (Hennig, 1966)"},
        // A record computed under key 7 has no lower and upper estimates: single values whatever
        // key is chosen.
        {"key 7 record", "U80,T20", 7, "0,52", "–", "–", "–"},
        {"key 7 record, then key 1 chosen", "U80,T20", 1, "0,52", "–", "–", "–"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings::resetEinstellungen();
        const records::ProbenDatensatz r = beschriebenerDatensatz(c.beschreibung);
        settings::SchluesselSetzen(e(), c.schluessel);
        aktuell(r);

        e().Ansicht = 2;
        platform::RecordingSurface blatt;
        ASSERT_TRUE(BlattZeichnen(kZielDrucker, blatt));
        EXPECT_EQ(wertRechts(blatt, QStringLiteral("Porenzahl:")), QString::fromUtf8(c.porenzahl));
        EXPECT_EQ(wertRechts(blatt, QStringLiteral("Krümmungszahl:")), QString::fromUtf8(c.kruemmung));
        EXPECT_EQ(wertRechts(blatt, QStringLiteral("Nutzporosität:")), QString::fromUtf8(c.nutzporositaetBlatt));

        e().Ansicht = 1;
        platform::RecordingSurface diagramm;
        ASSERT_TRUE(BlattZeichnen(kZielDrucker, diagramm));
        const auto legende = [&](const char* einzeln, const char* spanne) {
            return diagramm.findText(QString::fromUtf8(einzeln)) != nullptr
                       ? wertRechts(diagramm, QString::fromUtf8(einzeln))
                       : wertRechts(diagramm, QString::fromUtf8(spanne));
        };
        EXPECT_EQ(legende("Porenzahl e:", "Porenzahl e (Spannweite):"), QString::fromUtf8(c.porenzahl));
        EXPECT_EQ(legende("Krümmungszahl C:", "Krümmungszahl C (Spannweite):"), QString::fromUtf8(c.kruemmung));
        EXPECT_EQ(legende("Nutzporosität np:", "Nutzporosität np (Spannweite):"),
                  QString::fromUtf8(c.nutzporositaetLegende));
    }
}

TEST_F(Ergebnistexte, GuideLineLabelsShowTheirNumbersInTheirPatterns)
{
    // The labels of the characteristic grain and of the threshold diameter: the range of dk and
    // the threshold diameter in "0.00", the percentages in "0.0", each with more places only
    // where the pattern would show zeros; an end of dk not computed reads "–" on its side.
    struct Case {
        const char* name;
        float dkMin, dkMax;
        const char* text;
    };
    const Case cases[] = {
        {"range", 0.0151f, 0.0415f, "(X: 0,02 - 0,04mm / Y: 90,6 %)"},
        {"range of a gravel", 1.234f, 2.5f, "(X: 1,23 - 2,50mm / Y: 90,6 %)"},
        {"an end not computed", 0.0f, 0.0415f, "(X: – - 0,04mm / Y: 90,6 %)"},
        {"small ends", 0.00004f, 0.0003f, "(X: 0,00004 - 0,00030mm / Y: 90,6 %)"},
        {"nothing computed", 0.0f, 0.0f, "(X: – / Y: 90,6 %)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(diagram::bieskeLabel(c.dkMin, c.dkMax, 90.62f), QString::fromUtf8(c.text));
    }
    EXPECT_EQ(diagram::thresholdLabel(0.0024f, 43.0f), QStringLiteral("(X: 0,002mm / Y: 43,0 %)"));
    EXPECT_EQ(diagram::thresholdLabel(0.00004f, 0.04f), QStringLiteral("(X: 0,00004mm / Y: 0,04 %)"));
    EXPECT_EQ(diagram::thresholdLabel(0.25f, 43.0f), QStringLiteral("(X: 0,25mm / Y: 43,0 %)"));
    EXPECT_EQ(diagram::thresholdLabel(1.234f, 43.0f), QStringLiteral("(X: 1,23mm / Y: 43,0 %)"));

    // Drawn for «U;t5,fs1»: the labels read as the sheet's rows and the legend's cell.
    settings::resetEinstellungen();
    e().Ansicht = 1;
    e().ZeigeBieske = -1;
    e().ZeigeSchrankenwert = -1;
    e().SysCalcDx = -1;
    const records::ProbenDatensatz silt = beschriebenerDatensatz("U;t5,fs1");
    aktuell(silt);
    platform::RecordingSurface diagramm;
    ASSERT_TRUE(BlattZeichnen(kZielDrucker, diagramm));
    const QStringList texte = gedruckteTexte(diagramm);
    EXPECT_TRUE(texte.contains(QStringLiteral("(X: 0,002mm / Y: 43,0 %)"))) << texte.join('|').toStdString();
    EXPECT_TRUE(texte.contains(QStringLiteral("(X: 0,02 - 0,04mm / Y: 90,6 %)")));
    EXPECT_TRUE(texte.contains(QStringLiteral("0,0151 - 0,0415 [mm]")));
    const std::vector<TableRow> t1 = table1(silt, false), t2 = table2(silt, false);
    EXPECT_EQ(t1[12].value, QStringLiteral("0,0024"));
    EXPECT_EQ(t2[10].value, QStringLiteral("0,0151 - 0,0415"));
    e().Ansicht = 1;
    EXPECT_FALSE(seiteAlsBild("result_texts_diagram_guide_labels_silt.png").isNull());
}

TEST_F(Ergebnistexte, ANumberIsNeverCut)
{
    // Ranges of tiny values in the narrow value column of table 2, whose rows have no free row
    // below to wrap into: with up to six places, and a number that does not fit at the texts'
    // floor is set smaller still, never shortened with "…".
    records::ProbenDatensatz r = beschrifteterDatensatz();
    r.MTRASK = 0.0f, r.MeanTRASKMin = -1.23e-6f, r.MeanTRASKMax = -4.56e-6f;
    r.SkTRASK = 0.0f, r.SchiTRASKMin = -0.000012f, r.SchiTRASKMax = -0.000046f;
    r.KTRASK = 0.0f, r.KurtTRASKMin = 1.23e-5f, r.KurtTRASKMax = 4.56e-5f;
    r.c = 0.0f, r.cMin = -99999.99f, r.cMax = -12345.67f;
    r.U = 410.42f, r.UMin = 0.0000049f, r.UMax = 484.82f;
    for (int16_t schrift : {int16_t(0), int16_t(14)}) {
        SCOPED_TRACE(schrift);
        settings::resetEinstellungen();
        e().Ansicht = 2;
        if (schrift > 0)
            e().SchriftGrBlattListe = schrift;
        aktuell(r);
        platform::RecordingSurface papier;
        ASSERT_TRUE(BlattZeichnen(kZielDrucker, papier));
        const QStringList texte = gedruckteTexte(papier);
        for (const char* zahl :
             {"-0,000001 - -0,000005", "-0,00001 - -0,00005", "0,00001 - 0,00005", "410,42 (4,9E-06 - 4,8E+02)"})
            EXPECT_TRUE(texte.contains(QString::fromUtf8(zahl))) << zahl << "\n" << texte.join('|').toStdString();
        // The curvature wraps at its " - " into the empty row below it.
        EXPECT_TRUE(texte.contains(QStringLiteral("-99999,99 -"))
                    || texte.contains(QStringLiteral("-99999,99 - -12345,67")));
        for (const QString& t : texte)
            EXPECT_FALSE(t.contains(QChar(0x2026)) && t.contains(QRegularExpression(QStringLiteral("\\d"))))
                << t.toStdString();
        EXPECT_FALSE(seiteAlsBild(schrift > 0 ? "result_texts_sheet_long_numbers_14pt.png"
                                              : "result_texts_sheet_long_numbers.png")
                         .isNull());
    }
}

TEST_F(Ergebnistexte, PicturesOfSmallAndUncomputedValues)
{
    struct Case {
        const char* datei;
        int16_t ansicht;
        std::function<records::ProbenDatensatz()> datensatz;
    };
    const Case cases[] = {
        {"result_texts_sheet_small_values.png", 2, [] { return kleineWerte(); }},
        {"result_texts_diagram_small_values.png", 1, [] { return kleineWerte(); }},
        {"result_texts_sheet_not_computed.png", 2, [] { return ohneErgebnisse(); }},
        {"result_texts_diagram_not_computed.png", 1, [] { return ohneErgebnisse(); }},
        {"result_texts_sheet_no_numbers.png", 2, [] { return keineZahlen(); }},
        {"result_texts_diagram_no_numbers.png", 1, [] { return keineZahlen(); }},
        {"result_texts_sheet_mean_without_kf.png", 2, [] { return mittelOhneKfUndU(); }},
        {"result_texts_diagram_mean_without_kf.png", 1, [] { return mittelOhneKfUndU(); }},
    };
    std::vector<QImage> bilder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.datei);
        settings::resetEinstellungen();
        e().Ansicht = c.ansicht;
        e().ZeigeBieske = -1;
        e().StatistikRechts = c.ansicht == 1 ? -1 : 0;
        aktuell(c.datensatz());
        bilder.push_back(seiteAlsBild(c.datei));
        EXPECT_FALSE(bilder.back().isNull());
    }
    // Each record shows on its page: no two pages of the same view look alike.
    for (size_t i = 0; i < bilder.size(); ++i)
        for (size_t j = i + 1; j < bilder.size(); ++j)
            if (cases[i].ansicht == cases[j].ansicht) {
                EXPECT_TRUE(bilder[i] != bilder[j]) << cases[i].datei << " and " << cases[j].datei << " look alike";
            }
}

TEST_F(Ergebnistexte, TheGravelByBeyerShowsNoEndOfARangeAsItsValue)
{
    // «gG, mG, fg2, t, gg2, s3» under key 1, kf by Beyer (1964) with the tabulated coefficient:
    // the mean's U lies beyond the coefficient's table, so the record holds kf 0 and only the
    // upper end of the range (kfMax, with the total porosity of that end and the pore number,
    // which the calculation puts in order as eMax). The sheet and the legend show "–" for each
    // value and the end that was computed on its side.
    const records::ProbenDatensatz kies = beschriebenerDatensatz("gG, mG, fg2, t, gg2, s3");
    EXPECT_EQ(kies.kf, 0.0f);
    EXPECT_EQ(kies.kfMin, 0.0f);
    EXPECT_NEAR(kies.kfMax, 0.00803f, 1e-5);
    EXPECT_EQ(kies.Verfahren.clean(), QStringLiteral("Beyer - ungültig -"));
    EXPECT_EQ(kies.p, 0.0f);
    EXPECT_EQ(kies.e, 0.0f);

    settings::resetEinstellungen();
    e().ZeigeBieske = -1;
    aktuell(kies);
    e().Ansicht = 2;
    platform::RecordingSurface blatt;
    ASSERT_TRUE(BlattZeichnen(kZielDrucker, blatt));
    struct Zeile {
        const char* label;
        const char* wert;
    };
    for (const Zeile& z : {Zeile{"kf-Wert:", "– (– - 8,03E-03)"}, Zeile{"Porosität:", "– - 0,24"},
                           Zeile{"Porenzahl:", "– - 0,31"}, Zeile{"Nutzporosität:", "–"}}) {
        SCOPED_TRACE(z.label);
        EXPECT_EQ(wertRechts(blatt, QString::fromUtf8(z.label)), QString::fromUtf8(z.wert));
    }
    EXPECT_FALSE(seiteAlsBild("result_texts_sheet_beyer_gravel.png").isNull());

    e().Ansicht = 1;
    e().StatistikRechts = -1;
    platform::RecordingSurface diagramm;
    ASSERT_TRUE(BlattZeichnen(kZielDrucker, diagramm));
    for (const Zeile& z : {Zeile{"kf-Wert (Spannweite): ", "– (– - 8,03E-03 m/s)"},
                           Zeile{"Porosität n (Spannweite):", "– - 23,9 % (Balke et al., 2000)"},
                           Zeile{"Porenzahl e (Spannweite):", "– - 0,31"}}) {
        SCOPED_TRACE(z.label);
        EXPECT_EQ(wertRechts(diagramm, QString::fromUtf8(z.label)), QString::fromUtf8(z.wert));
    }
    EXPECT_FALSE(seiteAlsBild("result_texts_diagram_beyer_gravel.png").isNull());
}

TEST_F(Ergebnistexte, ARecordWithoutGrainSizeDataShowsNoNumberOnTheSheet)
{
    // «T, u»: the main component was not recognised, the record holds no class fraction and no
    // result. Every value of tables 2 and 3 and every result of table 1 reads "–", the class
    // fractions too, not "0,0 %".
    records::ProbenDatensatz r;
    r.Nr = 1;
    r.Datenart = 1;
    r.Berechnet = records::kTrue;
    r.Name1.set(QStringLiteral("B 7"));
    r.Petrographie.set(QStringLiteral("T, u"));
    r.Programmhinweis.set(QStringLiteral("Ungültige Hauptkomponente"));
    for (const TableRow& z : table2(r, false))
        if (!z.label.isEmpty()) {
            EXPECT_EQ(z.value, QStringLiteral("–")) << z.label.toStdString();
        }
    for (const TableRow& z : table3(r))
        if (!z.label.isEmpty()) {
            EXPECT_EQ(z.value, QStringLiteral("–")) << z.label.toStdString();
        }
    const std::vector<TableRow> t1 = table1(r, false);
    for (std::size_t i : {10u, 12u, 13u, 15u})
        EXPECT_EQ(t1[i].value, QStringLiteral("–")) << t1[i].label.toStdString();
    // A fraction of 0 beside others is a share the sample does not hold: "0,0 %"; one below
    // 0.05 % shows its first significant digit.
    records::ProbenDatensatz kies = beschriebenerDatensatz("gG, mG, fg2, t, gg2, s3");
    kies.Anteil(7, records::VarianteMittel) = 0.04f;
    EXPECT_EQ(table3(kies)[0].value, QStringLiteral("0,0 %"));
    EXPECT_EQ(table3(kies)[10].value, QStringLiteral("0,04 %"));
    EXPECT_EQ(table3(kies)[3].value, QStringLiteral("40,0 %"));

    aktuell(r);
    EXPECT_FALSE(seiteAlsBild("result_texts_sheet_no_grain_size_data.png").isNull());
}
