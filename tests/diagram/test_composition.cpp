// The composition of the diagram: frame, band lines, statistics box, the "Keine Berechnung"
// notice, the record it reads, the order of the layers and how failures are reported.
#include "diagram/composition.h"
#include "diagram/diagram_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace diagram;
using namespace diagram::testing_support;
using platform::Primitive;

namespace {

// Draws whole diagrams onto a recording surface and checks what was put there. A test adjusts the
// settings through `e()`, makes a record current with `aktuell`, runs `KoernungslinieZeichnen` and
// then searches `flaeche.primitives`, whose order is the drawing order. Failures collect in
// `k.Fehler` and reach `meldungen` when they are reported. Tests that draw several times reset the
// surface between passes, since primitives of an earlier pass would otherwise be counted again.
class Komposition : public DiagrammTest {
protected:
    // Index of the first primitive matching both kind and colour, or -1 when there is none; a
    // caller must rule out -1 before using it as a start index.
    int ersterIndex(Primitive::Art art, platform::Farbe farbe) const
    {
        for (int i = 0; i < flaeche.primitives.size(); ++i)
            if (flaeche.primitives[i].art == art && flaeche.primitives[i].farbe == farbe)
                return i;
        return -1;
    }
};

} // namespace

TEST_F(Komposition, FrameAndBandLinesOfTheDefaultPlot)
{
    aktuell(mittelsand());
    KoernungslinieZeichnen(k);
    EXPECT_FALSE(k.Fehler.hatFehler()) << k.Fehler.ersterFehler().toStdString();

    // The plot rectangle: the frame comes first, in black and line width 1.
    const QList<Primitive> linien = flaeche.of(Primitive::Art::Line);
    // Stops the test here when lines are missing, because the loop below indexes the first four.
    ASSERT_GE(linien.size(), 4);
    // Rows are x1, y1, x2, y2 for the left, right, top and bottom edge. Ends are compared one by
    // one, so both the order of the edges and the direction of each line count.
    const double rahmen[4][4] = {{kX0, kY0, kX0, kY0 + kH},
                                 {kX0 + kW, kY0, kX0 + kW, kY0 + kH},
                                 {kX0, kY0, kX0 + kW, kY0},
                                 {kX0, kY0 + kH, kX0 + kW, kY0 + kH}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(linien[i].x1, rahmen[i][0], 0.05);
        EXPECT_NEAR(linien[i].y1, rahmen[i][1], 0.05);
        EXPECT_NEAR(linien[i].x2, rahmen[i][2], 0.05);
        EXPECT_NEAR(linien[i].y2, rahmen[i][3], 0.05);
        EXPECT_EQ(linien[i].farbe, platform::kSchwarz);
        EXPECT_EQ(linien[i].breite, 1);
    }
    // The band's top line 800 twips and its second line 600 twips above the plot; the side edges
    // run up to the top line.
    EXPECT_EQ(linienZwischen(flaeche, kX0, kY0 - 800, kX0 + kW, kY0 - 800).size(), 1);
    EXPECT_EQ(linienZwischen(flaeche, kX0, kY0 - 600, kX0 + kW, kY0 - 600).size(), 1);
    EXPECT_EQ(linienZwischen(flaeche, kX0, kY0 - 800, kX0, kY0 + kH).size(), 1);
    EXPECT_EQ(linienZwischen(flaeche, kX0 + kW, kY0 - 800, kX0 + kW, kY0 + kH).size(), 1);
    // The layer routine leaves the base font size and line width 1.
    EXPECT_DOUBLE_EQ(flaeche.fontSize(), 8.0);
    EXPECT_EQ(flaeche.drawWidth(), 1);
}

