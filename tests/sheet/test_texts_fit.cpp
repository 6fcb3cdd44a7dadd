// Texts that fit their place: titles set smaller and shortened, values broken at word
// boundaries, scale and band labels that would overlap a neighbour left out, band lines cut to
// the plot. The data sheet and the diagram with the longest texts are drawn on the recording
// surface, where no two text boxes may overlap and no text may cross a line of its frame, and
// through QPainter into pictures in test-output/.
#include "diagram/geometry.h"
#include "diagram/text_fit.h"
#include "sheet/data_sheet.h"
#include "sheet/data_sheet_chart.h"
#include "sheet/data_sheet_tables.h"
#include "sheet/data_sheet_test_support.h"
#include "sheet/painter_surface.h"
#include "sheet/pictures.h"

#include <QFontMetricsF>
#include <QImage>
#include <QRegularExpression>

#include <cmath>

#include <gtest/gtest.h>

using namespace sheet;
using namespace sheet::testing_support;
using diagram::testing_support::gedruckteTexte;
using platform::Primitive;
using platform::RecordingSurface;

namespace {

const QString kEllipse = QStringLiteral("…");

// The remarks as long as a record holds them (255 characters), in words.
QString langerHinweis()
{
    QString t = QStringLiteral("Die Ungleichförmigkeit liegt außerhalb des Gültigkeitsbereichs des Verfahrens nach "
                               "Hazen; der kf-Wert ist nur ein Anhalt. Die Siebung wurde nach Nassabtrennung der "
                               "Feinanteile wiederholt, der Glühverlust ist nicht bestimmt worden, die Probe war "
                               "gestört und stark durchfeuchtet.");
    return t.left(255);
}

// A record and settings with the longest texts a user gives the sheet and the diagram, and the
// typed scale from 0.005 to 50 mm.
records::ProbenDatensatz langeTexte(settings::Einstellungen& e)
{
    e.ZeigeBlattUeberschrift = -1;
    e.SkalaMin = 0.005f;
    e.SkalaMax = 50.0f;
    e.KopfUeberschrift = QStringLiteral("Trinkwassergewinnungsanlage Lindenau, Erweiterung der Brunnengalerie "
                                        "Süd, Erkundungsbohrungen 2024");
    e.KopfFirmenname = QStringLiteral("NRV Niederrheinische Versuchsanstalt für Hydrogeologie GmbH");
    e.KopfAdresse1 = QStringLiteral("Brunnenweg 12, Gewerbegebiet Am Wasserturm, Haus B");
    e.KopfAdresse2 = QStringLiteral("04109 Leipzig-Lindenau (Postfach 1234 56)");
    e.KopfProbenehmer = QStringLiteral("Dipl.-Geol. Maximiliane Bergmann-Schwarzenberger");
    e.KopfArtProbe = QStringLiteral("Gestört, Kernbohrung mit Schlauchkern, Doppelprobe");
    records::ProbenDatensatz r = beschrifteterDatensatz();
    r.Name1.set(QStringLiteral("B 12/3 Erkundungsbohrung Brunnengalerie Süd"));
    r.Name2.set(QStringLiteral("4,50 - 6,20 m unter Geländeoberkante, Kernkiste 3"));
    r.Petrographie.set(QStringLiteral("mS, fs, gs', u', fg', h', Holzreste, Schalenbruch"));
    r.Vorbehandlung.set(QStringLiteral("mS,fs,gs',u',fg',h',Holzreste,Schalenbruch"));
    r.Verfahren.set(QStringLiteral("Beyer (1964), Hazen (1893), Kozeny-Carman, Seelheim"));
    r.Programmhinweis.set(langerHinweis());
    return r;
}

// Two text boxes that share more than a hundredth of a twip in both directions.
bool ueberlappen(const Primitive& a, const Primitive& b)
{
    const double t = 0.01;
    return a.x1 < b.x2 - t && b.x1 < a.x2 - t && a.y1 < b.y2 - t && b.y1 < a.y2 - t;
}

// The pairs of texts whose boxes overlap.
QStringList ueberlappendeTexte(const RecordingSurface& f)
{
    const QList<Primitive> texte = f.texts();
    QStringList paare;
    for (qsizetype i = 0; i < texte.size(); ++i)
        for (qsizetype j = i + 1; j < texte.size(); ++j)
            if (ueberlappen(texte[i], texte[j]))
                paare << texte[i].text + QStringLiteral(" | ") + texte[j].text;
    return paare;
}

// A horizontal or vertical line of a frame.
struct Strich {
    double x1, y1, x2, y2;
};

// The texts whose box a frame line runs through (touching the box's edge does not count).
QStringList texteUeberStrichen(const RecordingSurface& f, const std::vector<Strich>& striche)
{
    QStringList treffer;
    const double t = 0.01;
    for (const Primitive& p : f.texts())
        for (const Strich& s : striche) {
            const double xl = std::min(s.x1, s.x2), xr = std::max(s.x1, s.x2);
            const double yo = std::min(s.y1, s.y2), yu = std::max(s.y1, s.y2);
            if (xl < p.x2 - t && p.x1 + t < xr + 2 * t && yo < p.y2 - t && p.y1 + t < yu + 2 * t &&
                // the line lies strictly inside the box in the direction it does not run
                ((xl == xr && xl > p.x1 + t && xl < p.x2 - t) || (yo == yu && yo > p.y1 + t && yo < p.y2 - t)))
                treffer << p.text;
        }
    return treffer;
}

// The widths and heights the painter surface measures: the sheet's font on a device of 1440
// dots per inch, where a pixel is a twip.
QSizeF arialMetrik(const QString& text, double punkte, bool fett)
{
    static QImage geraet = [] {
        QImage bild(1, 1, QImage::Format_RGB32);
        bild.setDotsPerMeterX(int(std::lround(1440.0 / 0.0254)));
        bild.setDotsPerMeterY(int(std::lround(1440.0 / 0.0254)));
        return bild;
    }();
    const QFontMetricsF fm(sheetSchrift(punkte, fett), &geraet);
    return {fm.horizontalAdvance(text), fm.height()};
}

class TexteDatenblatt : public DatenblattTest {
protected:
    void SetUp() override
    {
        DatenblattTest::SetUp();
        metrik(false);
    }

