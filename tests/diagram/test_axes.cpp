// The axes layer: abscissa labels, grid and ticks, the secondary Phi axis, the titles, the band
// boundary lines and both ordinates. Text metrics of the recording surface at the base font size
// 8: 80 twips per character, 184 twips per line.
#include "diagram/axes.h"
#include "diagram/diagram_test_support.h"

#include <gtest/gtest.h>

using namespace diagram;
using namespace diagram::testing_support;
using platform::Primitive;

namespace {

constexpr double kZeile = 184; // text height at 8 points
constexpr platform::Farbe kGrau = 0x808080;

class Achsen : public DiagrammTest {
protected:
    DiagrammGeometrie zeichnen()
    {
        const DiagrammGeometrie g = berechneGeometrie(k, e());
        AchsenZeichnen(k, g);
        EXPECT_FALSE(k.Fehler.hatFehler()) << k.Fehler.ersterFehler().toStdString();
        return g;
    }
    // The texts printed with their top on the row y, from the left of the plot's right edge (the
    // short axis titles stand right of it on the same row).
    QList<Primitive> textzeile(double y) const
    {
        QList<Primitive> zeile;
        for (const Primitive& p : flaeche.texts())
            if (std::fabs(p.y1 - y) <= 0.05 && p.x1 < kX0 + kW)
                zeile << p;
        return zeile;
    }
    static QStringList texte(const QList<Primitive>& ps)
    {
        QStringList t;
        for (const Primitive& p : ps)
            t << p.text;
        return t;
    }
    // Vertical lines between the two y values at x, either way round.
    int senkrechte(double x, double ya, double yb) const
    {
        return static_cast<int>(linienZwischen(flaeche, x, ya, x, yb).size());
    }
};

} // namespace

TEST_F(Achsen, SixteenLabelsOfTheDefaultScaleCentredUnderTheirGridLines)
{
    zeichnen();
    const QList<Primitive> labels = textzeile(kY0 + kH + kZeile);
    // Where J = 10 of one decade and J = 1 of the next meet, the label stands once.
    const QStringList erwartet{"0,001", "0,002", "0,006", "0,01", "0,02", "0,06", "0,1", "0,2",
                               "0,6",   "1",     "2",     "6",    "10",   "20",   "60",  "100"};
    ASSERT_EQ(texte(labels), erwartet);
    const double d[] = {0.001, 0.002, 0.006, 0.01, 0.02, 0.06, 0.1, 0.2, 0.6, 1, 2, 6, 10, 20, 60, 100};
    for (int i = 0; i < labels.size(); ++i) {
        SCOPED_TRACE(erwartet[i].toStdString());
        EXPECT_NEAR((labels[i].x1 + labels[i].x2) / 2, xDefault(d[i]), 0.05);
        EXPECT_EQ(labels[i].farbe, platform::kSchwarz);
        // The labelled positions carry a grid line from 100 twips below the axis to the top;
        // J = 10 and J = 1 of the next decade both draw theirs.
        EXPECT_GE(senkrechte(xDefault(d[i]), kY0 + kH + 100, kY0), 1);
    }
}

TEST_F(Achsen, LongAndShortGridLinesAndMinorTicks)
{
    zeichnen();
    for (double f : {0.001, 0.01, 0.1, 1.0, 10.0}) {
        SCOPED_TRACE(f);
        for (int j : {3, 4, 5, 7, 8, 9}) {
            EXPECT_EQ(senkrechte(xDefault(j * f), kY0 + kH, kY0), 1) << j;
            EXPECT_EQ(senkrechte(xDefault(j * f), kY0 + kH + 100, kY0), 0) << j;
        }
        // Minor ticks 50 twips up from the axis at 1.2 ... 1.8 and 2.5 of the decade, from the
        // decade of 0.01 mm on only.
        const int erwartet = f < 0.005 ? 0 : 1;
        for (double m : {1.2, 1.4, 1.6, 1.8, 2.5})
            EXPECT_EQ(senkrechte(xDefault(m * f), kY0 + kH - 50, kY0 + kH), erwartet) << m;
    }
}

