// The class-fraction columns in their three layouts: logarithmic mm / µm abscissa (each class
// cut to the scale), linear abscissa 0 to 10 mm, and the 16 phi classes with their labels.
#include "diagram/columns.h"
#include "diagram/composition.h"
#include "diagram/diagram_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace diagram;
using namespace diagram::testing_support;
using platform::Primitive;

namespace {

constexpr platform::Farbe kUmriss = 0x595959;

// Fractions in the record's order: stones, gG, mG, fG, gS, mS, fS, U, T.
records::ProbenDatensatz mitAnteilen(const Anteile& a)
{
    records::ProbenDatensatz r;
    r.Berechnet = records::kTrue;
    for (int c = 0; c < records::kClassCount; ++c)
        r.Anteil(c, records::VarianteMittel) = a[std::size_t(c)];
    return r;
}

struct Kasten {
    double x1, x2, oben;
    platform::Farbe farbe;
};

class Saeulen : public DiagrammTest {
protected:
    DiagrammGeometrie zeichnen(const records::ProbenDatensatz& r, int16_t variante = 1)
    {
        const DiagrammGeometrie g = berechneGeometrie(k, e());
        SaeulenZeichnen(k, variante, g, r);
        EXPECT_FALSE(k.Fehler.hatFehler());
        return g;
    }

    // Every primitive is a fill or an outline: checks them in order against the expected boxes
    // (fill in its colour, then when `umriss` its dark grey outline), each down to the base line.
    void erwarteKaesten(const std::vector<Kasten>& kaesten, bool umrissNachJederFuellung)
    {
        QList<Primitive> ps = flaeche.primitives;
        const int proKasten = umrissNachJederFuellung ? 2 : 1;
        ASSERT_EQ(ps.size(), int(kaesten.size()) * proKasten);
        for (std::size_t i = 0; i < kaesten.size(); ++i) {
            SCOPED_TRACE(i);
            const Kasten& kasten = kaesten[i];
            const Primitive& f = ps[static_cast<qsizetype>(i) * proKasten];
            EXPECT_EQ(f.art, Primitive::Art::FilledBox);
            EXPECT_EQ(f.farbe, kasten.farbe);
            EXPECT_NEAR(f.x1, kasten.x1, 0.05);
            EXPECT_NEAR(f.x2, kasten.x2, 0.05);
            EXPECT_NEAR(f.y1, kasten.oben, 0.05);
            EXPECT_NEAR(f.y2, kY0 + kH, 0.05);
            if (umrissNachJederFuellung) {
                const Primitive& u = ps[int(i) * 2 + 1];
                EXPECT_EQ(u.art, Primitive::Art::Box);
                EXPECT_EQ(u.farbe, kUmriss);
                EXPECT_EQ(u.x1, f.x1);
                EXPECT_EQ(u.y1, f.y1);
                EXPECT_EQ(u.x2, f.x2);
                EXPECT_EQ(u.y2, f.y2);
            }
        }
    }

    platform::Farbe c135() { return e().FarbeSaeule135; }
    platform::Farbe c246() { return e().FarbeSaeule246; }
};

double yLinear(double p)
{
    return kY0 + kH - p * kH / 100;
}

double yLog(double p)
{
    return kY0 + kH - std::log10(p) * kH / 2;
}

double xLinear(double d)
{
    return kX0 + d * kW / 10;
}

} // namespace

TEST_F(Saeulen, PureMediumSandIsOneFullColumnInTheEvenColour)
{
    zeichnen(mittelsand());
    // Column 4 of the class list: 0.2 to 0.63 mm, up to the top edge, filled in FarbeSaeule246
    // and outlined in dark grey RGB(89, 89, 89).
    erwarteKaesten({{xDefault(0.2), xDefault(0.63), kY0, c246()}}, true);
}

TEST_F(Saeulen, LogarithmicAbscissaInMmAndMicrometres)
{
    // T 3, U 7, fS 20, mS 35, gS 20, fG 10, mG 5; no gG, no stones.
    const records::ProbenDatensatz r = mitAnteilen({0, 0, 5, 10, 20, 35, 20, 7, 3});
    const std::vector<Kasten> erwartet{
        {kX0, xDefault(0.002), yLinear(3), c135()},
        {xDefault(0.002), xDefault(0.063), yLinear(7), c246()},
        {xDefault(0.063), xDefault(0.2), yLinear(20), c135()},
        {xDefault(0.2), xDefault(0.63), yLinear(35), c246()},
        {xDefault(0.63), xDefault(2), yLinear(20), c135()},
        {xDefault(2), xDefault(6.3), yLinear(10), c246()},
        {xDefault(6.3), xDefault(20), yLinear(5), c135()},
    };
    for (int16_t einheit : {int16_t(1), int16_t(2)}) {
        SCOPED_TRACE(einheit);
        flaeche.reset();
        e().Absz1Einheit = einheit;
        zeichnen(r);
        erwarteKaesten(erwartet, true);
    }
}