    // The recording surface's own metrics, or Arial's as the painter surface measures them.
    void metrik(bool arial)
    {
        if (arial) {
            papier.schriftmetrik = arialMetrik;
        } else {
            papier.schriftmetrik = nullptr;
            // Arial's line is ascent plus descent, 1.117 em: 22.34 twips per point, as the
            // painter surface measures it; a row of the tables (a fiftieth of 18 cm) holds a
            // 9-point line.
            papier.setTextMetrics(10, 22.34);
        }
    }

    void drucken(const records::ProbenDatensatz& r)
    {
        aktuell(r);
        papier.reset();
        ASSERT_TRUE(BlattZeichnen(kZielDrucker, papier));
        EXPECT_TRUE(meldungen.messages.isEmpty());
    }

    // The nine lines of the sheet's frame and the chart's frame with its band.
    std::vector<Strich> rahmenlinien()
    {
        const Datenblattgeometrie g = datenblattGeometrie(kontext(), e());
        const double x0 = g.x0, y0 = g.y0, W = g.W, H = g.H, K = g.K;
        std::vector<Strich> s{{x0, y0, x0 + W, y0},
                              {x0 + W / 4, y0 + K / 2, x0 + 2 * W / 3, y0 + K / 2},
                              {x0, y0 + K, x0 + W, y0 + K},
                              {x0, y0 + H, x0 + W, y0 + H},
                              {x0, y0, x0, y0 + H},
                              {x0 + W, y0, x0 + W, y0 + H},
                              {x0 + W / 4, y0, x0 + W / 4, y0 + K},
                              {x0 + 2 * W / 3, y0, x0 + 2 * W / 3, y0 + H}};
        const diagram::DiagrammGeometrie c = diagramm();
        const double l = c.Links, o = c.Oben, r = double(c.Links) + c.Breite, u = double(c.Oben) + c.Hoehe;
        const double band = o - kontext().s(800), teiler = o - kontext().s(600);
        s.insert(
            s.end(),
            {{l, band, r, band}, {l, teiler, r, teiler}, {l, o, r, o}, {l, u, r, u}, {l, band, l, u}, {r, band, r, u}});
        return s;
    }

    diagram::DiagrammGeometrie diagramm()
    {
        return datenblattDiagramm(kontext(), datenblattGeometrie(kontext(), e()), e());
    }

    // Draws the sheet with the longest texts and checks it.
    void langesDatenblattPruefen();

    RecordingSurface papier;
};

} // namespace