TEST_F(Achsen, WithoutGridOnlyLabelsAndMinorTicks)
{
    e().ZeigeGitter = 0;
    zeichnen();
    for (const Primitive& p : flaeche.of(Primitive::Art::Line)) {
        const bool senkrecht = std::fabs(p.x1 - p.x2) < 1e-9;
        const bool bisZumRand = std::fabs(std::min(p.y1, p.y2) - kY0) < 0.05 && std::max(p.y1, p.y2) > kY0 + kH - 1;
        EXPECT_FALSE(senkrecht && bisZumRand) << p.x1;
        EXPECT_FALSE(!senkrecht && std::fabs(p.y1 - p.y2) < 1e-9 && p.y1 > kY0 + 1 && p.y1 < kY0 + kH - 1
                     && std::fabs(p.x1 - kX0) < 0.05)
            << "horizontal grid line at " << p.y1;
    }
    EXPECT_EQ(textzeile(kY0 + kH + kZeile).size(), 16);
    EXPECT_EQ(senkrechte(xDefault(0.12), kY0 + kH - 50, kY0 + kH), 1);
}

TEST_F(Achsen, SecondaryPhiAxisInGrey)
{
    zeichnen();
    const double ys = kY0 + kH + 500;
    const QList<Primitive> achse = linienZwischen(flaeche, kX0, ys, kX0 + kW, ys);
    ASSERT_EQ(achse.size(), 1);
    EXPECT_EQ(achse[0].farbe, kGrau);
    EXPECT_EQ(linienZwischen(flaeche, kX0, ys - 50, kX0, ys).size(), 1);
    EXPECT_EQ(linienZwischen(flaeche, kX0 + kW, ys - 50, kX0 + kW, ys).size(), 1);

    const QList<Primitive> labels = textzeile(kY0 + kH + 530);
    QStringList erwartet;
    for (int phi = 9; phi >= -6; --phi)
        erwartet << QString::number(phi);
    ASSERT_EQ(texte(labels), erwartet);
    const double durchmesser[] = {0.00195, 0.0039, 0.00781, 0.01562, 0.03125, 0.0625, 0.125, 0.25,
                                  0.5,     1,      2,       4,       8,       16,     32,    64};
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(labels[i].farbe, kGrau);
        EXPECT_NEAR((labels[i].x1 + labels[i].x2) / 2, xDefault(durchmesser[i]), 0.05);
        const QList<Primitive> tick =
            linienZwischen(flaeche, xDefault(durchmesser[i]), ys - 50, xDefault(durchmesser[i]), ys);
        ASSERT_EQ(tick.size(), 1);
        EXPECT_EQ(tick[0].farbe, kGrau);
    }
    // Short titles right of the plot: the primary in black on the label row, the secondary in
    // grey on the secondary axis.
    const Primitive* titel = flaeche.findText("d in mm");
    ASSERT_NE(titel, nullptr);
    EXPECT_NEAR(titel->x1, kX0 + kW + 200, 0.05);
    EXPECT_NEAR(titel->y1, kY0 + kH + kZeile, 0.05);
    const Primitive* phi = flaeche.findText("Phi-Wert");
    ASSERT_NE(phi, nullptr);
    EXPECT_EQ(phi->farbe, kGrau);
    EXPECT_NEAR(phi->y1, kY0 + kH + 500, 0.05);
    EXPECT_EQ(flaeche.foreColor(), platform::kSchwarz);
}

