// The fractionation band: its labels for the four standards and the two naming standards, their
// conditions on the scale ends, the 100 mm line of standard 1, and the one argument structure
// that the diagram and the data sheet's small chart pass. The band's font is SchriftKopf, 6
// points at scale 1: 60 twips per character, 138 twips per line on the recording surface.
#include "diagram/band.h"
#include "diagram/composition.h"
#include "diagram/diagram_test_support.h"
#include "diagram/fractionation_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

using namespace diagram;
using namespace diagram::testing_support;
using platform::Primitive;

namespace {

constexpr double kZeichen6 = 60; // width of one character at 6 points
constexpr double L = kLinkerRand;
constexpr double R = kRechterRand;

// Tops of the four rows at scale 1: 800 twips above the plot plus 20, 0.95 x 600, 400, 200.
double zeilenOben(int zeile, double oben)
{
    switch (zeile) {
    case 1: return oben - 800 + 20;
    case 2: return oben - 570;
    case 3: return oben - 400;
    default: return oben - 200;
    }
}

struct Label {
    const char* text;
    int zeile;
    double von;
    double bis;
};

class Band : public DiagrammTest {
protected:
    // The band over the default plot of the settings, drawn alone.
    DiagrammGeometrie zeichnen()
    {
        const DiagrammGeometrie g = berechneGeometrie(k, e());
        FraktionierungZeichnen(k, bandUeberPlot(k, g, e().ZeigeBenennung));
        return g;
    }

    QList<Primitive> bandTexte() const { return flaeche.texts(); }

    QStringList texte() const
    {
        QStringList t;
        for (const Primitive& p : flaeche.texts())
            t << p.text;
        return t;
    }

    // x of a label end on the plot g: the edges, or the diameter on the logarithmic scale.
    static double xEnde(const DiagrammGeometrie& g, double d)
    {
        if (d == L)
            return g.Links;
        if (d == R)
            return double(g.Links) + g.Breite;
        return double(g.Links) + (std::log10(d) - std::log10(double(g.SkalaMin))) * g.Breite / g.Dekaden;
    }

    // Checks that each label is printed once, on its row, centred between its two ends.
    void erwarteLabels(const DiagrammGeometrie& g, std::initializer_list<Label> labels, double massstab = 1.0)
    {
        for (const Label& l : labels) {
            SCOPED_TRACE(l.text);
            QList<Primitive> treffer;
            for (const Primitive& p : flaeche.texts())
                if (p.text == QString::fromUtf8(l.text))
                    treffer << p;
            ASSERT_EQ(treffer.size(), 1);
            const Primitive& p = treffer[0];
            EXPECT_NEAR((p.x1 + p.x2) / 2, (xEnde(g, l.von) + xEnde(g, l.bis)) / 2, 0.05);
            const double oben = l.zeile == 1 ? double(g.Oben) - 800 * massstab + 20
                                             : double(g.Oben)
                                                   - (l.zeile == 2   ? 570
                                                      : l.zeile == 3 ? 400
                                                                     : 200)
                                                         * massstab;
            EXPECT_NEAR(p.y1, oben, 0.05);
            EXPECT_EQ(p.schriftgroesse, k.SchriftKopf);
        }
    }

    // Vertical lines at x between the two y values.
    int senkrechte(double x, double ya, double yb) const
    {
        return static_cast<int>(linienZwischen(flaeche, x, ya, x, yb).size());
    }
};

} // namespace