TEST_F(Komposition, OnAHalfScaleScreenTheBandTopLiesHalfAsHigh)
{
    // The context is set up at scale 0.5 first and only then switched to the screen as target. All
    // lengths halve, so the band top 800 twips above the plot is expected 400 above it.
    druckerKontext(0.5f);
    k.Ziel = kZielBildschirm;
    aktuell(mittelsand());
    KoernungslinieZeichnen(k);
    EXPECT_EQ(linienZwischen(flaeche, kX0 / 2, kY0 / 2 - 400, kX0 / 2 + kW / 2, kY0 / 2 - 400).size(), 1);
}

TEST_F(Komposition, NoBandLinesOnTheLinearAbscissa)
{
    e().AbszSkala = 2;
    aktuell(mittelsand());
    KoernungslinieZeichnen(k);
    // The plot's top edge moves on this abscissa, so the band line is looked for 800 twips above
    // the moved edge, not above `kY0`.
    const double oben = kT + 2.7 * kT + kH / 100;
    EXPECT_EQ(linienZwischen(flaeche, kX0, oben - 800, kX0 + kW, oben - 800).size(), 0);
    // The frame's top edge (the first line but two) lies at 2.7 cm.
    EXPECT_NEAR(flaeche.of(Primitive::Art::Line)[2].y1, oben, 0.05);
}

TEST_F(Komposition, ClassBoundariesLieWhereTheLogarithmicScalePutsThem)
{
    // The support-point line of the curve runs through the class boundaries.
    e().ZeigeStuetzstellen = -1;
    aktuell(sandMitSpanne());
    KoernungslinieZeichnen(k);
    QList<double> xs;
    // Keeps the grey lines that start within the plot's height and drops vertical ones. Both ends
    // are collected, since a class boundary may be the start or the end of a segment.
    for (const Primitive& p : flaeche.of(Primitive::Art::Line, 0x808080))
        if (p.y1 >= kY0 && p.y1 <= kY0 + kH + 0.05 && p.x1 != p.x2) {
            xs << p.x1 << p.x2;
        }
    // Expected positions in twips. One decade is (10138.795 - 4015.96) / 3 = 2040.945 wide, so 0.2
    // mm, two decades past 0.002 mm, lies at 4015.96 + 2 * 2040.945 = 8097.85.
    const struct {
        double d;
        double x;
    } grenzen[] = {{0.002, 4015.96}, {0.063, 7073.93}, {0.2, 8097.85},   {0.63, 9114.875},
                   {2.0, 10138.795}, {6.3, 11155.819}, {63.0, 13196.764}};
    for (const auto& g : grenzen) {
        SCOPED_TRACE(g.d);
        bool gefunden = false;
        for (double x : xs)
            gefunden = gefunden || std::fabs(x - g.x) <= 0.05;
        EXPECT_TRUE(gefunden);
    }
}