TEST_F(Achsen, ScaleEndsChooseTheLabels)
{
    struct Case {
        float min, max;
        int16_t einheit;
        QStringList erste;
        QString letzte;
        int anzahl;
    };
    const Case cases[] = {
        {0.01f, 100.0f, 1, {"0,01", "0,02"}, "100", 13},
        {0.001f, 10.0f, 1, {"0,001", "0,002"}, "10", 13},
        {0.01f, 10.0f, 1, {"0,01", "0,02"}, "10", 10},
        {0.001f, 100.0f, 2, {"1", "2", "6", "10"}, "100000", 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << " .. " << c.max << " unit " << c.einheit);
        flaeche.reset();
        e().SkalaMin = c.min;
        e().SkalaMax = c.max;
        e().Absz1Einheit = c.einheit;
        const DiagrammGeometrie g = zeichnen();
        const QStringList labels = texte(textzeile(kY0 + kH + kZeile));
        ASSERT_EQ(labels.size(), c.anzahl) << labels.join(' ').toStdString();
        EXPECT_EQ(labels.mid(0, c.erste.size()), c.erste);
        EXPECT_EQ(labels.last(), c.letzte);
        const Primitive rechts = textzeile(kY0 + kH + kZeile).last();
        // In µm the label 100000 at the right end stands 100 twips right of centre.
        const double verschoben = c.einheit == 2 ? 100 : 0;
        EXPECT_NEAR((rechts.x1 + rechts.x2) / 2, double(g.Links) + g.Breite + verschoben, 0.05);
    }
}

TEST_F(Achsen, LinesAndLabelsOfTheAbscissaStayInsideEveryLimitTheDialogAccepts)
{
    // Limits the diagram dialog accepts (0 < min < max <= 10,000 mm), with the labels that must
    // stand at the ends and those that lie beyond them; mm and µm on both abscissas.
    struct Case {
        float min, max;
        const char* erstes;
        const char* letztes;
        QStringList nicht;
    };
    const Case cases[] = {
        {0.001f, 100.0f, "0,001", "100", {}},
        {0.01f, 10.0f, "0,01", "10", {"0,006", "20"}},
        {0.001f, 0.63f, "0,001", "0,6", {"1", "2"}},
        {0.001f, 0.005f, "0,001", "0,002", {"0,006", "0,01"}},
        {0.005f, 50.0f, "0,006", "20", {"0,002", "60", "100"}},
        {0.05f, 3.0f, "0,06", "2", {"0,02", "6"}},
        {0.0021f, 0.0059f, "", "", {"0,002", "0,006"}},
        {1.0f, 10000.0f, "1", "10000", {"0,6", "20000"}},
    };
    for (const Case& c : cases) {
        for (int16_t einheit : {int16_t(1), int16_t(2)}) {
            SCOPED_TRACE(testing::Message() << c.min << " .. " << c.max << " unit " << einheit);
            flaeche.reset();
            e().SkalaMin = c.min;
            e().SkalaMax = c.max;
            e().Absz1Einheit = einheit;
            e().ZeigeSekAbszisse = -1;
            e().Absz2Einheit = einheit == 1 ? 2 : 1;
            const DiagrammGeometrie g = zeichnen();
            const double links = g.Links, rechts = double(g.Links) + g.Breite, basis = double(g.Oben) + g.Hoehe;
            // Every vertical line of the layer (grid, ticks, band boundaries, the ordinates)
            // stands between the plot's edges.
            for (const Primitive& p : flaeche.of(Primitive::Art::Line)) {
                if (std::fabs(p.x1 - p.x2) > 0.05)
                    continue;
                EXPECT_GE(p.x1, links - 0.05) << p.y1 << " " << p.y2;
                EXPECT_LE(p.x1, rechts + 0.05) << p.y1 << " " << p.y2;
            }
            // Every scale label below the axis is centred inside the plot; the titles stand
            // right of it or under its middle.
            const QStringList titel{"d in mm", "d in µm"};
            QStringList primaer;
            for (const Primitive& p : flaeche.texts()) {
                if (p.y1 <= basis + 1 || titel.contains(p.text))
                    continue;
                const double mitte = (p.x1 + p.x2) / 2;
                EXPECT_GE(mitte, links - 0.05) << p.text.toStdString();
                // The µm label 100000 of the right end stands 100 twips right of centre.
                EXPECT_LE(mitte, rechts + (p.text == "100000" ? 100.05 : 0.05)) << p.text.toStdString();
                if (std::fabs(p.y1 - (basis + kZeile)) <= 0.05)
                    primaer << p.text;
            }
            if (einheit == 1) {
                if (*c.erstes != 0) {
                    ASSERT_FALSE(primaer.isEmpty());
                    EXPECT_EQ(primaer.first(), c.erstes);
                    EXPECT_EQ(primaer.last(), c.letztes);
                } else {
                    EXPECT_EQ(primaer, QStringList{});
                }
                for (const QString& t : c.nicht)
                    EXPECT_FALSE(primaer.contains(t)) << t.toStdString();
            }
        }
    }
}

