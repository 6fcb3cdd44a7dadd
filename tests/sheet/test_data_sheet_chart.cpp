// The data sheet's small grain-size chart, recorded on the printer at scale 1: its frame and
// band, the class columns, the band lines, the abscissa and ordinate with their labels, the
// curves of the estimates and the notice of an uncomputed record.
#include "sheet/data_sheet_chart.h"
#include "sheet/data_sheet_test_support.h"

#include "calc/curve.h"
#include "calc/record_calculation.h"
#include "diagram/curves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

using namespace sheet;
using namespace sheet::testing_support;
using diagram::testing_support::Anteile;
using diagram::testing_support::berechneterDatensatz;
using diagram::testing_support::linienZwischen;
using platform::Primitive;
using platform::RecordingSurface;

namespace {

// The default chart on paper (twips): 2.5 cm right of the sheet, 12.5 cm and a hundredth of
// the sheet's 18 cm below its top (the sheet 2 cm from the page's corner), 10.8 x 4.05 cm.
const double kXc = cm(2) + cm(2.5);
const double kYc = cm(2) + cm(12.5) + cm(18) / 100;
const double kWc = cm(10.8);
const double kHc = cm(4.05);
const double kUnten = kYc + kHc;
const double kRechts = kXc + kWc;

class Diagramm : public DatenblattTest {
protected:
    void drucken(const records::ProbenDatensatz& r)
    {
        aktuell(r);
        papier.reset();
        ASSERT_TRUE(BlattZeichnen(kZielDrucker, papier));
    }

    // x of a diameter on the chart with the scale of the settings.
    double x(double d) const
    {
        const double lo = std::log10(double(settings::einstellungen().SkalaMin));
        const double hi = std::log10(double(settings::einstellungen().SkalaMax));
        return kXc + (std::log10(d) - lo) * kWc / (hi - lo);
    }

    // The primitives of one kind inside the chart and its band, with a margin for the labels.
    QList<Primitive> imDiagramm(Primitive::Art art) const
    {
        QList<Primitive> l;
        for (const Primitive& p : papier.of(art))
            if (p.x1 >= kXc - 2000 && p.x1 <= kRechts + 200 && p.y1 >= kYc - 900 && p.y1 <= kUnten + 1000)
                l.append(p);
        return l;
    }

    // Vertical lines from y1 to y2 (either way round) at some x, their x in order.
    std::vector<double> senkrechte(double y1, double y2) const
    {
        std::vector<double> xs;
        for (const Primitive& p : papier.of(Primitive::Art::Line))
            if (std::fabs(p.x1 - p.x2) < 0.01
                && ((std::fabs(p.y1 - y1) < 0.05 && std::fabs(p.y2 - y2) < 0.05)
                    || (std::fabs(p.y1 - y2) < 0.05 && std::fabs(p.y2 - y1) < 0.05)))
                xs.push_back(p.x1);
        return xs;
    }

    // The curve segments: lines of the curves' width.
    QList<Primitive> kurven() const
    {
        QList<Primitive> l;
        for (const Primitive& p : papier.of(Primitive::Art::Line))
            if (p.breite == settings::einstellungen().StrichstaerkeKurven)
                l.append(p);
        return l;
    }

    RecordingSurface papier;
};

// The samples of the march along estimate v: diameters and passing, from the calculation's
// curve functions.
struct Probe {
    float d;
    float p;
};

std::vector<Probe> marsch(const records::ProbenDatensatz& r, int v, float abbruch)
{
    calc::Kornsummenkurve kurve;
    if (calc::buildEstimateCurve(r, v, kurve) == calc::kKeineKornverteilung)
        return {};
    std::vector<Probe> proben;
    float pVor = 0;
    float d = float(calc::KurvenAnfang(kurve));
    while (d <= 100.0f && pVor < abbruch) {
        const float p = calc::siebdurchgangAmGitterpunkt(kurve, d);
        proben.push_back({d, p});
        pVor = p;
        d = diagram::naechsterKurvenpunkt(d);
    }
    return proben;
}

} // namespace