TEST_F(Komposition, KeineBerechnungStandsOnTheMiddleOfThePlot)
{
    struct Case {
        const char* name;
        bool berechnet;
        bool aktuellerDatensatz;
        int16_t zeigen;
        bool hinweis;
    };
    // The notice needs its switch on and either an uncomputed record or no current one. The third
    // case keeps a computed record, so only the missing selection can trigger it.
    const Case cases[] = {
        {"record not computed", false, true, -1, true},
        {"notice switched off", false, true, 0, false},
        {"no current record", true, false, -1, true},
        {"computed record", true, true, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        flaeche.reset();
        e().ZeigeKeineBerechnungDiag = c.zeigen;
        records::ProbenDatensatz r = mittelsand();
        r.Berechnet = c.berechnet ? records::kTrue : records::kFalse;
        aktuell(r);
        // Has to follow `aktuell`, so that the cleared selection is what the drawing finds.
        if (!c.aktuellerDatensatz)
            records::zustand().AktuellerDatensatz = 0;
        KoernungslinieZeichnen(k);

        const Primitive* p = flaeche.findText("Keine Berechnung");
        ASSERT_EQ(p != nullptr, c.hinweis);
        const bool kurven = !flaeche.of(Primitive::Art::Line, e().FarbeKornsumme).isEmpty();
        // The curves depend on the record alone: with the notice switched off, an uncomputed
        // record still gets none.
        EXPECT_EQ(kurven, c.berechnet && c.aktuellerDatensatz);
        if (!p)
            continue;
        EXPECT_TRUE(p->fett);
        EXPECT_EQ(p->farbe, 0x0000FF);
        EXPECT_DOUBLE_EQ(p->schriftgroesse, 24.0);
        // Horizontally the text is centred on the plot, while vertically its y1, not its centre,
        // sits at half height.
        EXPECT_NEAR((p->x1 + p->x2) / 2, kX0 + kW / 2, 0.05);
        EXPECT_NEAR(p->y1, kY0 + kH / 2, 0.05);
        // Bold off and black again afterwards.
        EXPECT_FALSE(flaeche.fontBold());
    }
}

TEST_F(Komposition, ARecordThatCannotBeReadDrawsTheEmptySheet)
{
    aktuell(mittelsand());
    // Closing the working file makes the read fail. The buffer is filled after that, so curves
    // would appear if the drawing fell back on old contents.
    records::ArbeitsdateiSchliessen();
    // The buffer still holds a computed record from before.
    records::ProbenPuffer() = mittelsand();
    KoernungslinieZeichnen(k);

    EXPECT_TRUE(flaeche.of(Primitive::Art::Line, e().FarbeKornsumme).isEmpty());
    EXPECT_NE(flaeche.findText("Keine Berechnung"), nullptr);
    // The failed read must leave an empty record behind, not the computed one put there above.
    EXPECT_EQ(records::ProbenPuffer(), records::ProbenDatensatz{});
    ASSERT_TRUE(k.Fehler.hatFehler());
    EXPECT_TRUE(k.Fehler.ersterFehler().contains("Datensatz 1"));
}

TEST_F(Komposition, TheLayersLieInTheirOrder)
{
    // The legend, the last layer, prints its texts after the curves.
    e().ZeigeLegende = 0;
    // With the legend on, its texts would follow the curves and break the last loop, which allows
    // no text after the first curve line.
    aktuell(mittelsand());
    KoernungslinieZeichnen(k);
    const int ersteLinie = 0;
    const int ersterText = ersterIndex(Primitive::Art::Text, platform::kSchwarz);
    const int ersteKurve = ersterIndex(Primitive::Art::Line, e().FarbeKornsumme);
    // A result of -1 would make the loop below start before the first primitive.
    ASSERT_GE(ersterText, 0);
    ASSERT_GE(ersteKurve, 0);
    // Frame, then axes with their labels, then the curves over them.
    EXPECT_LT(ersteLinie, ersterText);
    EXPECT_LT(ersterText, ersteKurve);
    for (int i = ersteKurve; i < flaeche.primitives.size(); ++i)
        EXPECT_NE(flaeche.primitives[i].art, Primitive::Art::Text) << i;
}

TEST_F(Komposition, AFailingStepIsNotedOnceAndTheDrawingGoesOn)
{
    aktuell(mittelsand());
    // The surface refuses each primitive for which this returns true; here that is text only, so
    // lines still get through.
    flaeche.verweigern = [](const Primitive& p) { return p.art == Primitive::Art::Text; };
    KoernungslinieZeichnen(k);

    // Every label failed; the frame, grid and curves are drawn all the same.
    EXPECT_TRUE(flaeche.texts().isEmpty());
    EXPECT_FALSE(flaeche.of(Primitive::Art::Line, e().FarbeKornsumme).isEmpty());
    ASSERT_TRUE(k.Fehler.hatFehler());
    // Drawing only notes failures. `melden` shows them as a single message, however many labels
    // failed, and leaves the error state empty.
    EXPECT_TRUE(meldungen.messages.isEmpty());
    k.Fehler.melden(true);
    ASSERT_EQ(meldungen.messages.size(), 1);
    EXPECT_EQ(meldungen.messages[0].icon, platform::MessageIcon::Exclamation);
    EXPECT_EQ(meldungen.messages[0].title, records::ProgrammTitel());
    EXPECT_FALSE(k.Fehler.hatFehler());
}

TEST_F(Komposition, FailuresFromTheCurvesOnAreSilent)
{
    aktuell(mittelsand());
    // Refuses lines of width 2, which takes out the curves but leaves the frame, drawn in width 1,
    // alone.
    flaeche.verweigern = [&](const Primitive& p) { return p.art == Primitive::Art::Line && p.breite == 2; };
    KoernungslinieZeichnen(k);
    EXPECT_TRUE(flaeche.of(Primitive::Art::Line, e().FarbeKornsumme).isEmpty());
    EXPECT_FALSE(k.Fehler.hatFehler());
    // Still silent after the drawing, which is why the refused curves leave no noted failure.
    EXPECT_TRUE(k.Fehler.still());
}

TEST_F(Komposition, NoNonFiniteCoordinateReachesTheSurface)
{
    struct Case {
        const char* name;
        std::function<void(settings::Einstellungen&)> einstellen;
        bool etwasGezeichnet;
    };
    // With a minimum of 0 the logarithm has no finite value, and an infinite width spoils the
    // geometry as well, so nothing at all is drawn. Equal ends still leave something drawable.
    const Case cases[] = {
        // No decades between the scale ends: every diameter's x is a division by zero.
        {"equal scale ends", [](settings::Einstellungen& s) { s.SkalaMax = s.SkalaMin; }, true},
        {"scale minimum 0", [](settings::Einstellungen& s) { s.SkalaMin = 0.0f; }, false},
        {"infinite plot width",
         [](settings::Einstellungen& s) { s.DiagBreite = std::numeric_limits<float>::infinity(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case changes one setting from the defaults. Without this reset the equal scale ends
        // would carry over into the next case.
        settings::resetEinstellungen();
        c.einstellen(e());
        flaeche.reset();
        // A failure left from the previous case would satisfy the check at the end of the loop.
        k.Fehler.zuruecksetzen();
        aktuell(mittelsand());
        KoernungslinieZeichnen(k);
        EXPECT_EQ(!flaeche.primitives.isEmpty(), c.etwasGezeichnet);
        for (const Primitive& p : flaeche.primitives)
            EXPECT_TRUE(std::isfinite(p.x1) && std::isfinite(p.y1) && std::isfinite(p.x2) && std::isfinite(p.y2));
        // The failure is noted, and reported once by the redraw.
        EXPECT_TRUE(k.Fehler.hatFehler());
    }
}

TEST_F(Komposition, StatisticsBoxRightOfThePlotInPlaceOfTheResidueScale)
{
    e().StatistikRechts = -1;
    aktuell(mittelsand());
    KoernungslinieZeichnen(k);
    // With the statistics on the right the plot starts at 4.5 * `kT` instead of `kX0`. The box
    // runs from `kW` / 60 to 1800 twips past the plot's right edge, over the plot's full height.
    const double x0 = 2 * kT + 2.5 * kT;
    const double xa = x0 + kW + kW / 60;
    const double xb = x0 + kW + 1800;
    EXPECT_EQ(linienZwischen(flaeche, xa, kY0, xa, kY0 + kH).size(), 1);
    EXPECT_EQ(linienZwischen(flaeche, xb, kY0, xb, kY0 + kH).size(), 1);
    EXPECT_EQ(linienZwischen(flaeche, xa, kY0, xb, kY0).size(), 1);
    EXPECT_EQ(linienZwischen(flaeche, xa, kY0 + kH, xb, kY0 + kH).size(), 1);
    // The residue scale's title must be gone, as the box takes its place.
    EXPECT_EQ(flaeche.findText("Siebrückstand"), nullptr);
}