TEST_F(Achsen, PrimaryPhiScaleFrom001To10)
{
    e().SkalaMin = 0.01f;
    e().SkalaMax = 10.0f;
    e().Absz1Einheit = 3;
    e().ZeigeSekAbszisse = 0;
    const DiagrammGeometrie g = zeichnen();
    const QList<Primitive> labels = textzeile(kY0 + kH + 30);
    EXPECT_EQ(texte(labels), (QStringList{"6", "5", "4", "3", "2", "1", "0", "-1", "-2", "-3"}));
    // No mm labels, and the long title centred under the plot.
    EXPECT_TRUE(textzeile(kY0 + kH + kZeile).isEmpty());
    const Primitive* titel = flaeche.findText("Phi-Wert (-log2 des Korndurchmessers)");
    ASSERT_NE(titel, nullptr);
    EXPECT_NEAR((titel->x1 + titel->x2) / 2, kX0 + kW / 2, 0.05);
    EXPECT_NEAR(titel->y1, kY0 + kH + 300 + kZeile, 0.05);
    // The tick of 0.01562 mm (Phi 6).
    const double x = double(g.Links) + (std::log10(0.01562) + 2) * g.Breite / 3;
    EXPECT_EQ(senkrechte(x, kY0 + kH - 50, kY0 + kH), 1);
}

TEST_F(Achsen, LinearAbscissa)
{
    e().AbszSkala = 2;
    const DiagrammGeometrie g = zeichnen();
    const double basis = double(g.Oben) + g.Hoehe;
    QStringList erwartet;
    for (int n = 0; n <= 10; ++n)
        erwartet << QString::number(n);
    EXPECT_EQ(texte(textzeile(basis + kZeile)), erwartet);
    EXPECT_EQ(senkrechte(kX0 + kW / 2, g.Oben, basis + 100), 1);
    // The class boundaries within 10 mm, once each.
    EXPECT_EQ(senkrechte(kX0 + kW * 0.063 / 10, g.Oben, basis + 100), 1);
    EXPECT_EQ(senkrechte(kX0 + kW * 6.3 / 10, g.Oben, basis + 100), 1);
    // No secondary abscissa, and the long title even with the secondary abscissa switched on.
    EXPECT_TRUE(linienZwischen(flaeche, kX0, basis + 500, kX0 + kW, basis + 500).isEmpty());
    EXPECT_NE(flaeche.findText("Korndurchmesser d in mm"), nullptr);
    EXPECT_EQ(flaeche.findText("Phi-Wert"), nullptr);
}

