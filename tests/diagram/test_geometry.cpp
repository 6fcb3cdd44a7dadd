// Plot geometry, coordinate mappings, clipping and the single-value flag.
#include "diagram/composition.h"
#include "diagram/geometry.h"
#include "diagram/diagram_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace diagram;
using namespace diagram::testing_support;

namespace {

class Geometrie : public DiagrammTest { };

} // namespace

TEST_F(Geometrie, DefaultPlotOnThePrinter)
{
    const DiagrammGeometrie g = berechneGeometrie(k, e());
    EXPECT_NEAR(g.Links, kX0, 0.05);
    EXPECT_NEAR(g.Oben, kY0, 0.05);
    EXPECT_NEAR(g.Breite, kW, 0.05);
    EXPECT_NEAR(g.Hoehe, kH, 0.05);
    // From 0.001 to 100 mm there are log10(100 / 0.001) = 5 decades, and the offset is
    // -log10(0.001) = 3.
    EXPECT_FLOAT_EQ(g.Dekaden, 5.0f);
    EXPECT_FLOAT_EQ(g.Versatz, 3.0f);
    EXPECT_EQ(g.ErsteDekade, 0.001f);
}

TEST_F(Geometrie, ScaleEndsGiveDecadesOffsetAndFirstDecade)
{
    struct Case {
        float min, max;
        float dekaden, versatz;
    };
    // The single 0.01 lies just below 0.01: its decade starts at 0.001 as well.
    const Case cases[] = {{0.001f, 100.0f, 5, 3}, {0.01f, 100.0f, 4, 2}, {0.001f, 10.0f, 4, 3}, {0.01f, 10.0f, 3, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << " .. " << c.max);
        e().SkalaMin = c.min;
        e().SkalaMax = c.max;
        const DiagrammGeometrie g = berechneGeometrie(k, e());
        EXPECT_NEAR(g.Dekaden, c.dekaden, 1e-5);
        EXPECT_NEAR(g.Versatz, c.versatz, 1e-5);
        EXPECT_EQ(g.ErsteDekade, 0.001f);
        // Whatever the scale, its lower end must map to offset 0 and its upper end to the full
        // plot width.
        EXPECT_NEAR(xoffLog(g, c.min), 0.0, 0.01);
        EXPECT_NEAR(xoffLog(g, c.max), g.Breite, 0.01);
    }
}

TEST_F(Geometrie, StatisticsOnTheRightAndLinearAbscissaMoveThePlot)
{
    e().StatistikRechts = -1;
    EXPECT_NEAR(berechneGeometrie(k, e()).Links, 2 * kT + 2.5 * kT, 0.05);
    // Each setting is put back before the next is changed, so every check below sees the effect of
    // one change.
    e().StatistikRechts = 0;
    // The band exists on the logarithmic abscissa only: without it the plot starts at 2.7 cm.
    e().AbszSkala = 2;
    EXPECT_NEAR(berechneGeometrie(k, e()).Oben, kT + 2.7 * kT + kH / 100, 0.05);
    e().AbszSkala = 1;
    // With the logarithmic abscissa restored, switching the band off alone must give the same top
    // edge as the linear abscissa did.
    e().ZeigeFraktionierung = 0;
    EXPECT_NEAR(berechneGeometrie(k, e()).Oben, kT + 2.7 * kT + kH / 100, 0.05);
}

TEST_F(Geometrie, HalfScaleHalvesEveryLength)
{
    // The context must be replaced before the geometry is computed, since lengths are scaled from
    // it.
    druckerKontext(0.5f);
    const DiagrammGeometrie g = berechneGeometrie(k, e());
    EXPECT_NEAR(g.Links, kX0 / 2, 0.05);
    EXPECT_NEAR(g.Oben, kY0 / 2, 0.05);
    EXPECT_NEAR(g.Breite, kW / 2, 0.05);
    EXPECT_NEAR(g.Hoehe, kH / 2, 0.05);
}

TEST_F(Geometrie, ScaleEndsThatAreNoNumbersAreRefused)
{
    // NaN needs its own case: every ordered comparison with it is false, so a test such as min <=
    // 0 alone would let it pass.
    for (float min : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        e().SkalaMin = min;
        EXPECT_THROW(berechneGeometrie(k, e()), platform::DrawingError);
    }
}