// The default diagram at scale 1: the band lines that the composition and the axes layer draw
// around the labels, and the 27 labels of standard 1 with the German names.
TEST_F(Band, DefaultStandardOfTheDefaultDiagram)
{
    aktuell(sandMitSpanne());
    KoernungslinieZeichnen(k);
    EXPECT_FALSE(k.Fehler.hatFehler()) << k.Fehler.ersterFehler().toStdString();

    const double rechts = kX0 + kW;
    // The band's two horizontal lines and the side edges up to its top.
    EXPECT_EQ(linienZwischen(flaeche, kX0, kY0 - 800, rechts, kY0 - 800).size(), 1);
    EXPECT_EQ(linienZwischen(flaeche, kX0, kY0 - 600, rechts, kY0 - 600).size(), 1);
    EXPECT_EQ(senkrechte(kX0, kY0 - 800, kY0 + kH), 1);
    EXPECT_EQ(senkrechte(rechts, kY0 - 800, kY0 + kH), 1);
    // A short separator through rows 3 and 4 at every boundary; the sieve line at 0.06 mm through
    // all four rows, the group lines at 0.002, 2 and 63 mm through rows 2 to 4; the band labels
    // draw the line at 100 mm through the whole band.
    struct Grenze {
        double d;
        double oben;
    };
    const Grenze grenzen[] = {{0.001, 400}, {0.002, 600}, {0.006, 400}, {0.02, 400}, {0.06, 800}, {0.2, 400},
                              {0.6, 400},   {2, 600},     {6.3, 400},   {20, 400},   {63, 600},   {100, 800}};
    for (const Grenze& g : grenzen) {
        SCOPED_TRACE(g.d);
        EXPECT_EQ(senkrechte(xDefault(g.d), kY0 - 400, kY0), 1);
        for (double oben : {600.0, 800.0})
            EXPECT_EQ(senkrechte(xDefault(g.d), kY0 - oben, kY0), oben == g.oben ? 1 : 0) << oben;
    }

    QList<Primitive> band;
    for (const Primitive& p : flaeche.texts())
        if (p.schriftgroesse == 6.0)
            band << p;
    ASSERT_EQ(band.size(), 27);
    const Label labels[] = {
        {"Schlämmkorn", 1, L, 0.06},
        {"Siebkorn", 1, 0.06, R},
        {"Ton", 3, L, 0.002},
        {"T", 4, L, 0.002},
        {"Feinschluff", 3, 0.002, 0.006},
        {"fU", 4, 0.002, 0.006},
        {"Schluff-Fraktion", 2, 0.002, 0.06},
        {"Mittelschluff", 3, 0.006, 0.02},
        {"mU", 4, 0.006, 0.02},
        {"Grobschluff", 3, 0.02, 0.06},
        {"gU", 4, 0.02, 0.06},
        {"Feinsand", 3, 0.06, 0.2},
        {"fS", 4, 0.06, 0.2},
        {"Mittelsand", 3, 0.2, 0.6},
        {"mS", 4, 0.2, 0.6},
        {"Grobsand", 3, 0.6, 2},
        {"gS", 4, 0.6, 2},
        {"Feinkies", 3, 2, 6},
        {"fG", 4, 2, 6},
        {"Sand-Fraktion", 2, 0.06, 2},
        {"Kies-Fraktion", 2, 2, 60},
        {"Mittelkies", 3, 6, 20},
        {"mG", 4, 6, 20},
        {"Grobkies", 3, 20, 60},
        {"gG", 4, 20, 60},
        {"Steine", 3, 60, R},
        {"X", 4, 60, R},
    };
    const auto xLabel = [&](double d) { return d == L ? kX0 : d == R ? rechts : xDefault(d); };
    for (int i = 0; i < 27; ++i) {
        const Label& l = labels[i];
        SCOPED_TRACE(l.text);
        // In the table's order, each centred between its ends on its row.
        EXPECT_EQ(band[i].text, QString::fromUtf8(l.text));
        EXPECT_NEAR((band[i].x1 + band[i].x2) / 2, (xLabel(l.von) + xLabel(l.bis)) / 2, 0.05);
        EXPECT_NEAR(band[i].y1, zeilenOben(l.zeile, kY0), 0.05);
        EXPECT_EQ(band[i].x2 - band[i].x1, QString::fromUtf8(l.text).size() * kZeichen6);
    }
}