TEST_F(Diagramm, GeometryFrameAndBandOfTheDefaultChart)
{
    drucken(beschrifteterDatensatz());
    const diagram::DiagrammGeometrie c = datenblattDiagramm(kontext(), datenblattGeometrie(kontext(), e()), e());
    EXPECT_NEAR(c.Links, kXc, 0.5);
    EXPECT_NEAR(c.Oben, kYc, 0.5);
    EXPECT_NEAR(c.Breite, 6122.83, 0.5);
    EXPECT_NEAR(c.Hoehe, 2296.06, 0.5);
    EXPECT_NEAR(kontext().BlattDiagrammLinks, kXc, 0.5);
    EXPECT_FLOAT_EQ(c.Dekaden, 5.0f);
    EXPECT_FLOAT_EQ(c.ErsteDekade, 0.001f);

    // The frame follows the sheet's nine lines and its header and tables: eight lines.
    const struct {
        double x1, y1, x2, y2;
    } rahmen[] = {
        {kXc, kYc, kXc, kUnten},        {kRechts, kYc, kRechts, kUnten},       {kXc, kYc, kRechts, kYc},
        {kXc, kUnten, kRechts, kUnten}, {kXc, kYc - 800, kRechts, kYc - 800},  {kXc, kYc - 600, kRechts, kYc - 600},
        {kXc, kYc - 800, kXc, kUnten},  {kRechts, kYc - 800, kRechts, kUnten},
    };
    const QList<Primitive> linien = papier.of(Primitive::Art::Line);
    ASSERT_GE(linien.size(), 17);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const Primitive& p = linien[9 + i];
        EXPECT_NEAR(p.x1, rahmen[i].x1, 0.5);
        EXPECT_NEAR(p.y1, rahmen[i].y1, 0.5);
        EXPECT_NEAR(p.x2, rahmen[i].x2, 0.5);
        EXPECT_NEAR(p.y2, rahmen[i].y2, 0.5);
        EXPECT_EQ(p.farbe, platform::kSchwarz);
    }
}