TEST_F(Saeulen, ColumnsAreCutToTheScale)
{
    // Every class 10 %, stones included.
    const records::ProbenDatensatz r = mitAnteilen({10, 10, 10, 10, 10, 10, 10, 10, 20});
    const auto x = [](const DiagrammGeometrie& g, double d) {
        return double(g.Links) + (std::log10(d) - std::log10(double(g.SkalaMin))) * g.Breite / g.Dekaden;
    };

    // Default scale: the stones column ends exactly at the right edge.
    DiagrammGeometrie g = zeichnen(r);
    QList<Primitive> fuellungen = flaeche.of(Primitive::Art::FilledBox);
    ASSERT_EQ(fuellungen.size(), 9);
    EXPECT_EQ(fuellungen[8].x2, double(g.Links) + g.Breite);
    EXPECT_NEAR(fuellungen[8].x1, xDefault(63), 0.05);
    EXPECT_EQ(fuellungen[8].farbe, c135());

    // From 0.01 mm: no clay column, the silt column starts at the left edge, the others are
    // placed with the offset 2; colours stay with their classes.
    flaeche.reset();
    e().SkalaMin = 0.01f;
    g = zeichnen(r);
    fuellungen = flaeche.of(Primitive::Art::FilledBox);
    ASSERT_EQ(fuellungen.size(), 8);
    EXPECT_EQ(fuellungen[0].x1, g.Links);
    EXPECT_EQ(fuellungen[0].farbe, c246());
    EXPECT_NEAR(fuellungen[0].x2, x(g, 0.063), 0.05);
    EXPECT_NEAR(fuellungen[1].x1, x(g, 0.063), 0.05);

    // Up to 10 mm: medium gravel ends at the right edge; no coarse gravel, no stones.
    flaeche.reset();
    e().SkalaMin = 0.001f;
    e().SkalaMax = 10.0f;
    g = zeichnen(r);
    fuellungen = flaeche.of(Primitive::Art::FilledBox);
    ASSERT_EQ(fuellungen.size(), 7);
    EXPECT_NEAR(fuellungen[6].x1, x(g, 6.3), 0.05);
    EXPECT_EQ(fuellungen[6].x2, double(g.Links) + g.Breite);
}

TEST_F(Saeulen, OnlyClassesAboveOnePercentOnTheLogarithmicAbscissa)
{
    // gS exactly 1 %, gS above it at 1.5 %: one column in either ordinate mode.
    const records::ProbenDatensatz r = mitAnteilen({0, 0, 0, 0, 1.5f, 1, 0, 0, 0});
    for (int16_t ordinate : {int16_t(1), int16_t(2)}) {
        SCOPED_TRACE(ordinate);
        flaeche.reset();
        e().OrdinateSkala = ordinate;
        zeichnen(r);
        const double oben = ordinate == 1 ? yLinear(1.5) : yLog(1.5);
        erwarteKaesten({{xDefault(0.63), xDefault(2), oben, c135()}}, true);
    }
    // On the logarithmic ordinate 10 % reaches the middle of the plot, 100 % the top.
    flaeche.reset();
    zeichnen(mitAnteilen({0, 0, 0, 0, 0, 90, 10, 0, 0}));
    erwarteKaesten(
        {{xDefault(0.063), xDefault(0.2), kY0 + kH / 2, c135()}, {xDefault(0.2), xDefault(0.63), yLog(90), c246()}},
        true);
}