TEST(TexteEinpassen, ShortenedWithAnEllipsisOnlyWhenTooWide)
{
    RecordingSurface f;
    f.setFontSize(10); // 100 twips a character
    struct Case {
        QString text;
        double breite;
        QString erwartet;
    };
    const Case cases[] = {
        {QStringLiteral("Mittelsand"), 1000, QStringLiteral("Mittelsand")},
        {QStringLiteral("Mittelsand"), 999, QStringLiteral("Mittelsa") + kEllipse},
        // Blanks and commas before the ellipsis are dropped.
        {QStringLiteral("Mittelsand, feinsandig"), 1300, QStringLiteral("Mittelsand") + kEllipse},
        {QStringLiteral("Mittelsand"), 100, kEllipse},
        {QStringLiteral("Mittelsand"), 99, QString()},
        {QString(), 0, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " in " + std::to_string(c.breite));
        const QString kurz = diagram::gekuerzt(f, c.text, c.breite);
        EXPECT_EQ(kurz, c.erwartet);
        EXPECT_LE(f.textWidth(kurz), c.breite);
    }
}

TEST(TexteEinpassen, ATitleIsSetSmallerDownToItsFloorThenShortened)
{
    RecordingSurface f;
    const QString titel = QStringLiteral("Datenblatt - Mittelsand, feinsandig, schwach grobsandig"); // 55 characters
    struct Case {
        double breite;
        double groesse;
        bool ganz;
    };
    const Case cases[] = {
        {55 * 10 * 14, 14, true},    // fits at its own size
        {55 * 10 * 12.2, 12, true},  // half-point steps: 13.5, 13, 12.5, 12
        {55 * 10 * 9.8, 9.8, true},  // the floor, 70 % of 14 points, where it just fits
        {55 * 10 * 9.0, 9.8, false}, // below the floor: shortened
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.breite);
        const QString text = diagram::titelEinpassen(f, titel, c.breite, 14, diagram::titelUntergrenze(14));
        EXPECT_DOUBLE_EQ(f.fontSize(), c.groesse);
        EXPECT_EQ(text == titel, c.ganz) << text.toStdString();
        EXPECT_EQ(text.endsWith(kEllipse), !c.ganz);
        EXPECT_LE(f.textWidth(text), c.breite);
    }
}

TEST(TexteEinpassen, ValuesBreakAtWordBoundaries)
{
    RecordingSurface f;
    f.setFontSize(1); // 10 twips a character
    const QString hinweis =
        QStringLiteral("Die Ungleichförmigkeit liegt außerhalb des Gültigkeitsbereichs des Verfahrens.");
    struct Case {
        QString text;
        double breite;
        int zeilen;
        QStringList erwartet;
    };
    const Case cases[] = {
        {hinweis, 800, 4, {hinweis}},
        {hinweis,
         600,
         4,
         {QStringLiteral("Die Ungleichförmigkeit liegt außerhalb des"),
          QStringLiteral("Gültigkeitsbereichs des Verfahrens.")}},
        {hinweis,
         300,
         4,
         {QStringLiteral("Die Ungleichförmigkeit liegt"), QStringLiteral("außerhalb des"),
          QStringLiteral("Gültigkeitsbereichs des"), QStringLiteral("Verfahrens.")}},
        // The last line takes the rest, shortened.
        {hinweis,
         300,
         2,
         {QStringLiteral("Die Ungleichförmigkeit liegt"), QStringLiteral("außerhalb des Gültigkeitsbere…")}},
        // A word wider than the line is shortened, never split over two lines.
        {QStringLiteral("Gültigkeitsbereichs des"), 100, 3, {QStringLiteral("Gültigkei…"), QStringLiteral("des")}},
        {QStringLiteral("  "), 100, 3, {}},
        {hinweis, 800, 0, {}},
        // A list without blanks breaks after its commas, each comma at the end of its line.
        {QStringLiteral("gS,mS,fg2,fs2,gg1,mg1,u1,t1"),
         200,
         2,
         {QStringLiteral("gS,mS,fg2,fs2,gg1,"), QStringLiteral("mg1,u1,t1")}},
        {QStringLiteral("mS, fs2, fg2, mg1"), 100, 3, {QStringLiteral("mS, fs2,"), QStringLiteral("fg2, mg1")}},
        // A number never breaks at its decimal comma: the code number breaks at its blanks.
        {QStringLiteral("( 1,67 / 1,67 / 86,67 / 10,00 )"),
         160,
         3,
         {QStringLiteral("( 1,67 / 1,67 /"), QStringLiteral("86,67 / 10,00 )")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.breite) + " x " + std::to_string(c.zeilen));
        const QStringList zeilen = diagram::umbrochen(f, c.text, c.breite, c.zeilen);
        EXPECT_EQ(zeilen, c.erwartet);
        for (const QString& z : zeilen)
            EXPECT_LE(f.textWidth(z), c.breite) << z.toStdString();
    }
}

