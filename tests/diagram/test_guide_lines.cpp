// Bieske's line with the dk guide lines and label, the threshold mark, and the D-value guide
// lines; everything cut to the plot area. Labels at 5 points on the recording surface: 50 twips
// per character, 115 twips per line.
#include "diagram/composition.h"
#include "diagram/diagram_test_support.h"
#include "diagram/guide_lines.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace diagram;
using namespace diagram::testing_support;
using platform::Primitive;

namespace {

constexpr platform::Farbe kRot = 0x0000FF;
constexpr platform::Farbe kKurvenfarbe = 0x123456; // the fore colour the curves left

double yLin(double p)
{
    return kY0 + kH - p * kH / 100;
}

double yLog(double p)
{
    return p >= 1 ? kY0 + kH - std::log10(p) * kH / 2 : kY0 + kH;
}

class Hilfslinien : public DiagrammTest {
protected:
    void SetUp() override
    {
        DiagrammTest::SetUp();
        vorbereiten();
    }

    // Default settings with Bieske's line and the threshold mark on, a record with dk, DX and the
    // D-values, an empty surface whose fore colour the curves left.
    void vorbereiten()
    {
        settings::resetEinstellungen();
        flaeche.reset();
        k.Fehler.zuruecksetzen();
        r = records::ProbenDatensatz{};
        e().ZeigeBieske = -1;
        e().ZeigeSchrankenwert = -1;
        r.KennkornDk = 0.5f;
        r.KennkornDkMin = 0.4f;
        r.KennkornDkMax = 0.6f;
        r.DX = 0.2f;
        r.D80 = 1.4f;
        r.D60 = 0.52f;
        r.D50 = 0.38f;
        r.D30 = 0.2f;
        r.D20 = 0.13f;
        r.D17 = 0.11f;
        r.D10 = 0.064f;
        flaeche.setForeColor(kKurvenfarbe);
    }

    DiagrammGeometrie bieske()
    {
        const DiagrammGeometrie g = berechneGeometrie(k, e());
        // The record holds no class fractions; its label shows the range of dk as a record with
        // ranges does.
        BieskeLinieZeichnen(k, g, r);
        return g;
    }
    DiagrammGeometrie schrankenwert()
    {
        const DiagrammGeometrie g = berechneGeometrie(k, e());
        SchrankenwertZeichnen(k, g, r);
        return g;
    }
    DiagrammGeometrie schnittpunkte()
    {
        const DiagrammGeometrie g = berechneGeometrie(k, e());
        SchnittpunktlinienZeichnen(k, g, r);
        return g;
    }

    QList<Primitive> linien(platform::Farbe farbe) const { return flaeche.of(Primitive::Art::Line, farbe); }

    records::ProbenDatensatz r;
};

void erwarteLinie(const Primitive& p, double x1, double y1, double x2, double y2)
{
    EXPECT_NEAR(p.x1, x1, 0.05);
    EXPECT_NEAR(p.y1, y1, 0.05);
    EXPECT_NEAR(p.x2, x2, 0.05);
    EXPECT_NEAR(p.y2, y2, 0.05);
}

} // namespace