TEST_F(Diagramm, ClassColumnsOfTheMeanEstimate)
{
    struct Case {
        const char* name;
        std::function<void(settings::Einstellungen&)> einstellen;
        Anteile mittel; // stones, gG, mG, fG, gS, mS, fS, U, T
        // Expected columns from fine to coarse: from, to (mm; 0 = the left edge, 1000 = the
        // right edge), percentage and colour 1 (FarbeSaeule135) or 2 (FarbeSaeule246).
        std::vector<std::array<double, 4>> saeulen;
    };
    const Case cases[] = {
        {"1 % has no column, 1.01 % has one",
         [](auto&) {},
         {1.01f, 1.0f, 10.0f, 10.0f, 20.0f, 30.0f, 20.0f, 6.99f, 1.0f},
         {{0.002, 0.063, 6.99, 2},
          {0.063, 0.2, 20, 1},
          {0.2, 0.63, 30, 2},
          {0.63, 2, 20, 1},
          {2, 6.3, 10, 2},
          {6.3, 20, 10, 1},
          {63, 1000, 1.01, 1}}},
        {"from 0.01 mm: no clay, silt from the left edge",
         [](settings::Einstellungen& s) { s.SkalaMin = 0.01f; },
         {0, 0, 0, 0, 0, 50, 20, 20, 10},
         {{0, 0.063, 20, 2}, {0.063, 0.2, 20, 1}, {0.2, 0.63, 50, 2}}},
        {"up to 10 mm: medium gravel ends at the right edge, no coarse gravel or stones",
         [](settings::Einstellungen& s) { s.SkalaMax = 10.0f; },
         {10, 10, 10, 10, 20, 20, 10, 5, 5},
         {{0.001, 0.002, 5, 1},
          {0.002, 0.063, 5, 2},
          {0.063, 0.2, 10, 1},
          {0.2, 0.63, 20, 2},
          {0.63, 2, 20, 1},
          {2, 6.3, 10, 2},
          {6.3, 1000, 10, 1}}},
        {"no columns", [](settings::Einstellungen& s) { s.ZeigeSaeulen = 0; }, {0, 0, 0, 0, 0, 50, 50, 0, 0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings::resetEinstellungen();
        e().Ansicht = 2;
        e().FarbeSaeule135 = 0x111111;
        e().FarbeSaeule246 = 0x222222;
        c.einstellen(e());
        drucken(berechneterDatensatz(c.mittel, c.mittel, c.mittel));
        const QList<Primitive> gefuellt = papier.of(Primitive::Art::FilledBox);
        const QList<Primitive> umrisse = papier.of(Primitive::Art::Box);
        ASSERT_EQ(std::size_t(gefuellt.size()), c.saeulen.size());
        ASSERT_EQ(umrisse.size(), gefuellt.size());
        for (std::size_t i = 0; i < c.saeulen.size(); ++i) {
            SCOPED_TRACE(i);
            const auto& s = c.saeulen[i];
            const Primitive& f = gefuellt[int(i)];
            EXPECT_NEAR(f.x1, s[0] == 0 ? kXc : x(s[0]), 0.5);
            EXPECT_NEAR(f.x2, s[1] == 1000 ? kRechts : x(s[1]), 0.5);
            EXPECT_NEAR(f.y1, kUnten - s[2] * kHc / 100, 0.5);
            EXPECT_NEAR(f.y2, kUnten, 0.5);
            EXPECT_EQ(f.farbe, s[3] == 1 ? 0x111111 : 0x222222);
            EXPECT_EQ(umrisse[int(i)].farbe, 0x595959);
            EXPECT_NEAR(umrisse[int(i)].x1, f.x1, 0.01);
        }
    }
}

TEST_F(Diagramm, BandLinesFollowTheFirstStandardsBoundaries)
{
    const std::vector<double> grenzen{0.001, 0.002, 0.006, 0.02, 0.06, 0.2, 0.6, 2, 6.3, 20, 63, 100};
    struct Case {
        const char* name;
        std::function<void(settings::Einstellungen&)> einstellen;
        std::size_t erste, letzte; // 0-based range of the boundaries drawn
        std::vector<double> x800, x600;
        const char* bandtext; // a text of the chosen standard's band
    };
    const Case cases[] = {
        {"default", [](auto&) {}, 0, 11, {0.06, 100}, {0.002, 2, 63}, "Mittelsand"},
        {"from 0.01 mm",
         [](settings::Einstellungen& s) { s.SkalaMin = 0.01f; },
         3,
         11,
         {0.06, 100},
         {2, 63},
         "Grobschluff"},
        {"up to 10 mm", [](settings::Einstellungen& s) { s.SkalaMax = 10.0f; }, 0, 8, {0.06}, {0.002, 2}, "Feinkies"},
        {"standard 2 keeps the long lines",
         [](settings::Einstellungen& s) { s.FraktionierungNorm = 2; },
         0,
         11,
         {0.06},
         {0.002, 2, 63},
         "SM2"},
        {"standard 3: lines of the first standard, texts of its own",
         [](settings::Einstellungen& s) { s.FraktionierungNorm = 3; },
         0,
         11,
         {},
         {},
         "SU4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings::resetEinstellungen();
        e().Ansicht = 2;
        c.einstellen(e());
        drucken(beschrifteterDatensatz());
        std::vector<double> soll;
        for (std::size_t i = c.erste; i <= c.letzte; ++i)
            soll.push_back(x(grenzen[i]));
        const std::vector<double> ist = senkrechte(kYc - 400, kYc);
        ASSERT_EQ(ist.size(), soll.size());
        for (std::size_t i = 0; i < soll.size(); ++i)
            EXPECT_NEAR(ist[i], soll[i], 0.5) << i;
        const auto vergleichen = [&](const std::vector<double>& ds, double hoehe) {
            const std::vector<double> xs = senkrechte(kYc - hoehe, kYc);
            ASSERT_EQ(xs.size(), ds.size()) << hoehe;
            for (std::size_t i = 0; i < ds.size(); ++i)
                EXPECT_NEAR(xs[i], x(ds[i]), 0.5) << hoehe;
        };
        // The first standard's band draws the line at 100 mm through all its rows itself.
        vergleichen(c.x800, 800);
        vergleichen(c.x600, 600);
        EXPECT_NE(papier.findText(QString::fromUtf8(c.bandtext)), nullptr);
    }
}

TEST_F(Diagramm, AbscissaLabelsTicksAndTitle)
{
    struct Case {
        const char* name;
        std::function<void(settings::Einstellungen&)> einstellen;
        QStringList labels;
        int beschrifteteLinien; // grid lines at J = 1, 2, 6 and 10 of every decade
        int zwischenstriche;
    };
    // The decade values stand; a value between them only where it keeps clear of its neighbours
    // (0,002 and 0,006 would run into 0,01, 0,02 and 0,06 into 0,1), and the label where J = 10
    // and the next decade's J = 1 meet stands once.
    const Case cases[] = {
        {"default",
         [](auto&) {},
         {"0,001", "0,01", "0,1", "0,2", "0,6", "1", "2", "6", "10", "20", "60", "100"},
         20,
         20},
        {"0.01 to 10 mm",
         [](settings::Einstellungen& s) {
             s.SkalaMin = 0.01f;
             s.SkalaMax = 10.0f;
         },
         {"0,01", "0,02", "0,06", "0,1", "0,2", "0,6", "1", "2", "6", "10"},
         13,
         15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings::resetEinstellungen();
        e().Ansicht = 2;
        c.einstellen(e());
        drucken(beschrifteterDatensatz());
        // The labels: two points below the sheet's 10-point font, centred on their diameter, one
        // line below the bottom edge.
        QList<Primitive> labels;
        for (const Primitive& p : papier.texts())
            if (std::fabs(p.y1 - (kUnten + 8 * kZeile)) < 0.5)
                labels.append(p);
        QStringList texte;
        for (const Primitive& p : labels)
            texte << p.text;
        EXPECT_EQ(texte, c.labels);
        const double erstes = e().SkalaMin, letztes = e().SkalaMax;
        ASSERT_FALSE(labels.isEmpty());
        EXPECT_NEAR(x(erstes), kXc, 0.01);
        EXPECT_NEAR(labels.first().x1 + labels.first().text.size() * kZeichen * 8 / 2, kXc, 0.5);
        EXPECT_NEAR(labels.last().x1 + labels.last().text.size() * kZeichen * 8 / 2, kRechts, 0.5);
        EXPECT_NEAR(x(letztes), kRechts, 0.01);
        for (const Primitive& p : labels)
            EXPECT_NEAR(p.schriftgroesse, 8, 1e-4);
        // Labelled grid lines run 100 twips below the bottom edge; minor ticks are 50 twips
        // high, none in the decade from 0.001 mm.
        EXPECT_EQ(senkrechte(kUnten + 100, kYc).size(), std::size_t(c.beschrifteteLinien));
        // No two labels overlap.
        for (qsizetype i = 1; i < labels.size(); ++i)
            EXPECT_LT(labels[i - 1].x2, labels[i].x1) << labels[i].text.toStdString();
        const std::vector<double> striche = senkrechte(kUnten - 50, kUnten);
        EXPECT_EQ(striche.size(), std::size_t(c.zwischenstriche));
        for (double xs : striche)
            EXPECT_GT(xs, x(0.011));
        EXPECT_NEAR(striche.front(), x(0.012), 0.5);
        // The title right of the middle, two lines below the bottom edge.
        const Primitive* titel = papier.findText("d [mm]");
        ASSERT_NE(titel, nullptr);
        EXPECT_NEAR(titel->x1, kXc + kWc / 2 + 200, 0.5);
        EXPECT_NEAR(titel->y1, kUnten + 2 * 8 * kZeile, 0.5);
    }
}

TEST_F(Diagramm, AbscissaLinesAndLabelsStayInsideEveryLimitTheDialogAccepts)
{
    // Limits the diagram dialog accepts besides the two pairs it lists; the first and last label
    // lie at or inside the limits, and no line of the chart or its band stands outside it.
    struct Case {
        float min, max;
        QStringList nicht;
    };
    const Case cases[] = {
        {0.001f, 0.63f, {"1", "2"}},
        {0.001f, 0.005f, {"0,006", "0,01"}},
        {0.005f, 50.0f, {"0,002", "60", "100"}},
        {0.05f, 3.0f, {"0,02", "6"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << " .. " << c.max);
        settings::resetEinstellungen();
        e().Ansicht = 2;
        e().SkalaMin = c.min;
        e().SkalaMax = c.max;
        drucken(beschrifteterDatensatz());
        for (const Primitive& p : papier.of(Primitive::Art::Line)) {
            // The chart's vertical lines: from its band down to the ticks below it.
            if (std::fabs(p.x1 - p.x2) > 0.01 || std::min(p.y1, p.y2) < kYc - 900 || std::max(p.y1, p.y2) > kUnten + 150
                || p.x1 < kXc - 300)
                continue;
            EXPECT_GE(p.x1, kXc - 0.05) << p.y1 << " " << p.y2;
            EXPECT_LE(p.x1, kRechts + 0.05) << p.y1 << " " << p.y2;
        }
        QStringList texte;
        for (const Primitive& p : papier.texts())
            if (std::fabs(p.y1 - (kUnten + 8 * kZeile)) < 0.5) {
                texte << p.text;
                const double mitte = (p.x1 + p.x2) / 2;
                EXPECT_GE(mitte, kXc - 0.5) << p.text.toStdString();
                EXPECT_LE(mitte, kRechts + 0.5) << p.text.toStdString();
            }
        EXPECT_FALSE(texte.isEmpty());
        for (const QString& t : c.nicht)
            EXPECT_FALSE(texte.contains(t)) << t.toStdString();
    }
}

TEST_F(Diagramm, OrdinateLabelsAndTitle)
{
    drucken(beschrifteterDatensatz());
    // In the band's font of 6 points, right-aligned at the tick's end 150 twips left of the axis,
    // 100 twips above the middle of their grid line.
    for (int p = 0; p <= 100; p += 10) {
        SCOPED_TRACE(p);
        const double y = kUnten - p * kHc / 100;
        EXPECT_EQ(linienZwischen(papier, kXc, y, kRechts, y).size(), p == 0 || p == 100 ? 2 : 1);
        EXPECT_EQ(linienZwischen(papier, kXc, y, kXc - 150, y).size(), 1);
        const QString text = QString::number(p);
        const QList<Primitive> treffer = [&] {
            QList<Primitive> l;
            for (const Primitive& t : papier.texts())
                if (t.text == text && std::fabs(t.y1 - (y - 6 * kZeile / 2 - 100)) < 0.5)
                    l.append(t);
            return l;
        }();
        ASSERT_EQ(treffer.size(), 1);
        EXPECT_NEAR(treffer[0].x2, kXc - 150, 0.5);
        EXPECT_NEAR(treffer[0].schriftgroesse, 6, 1e-4);
    }
    const Primitive* titel = papier.findText("< d in %");
    ASSERT_NE(titel, nullptr);
    EXPECT_NEAR(titel->x2, kXc - 100, 0.5);
    EXPECT_NEAR(titel->y1, kYc - 600, 0.5);

    // On the screen the title stays 100 twips left of the axis while the ticks scale.
    RecordingSurface bildschirm(24000.0, 15000.0);
    BlattZeichnen(kZielBildschirm, bildschirm);
    const Zeichenkontext& k = kontext();
    ASSERT_GT(std::fabs(k.Massstab - 1.0f), 0.1f);
    const Primitive* t = bildschirm.findText("< d in %");
    ASSERT_NE(t, nullptr);
    EXPECT_NEAR(t->x2, k.BlattDiagrammLinks - 100.0, 0.01);
}

TEST_F(Diagramm, TheCurvesOfTheEstimates)
{
    const records::ProbenDatensatz spanne = beschrifteterDatensatz();
    const Anteile schluffUndSteine{50, 0, 0, 0, 0, 0, 0, 50, 0};
    const Anteile nurSteine{100, 0, 0, 0, 0, 0, 0, 0, 0};
    struct Case {
        const char* name;
        std::function<void(settings::Einstellungen&)> einstellen;
        records::ProbenDatensatz r;
        std::vector<int> schaetzungen;
    };
    const Case cases[] = {
        {"a range: lower envelope, mean, upper envelope", [](auto&) {}, spanne, {1, 2, 3}},
        {"a single class: the mean only", [](auto&) {}, diagram::testing_support::mittelsand(), {2}},
        {"key 7: the mean only", [](settings::Einstellungen& s) { settings::SchluesselSetzen(s, 7); }, spanne, {2}},
        {"silt and stones only: no envelopes",
         [](auto&) {},
         berechneterDatensatz({40, 0, 0, 0, 0, 0, 0, 60, 0}, schluffUndSteine, {60, 0, 0, 0, 0, 0, 0, 40, 0}),
         {2}},
        {"the lower envelope hidden", [](settings::Einstellungen& s) { s.ZeigeHuellkurveUnten = 0; }, spanne, {2, 3}},
        {"the mean curve has no show flag",
         [](settings::Einstellungen& s) { s.ZeigeKornsummenkurve = 0; },
         spanne,
         {1, 2, 3}},
        {"an estimate without grain-size data",
         [](auto&) {},
         berechneterDatensatz(nurSteine, nurSteine, nurSteine),
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings::resetEinstellungen();
        e().Ansicht = 2;
        e().StrichstaerkeKurven = 3;
        c.einstellen(e());
        drucken(c.r);
        EXPECT_TRUE(meldungen.messages.isEmpty());
        // Each curve: a segment from every sample back to the one before.
        QList<Primitive> soll;
        for (int v : c.schaetzungen) {
            const std::vector<Probe> proben = marsch(c.r, v, e().AbbruchProzent);
            const platform::Farbe farbe = v == 2 ? e().FarbeKornsumme : e().FarbeHuellkurven;
            for (std::size_t i = 1; i < proben.size(); ++i) {
                Primitive p;
                p.x1 = x(proben[i].d);
                p.y1 = kUnten - proben[i].p * kHc / 100;
                p.x2 = x(proben[i - 1].d);
                p.y2 = kUnten - proben[i - 1].p * kHc / 100;
                p.farbe = farbe;
                soll.append(p);
            }
        }
        const QList<Primitive> ist = kurven();
        ASSERT_EQ(ist.size(), soll.size());
        for (int i = 0; i < soll.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(ist[i].x1, soll[i].x1, 0.5);
            EXPECT_NEAR(ist[i].y1, soll[i].y1, 0.5);
            EXPECT_NEAR(ist[i].x2, soll[i].x2, 0.5);
            EXPECT_NEAR(ist[i].y2, soll[i].y2, 0.5);
            EXPECT_EQ(ist[i].farbe, soll[i].farbe);
        }
        // The line width is back at 1 after the curves.
        EXPECT_EQ(papier.drawWidth(), 1);
    }
}

TEST_F(Diagramm, CurvesRunFromFrameToFrameAndStopAtTheStopPercentage)
{
    // The curves are cut to the chart as on the diagram: a segment that crosses a frame is drawn
    // up to the frame, so a curve that passes a scale limit starts or ends on the frame, not a
    // step of the march (about 2 mm at 2 - 63 mm) inside it.
    struct Case {
        const char* name;
        float skalaMin, skalaMax, abbruch;
        bool linksAmRahmen, rechtsAmRahmen;
    };
    const Case cases[] = {
        {"99.98 %", 0.001f, 100.0f, 99.98f, false, false},    {"100 %", 0.001f, 100.0f, 100.0f, false, false},
        {"from 0.01 mm", 0.01f, 100.0f, 99.98f, true, false}, {"up to 10 mm", 0.001f, 10.0f, 100.0f, false, true},
        {"2 to 63 mm", 2.0f, 63.0f, 99.98f, true, false},     {"0.06 to 2 mm", 0.06f, 2.0f, 99.98f, true, true},
    };
    const records::ProbenDatensatz r = beschrifteterDatensatz();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings::resetEinstellungen();
        e().Ansicht = 2;
        e().SkalaMin = c.skalaMin;
        e().SkalaMax = c.skalaMax;
        e().AbbruchProzent = c.abbruch;
        settings::SchluesselSetzen(e(), 7); // the mean curve only
        drucken(r);
        const QList<Primitive> ist = kurven();
        ASSERT_FALSE(ist.isEmpty());
        for (const Primitive& p : ist) {
            EXPECT_GE(std::min(p.x1, p.x2), kXc - 0.01);
            EXPECT_LE(std::max(p.x1, p.x2), kRechts + 0.01);
        }
        const std::vector<Probe> proben = marsch(r, 2, c.abbruch);
        ASSERT_GE(proben.size(), 2u);
        const auto y = [&](const Probe& p) { return kUnten - p.p * kHc / 100; };
        // Where the segment from sample i - 1 to sample i crosses the abscissa value xs.
        const auto yBei = [&](std::size_t i, double xs) {
            const double xa = x(proben[i - 1].d), xb = x(proben[i].d);
            return y(proben[i - 1]) + (xs - xa) / (xb - xa) * (y(proben[i]) - y(proben[i - 1]));
        };

        // The first segment starts at the first sample on the chart, or on the left frame where
        // the curve comes from left of it (a segment runs from a sample back to the one before).
        std::size_t erste = 0;
        while (x(proben[erste].d) < kXc - 0.01)
            ++erste;
        ASSERT_EQ(erste > 0, c.linksAmRahmen);
        const Primitive& anfang = ist.first();
        EXPECT_NEAR(anfang.x2, erste > 0 ? kXc : x(proben[0].d), 0.5);
        EXPECT_NEAR(anfang.y2, erste > 0 ? yBei(erste, kXc) : y(proben[0]), 0.5);
        EXPECT_NEAR(anfang.x1, x(proben[std::max<std::size_t>(erste, 1)].d), 0.5);

        // The last segment ends at the first sample at or above the stop percentage, or on the
        // right frame where the curve goes on beyond it; no segment follows.
        std::size_t letzte = proben.size() - 1;
        while (x(proben[letzte - 1].d) > kRechts + 0.01)
            --letzte;
        const bool amRahmen = x(proben[letzte].d) > kRechts + 0.01;
        ASSERT_EQ(amRahmen, c.rechtsAmRahmen);
        const Primitive& ende = ist.last();
        EXPECT_NEAR(ende.x1, amRahmen ? kRechts : x(proben[letzte].d), 0.5);
        EXPECT_NEAR(ende.y1, amRahmen ? yBei(letzte, kRechts) : y(proben[letzte]), 0.5);
        if (!amRahmen && c.skalaMax == 100.0f) {
            EXPECT_GE(proben.back().p, c.abbruch);
        }
        EXPECT_EQ(std::size_t(ist.size()), letzte - std::max<std::size_t>(erste, 1) + 1);
    }
}

TEST_F(Diagramm, TheNoticeOfAnUncomputedRecord)
{
    struct Case {
        const char* name;
        std::function<void(settings::Einstellungen&)> einstellen;
        bool berechnet;
        bool hinweis;
    };
    const Case cases[] = {
        {"computed", [](auto&) {}, true, false},
        {"not computed", [](auto&) {}, false, true},
        {"the diagram's own flag and colour have no effect",
         [](settings::Einstellungen& s) {
             s.ZeigeKeineBerechnungDiag = 0;
             s.FarbeKeineBerechnungDiag = 0x123456;
         },
         false, true},
        {"hidden by the data sheet's flag", [](settings::Einstellungen& s) { s.ZeigeKeineBerechnungBlatt = 0; }, false,
         false},
    };
    const QString text = QStringLiteral("Keine Berechnung");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings::resetEinstellungen();
        e().Ansicht = 2;
        e().FarbeKeineBerechnungBlatt = 0x00AA00;
        c.einstellen(e());
        records::ProbenDatensatz r = beschrifteterDatensatz();
        r.Berechnet = c.berechnet ? records::kTrue : records::kFalse;
        drucken(r);
        const Primitive* p = papier.findText(text);
        ASSERT_EQ(p != nullptr, c.hinweis);
        // The columns and curves of the record are drawn all the same.
        EXPECT_EQ(papier.of(Primitive::Art::FilledBox).size(), 7);
        EXPECT_EQ(kurven().size() > 0, true);
        if (!p)
            continue;
        EXPECT_EQ(p->farbe, 0x00AA00);
        EXPECT_TRUE(p->fett);
        EXPECT_NEAR(p->schriftgroesse, 24, 1e-4);
        EXPECT_NEAR(p->x1, kXc + kWc / 2 - text.size() * kZeichen * 24 / 2, 0.5);
        EXPECT_NEAR(p->y1, kYc + kHc / 2, 0.5);
        // Bold is off again for what follows.
        EXPECT_FALSE(papier.fontBold());
    }
}