TEST(TexteEinpassen, AValueThatDoesNotFitItsLinesIsSetSmallerSoThatNoNumberIsCut)
{
    RecordingSurface f;
    const QString kornkennzahl = QStringLiteral("( 1,67 / 1,67 / 86,67 / 10,00 )"); // 31 characters
    struct Case {
        double breite;
        int zeilen;
        double groesse; // points the lines are set in
        QStringList erwartet;
    };
    const Case cases[] = {
        // Fits at 10 points: unchanged.
        {3100, 1, 10, {kornkennzahl}},
        // One line of 2600 twips: 8.5 points (2635 twips) is too wide, 8 points fits.
        {2600, 1, 8, {kornkennzahl}},
        // Two lines hold it at 10 points, broken at a blank.
        {1600, 2, 10, {QStringLiteral("( 1,67 / 1,67 /"), QStringLiteral("86,67 / 10,00 )")}},
        // Below the floor of 6 points: set at the floor and shortened there.
        {1000, 1, 6, {QStringLiteral("( 1,67 / 1,67 /…")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.breite) + " x " + std::to_string(c.zeilen));
        const QStringList zeilen = diagram::umbrochenEingepasst(f, kornkennzahl, c.breite, c.zeilen, 10.0, 6.0);
        EXPECT_EQ(zeilen, c.erwartet);
        EXPECT_DOUBLE_EQ(f.fontSize(), c.groesse);
        for (const QString& z : zeilen)
            EXPECT_LE(f.textWidth(z), c.breite) << z.toStdString();
    }
}

TEST(TexteEinpassen, LabelsThatWouldOverlapANeighbourAreLeftOut)
{
    RecordingSurface f;
    f.setFontSize(1); // 10 twips a character
    // Decade labels (rank 0) first, then the values between them where they leave room.
    const std::vector<diagram::Achsenbeschriftung> marken{
        {QStringLiteral("0,002"), 0, 0, 1},  {QStringLiteral("0,006"), 100, 0, 1}, {QStringLiteral("0,01"), 140, 0, 0},
        {QStringLiteral("0,02"), 200, 0, 1}, {QStringLiteral("0,06"), 300, 0, 1},  {QStringLiteral("0,1"), 330, 0, 0},
        {QStringLiteral("0,1"), 330, 0, 0},  {QStringLiteral("1"), 500, 0, 0},
    };
    diagram::beschriftungenSetzen(f, marken, 5.0, [](auto&& g) { g(); });
    EXPECT_EQ(gedruckteTexte(f), (QStringList{"0,002", "0,01", "0,02", "0,1", "1"}));
}

TEST_F(TexteDatenblatt, TheSheetWithTheLongestTextsKeepsEveryTextInItsCell)
{
    // The font is there: "Mittelsand" at 10 points is about 4.9 em wide.
    ASSERT_NEAR(arialMetrik(QStringLiteral("Mittelsand"), 10, false).width(), 980, 100);
    for (bool arial : {false, true}) {
        SCOPED_TRACE(arial ? "Arial's metrics" : "the recording surface's metrics");
        metrik(arial);
        langesDatenblattPruefen();
    }
}