TEST_F(Hilfslinien, BieskeLineWithTheGuidesToTheCharacteristicGrain)
{
    bieske();
    // 21 segments from each point back to the one before, in the curve width.
    const double d[22] = {0.1, 0.15, 0.18, 0.2,  0.3, 0.4, 0.5, 0.63, 0.8, 1.0, 1.1,
                          1.2, 1.5,  1.7,  1.85, 2.0, 2.2, 2.4, 2.6,  2.8, 3.0, 3.15};
    const double p[22] = {90, 90, 90,   90,   90,   89.5, 89, 88, 86.5, 84, 82.5,
                          81, 77, 73.5, 71.5, 68.5, 64.5, 59, 55, 50,   44, 38};
    const QList<Primitive> linie = linien(e().FarbeBieske);
    ASSERT_EQ(linie.size(), 21);
    for (int i = 1; i < 22; ++i) {
        SCOPED_TRACE(i);
        erwarteLinie(linie[i - 1], xDefault(d[i]), yLin(p[i]), xDefault(d[i - 1]), yLin(p[i - 1]));
        EXPECT_EQ(linie[i - 1].breite, 2);
    }

    // dk = 0.5 mm lies at 90.674 - 2.0589 x 0.5 - 4.5511 x 0.25 = 88.51 %.
    const double pk = double(bieskeDurchgang(0.5f));
    EXPECT_NEAR(pk, 88.506775, 1e-4);
    const double x = xDefault(0.5), y = yLin(pk);
    const QList<Primitive> guides = linien(e().FarbeSchnittpunkte);
    ASSERT_EQ(guides.size(), 2);
    erwarteLinie(guides[0], kX0, y, x, y);
    erwarteLinie(guides[1], x, kY0 + kH, x, y);
    EXPECT_EQ(guides[0].breite, 1);

    // The label names the range of dk, 150 twips right of and above the point, in the colour the
    // curves left, at the legend's size.
    const Primitive* label = flaeche.findText("(X: 0,40 - 0,60mm / Y: 88,5 %)");
    ASSERT_NE(label, nullptr);
    EXPECT_NEAR(label->x1, x + 150, 0.05);
    EXPECT_NEAR(label->y1, y - 150, 0.05);
    EXPECT_EQ(label->farbe, kKurvenfarbe);
    EXPECT_EQ(label->schriftgroesse, k.SchriftLegende);

    EXPECT_EQ(flaeche.fontSize(), k.SchriftBasis);
    EXPECT_EQ(flaeche.drawWidth(), 1);
    // From the Bieske line on, failures are skipped without a note.
    EXPECT_TRUE(k.Fehler.still());
}

