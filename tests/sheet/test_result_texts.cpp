// The results on the data sheet and in the diagram's legend and statistics table, by their one
// rule: a value that is not 0 never reads as 0, a value that was not computed (0) reads "–", and
// a range whose value was not computed shows the end that was. Table tests on the sheet's rows
// and the legend's cells, the texts drawn for the described silt «U,t5,fs1», and pictures.
#include "diagram/composition.h"
#include "diagram/legend.h"
#include "sheet/data_sheet_tables.h"
#include "sheet/data_sheet_test_support.h"
#include "support/computed_records.h"

#include <QImage>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>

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
records::ProbenDatensatz nichtBerechnet()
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

// Where a value stands: a row of the sheet's table 1, 2 or 3 (from 0), and a legend cell (key
// column x 10 + row) or a row of the statistics table (key -row).
struct Stelle {
    int tabelle, zeile;
    int legende;
};

const Stelle kUngleich{1, 10, 27}, kDg{1, 13, 0}, kKf{1, 15, 25}, kPorositaet{2, 0, 41}, kPorenzahl{2, 2, 43},
    kKruemmung{2, 3, 44}, kSchiefe{2, 8, -11}, kKurtosis{2, 9, -14}, kD60{3, 19, 52};

QString blattWert(const records::ProbenDatensatz& r, bool einzelwerte, const Stelle& s)
{
    const std::vector<Tabellenzeile> zeilen =
        s.tabelle == 1 ? tabelle1(r, einzelwerte) : s.tabelle == 2 ? tabelle2(r, einzelwerte) : tabelle3(r);
    return zeilen[std::size_t(s.zeile)].wert;
}

QString legendenWert(const records::ProbenDatensatz& r, bool einzelwerte, const Stelle& s)
{
    const int16_t nur = einzelwerte ? -1 : 0;
    if (s.legende < 0)
        return diagram::statistikZeile(-s.legende, r, nur);
    return diagram::legendenZelle(s.legende / 10, s.legende % 10, r, nur, settings::einstellungen());
}

class Ergebnistexte : public DatenblattTest {};

} // namespace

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
    const auto ohne = [] { return nichtBerechnet(); };
    const auto schluff = [] { return beschriebenerDatensatz("U;t5,fs1"); };
    const Case cases[] = {
        // Values below 0.005 take the digits they need, on the sheet as in the legend.
        {"curvature 0.0012 - 0.00135", klein, false, kKruemmung, "0,0012 - 0,0014", "0,0012 - 0,0014"},
        {"skewness 0.001", klein, false, kSchiefe, "0,001 - 0,001", "      0,001 - 0,001"},
        {"kurtosis 0.003 - 0.28", klein, false, kKurtosis, "0,003 - 0,28", "      0,003 - 0,280"},
        {"uniformity 410.42 (0.0049 - 484.82)", klein, false, kUngleich, "410,42 (0,0049 - 484,82)",
         "0,0049 - 484,82"},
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
        // and one end of each range neither (40 % clay in the upper estimate): the end that was.
        {"silt: e max alone", schluff, false, kPorenzahl, "0,52", "0,52"},
        {"silt: C min alone", schluff, false, kKruemmung, "1,28", "1,28"},
        {"silt: dg has no grid point in its window", schluff, false, kDg, "–", ""},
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
    EXPECT_EQ(diagram::legendenZelle(3, 3, silt, 0, s), QStringLiteral("Porenzahl e:"));
    EXPECT_EQ(diagram::legendenZelle(3, 4, silt, 0, s), QStringLiteral("Krümmungszahl C:"));
    EXPECT_EQ(diagram::legendenZelle(3, 4, kleineWerte(), 0, s), QStringLiteral("Krümmungszahl C (Spannweite):"));
    EXPECT_EQ(diagram::legendenZelle(1, 5, nichtBerechnet(), 0, s), QStringLiteral("kf-Wert: "));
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
            for (const char* t : {"Porenzahl:", "0,52", "Krümmungszahl:", "1,28", "–", "3,98E-08"})
                EXPECT_TRUE(texte.contains(QString::fromUtf8(t))) << t;
        } else {
            for (const char* t : {"Porenzahl e:", "0,52", "Krümmungszahl C:", "1,28", "3,98E-08 m/s"})
                EXPECT_TRUE(texte.contains(QString::fromUtf8(t))) << t;
        }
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
        {"result_texts_sheet_not_computed.png", 2, [] { return nichtBerechnet(); }},
        {"result_texts_diagram_not_computed.png", 1, [] { return nichtBerechnet(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.datei);
        settings::resetEinstellungen();
        e().Ansicht = c.ansicht;
        e().ZeigeBieske = -1;
        e().StatistikRechts = c.ansicht == 1 ? -1 : 0;
        aktuell(c.datensatz());
        EXPECT_FALSE(seiteAlsBild(c.datei).isNull());
    }
}