TEST_F(TexteDatenblatt, EveryNumberOfAGravellySandStandsWholeOnTheSheet)
{
    // «mS-gS, fs2, fg2, mg1, gg1, u1, t1, x1»: its recognised description has no blank to break
    // at, and its code number has a row of its own between two others.
    const records::ProbenDatensatz r =
        diagram::testing_support::beschriebenerDatensatz("mS-gS, fs2, fg2, mg1, gg1, u1, t1, x1");
    const QString erkannt = QStringLiteral("gS,mS,fg2,fs2,gg1,mg1,u1,t1");
    const QString kornkennzahl = QStringLiteral("( 1,67 / 1,67 / 86,67 / 10,01 )");
    ASSERT_EQ(r.ErkanntePetrographie.clean(), erkannt);
    ASSERT_EQ(r.Kornkennzahl.clean(), kornkennzahl);
    for (bool arial : {false, true}) {
        SCOPED_TRACE(arial ? "Arial's metrics" : "the recording surface's metrics");
        metrik(arial);
        settings::resetEinstellungen();
        e().Ansicht = 2;
        drucken(r);
        const Datenblattgeometrie g = datenblattGeometrie(kontext(), e());
        papier.setFontSize(kontext().SchriftLegende);
        const Tabellenraster raster = tabellenraster(kontext(), g, papier.textHeight(QStringLiteral("X")));
        const double wertSpalte = raster.Label[0] + raster.Wert;
        const auto zeile = [&](int j) {
            for (const Primitive& p : papier.primitives)
                if (p.art == Primitive::Art::Text && p.x1 == wertSpalte && std::abs(p.y1 - raster.zeile(j)) < 0.01)
                    return p.text;
            return QString();
        };
        // The description goes on in the empty row below, broken after a comma.
        ASSERT_TRUE(zeile(6).endsWith(QChar(','))) << zeile(6).toStdString();
        EXPECT_EQ(zeile(6) + zeile(7), erkannt);
        // The code number stays on its row, whole, set smaller where it must be.
        EXPECT_EQ(zeile(10), kornkennzahl);
        // No text with a number is shortened (a long label may be).
        for (const Primitive& p : papier.texts())
            EXPECT_FALSE(p.text.endsWith(kEllipse) && p.text.contains(QRegularExpression(QStringLiteral("[0-9]"))))
                << p.text.toStdString();
        EXPECT_EQ(ueberlappendeTexte(papier), QStringList{});
    }
}

void TexteDatenblatt::langesDatenblattPruefen()
{
    settings::resetEinstellungen();
    e().Ansicht = 2;
    const records::ProbenDatensatz r = langeTexte(e());
    drucken(r);
    const QStringList texte = gedruckteTexte(papier);

    // No two texts overlap, none crosses a line of the frame or of the chart.
    EXPECT_EQ(ueberlappendeTexte(papier), QStringList{});
    EXPECT_EQ(texteUeberStrichen(papier, rahmenlinien()), QStringList{});
    const Datenblattgeometrie g = datenblattGeometrie(kontext(), e());
    for (const Primitive& p : papier.texts()) {
        EXPECT_GE(p.x1, g.x0) << p.text.toStdString();
        EXPECT_LE(p.x2, g.x0 + g.W) << p.text.toStdString();
        EXPECT_GE(p.y1, g.y0) << p.text.toStdString();
        EXPECT_LE(p.y2, g.y0 + g.H) << p.text.toStdString();
    }

    // The heading set smaller than its 14 points and still whole; the long title shortened.
    const QString ueberschrift = QStringLiteral("Datenblatt - Mittelsand, feinsandig, schwach grobsandig");
    const Primitive* kopf = papier.findText(ueberschrift);
    ASSERT_NE(kopf, nullptr);
    EXPECT_LT(kopf->schriftgroesse, 14.0);
    EXPECT_GE(kopf->schriftgroesse, 9.8);
    EXPECT_LE(kopf->x2 - kopf->x1, 5 * g.W / 12);
    EXPECT_TRUE(texte.contains(QStringLiteral("Trinkwassergewinnungsanlage Lindenau, Erweiterung der…"))
                || std::any_of(texte.begin(), texte.end(),
                               [](const QString& t) { return t.startsWith("Trinkwasser") && t.endsWith(kEllipse); }))
        << texte.join(" / ").toStdString();

    // "Erkannte Petrographie" goes on in the empty row below instead of over "Porenzahl:".
    papier.setFontSize(kontext().SchriftLegende);
    const Tabellenraster raster = tabellenraster(kontext(), g, papier.textHeight(QStringLiteral("X")));
    const double wertSpalte = raster.Label[0] + raster.Wert;
    const auto zeile = [&](int j) {
        for (const Primitive& p : papier.primitives)
            if (p.art == Primitive::Art::Text && p.x1 == wertSpalte && std::abs(p.y1 - raster.zeile(j)) < 0.01)
                return &p;
        return static_cast<const Primitive*>(nullptr);
    };
    const Primitive* porenzahl = papier.findText(QStringLiteral("Porenzahl:"));
    ASSERT_NE(porenzahl, nullptr);
    ASSERT_NE(zeile(6), nullptr);
    ASSERT_NE(zeile(7), nullptr);
    EXPECT_EQ(zeile(6)->text + " " + zeile(7)->text, r.ErkanntePetrographie.clean());
    EXPECT_LT(zeile(6)->x2, porenzahl->x1);
    EXPECT_LT(zeile(7)->x2, raster.Label[1]);

    // The remarks are broken between words into the rows below "Fehlerausgabe:" that end above
    // the chart (three of the four on the default sheet), set smaller than the list font so that
    // they stand whole; no word is cut in two.
    QStringList hinweis;
    for (int j = 18; j <= 21; ++j)
        if (const Primitive* p = zeile(j))
            hinweis << p->text;
    ASSERT_EQ(hinweis.size(), 3) << texte.join(" / ").toStdString();
    EXPECT_LE(zeile(20)->y2, diagramm().Oben - kontext().s(800));
    const QStringList woerter = langerHinweis().split(' ');
    EXPECT_EQ(hinweis[0].split(' ').first(), woerter.first());
    for (const QString& z : hinweis.mid(0, 2))
        for (const QString& wort : z.split(' '))
            EXPECT_TRUE(woerter.contains(wort)) << wort.toStdString();
    EXPECT_EQ(hinweis.join(' '), langerHinweis());
    EXPECT_LT(zeile(18)->schriftgroesse, kontext().SchriftLegende);
    EXPECT_GE(zeile(18)->schriftgroesse, 0.6 * kontext().SchriftLegende);
}