TEST_F(Achsen, BandBoundaryLines)
{
    struct Grenze {
        double d;
        double oben; // how far above the plot the line starts
    };
    struct Case {
        int16_t norm;
        float min, max;
        std::vector<Grenze> gezeichnet;
        std::vector<double> fehlen;
    };
    const Case cases[] = {
        // In standard 1 the band labels draw the line at 100 mm through the whole band.
        {1, 0.001f, 100.0f, {{0.001, 400}, {0.002, 600}, {0.06, 800}, {0.2, 400}, {2, 600}, {63, 600}, {100, 800}}, {}},
        {4, 0.01f, 100.0f, {{0.01, 400}, {0.063, 800}, {63, 600}}, {0.0063}},
        {3, 0.001f, 10.0f, {{0.063, 800}, {2, 600}, {8, 400}}, {16, 63}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "standard " << c.norm);
        flaeche.reset();
        e().FraktionierungNorm = c.norm;
        e().SkalaMin = c.min;
        e().SkalaMax = c.max;
        const DiagrammGeometrie g = zeichnen();
        const auto x = [&](double d) { return double(g.Links) + xoffLog(g, d); };
        for (const Grenze& gr : c.gezeichnet) {
            SCOPED_TRACE(gr.d);
            EXPECT_EQ(senkrechte(x(gr.d), g.Oben - 400.0, g.Oben), 1);
            if (gr.oben > 400) {
                EXPECT_EQ(senkrechte(x(gr.d), g.Oben - gr.oben, g.Oben), 1);
            }
            EXPECT_EQ(senkrechte(x(gr.d), g.Oben - (gr.oben == 800 ? 600.0 : 800.0), g.Oben), 0);
        }
        for (double d : c.fehlen)
            EXPECT_EQ(senkrechte(x(d), g.Oben - 400.0, g.Oben), 0) << d;
    }
    // With standard 4 from 0.01 mm the first boundary lies on the left edge.
    EXPECT_EQ(senkrechte(kX0, kY0 - 400, kY0), 1);
}

TEST_F(Achsen, LinearOrdinatesAndTheirTitles)
{
    zeichnen();
    for (int p = 0; p <= 100; p += 10) {
        SCOPED_TRACE(p);
        const double y = kY0 + kH - p * kH / 100;
        const QList<Primitive> gitter = linienZwischen(flaeche, kX0, y, kX0 + kW, y);
        ASSERT_EQ(gitter.size(), 1);
        EXPECT_EQ(gitter[0].farbe, platform::kSchwarz);
        const QString text = QString::number(p);
        const Primitive* links = nullptr;
        const Primitive* rechts = nullptr;
        const QList<Primitive> texte = flaeche.texts();
        for (const Primitive& t : texte) {
            if (t.text != text)
                continue;
            if (t.x2 < kX0)
                links = &t;
            else if (t.x1 > kX0 + kW)
                rechts = &t;
        }
        ASSERT_NE(links, nullptr);
        // Right-aligned 150 twips left of the axis, centred on its line.
        EXPECT_NEAR(links->x2, kX0 - 150, 0.05);
        EXPECT_NEAR(links->y1, y - kZeile / 2, 0.05);
        // The residue scale reads mirrored: 0 at the top edge, 100 at the base line.
        ASSERT_NE(rechts, nullptr);
        EXPECT_NEAR(rechts->x1, kX0 + kW + 150, 0.05);
        EXPECT_NEAR(rechts->y1, kY0 + p * kH / 100 - kZeile / 2, 0.05);
    }
    const Primitive* t1 = flaeche.findText("Massenanteile der");
    const Primitive* t2 = flaeche.findText("Körner < d in %");
    ASSERT_TRUE(t1 && t2);
    EXPECT_NEAR(t1->x2, kX0 - 100, 0.05);
    EXPECT_NEAR(t1->y1, kY0 - 800, 0.05);
    EXPECT_NEAR(t2->x2, kX0 - 100, 0.05);
    EXPECT_NEAR(t2->y1, kY0 - 600, 0.05);
    const Primitive* r1 = flaeche.findText("Siebrückstand");
    const Primitive* r2 = flaeche.findText("1-Q3 in %");
    ASSERT_TRUE(r1 && r2);
    EXPECT_NEAR(r1->x1, kX0 + kW + 250, 0.05);
    EXPECT_NEAR(r1->y1, kY0 - 800, 0.05);
    EXPECT_NEAR(r2->y1, kY0 - 600, 0.05);
}