TEST_F(Saeulen, LinearAbscissaShowsClayToMediumGravel)
{
    e().AbszSkala = 2;
    // mS 0 % still gets its zero-height box; gG and stones have no column.
    const records::ProbenDatensatz r = mitAnteilen({10, 10, 10, 10, 30, 0, 20, 15, 5});
    const DiagrammGeometrie g = zeichnen(r);
    // Without the band the plot starts 2.7 cm below the origin.
    const double basis = double(g.Oben) + g.Hoehe;
    const auto yLinear = [&](double p) { return basis - p * g.Hoehe / 100; };
    const std::vector<Kasten> erwartet{
        {xLinear(0.001), xLinear(0.002), yLinear(5), c135()},
        {xLinear(0.002), xLinear(0.063), yLinear(15), c246()},
        {xLinear(0.063), xLinear(0.2), yLinear(20), c135()},
        {xLinear(0.2), xLinear(0.63), basis, c246()},
        {xLinear(0.63), xLinear(2), yLinear(30), c135()},
        {xLinear(2), xLinear(6.3), yLinear(10), c246()},
        {xLinear(6.3), double(g.Links) + g.Breite, yLinear(10), c135()},
    };
    // On the linear ordinate the seven outlines follow the seven fills.
    const QList<Primitive> ps = flaeche.primitives;
    ASSERT_EQ(ps.size(), 14);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        const Kasten& kasten = erwartet[std::size_t(i)];
        EXPECT_EQ(ps[i].art, Primitive::Art::FilledBox);
        EXPECT_EQ(ps[i].farbe, kasten.farbe);
        EXPECT_NEAR(ps[i].x1, kasten.x1, 0.05);
        EXPECT_NEAR(ps[i].x2, kasten.x2, 0.05);
        EXPECT_NEAR(ps[i].y1, kasten.oben, 0.05);
        EXPECT_EQ(ps[7 + i].art, Primitive::Art::Box);
        EXPECT_EQ(ps[7 + i].farbe, kUmriss);
        EXPECT_EQ(ps[7 + i].x1, ps[i].x1);
        EXPECT_EQ(ps[7 + i].y1, ps[i].y1);
    }
    EXPECT_EQ(ps[6].x2, double(g.Links) + g.Breite);
    for (const Primitive& p : ps)
        EXPECT_EQ(p.y2, basis);

    // Logarithmic ordinate: 1 % gets no column, 100 % reaches the top, fill and outline in turn.
    flaeche.reset();
    e().OrdinateSkala = 2;
    zeichnen(mitAnteilen({0, 0, 0, 0, 0, 0, 100, 1, 0}));
    const QList<Primitive> log = flaeche.primitives;
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0].art, Primitive::Art::FilledBox);
    EXPECT_NEAR(log[0].x1, xLinear(0.063), 0.05);
    EXPECT_NEAR(log[0].x2, xLinear(0.2), 0.05);
    EXPECT_EQ(log[0].y1, g.Oben);
    EXPECT_EQ(log[1].art, Primitive::Art::Box);
    EXPECT_EQ(log[1].y1, g.Oben);
}

TEST_F(Saeulen, PhiClassesWithTheirPercentages)
{
    e().Absz1Einheit = 3;
    records::ProbenDatensatz r = mitAnteilen({0, 0, 0, 0, 0, 100, 0, 0, 0});
    // Fields 0 ... 15 from 64-100 mm down to 0.00195-0.0039 mm.
    // Shares below 0.05 % show their first significant digit, not "0,0 %"; a residue of an
    // empty class below the float resolution of the curve, negative or positive, as a record
    // computed earlier may hold, is an empty class.
    const char* werte[16] = {"0", "8,940697E-08", "-1,937151E-07", "5",      "10",   "12,5", "20", "15", "10", "8",
                             "6", "4,25",         "0,04",          "0,0012", "kein", "3"};
    for (int i = 0; i < 16; ++i)
        r.PhiKlassen[std::size_t(i)].set(QString::fromUtf8(werte[i]));
    zeichnen(r);

    const QList<Primitive> kaesten = flaeche.of(Primitive::Art::FilledBox);
    ASSERT_EQ(kaesten.size(), 16);
    EXPECT_TRUE(flaeche.of(Primitive::Art::Box).isEmpty());
    // Coarse to fine; the finest class is column 1 and takes FarbeSaeule135.
    EXPECT_NEAR(kaesten[0].x1, xDefault(64), 0.05);
    EXPECT_NEAR(kaesten[0].x2, xDefault(100), 0.05);
    EXPECT_EQ(kaesten[0].farbe, c246());
    EXPECT_NEAR(kaesten[15].x1, xDefault(0.00195), 0.05);
    EXPECT_NEAR(kaesten[15].x2, xDefault(0.0039), 0.05);
    EXPECT_EQ(kaesten[15].farbe, c135());
    // 0 %, a positive and a negative residue and a text that is no number: a box of no height
    // and no label.
    for (int i : {0, 1, 2, 14}) {
        EXPECT_NEAR(kaesten[i].y1, kY0 + kH, 0.05) << i;
        EXPECT_NEAR(kaesten[i].y2, kY0 + kH, 0.05) << i;
    }
    const QList<Primitive> labels = flaeche.texts();
    QStringList texte;
    for (const Primitive& p : labels)
        texte << p.text;
    EXPECT_EQ(texte, (QStringList{"5,0 %", "10,0 %", "12,5 %", "20,0 %", "15,0 %", "10,0 %", "8,0 %", "6,0 %", "4,3 %",
                                  "0,04 %", "0,001 %", "3,0 %"}));
    // 100 twips right of the column's left edge, 250 twips above its top, in black.
    const Primitive* zwoelf = flaeche.findText("12,5 %");
    ASSERT_NE(zwoelf, nullptr);
    EXPECT_NEAR(zwoelf->x1, xDefault(2) + 100, 0.05);
    EXPECT_NEAR(zwoelf->y1, yLinear(12.5) - 250, 0.05);
    EXPECT_EQ(zwoelf->farbe, platform::kSchwarz);
    EXPECT_EQ(flaeche.foreColor(), platform::kSchwarz);
}