TEST_F(TexteDatenblatt, TheSmallChartLeavesOutCollidingLabelsAndCutsItsBandLines)
{
    struct Case {
        float min, max;
        bool arial;
    };
    for (const Case c : {Case{0.005f, 50.0f, false}, Case{0.001f, 100.0f, false}, Case{0.01f, 10.0f, false},
                         Case{0.005f, 50.0f, true}, Case{0.001f, 100.0f, true}}) {
        SCOPED_TRACE(std::to_string(c.min) + " .. " + std::to_string(c.max) + (c.arial ? " Arial" : ""));
        metrik(c.arial);
        e().SkalaMin = c.min;
        e().SkalaMax = c.max;
        drucken(beschrifteterDatensatz());
        EXPECT_EQ(ueberlappendeTexte(papier), QStringList{});
        EXPECT_EQ(texteUeberStrichen(papier, rahmenlinien()), QStringList{});

        // Every line of the chart from its frame on stays between the ordinate's ticks and the
        // chart's right edge: the band's line at 100 mm only where the scale reaches it.
        const diagram::DiagrammGeometrie d = diagramm();
        const double links = double(d.Links) - 150.0, rechts = double(d.Links) + d.Breite;
        const QList<Primitive>& alle = papier.primitives;
        qsizetype ab = -1;
        for (qsizetype i = 0; i < alle.size(); ++i)
            if (alle[i].art == Primitive::Art::Line && alle[i].x1 == d.Links && alle[i].y1 == d.Oben
                && alle[i].x2 == d.Links) {
                ab = i;
                break;
            }
        ASSERT_GE(ab, 0);
        for (qsizetype i = ab; i < alle.size(); ++i) {
            const Primitive& p = alle[i];
            if (p.art != Primitive::Art::Line)
                continue;
            EXPECT_GE(std::min(p.x1, p.x2), links - 0.01) << i;
            EXPECT_LE(std::max(p.x1, p.x2), rechts + 0.01) << i;
        }
        // The decade labels stand whole; the class names of silt no longer run together.
        const QStringList texte = gedruckteTexte(papier);
        for (const char* dekade : {"0,01", "0,1", "1", "10"})
            EXPECT_TRUE(texte.contains(QString::fromLatin1(dekade))) << dekade;
    }
}