TEST_F(Band, StandardOneByNamingStandardAndNamingFlag)
{
    struct Case {
        const char* name;
        int16_t zeigeBenennung;
        const char* benennungNorm;
        QStringList erwartet;
    };
    const Case cases[] = {
        // Without names only the sedimentation and sieve row.
        {"no names", 0, "DIN 4022-1", {"Schlämmkorn", "Siebkorn"}},
        // English names and symbols, lower-case groups; row 1 stays German.
        {"ISO",
         -1,
         "DIN EN ISO 14688-1",
         {"Schlämmkorn",
          "Siebkorn",
          "Clay",
          "Cl",
          "Fine Silt",
          "FSi",
          "silt fraction",
          "Middle Silt",
          "MSi",
          "Coarse Silt",
          "CSi",
          "Fine Sand",
          "FSa",
          "Middle Sand",
          "MSa",
          "Coarse Sand",
          "CSa",
          "Fine Gravel",
          "FGr",
          "sand fraction",
          "gravel fraction",
          "Middle Gravel",
          "MGr",
          "Coarse Gravel",
          "CGr",
          "Cobbles",
          "Co"}},
        // A naming standard that is neither: rows 2 to 4 stay empty.
        {"other naming", -1, "DIN 4023", {"Schlämmkorn", "Siebkorn"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        flaeche.reset();
        e().ZeigeBenennung = c.zeigeBenennung;
        e().BenennungNorm = QString::fromUtf8(c.benennungNorm);
        zeichnen();
        EXPECT_EQ(texte(), c.erwartet);
        // The line at 100 mm whatever is named.
        EXPECT_EQ(senkrechte(kX0 + kW, kY0 - 800, kY0), 1);
    }
}

TEST_F(Band, StandardOneFollowsTheDecadeGridOfTheScale)
{
    // From 0.01 mm the grid starts at 0.01: 0.002 and 0.006 mm are not met and stay on the left
    // edge; labels of condition C are not drawn.
    e().SkalaMin = 0.01f;
    DiagrammGeometrie g = zeichnen();
    EXPECT_EQ(texte(), (QStringList{"Schlämmkorn",
                                    "Siebkorn",
                                    "Schluff-Fraktion",
                                    "Mittelschluff",
                                    "mU",
                                    "Grobschluff",
                                    "gU",
                                    "Feinsand",
                                    "fS",
                                    "Mittelsand",
                                    "mS",
                                    "Grobsand",
                                    "gS",
                                    "Feinkies",
                                    "fG",
                                    "Sand-Fraktion",
                                    "Kies-Fraktion",
                                    "Mittelkies",
                                    "mG",
                                    "Grobkies",
                                    "gG",
                                    "Steine",
                                    "X"}));
    erwarteLabels(
        g, {{"Schluff-Fraktion", 2, L, 0.06}, {"mU", 4, L, 0.02}, {"Schlämmkorn", 1, L, 0.06}, {"Steine", 3, 60, R}});
    // "Mittelschluff" is wider than its part of the band: centred, it would stick out on the
    // left; it starts at the band's left edge instead.
    ASSERT_NE(flaeche.findText("Mittelschluff"), nullptr);
    EXPECT_NEAR(flaeche.findText("Mittelschluff")->x1, g.Links, 0.05);
    EXPECT_EQ(senkrechte(kX0 + kW, kY0 - 800, kY0), 1);

    // Up to 10 mm: no label of condition F and no line at 100 mm, inside or outside the plot.
    for (float minimum : {0.001f, 0.01f}) {
        SCOPED_TRACE(minimum);
        flaeche.reset();
        e().SkalaMin = minimum;
        e().SkalaMax = 10.0f;
        g = zeichnen();
        EXPECT_TRUE(flaeche.of(Primitive::Art::Line).isEmpty());
        const QStringList t = texte();
        for (const char* f : {"Kies-Fraktion", "Mittelkies", "mG", "Grobkies", "gG", "Steine", "X"})
            EXPECT_FALSE(t.contains(QString::fromUtf8(f))) << f;
        erwarteLabels(g, {{"Siebkorn", 1, 0.06, R}, {"Feinkies", 3, 2, 6}});
    }
}

TEST_F(Band, OtherStandardsByTheirConditions)
{
    struct Case {
        int16_t norm;
        float min, max;
        std::vector<Label> gezeigt;
        std::vector<const char*> fehlen;
    };
    const Case cases[] = {
        // Standard 2 from 0.01 mm: of the silt labels only the coarse silt.
        {2,
         0.01f,
         100.0f,
         {{"Grobschluff", 3, 0.02, 0.063}, {"SU4", 4, 0.02, 0.063}, {"Siebkorn", 1, 0.063, R}},
         {"Ton", "T", "Feinschluff", "SU1", "Schluff-Fraktion", "Mittelschluff", "SU3"}},
        {2, 0.001f, 100.0f, {{"SU3", 4, 0.0063, 0.02}, {"Schluff-Fraktion", 2, 0.002, 0.063}, {"KG2", 4, 63, R}}, {}},
        // Standard 3 up to 10 mm: nothing of condition F; coarse sand has condition E.
        {3,
         0.001f,
         10.0f,
         {{"SG1", 4, 0.5, 1}, {"SG2", 4, 1, 2}, {"Sand-Fraktion", 2, 0.25, 0.5}, {"KF2", 4, 4, 8}},
         {"Kies-Fraktion", "KM1", "KM2", "KG1", "KG2", "Steine"}},
        {3, 0.001f, 100.0f, {{"Kies-Fraktion", 2, 8, 16}, {"KM2", 4, 16, 31.5}, {"SU2", 4, 0.0063, 0.02}}, {}},
        // Standard 4: "Schlämmkorn" ends at 0.02 mm below 0.01 mm and at 0.063 mm from 0.01 mm;
        // "Siebkorn" starts at 0.02 mm.
        {4,
         0.001f,
         100.0f,
         {{"Schlämmkorn", 1, L, 0.02},
          {"Siebkorn", 1, 0.02, R},
          {"SU2", 4, 0.0063, 0.01},
          {"Sand-Fraktion", 2, 0.2, 0.4},
          {"Kies-Fraktion", 2, 10, 20}},
         {"Ton", "Feinsand"}},
        {4,
         0.01f,
         100.0f,
         {{"Schlämmkorn", 1, L, 0.063}, {"SU3", 4, 0.01, 0.02}, {"SU4", 4, 0.02, 0.063}},
         {"T", "SU1", "SU2", "Schluff-Fraktion"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "standard " << c.norm << " " << c.min << " " << c.max);
        e().FraktionierungNorm = c.norm;
        e().SkalaMin = c.min;
        e().SkalaMax = c.max;
        // The naming settings belong to standard 1 only.
        for (int16_t benennung : {int16_t(-1), int16_t(0)}) {
            flaeche.reset();
            e().ZeigeBenennung = benennung;
            e().BenennungNorm = benennung == 0 ? QStringLiteral("DIN EN ISO 14688-1") : QStringLiteral("DIN 4022-1");
            const DiagrammGeometrie g = zeichnen();
            for (const Label& l : c.gezeigt)
                erwarteLabels(g, {l});
            for (const char* f : c.fehlen)
                EXPECT_FALSE(texte().contains(QString::fromUtf8(f))) << f;
            // Only standard 1 draws a line.
            EXPECT_TRUE(flaeche.of(Primitive::Art::Line).isEmpty());
            EXPECT_EQ(flaeche.fontSize(), k.SchriftKopf);
        }
    }
}

TEST_F(Band, EveryLabelEndIsABoundaryOfItsStandard)
{
    // Standards 2 to 4 centre every label between boundaries of their own list; standard 1 places
    // its gravel and stones labels by 6 and 60 mm where its lines stand at 6.3 and 63 mm.
    for (int16_t norm = 1; norm <= 4; ++norm) {
        SCOPED_TRACE(norm);
        const Fraktionierungstabelle* t = fraktionierungstabelle(norm);
        ASSERT_NE(t, nullptr);
        std::vector<double> erlaubt(t->Kopfgrenzen.begin(), t->Kopfgrenzen.end());
        if (norm == 1) {
            erlaubt.push_back(6);
            erlaubt.push_back(60);
        }
        for (const Bandbeschriftung& b : t->Beschriftungen)
            for (double d : {b.von, b.bis}) {
                const bool rand = d == L || d == R;
                EXPECT_TRUE(rand || std::find(erlaubt.begin(), erlaubt.end(), d) != erlaubt.end())
                    << QString::fromUtf16(b.text).toStdString() << " " << d;
            }
        // Names of DIN EN ISO 14688-1 exist for standard 1 only.
        for (const Bandbeschriftung& b : t->Beschriftungen)
            EXPECT_EQ(b.textIso != nullptr, norm == 1);
    }
    EXPECT_EQ(fraktionierungstabelle(0), nullptr);
    EXPECT_EQ(fraktionierungstabelle(5), nullptr);
}

TEST_F(Band, AStandardOutsideTheTableOnlySetsTheFontSize)
{
    e().FraktionierungNorm = 5;
    flaeche.setFontSize(8);
    zeichnen();
    EXPECT_TRUE(flaeche.primitives.isEmpty());
    EXPECT_EQ(flaeche.fontSize(), k.SchriftKopf);
}

TEST_F(Band, RowsAtHalfScaleAndOnTheNarrowChartOfTheDataSheet)
{
    // At scale 0.5 the rows lie half as high, but row 1 still starts 20 twips below the top line.
    druckerKontext(0.5f);
    DiagrammGeometrie g = zeichnen();
    erwarteLabels(
        g, {{"Schlämmkorn", 1, L, 0.06}, {"Sand-Fraktion", 2, 0.06, 2}, {"Ton", 3, L, 0.002}, {"X", 4, 60, R}}, 0.5);
    EXPECT_NEAR(flaeche.findText("Siebkorn")->y1, double(g.Oben) - 400 + 20, 0.05);

    // The data sheet's chart: its own left edge, top and a width of 0.6 x DiagBreite; the same
    // labels and rows, the positions scaled to its width.
    druckerKontext();
    flaeche.reset();
    Bandargumente a;
    a.Links = float(k.AnfangX + k.cm(2.5));
    a.Oben = 9000.0f;
    a.Breite = float(k.cm(0.6 * e().DiagBreite));
    a.SkalaMin = e().SkalaMin;
    a.SkalaMax = e().SkalaMax;
    a.Dekaden = float(std::log10(double(a.SkalaMax)) - std::log10(double(a.SkalaMin)));
    a.ZeigeBenennung = -1;
    a.Bandzeile = {float(k.s(800)), float(k.s(600)), float(k.s(400)), float(k.s(200))};
    FraktionierungZeichnen(k, a);
    // On the narrow chart the silt names would run together ("FeinschluffMittelschluffGrobschluff")
    // and "Steine" into "Grobkies": of each such pair the second is left out.
    EXPECT_EQ(texte(), (QStringList{"Schlämmkorn",
                                    "Siebkorn",
                                    "Ton",
                                    "T",
                                    "fU",
                                    "Schluff-Fraktion",
                                    "Mittelschluff",
                                    "mU",
                                    "gU",
                                    "Feinsand",
                                    "fS",
                                    "Mittelsand",
                                    "mS",
                                    "Grobsand",
                                    "gS",
                                    "Feinkies",
                                    "fG",
                                    "Sand-Fraktion",
                                    "Kies-Fraktion",
                                    "Mittelkies",
                                    "mG",
                                    "Grobkies",
                                    "gG",
                                    "X"}));
    const QList<Primitive> zeile3 = [&] {
        QList<Primitive> z;
        for (const Primitive& p : flaeche.texts())
            if (std::fabs(p.y1 - (a.Oben - 400)) < 0.05)
                z << p;
        return z;
    }();
    for (qsizetype i = 1; i < zeile3.size(); ++i)
        EXPECT_LT(zeile3[i - 1].x2, zeile3[i].x1) << zeile3[i].text.toStdString();
    DiagrammGeometrie chart;
    chart.Links = a.Links;
    chart.Oben = a.Oben;
    chart.Breite = a.Breite;
    chart.SkalaMin = a.SkalaMin;
    chart.Dekaden = a.Dekaden;
    erwarteLabels(chart, {{"Feinsand", 3, 0.06, 0.2}, {"Siebkorn", 1, 0.06, R}, {"Kies-Fraktion", 2, 2, 60}});
    EXPECT_EQ(senkrechte(double(a.Links) + a.Breite, a.Oben - 800, a.Oben), 1);
    EXPECT_EQ(flaeche.fontSize(), k.SchriftKopf);
}

TEST_F(Band, AFailingPrintIsSkippedWithoutANote)
{
    flaeche.verweigern = [](const Primitive& p) { return p.text == QStringLiteral("Feinsand"); };
    zeichnen();
    EXPECT_EQ(texte().size(), 26);
    EXPECT_TRUE(texte().contains("Mittelsand"));
    EXPECT_FALSE(k.Fehler.hatFehler());
}
