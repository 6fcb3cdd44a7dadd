// The cumulative curves: which estimates are drawn, in which colour and width, their points from
// the curve model of the calculation, residue curves, markers, support points and clipping.
#include "calc/curve.h"
#include "calc/record_calculation.h"
#include "diagram/curves.h"
#include "diagram/diagram_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace diagram;
using namespace diagram::testing_support;
using platform::Primitive;

namespace {

// The samples of the march along estimate v of the record: diameters and passing, computed
// with the calculation's curve functions.
struct Probe {
    float d;
    float p;
};

// Walks the curve of estimate v from its start and evaluates the passing at each grid point. The
// loop tests the passing of the sample before, so the sample that first reaches abbruch is still
// stored and ends the march: with abbruch 50 and passings 40, 48, 56, 63 the result ends at 56.
// The result is empty when buildEstimateCurve reports kKeineKornverteilung.
std::vector<Probe> marsch(const records::ProbenDatensatz& r, int v, float ende, float abbruch)
{
    calc::Kornsummenkurve kurve;
    if (calc::buildEstimateCurve(r, v, kurve) == calc::kKeineKornverteilung)
        return {};
    std::vector<Probe> proben;
    // Zero lets the first sample through for a positive abbruch, whatever its own passing is.
    float pVor = 0;
    // The march goes from one point of the curve to the next, as the drawing does.
    float d = float(calc::KurvenAnfang(kurve));
    while (d <= ende && pVor < abbruch) {
        const float p = calc::siebdurchgangAmGitterpunkt(kurve, d);
        proben.push_back({d, p});
        pVor = p;
        d = naechsterKurvenpunkt(d);
    }
    return proben;
}

// Draws a record's curves and works out separately, from marsch and the coordinate mappings, which
// segments must appear. Settings have to be changed before zeichnen, because the geometry is
// computed from them there.
class Kurven : public DiagrammTest {
protected:
    // Makes the record current and copies it to the sample buffer before anything is drawn. The
    // geometry used is handed back so that expected coordinates start from the same plot edges.
    DiagrammGeometrie zeichnen(const records::ProbenDatensatz& r)
    {
        aktuell(r);
        records::ProbenPuffer() = r;
        const DiagrammGeometrie g = berechneGeometrie(k, e());
        KornsummenkurvenZeichnen(k, g, r, NurEinzelwerteVon(r));
        return g;
    }
    // Gives -1 when one class of the mean (estimate 2) holds exactly 100 %; 99.99 gives 0.
    // Estimates 1 and 3 are not looked at, so a record in which one of them is empty can still get
    // 0 here, unlike with NurEinzelwerte.
    static int16_t NurEinzelwerteVon(const records::ProbenDatensatz& r)
    {
        for (int c = 0; c < 9; ++c)
            if (r.Anteil(c, 2) == 100.0f)
                return -1;
        return 0;
    }

    // The segments of one curve as the diagram must draw them (log abscissa, linear ordinate,
    // all inside the plot): from each sample back to the one before; residue curves mirrored.
    std::vector<Strecke> erwartet(const DiagrammGeometrie& g, const records::ProbenDatensatz& r, int v,
                                  bool rueckstand) const
    {
        // The limits 100 mm and 99.98 % are fixed here, so the result fits drawings with that
        // scale end and stop percentage. Tests with other limits call marsch themselves.
        const std::vector<Probe> proben = marsch(r, v, 100.0f, 99.98f);
        std::vector<Strecke> s;
        // Passing is measured up from the base line, residue down from the top edge. At p = 30 the
        // passing curve lies 0.3 of the height above the base and the residue curve 0.7 above it,
        // which is 100 - 30.
        const auto y = [&](float p) {
            return rueckstand ? double(g.Oben) + yoff(g, 1, p) : double(g.Oben) + g.Hoehe - yoff(g, 1, p);
        };
        // Starting at 1 pairs each sample with its predecessor: n samples give n - 1 segments, and
        // none or one gives an empty list.
        for (std::size_t i = 1; i < proben.size(); ++i)
            s.push_back({double(g.Links) + xoffLog(g, proben[i].d), y(proben[i].p),
                         double(g.Links) + xoffLog(g, proben[i - 1].d), y(proben[i - 1].p)});
        return s;
    }