TEST_F(Achsen, TicksAndColouredOrdinates)
{
    e().ZeigeTickmarken = -1;
    e().OrdinateLinksFarbig = -1;
    e().OrdinateRechtsFarbig = -1;
    zeichnen();
    const double y50 = kY0 + kH / 2;
    // The left tick 420 twips long and black; its label 100 twips higher and coloured.
    const QList<Primitive> tick = linienZwischen(flaeche, kX0, y50, kX0 - 420, y50);
    ASSERT_EQ(tick.size(), 1);
    EXPECT_EQ(tick[0].farbe, platform::kSchwarz);
    EXPECT_EQ(linienZwischen(flaeche, kX0, y50, kX0 + kW, y50)[0].farbe, platform::kSchwarz);
    for (const Primitive& t : flaeche.texts()) {
        if (t.text == "50" && t.x2 < kX0) {
            EXPECT_NEAR(t.y1, y50 - kZeile / 2 - 100, 0.05);
            EXPECT_EQ(t.farbe, e().FarbeKornsumme);
        }
        if (t.text == "50" && t.x1 > kX0 + kW) {
            EXPECT_NEAR(t.x1, kX0 + kW + 350, 0.05);
            EXPECT_EQ(t.farbe, e().FarbeRueckstand);
        }
    }
    EXPECT_EQ(linienZwischen(flaeche, kX0 + kW, y50, kX0 + kW + 100, y50)[0].farbe, e().FarbeRueckstand);
    EXPECT_EQ(flaeche.findText("Körner < d in %")->farbe, e().FarbeKornsumme);
    EXPECT_EQ(flaeche.findText("Siebrückstand")->farbe, e().FarbeRueckstand);
    EXPECT_EQ(flaeche.foreColor(), platform::kSchwarz);
}

TEST_F(Achsen, LogarithmicOrdinate)
{
    e().OrdinateSkala = 2;
    zeichnen();
    // Grid lines at 1, 2, ... 10, 20, ... 100 %; 10 % twice.
    for (int p : {1, 2, 5, 10, 20, 50, 100}) {
        const double y = kY0 + kH - std::log10(p) * kH / 2;
        EXPECT_EQ(linienZwischen(flaeche, kX0, y, kX0 + kW, y).size(), p == 10 ? 2 : 1) << p;
    }
    QStringList links;
    QStringList rechts;
    for (const Primitive& t : flaeche.texts()) {
        if (t.x2 <= kX0 - 200 + 0.05 && t.y1 > kY0 - 200) {
            links << t.text;
            const double y = kY0 + kH - std::log10(t.text.toDouble()) * kH / 2;
            EXPECT_NEAR(t.x2, kX0 - 200, 0.05) << t.text.toStdString();
            EXPECT_NEAR(t.y1, y - 100, 0.05) << t.text.toStdString();
        }
        if (t.x1 > kX0 + kW && t.y1 > kY0 - 200 && t.text != "d in mm" && t.text != "Phi-Wert") {
            rechts << t.text;
            // Mirrored: 1 at the top edge, 100 at the base line.
            EXPECT_NEAR(t.y1, kY0 + std::log10(t.text.toDouble()) * kH / 2 - kZeile / 2, 0.05);
            EXPECT_NEAR(t.x1, kX0 + kW + 200, 0.05);
        }
    }
    EXPECT_EQ(links, (QStringList{"1", "10", "10", "100"}));
    EXPECT_EQ(rechts, (QStringList{"1", "10", "10", "100"}));
}

TEST_F(Achsen, NoResidueScaleWhenSwitchedOffOrWithTheStatisticsOnTheRight)
{
    for (auto schalter : {std::pair<int16_t, int16_t>{0, 0}, {-1, -1}}) {
        flaeche.reset();
        e().ZeigeOrdinate2 = schalter.first;
        e().StatistikRechts = schalter.second;
        zeichnen();
        EXPECT_EQ(flaeche.findText("Siebrückstand"), nullptr);
        EXPECT_EQ(flaeche.findText("1-Q3 in %"), nullptr);
    }
}