TEST_F(Saeulen, PhiColumnsStayInsideThePlot)
{
    e().Absz1Einheit = 3;
    records::ProbenDatensatz r;
    r.Berechnet = records::kTrue;
    for (int i = 0; i < 16; ++i)
        r.PhiKlassen[std::size_t(i)].set(QStringLiteral("5"));
    // A class of 100 %: its label would stand above the top edge, in the band; it is kept just
    // inside the plot.
    r.PhiKlassen[7].set(QStringLiteral("100"));

    e().SkalaMin = 0.01f;
    e().SkalaMax = 10.0f;
    const DiagrammGeometrie g = berechneGeometrie(k, e());
    SaeulenZeichnen(k, 1, g, r);
    const auto x = [&](double d) { return double(g.Links) + (std::log10(d) + 2.0) * g.Breite / g.Dekaden; };
    const QList<Primitive> kaesten = flaeche.of(Primitive::Art::FilledBox);
    // From 0.01 mm the finest column is 0.01562 to 0.03125 mm (classes 14 to 16 left out); up to
    // 10 mm the coarsest is 8 to 16 mm, cut at the right edge (classes 1 to 3 left out).
    ASSERT_EQ(kaesten.size(), 10);
    EXPECT_NEAR(kaesten[0].x1, x(8), 0.05);
    EXPECT_EQ(kaesten[0].x2, double(g.Links) + g.Breite);
    EXPECT_NEAR(kaesten[9].x1, x(0.01562), 0.05);
    EXPECT_NEAR(kaesten[9].x2, x(0.03125), 0.05);
    for (const Primitive& p : flaeche.primitives) {
        EXPECT_GE(p.x1, g.Links);
        EXPECT_LE(std::max(p.x1, p.x2), double(g.Links) + g.Breite + 0.01) << p.text.toStdString();
        EXPECT_GE(std::min(p.y1, p.y2), g.Oben) << p.text.toStdString();
    }
    const Primitive* hundert = flaeche.findText("100,0 %");
    ASSERT_NE(hundert, nullptr);
    EXPECT_EQ(hundert->y1, g.Oben);
    EXPECT_NEAR(hundert->x1, x(0.5) + 100, 0.05);
    // The label of the column cut at the right edge ends at the edge.
    const QList<Primitive> texte = flaeche.texts();
    EXPECT_NEAR(texte[0].x2, double(g.Links) + g.Breite, 0.05);

    // On the logarithmic ordinate the phi columns follow the axis like the mm columns.
    flaeche.reset();
    e().OrdinateSkala = 2;
    r.PhiKlassen[6].set(QStringLiteral("1"));
    SaeulenZeichnen(k, 1, g, r);
    const QList<Primitive> log = flaeche.of(Primitive::Art::FilledBox);
    ASSERT_EQ(log.size(), 9);
    EXPECT_NEAR(log[2].y1, double(g.Oben) + g.Hoehe - std::log10(5.0) * g.Hoehe / 2, 0.05);
    EXPECT_NEAR(log[3].y1, g.Oben, 0.05);
}

TEST_F(Saeulen, NothingWhenSwitchedOffOrNotComputed)
{
    e().ZeigeSaeulen = 0;
    for (int16_t abszisse : {int16_t(1), int16_t(2)})
        for (int16_t einheit : {int16_t(1), int16_t(3)}) {
            e().AbszSkala = abszisse;
            e().Absz1Einheit = einheit;
            zeichnen(mittelsand());
        }
    e().ZeigeSaeulen = -1;
    zeichnen(mittelsand(), 2);
    EXPECT_TRUE(flaeche.primitives.isEmpty());

    // A record that is not computed gets no columns in the diagram.
    records::ProbenDatensatz r = mittelsand();
    r.Berechnet = 0;
    aktuell(r);
    KoernungslinieZeichnen(k);
    // The only filled boxes are the colour keys of the legend, below the plot.
    for (const Primitive& p : flaeche.of(Primitive::Art::FilledBox))
        EXPECT_GT(p.y2, kY0 + kH + 1000);
}