    static void gleich(const QList<Primitive>& linien, const std::vector<Strecke>& soll)
    {
        // The lengths must agree before the loop indexes both lists. A failed ASSERT leaves this
        // helper only; the calling test runs on.
        ASSERT_EQ(std::size_t(linien.size()), soll.size());
        for (std::size_t i = 0; i < soll.size(); ++i) {
            SCOPED_TRACE(i);
            const Primitive& p = linien[int(i)];
            EXPECT_NEAR(p.x1, soll[i].x1, 0.05);
            EXPECT_NEAR(p.y1, soll[i].y1, 0.05);
            EXPECT_NEAR(p.x2, soll[i].x2, 0.05);
            EXPECT_NEAR(p.y2, soll[i].y2, 0.05);
        }
    }

    // The first list is taken by value and extended, so the caller's list stays as it was. The
    // order of the arguments is the expected drawing order, since gleich compares by index.
    static std::vector<Strecke> verbinden(std::vector<Strecke> a, const std::vector<Strecke>& b)
    {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
};

} // namespace

TEST_F(Kurven, PureMediumSandShowsTheMeanCurveOnly)
{
    const records::ProbenDatensatz r = mittelsand();
    const DiagrammGeometrie g = zeichnen(r);

    const QList<Primitive> mittel = flaeche.of(Primitive::Art::Line, e().FarbeKornsumme);
    // Guards the call of first() below, which needs a non-empty list.
    ASSERT_FALSE(mittel.isEmpty());
    gleich(mittel, erwartet(g, r, 2, false));
    for (const Primitive& p : mittel)
        EXPECT_EQ(p.breite, 2);
    // The curve starts at 0.2 mm, the boundary below the first one with passing.
    EXPECT_NEAR(mittel.first().x2, xDefault(0.2), 0.05);
    EXPECT_TRUE(flaeche.of(Primitive::Art::Line, e().FarbeHuellkurven).isEmpty());
    gleich(flaeche.of(Primitive::Art::Line, e().FarbeRueckstand), erwartet(g, r, 2, true));
    // The drawing must leave line width 1 and the colour of the mean curve behind, since later
    // drawing steps start from this state.
    EXPECT_EQ(flaeche.drawWidth(), 1);
    EXPECT_EQ(flaeche.foreColor(), e().FarbeKornsumme);
    EXPECT_TRUE(k.Fehler.still());
}

TEST_F(Kurven, ARecordWithARangeShowsAllThreeEstimates)
{
    const records::ProbenDatensatz r = sandMitSpanne();
    const DiagrammGeometrie g = zeichnen(r);
    gleich(flaeche.of(Primitive::Art::Line, e().FarbeKornsumme), erwartet(g, r, 2, false));
    // Lower envelope first, then the upper one, both in the envelope colour.
    gleich(flaeche.of(Primitive::Art::Line, e().FarbeHuellkurven),
           verbinden(erwartet(g, r, 1, false), erwartet(g, r, 3, false)));
    // One residue curve per estimate, all in the residue colour.
    gleich(flaeche.of(Primitive::Art::Line, e().FarbeRueckstand),
           verbinden(verbinden(erwartet(g, r, 1, true), erwartet(g, r, 2, true)), erwartet(g, r, 3, true)));
}

TEST_F(Kurven, WhichEstimatesAreDrawn)
{
    // A case may change the settings, the record or both. The three flags say whether at least one
    // line in the colour of the mean, the envelopes or the residue is expected, not how many.
    struct Case {
        const char* name;
        std::function<void(settings::Einstellungen&, records::ProbenDatensatz&)> aendern;
        bool mittel, huellen, rueckstand;
    };
    const Case cases[] = {
        {"description key 7",
         [](settings::Einstellungen& s, records::ProbenDatensatz&) { s.BeschreibungsSchluessel = {0, 0, 0, 0, 0, 1}; },
         true, false, true},
        // Two flags set: key 2 is the chosen key, so all three estimates are drawn.
        {"flags of keys 2 and 7",
         [](settings::Einstellungen& s, records::ProbenDatensatz&) { s.BeschreibungsSchluessel = {0, 1, 0, 0, 0, 1}; },
         true, true, true},
        {"envelopes switched off",
         [](settings::Einstellungen& s, records::ProbenDatensatz&) {
             s.ZeigeHuellkurveUnten = 0;
             s.ZeigeHuellkurveOben = 0;
         },
         true, false, true},
        {"residue curves switched off",
         [](settings::Einstellungen& s, records::ProbenDatensatz&) { s.ZeigeRueckstandskurve = 0; }, true, true, false},
        {"curves switched off",
         [](settings::Einstellungen& s, records::ProbenDatensatz&) { s.ZeigeKornsummenkurve = 0; }, false, false,
         false},
        {"stones only",
         [](settings::Einstellungen&, records::ProbenDatensatz& r) {
             // All three estimates are overwritten, because any fractions left from sandMitSpanne
             // would still give a curve to draw.
             for (int v = 1; v <= 3; ++v)
                 for (int c = 0; c < 9; ++c)
                     r.Anteil(c, v) = c == 0 ? 100.0f : 0.0f;
         },
         false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Settings, surface and error state outlive a case, so each is reset first; otherwise a
        // switch turned off or a silent state from one case would decide the next. The change is
        // applied before zeichnen reads the settings.
        settings::resetEinstellungen();
        flaeche.reset();
        k.Fehler.zuruecksetzen();
        records::ProbenDatensatz r = sandMitSpanne();
        c.aendern(e(), r);
        zeichnen(r);
        // The curves are told apart by colour alone, so this relies on the three colour settings
        // being different.
        EXPECT_EQ(!flaeche.of(Primitive::Art::Line, e().FarbeKornsumme).isEmpty(), c.mittel);
        EXPECT_EQ(!flaeche.of(Primitive::Art::Line, e().FarbeHuellkurven).isEmpty(), c.huellen);
        EXPECT_EQ(!flaeche.of(Primitive::Art::Line, e().FarbeRueckstand).isEmpty(), c.rueckstand);
        // Only a drawn curve block makes the drawing's failures silent.
        EXPECT_EQ(k.Fehler.still(), e().ZeigeKornsummenkurve == -1);
    }
}

TEST_F(Kurven, TheCurveEndsAtTheFirstSampleAtTheStopPercentage)
{
    e().AbbruchProzent = 50.0f;
    const records::ProbenDatensatz r = sandMitSpanne();
    const DiagrammGeometrie g = zeichnen(r);
    // The last argument repeats AbbruchProzent from above; the two must be changed together.
    const std::vector<Probe> proben = marsch(r, 2, 100.0f, 50.0f);
    // With fewer than two samples the unsigned size() - 2 below would wrap around and index
    // outside the vector.
    ASSERT_GE(proben.size(), 2u);
    EXPECT_GE(proben.back().p, 50.0f);
    EXPECT_LT(proben[proben.size() - 2].p, 50.0f);
    const QList<Primitive> mittel = flaeche.of(Primitive::Art::Line, e().FarbeKornsumme);
    ASSERT_EQ(std::size_t(mittel.size()), proben.size() - 1);
    // The end of the curve is x1 of the last segment, the newer of its two samples.
    EXPECT_NEAR(mittel.last().x1, double(g.Links) + xoffLog(g, proben.back().d), 0.05);
}

TEST(Kurvenmarsch, StepsAndMarkerWindows)
{
    int schritte = 0;
    std::vector<float> markiert;
    // The march goes from one point of the curve to the next, as the drawing does.
    float d = 0.001f;
    while (d <= 100.0f) {
        ++schritte;
        if (imMarkenfenster(d))
            markiert.push_back(d);
        d = naechsterKurvenpunkt(d);
    }
    // The count pins the step grid of naechsterKurvenpunkt over the five decades from 0.001 to 100
    // mm.
    EXPECT_EQ(schritte, 121);
    ASSERT_EQ(markiert.size(), 4u);
    // Whether a window is hit depends on where the march starts: from 0.001 mm no step falls into
    // the windows around 0.195 and 0.63 mm, while the march from 0.063 mm below meets both. The
    // tolerance is 1 % of each value, for example 0.0205 at 2.05.
    const double nahe[] = {0.00195, 0.0602, 2.05, 6.43};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(markiert[i], nahe[i], nahe[i] * 0.01) << i;

    // A march from 0.063 mm meets windows 2 to 6.
    std::vector<int> fenster;
    // Both limits of a row are inclusive. Row w stands for window w + 2, because window 1, near
    // 0.00195 mm, lies below the start of this march. Two steps within one window would enter its
    // number twice and fail the comparison.
    const float grenzen[][2] = {{0.06f, 0.064f}, {0.19f, 0.2f}, {0.62f, 0.64f}, {1.93f, 2.08f}, {6.1f, 6.5f}};
    d = 0.063f;
    while (d <= 100.0f) {
        for (int w = 0; w < 5; ++w)
            if (imMarkenfenster(d) && d >= grenzen[w][0] && d <= grenzen[w][1])
                fenster.push_back(w + 2);
        d = naechsterKurvenpunkt(d);
    }
    EXPECT_EQ(fenster, (std::vector<int>{2, 3, 4, 5, 6}));
}

TEST_F(Kurven, MarkersAreFilledBlackDiscsOnEveryCurveDrawn)
{
    e().ZeigeEinzelpunkte = -1;
    const records::ProbenDatensatz r = sandMitSpanne();
    const DiagrammGeometrie g = zeichnen(r);
    const QList<Primitive> kreise = flaeche.of(Primitive::Art::Circle);
    // This local hides the fixture's method of the same name within the test. It counts samples,
    // not segments, so the first sample of a curve can carry a marker too.
    int erwartet = 0;
    for (int v = 1; v <= 3; ++v)
        for (const Probe& p : marsch(r, v, 100.0f, 99.98f))
            erwartet += imMarkenfenster(p.d) ? 1 : 0;
    EXPECT_EQ(kreise.size(), erwartet);
    ASSERT_FALSE(kreise.isEmpty());
    for (const Primitive& c : kreise) {
        EXPECT_EQ(c.farbe, platform::kSchwarz);
        EXPECT_EQ(c.fuellstil, platform::kFuellungVoll);
        EXPECT_DOUBLE_EQ(c.x2, 35.0);
        EXPECT_TRUE(imPlot(g, c.x1, c.y1));
    }
    EXPECT_EQ(flaeche.fillStyle(), platform::kFuellungVoll);
}

TEST_F(Kurven, NothingIsDrawnOutsideThePlot)
{
    struct Case {
        float min, max;
    };
    e().ZeigeStuetzstellen = -1;
    e().ZeigeEinzelpunkte = -1;
    // A clay-rich record from 0.001 mm and a gravelly one up to 63 mm.
    const records::ProbenDatensatz tonig = berechneterDatensatz(
        {0, 0, 0, 0, 5, 20, 25, 30, 20}, {0, 0, 0, 0, 5, 20, 25, 30, 20}, {0, 0, 0, 0, 5, 20, 25, 30, 20});
    const records::ProbenDatensatz kiesig = berechneterDatensatz(
        {0, 30, 20, 20, 10, 10, 10, 0, 0}, {0, 30, 20, 20, 10, 10, 10, 0, 0}, {0, 30, 20, 20, 10, 10, 10, 0, 0});
    for (const Case& c : {Case{0.01f, 100.0f}, Case{0.001f, 10.0f}, Case{0.01f, 10.0f}}) {
        for (const records::ProbenDatensatz* r : {&tonig, &kiesig}) {
            SCOPED_TRACE(testing::Message() << c.min << " .. " << c.max);
            flaeche.reset();
            e().SkalaMin = c.min;
            e().SkalaMax = c.max;
            const DiagrammGeometrie g = zeichnen(*r);
            const QList<Primitive> linien = flaeche.of(Primitive::Art::Line);
            ASSERT_FALSE(linien.isEmpty());
            // The extremes start reversed so that the first segment replaces both; the ASSERT
            // before makes sure there is one.
            double links = 1e9, rechts = -1e9;
            for (const Primitive& p : linien) {
                // The plot is a rectangle, so a segment with both ends inside lies inside as a
                // whole.
                EXPECT_TRUE(imPlot(g, p.x1, p.y1) && imPlot(g, p.x2, p.y2)) << p.x1 << " " << p.x2;
                links = std::min({links, p.x1, p.x2});
                rechts = std::max({rechts, p.x1, p.x2});
            }
            for (const Primitive& p : flaeche.of(Primitive::Art::Circle))
                EXPECT_TRUE(imPlot(g, p.x1, p.y1));
            // The curve that runs on beyond an axis limit reaches the edge.
            if (r == &tonig && c.min == 0.01f) {
                EXPECT_NEAR(links, g.Links, 0.05);
            }
            if (r == &kiesig && c.max == 10.0f) {
                EXPECT_NEAR(rechts, double(g.Links) + g.Breite, 0.05);
            }
        }
    }
}

TEST_F(Kurven, LogarithmicOrdinatePutsPassingBelowOnePercentOnTheBaseLine)
{
    e().OrdinateSkala = 2;
    const records::ProbenDatensatz r = sandMitSpanne();
    const DiagrammGeometrie g = zeichnen(r);
    const double basis = double(g.Oben) + g.Hoehe;
    const std::vector<Probe> proben = marsch(r, 2, 100.0f, 99.98f);
    const QList<Primitive> mittel = flaeche.of(Primitive::Art::Line, e().FarbeKornsumme);
    ASSERT_EQ(std::size_t(mittel.size()), proben.size() - 1);
    for (std::size_t i = 1; i < proben.size(); ++i) {
        // On this scale 10 % lies at half the height (log10 = 1, divided by 2) and 100 % at the
        // top. Below 1 % the logarithm is negative, and at 0 it has no finite value, so such
        // points are expected on the base line.
        const double y = proben[i].p < 1.0f ? basis : basis - std::log10(proben[i].p) * g.Hoehe / 2;
        EXPECT_NEAR(mittel[int(i - 1)].y1, y, 0.05) << proben[i].d;
    }
}

TEST_F(Kurven, LinearAbscissaUpTo10Millimetres)
{
    e().AbszSkala = 2;
    // Markers and support points are switched on so that their absence below is due to the linear
    // abscissa and not to the settings.
    e().ZeigeEinzelpunkte = -1;
    e().ZeigeStuetzstellen = -1;
    const records::ProbenDatensatz r = sandMitSpanne();
    const DiagrammGeometrie g = zeichnen(r);
    // The linear axis ends at 10 mm whatever SkalaMax says, so the march must stop there instead
    // of at 100 mm.
    const std::vector<Probe> proben = marsch(r, 2, 10.0f, 99.98f);
    const QList<Primitive> mittel = flaeche.of(Primitive::Art::Line, e().FarbeKornsumme);
    ASSERT_EQ(std::size_t(mittel.size()), proben.size() - 1);
    EXPECT_LE(proben.back().d, 10.0f);
    EXPECT_NEAR(mittel.last().x1, double(g.Links) + proben.back().d / 10.0 * g.Breite, 0.05);
    for (const Primitive& p : mittel)
        EXPECT_EQ(p.breite, 2);
    // Residue curves in line width 1; no markers and no support points.
    const QList<Primitive> rest = flaeche.of(Primitive::Art::Line, e().FarbeRueckstand);
    ASSERT_FALSE(rest.isEmpty());
    for (const Primitive& p : rest)
        EXPECT_EQ(p.breite, 1);
    EXPECT_TRUE(flaeche.of(Primitive::Art::Circle).isEmpty());
    EXPECT_TRUE(flaeche.of(Primitive::Art::Line, 0x808080).isEmpty());
}