TEST_F(Geometrie, OrdinateMappings)
{
    const DiagrammGeometrie g = berechneGeometrie(k, e());
    struct Case {
        int16_t skala;
        double p;
        double yoff;
    };
    // Scale 1 maps p to p / 100 of the height. Scale 2 maps it to log10(p) / 2, so 10 % gives one
    // half, and everything from 1 % down, including 0, gives offset 0 rather than a negative one.
    const Case cases[] = {
        {1, 0, 0}, {1, 50, kH / 2}, {1, 100, kH}, {2, 0.5, 0}, {2, 0, 0}, {2, 1, 0}, {2, 10, kH / 2}, {2, 100, kH},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.skala << " p=" << c.p);
        EXPECT_NEAR(yoff(g, c.skala, c.p), c.yoff, 0.05);
    }
    // The linear mapping covers 0 to 10 mm even though this geometry was computed for a scale up
    // to 100 mm: 5 mm lies in the middle.
    EXPECT_NEAR(xoffLinear(g, 5), kW / 2, 0.05);
    EXPECT_NEAR(xoff(g, 2, 10), kW, 0.05);
    EXPECT_THROW(xoffLog(g, 0), platform::DrawingError);
}

TEST_F(Geometrie, SegmentsAreCutToThePlot)
{
    const DiagrammGeometrie g = berechneGeometrie(k, e());
    // The sums are formed in double, as the results are compared to within 1e-6, finer than single
    // precision resolves at such coordinates.
    const double l = g.Links, r = double(g.Links) + g.Breite, o = g.Oben, u = double(g.Oben) + g.Hoehe;
    const double ym = (o + u) / 2;
    struct Case {
        const char* name;
        Strecke in;
        bool sichtbar;
        Strecke out;
    };
    // The cut keeps the slope: from (l - 100, ym) to (l + 100, ym + 200) the line rises 200 over
    // 200, so it meets the left edge at ym + 100. Points exactly on an edge count as inside.
    const Case cases[] = {
        {"inside", {l + 10, ym, l + 20, ym + 5}, true, {l + 10, ym, l + 20, ym + 5}},
        {"across the left edge", {l - 100, ym, l + 100, ym + 200}, true, {l, ym + 100, l + 100, ym + 200}},
        {"across the right edge", {r - 100, ym, r + 300, ym}, true, {r - 100, ym, r, ym}},
        {"wholly left", {l - 300, ym, l - 100, ym}, false, {}},
        {"wholly below", {l + 10, u + 1, l + 20, u + 50}, false, {}},
        {"on the edge", {l, o, l, u}, true, {l, o, l, u}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The segment is cut in place, so a copy is passed. For an invisible one just the return
        // value is checked, not the coordinates left in s.
        Strecke s = c.in;
        ASSERT_EQ(aufPlotBeschneiden(g, s), c.sichtbar);
        if (!c.sichtbar)
            continue;
        EXPECT_NEAR(s.x1, c.out.x1, 1e-6);
        EXPECT_NEAR(s.y1, c.out.y1, 1e-6);
        EXPECT_NEAR(s.x2, c.out.x2, 1e-6);
        EXPECT_NEAR(s.y2, c.out.y2, 1e-6);
    }
}

TEST(NurEinzelwerteFlag, OneClassAtExactly100PercentOfTheMeanOrAnEstimateWithoutFractions)
{
    struct Case {
        int klasse;
        float wert;
        bool unten, oben; // the lower and upper estimates hold fractions
        int16_t flag;
    };
    // The comparison with 100 is exact: 99.99 gives 0. The class does not matter, as the first, a
    // middle and the last one show.
    const Case cases[] = {
        {5, 100.0f, true, true, -1},
        {0, 100.0f, true, true, -1},
        {8, 100.0f, true, true, -1},
        {5, 99.99f, true, true, 0},
        {5, 0.0f, true, true, 0},
        // A lower or upper estimate without any fraction (as with key 7) has no range to give.
        {5, 60.0f, false, true, -1},
        {5, 60.0f, true, false, -1},
        {5, 60.0f, false, false, -1},
    };
    for (const Case& c : cases) {
        // A fresh record for each case keeps fractions of the case before from counting.
        records::ProbenDatensatz r;
        r.Anteil(c.klasse, records::VarianteMittel) = c.wert;
        // The fractions of the other estimates do not count, only whether they hold any.
        if (c.unten)
            r.Anteil(2, records::VarianteUG) = 0.5f;
        // A full 100 % in the upper estimate must not set the flag: the case with 99.99 in the
        // mean still expects 0.
        if (c.oben)
            r.Anteil(3, records::VarianteOG) = 100.0f;
        EXPECT_EQ(NurEinzelwerte(r), c.flag) << c.klasse << " " << c.wert << " " << c.unten << c.oben;
    }
}