TEST_F(TexteDatenblatt, TheDiagramWithTheLongestTextsKeepsItsTextsApartAndItsBandInThePlot)
{
    metrik(true);
    settings::resetEinstellungen();
    e().Ansicht = 1;
    drucken(langeTexte(e()));
    EXPECT_EQ(ueberlappendeTexte(papier), QStringList{});

    metrik(false);
    drucken(langeTexte(e()));
    EXPECT_EQ(ueberlappendeTexte(papier), QStringList{});
    // No text of the legend crosses a line between its columns; the long name of the sample is
    // broken into the two lines its row holds.
    const diagram::DiagrammGeometrie g = diagram::berechneGeometrie(kontext(), e());
    {
        const double oben = kontext().AnfangY + kontext().cm(double(e().DiagHoehe) + 5.5);
        std::vector<Strich> spalten;
        for (int i = 0; i <= 5; ++i) {
            const double x = double(g.Links) + i * double(g.Breite) / 5;
            spalten.push_back({x, oben, x, oben + 8 * kontext().cm(0.45)});
        }
        EXPECT_EQ(texteUeberStrichen(papier, spalten), QStringList{});
        EXPECT_NE(papier.findText(QStringLiteral("B 12/3 Erkundungsbohrung")), nullptr)
            << gedruckteTexte(papier).join(" / ").toStdString();
    }

    // The band's lines, the 100 mm line among them, stand over the plot only.
    const double oben = double(g.Oben) - kontext().s(800);
    for (const Primitive& p : papier.of(Primitive::Art::Line)) {
        if (std::min(p.y1, p.y2) < oben - 0.01 || std::max(p.y1, p.y2) > g.Oben + 0.01 || p.x1 != p.x2)
            continue;
        EXPECT_GE(p.x1, g.Links - 0.01);
        EXPECT_LE(p.x1, double(g.Links) + g.Breite + 0.01);
    }
    // Clay ("Ton") and stones ("X") lie wholly beyond the scale of 0.005 to 50 mm: no label.
    const QStringList alle = gedruckteTexte(papier);
    EXPECT_FALSE(alle.contains(QStringLiteral("Ton")));
    EXPECT_FALSE(alle.contains(QStringLiteral("X")));
    EXPECT_TRUE(alle.contains(QStringLiteral("fU")));
    // The heading of the header block fits its middle cell, set smaller.
    const QList<Primitive> texte = papier.texts();
    const auto kopf = std::find_if(texte.begin(), texte.end(), [](const Primitive& p) {
        return p.text.startsWith(QStringLiteral("Körnungslinie - "));
    });
    ASSERT_NE(kopf, texte.end());
    // On the 18 cm diagram even its floor, 70 % of 12 points, is too large: it is shortened.
    EXPECT_TRUE(
        QStringLiteral("Körnungslinie - Mittelsand, feinsandig, schwach grobsandig").startsWith(kopf->text.chopped(1)));
    EXPECT_TRUE(kopf->text.endsWith(kEllipse));
    EXPECT_DOUBLE_EQ(kopf->schriftgroesse, 8.4);
    EXPECT_LE(kopf->x2 - kopf->x1, 5.0 * g.Breite / 12.0);

    // The legend's heading (shown without the secondary abscissa) ends within the legend.
    e().ZeigeSekAbszisse = 0;
    e().ZeigeLegendeUeberschrift = -1;
    e().LegendeUeberschrift = QString(110, QChar('x')) + QStringLiteral(" Kornverteilungen der Erkundungsbohrungen");
    drucken(langeTexte(e()));
    const Primitive* legende = nullptr;
    for (const Primitive& p : papier.primitives)
        if (p.art == Primitive::Art::Text && p.text.startsWith(QString(110, QChar('x'))))
            legende = &p;
    ASSERT_NE(legende, nullptr);
    EXPECT_TRUE(legende->text.endsWith(kEllipse));
    EXPECT_LE(legende->x2, double(g.Links) + g.Breite);
}

TEST_F(TexteDatenblatt, PicturesOfTheSheetAndTheDiagramWithTheLongestTexts)
{
    for (int ansicht : {2, 1}) {
        SCOPED_TRACE(ansicht);
        settings::resetEinstellungen();
        const records::ProbenDatensatz r = langeTexte(e());
        e().Ansicht = int16_t(ansicht);
        aktuell(r);
        Bildflaeche bildflaeche(QSize(1800, 1300), 150.0);
        {
            PainterSurface flaeche(bildflaeche.bild());
            ASSERT_TRUE(BlattZeichnen(kZielZwischenablage, flaeche));
        }
        kontext().Zeichenziel = nullptr;
        EXPECT_TRUE(meldungen.messages.isEmpty());
        const QString datei = ansicht == 2 ? QStringLiteral("/data_sheet_longest_texts.png")
                                           : QStringLiteral("/diagram_longest_texts.png");
        ASSERT_TRUE(bildflaeche.bild().save(ausgabeOrdner() + datei));
    }
}