TEST_F(Hilfslinien, WhatTheSwitchesLeaveOfTheBieskeBlock)
{
    struct Case {
        const char* name;
        std::function<void(settings::Einstellungen&, records::ProbenDatensatz&)> einstellen;
        int bieskeLinien;
        int guides;
        bool still;
    };
    const Case cases[] = {
        {"dk not computed", [](settings::Einstellungen&, records::ProbenDatensatz& d) { d.KennkornDk = 0; }, 21, 0,
         true},
        {"dk switched off in the calculation",
         [](settings::Einstellungen& s, records::ProbenDatensatz&) { s.SysCalcDk = 0; }, 21, 0, true},
        {"no guide lines", [](settings::Einstellungen& s, records::ProbenDatensatz&) { s.ZeigeSchnittpunktlinien = 0; },
         21, 0, true},
        {"linear abscissa", [](settings::Einstellungen& s, records::ProbenDatensatz&) { s.AbszSkala = 2; }, 0, 0,
         false},
        {"Bieske off", [](settings::Einstellungen& s, records::ProbenDatensatz&) { s.ZeigeBieske = 0; }, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vorbereiten();
        flaeche.setDrawWidth(3);
        c.einstellen(e(), r);
        bieske();
        EXPECT_EQ(linien(e().FarbeBieske).size(), c.bieskeLinien);
        EXPECT_EQ(linien(e().FarbeSchnittpunkte).size(), c.guides);
        EXPECT_EQ(flaeche.texts().size(), c.guides == 0 ? 0 : 1);
        EXPECT_EQ(k.Fehler.still(), c.still);
        // The line width is 1 afterwards whether or not the line was drawn.
        EXPECT_EQ(flaeche.drawWidth(), 1);
    }
}

TEST_F(Hilfslinien, CharacteristicGrainBelowOnePercent)
{
    // dk 4.5 mm gives a passing below 1 %: on the logarithmic ordinate the horizontal guide lies
    // on the base line.
    r.KennkornDk = 4.5f;
    e().OrdinateSkala = 2;
    bieske();
    EXPECT_LT(bieskeDurchgang(4.5f), 1.0f);
    const QList<Primitive> guides = linien(e().FarbeSchnittpunkte);
    ASSERT_GE(guides.size(), 1);
    erwarteLinie(guides[0], kX0, kY0 + kH, xDefault(4.5), kY0 + kH);
    EXPECT_EQ(flaeche.texts().size(), 1);

    // On the linear ordinate the point lies below the plot: its guides and label are not drawn
    // over the axis labels beneath it.
    flaeche.reset();
    e().OrdinateSkala = 1;
    bieske();
    EXPECT_LT(bieskeDurchgang(4.5f), 0.0f);
    EXPECT_TRUE(linien(e().FarbeSchnittpunkte).isEmpty());
    EXPECT_TRUE(flaeche.texts().isEmpty());
}

TEST_F(Hilfslinien, ThresholdMarkAt43Percent)
{
    e().ZeigeSchnittpunktlinien = 0;
    schrankenwert();
    const double x = xDefault(0.2), y = yLin(43);
    const QList<Primitive> rot = linien(kRot);
    ASSERT_EQ(rot.size(), 2);
    erwarteLinie(rot[0], kX0, y, kX0 + kW, y);
    erwarteLinie(rot[1], x, kY0 + kH, x, kY0);
    // In the user's locale, no blank before "mm", 50 twips right of and below the crossing.
    const Primitive* label = flaeche.findText("(X: 0,20mm / Y: 43,0 %)");
    ASSERT_NE(label, nullptr);
    EXPECT_NEAR(label->x1, x + 50, 0.05);
    EXPECT_NEAR(label->y1, y + 50, 0.05);
    EXPECT_EQ(label->farbe, kRot);
    EXPECT_EQ(label->schriftgroesse, k.SchriftLegende);
    EXPECT_EQ(flaeche.fontSize(), k.SchriftBasis);
    EXPECT_EQ(flaeche.foreColor(), platform::kSchwarz);
}

TEST_F(Hilfslinien, ThresholdMarkConditions)
{
    struct Case {
        const char* name;
        std::function<void(settings::Einstellungen&, records::ProbenDatensatz&)> einstellen;
    };
    const Case cases[] = {
        {"threshold 0 %", [](settings::Einstellungen& s, records::ProbenDatensatz&) { s.SchrankenwertProzent = 0; }},
        {"linear abscissa", [](settings::Einstellungen& s, records::ProbenDatensatz&) { s.AbszSkala = 2; }},
        {"mark off", [](settings::Einstellungen& s, records::ProbenDatensatz&) { s.ZeigeSchrankenwert = 0; }},
        {"not computed", [](settings::Einstellungen& s, records::ProbenDatensatz&) { s.SysCalcDx = 0; }},
        {"no diameter", [](settings::Einstellungen&, records::ProbenDatensatz& d) { d.DX = 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vorbereiten();
        c.einstellen(e(), r);
        schrankenwert();
        EXPECT_TRUE(flaeche.primitives.isEmpty());
    }
}

TEST_F(Hilfslinien, ThresholdMarkOutsideTheScale)
{
    // 20 mm on a scale up to 10 mm: the horizontal line crosses the plot, the vertical one and
    // the label would stand right of it and are not drawn.
    e().SkalaMax = 10.0f;
    r.DX = 20.0f;
    schrankenwert();
    const QList<Primitive> rot = linien(kRot);
    ASSERT_EQ(rot.size(), 1);
    EXPECT_EQ(rot[0].y1, rot[0].y2);
    EXPECT_TRUE(flaeche.texts().isEmpty());

    // 60 mm on the default scale: the label would run past the right edge; it ends there.
    flaeche.reset();
    e().SkalaMax = 100.0f;
    r.DX = 60.0f;
    const DiagrammGeometrie g = schrankenwert();
    const QList<Primitive> texte = flaeche.texts();
    ASSERT_EQ(texte.size(), 1);
    EXPECT_NEAR(texte[0].x2, double(g.Links) + g.Breite, 0.05);
    EXPECT_NEAR(texte[0].y1, yLin(43) + 50, 0.05);
}

TEST_F(Hilfslinien, DValueGuideLines)
{
    r.D10 = 0.0015f; // below the clay boundary: no lines
    for (int16_t ordinate : {int16_t(1), int16_t(2)}) {
        SCOPED_TRACE(ordinate);
        flaeche.reset();
        e().OrdinateSkala = ordinate;
        schnittpunkte();
        const QList<Primitive> l = linien(e().FarbeSchnittpunkte);
        ASSERT_EQ(l.size(), 12);
        const double p[] = {80, 60, 50, 30, 20, 17};
        const double d[] = {1.4, 0.52, 0.38, 0.2, 0.13, 0.11};
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(p[i]);
            const double x = xDefault(double(float(d[i])));
            const double y = ordinate == 1 ? yLin(p[i]) : yLog(p[i]);
            // From 50 s left of the ordinate to the point, and down to 50 s below the abscissa.
            erwarteLinie(l[2 * qsizetype{i}], kX0 - 50, y, x, y);
            erwarteLinie(l[2 * qsizetype{i} + 1], x, y, x, kY0 + kH + 50);
            EXPECT_EQ(l[2 * qsizetype{i}].breite, 1);
        }
    }
    // None of them on the linear abscissa or when switched off.
    for (int16_t abszisse : {int16_t(2), int16_t(1)}) {
        flaeche.reset();
        e().AbszSkala = abszisse;
        e().ZeigeSchnittpunktlinien = abszisse == 2 ? int16_t(-1) : int16_t(0);
        schnittpunkte();
        EXPECT_TRUE(flaeche.primitives.isEmpty());
    }
}

TEST_F(Hilfslinien, DValuesOutsideTheScaleStayOffTheAxisLabels)
{
    // From 0.01 mm a D10 of 0.005 mm lies left of the plot: nothing of it is drawn over the
    // ordinate's labels. A D80 of 30 mm beyond a scale ending at 10 mm: its horizontal line ends
    // at the right edge, its vertical line is not drawn.
    e().SkalaMin = 0.01f;
    e().SkalaMax = 10.0f;
    r.D10 = 0.005f;
    r.D80 = 30.0f;
    const DiagrammGeometrie g = schnittpunkte();
    const QList<Primitive> l = linien(e().FarbeSchnittpunkte);
    ASSERT_EQ(l.size(), 11);
    erwarteLinie(l[0], double(g.Links) - 50, yLin(80), double(g.Links) + g.Breite, yLin(80));
    for (const Primitive& p : l) {
        EXPECT_GE(std::min(p.x1, p.x2), double(g.Links) - 50.05);
        EXPECT_LE(std::max(p.x1, p.x2), double(g.Links) + g.Breite + 0.05);
        EXPECT_LE(std::max(p.y1, p.y2), double(g.Oben) + g.Hoehe + 50.05);
    }
}

TEST_F(Hilfslinien, InTheDiagramAfterTheCurves)
{
    records::ProbenDatensatz d = sandMitSpanne();
    d.KennkornDk = 0.5f;
    d.KennkornDkMin = 0.4f;
    d.KennkornDkMax = 0.6f;
    d.DX = 0.2f;
    aktuell(d);
    KoernungslinieZeichnen(k);
    EXPECT_FALSE(k.Fehler.hatFehler()) << k.Fehler.ersterFehler().toStdString();
    // The dk label takes the colour the envelope curve left.
    const Primitive* label = flaeche.findText("(X: 0,40 - 0,60mm / Y: 88,5 %)");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->farbe, e().FarbeHuellkurven);
    // The order: the last curve segment, the Bieske line, the threshold mark, the D-value lines.
    int letzteKurve = -1, ersteBieske = -1, ersteRote = -1, letzteSchnitt = -1;
    for (int i = 0; i < flaeche.primitives.size(); ++i) {
        const Primitive& p = flaeche.primitives[i];
        if (p.art != Primitive::Art::Line)
            continue;
        if (p.farbe == e().FarbeHuellkurven)
            letzteKurve = i;
        if (p.farbe == e().FarbeBieske && ersteBieske < 0 && p.breite == 2)
            ersteBieske = i;
        if (p.farbe == kRot && ersteRote < 0 && p.breite == 1)
            ersteRote = i;
        if (p.farbe == e().FarbeSchnittpunkte)
            letzteSchnitt = i;
    }
    EXPECT_LT(letzteKurve, ersteBieske);
    EXPECT_LT(ersteBieske, ersteRote);
    EXPECT_LT(ersteRote, letzteSchnitt);
}
