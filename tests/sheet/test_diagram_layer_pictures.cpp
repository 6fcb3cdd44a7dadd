// The complete diagram drawn through the QPainter surface on the clipboard picture (paper scale):
// each fractionation standard and naming standard, each unit of the abscissa, the linear abscissa
// and the logarithmic ordinate, with Bieske's line and the threshold mark on. The pictures go to
// test-output/ for a person to look at; the checks find the layers' colours where they belong.
#include "sheet/pictures.h"
#include "sheet/sheet_test_support.h"

#include <gtest/gtest.h>

#include <functional>

using namespace sheet;
using namespace sheet::testing_support;

namespace {

// Pixels of the colour (0x00BBGGRR) inside the rectangle of twips.
int pixel(const QImage& bild, platform::Farbe farbe, double links, double oben, double rechts, double unten)
{
    const QColor gesucht(farbe & 0xFF, (farbe >> 8) & 0xFF, (farbe >> 16) & 0xFF);
    const double proTwip = bild.width() / GrafikC().breiteTwips();
    int n = 0;
    for (int y = std::max(0, int(oben * proTwip)); y < std::min(bild.height(), int(unten * proTwip)); ++y)
        for (int x = std::max(0, int(links * proTwip)); x < std::min(bild.width(), int(rechts * proTwip)); ++x)
            if (bild.pixelColor(x, y) == gesucht)
                ++n;
    return n;
}

class Diagrammbilder : public BlattTest { };

} // namespace

TEST_F(Diagrammbilder, EveryStandardAndUnitOnTheClipboardPicture)
{
    struct Case {
        const char* datei;
        std::function<void(settings::Einstellungen&)> einstellen;
    };
    const Case cases[] = {
        {"diagram_band_standard1_din4022.png", [](settings::Einstellungen&) {}},
        {"diagram_band_standard1_iso14688.png",
         [](settings::Einstellungen& s) { s.BenennungNorm = QStringLiteral("DIN EN ISO 14688-1"); }},
        {"diagram_band_standard1_0.01_to_10.png",
         [](settings::Einstellungen& s) {
             s.SkalaMin = 0.01f;
             s.SkalaMax = 10.0f;
         }},
        {"diagram_band_standard2.png", [](settings::Einstellungen& s) { s.FraktionierungNorm = 2; }},
        {"diagram_band_standard3.png", [](settings::Einstellungen& s) { s.FraktionierungNorm = 3; }},
        {"diagram_band_standard4.png", [](settings::Einstellungen& s) { s.FraktionierungNorm = 4; }},
        {"diagram_band_standard4_0.01.png",
         [](settings::Einstellungen& s) {
             s.FraktionierungNorm = 4;
             s.SkalaMin = 0.01f;
         }},
        {"diagram_unit_mm.png", [](settings::Einstellungen& s) { s.Absz2Einheit = 1; }},
        {"diagram_unit_um.png",
         [](settings::Einstellungen& s) {
             s.Absz1Einheit = 2;
             s.Absz2Einheit = 2;
         }},
        {"diagram_unit_phi.png",
         [](settings::Einstellungen& s) {
             s.Absz1Einheit = 3;
             s.Absz2Einheit = 1;
         }},
        {"diagram_unit_phi_log_ordinate_statistics.png",
         [](settings::Einstellungen& s) {
             s.Absz1Einheit = 3;
             s.OrdinateSkala = 2;
             s.StatistikRechts = -1;
             s.ZeigeTickmarken = -1;
         }},
        {"diagram_linear_abscissa.png", [](settings::Einstellungen& s) { s.AbszSkala = 2; }},
        {"diagram_log_ordinate_legend_heading.png",
         [](settings::Einstellungen& s) {
             s.OrdinateSkala = 2;
             s.ZeigeSekAbszisse = 0;
             s.ZeigeLegendeUeberschrift = -1;
             s.ZeigeTickmarken = -1;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.datei);
        settings::resetEinstellungen();
        e().ZeigeBieske = -1;
        e().ZeigeSchrankenwert = -1;
        c.einstellen(e());
        records::ProbenDatensatz r = diagram::testing_support::sandMitSpanne();
        r.ErkanntePetrographie.set(QStringLiteral("Sand, schwach kiesig, schwach schluffig"));
        r.Name1.set(QStringLiteral("B 12"));
        r.Name2.set(QStringLiteral("3,0 - 4,5 m"));
        // Phi classes as the calculation writes them, in the user's locale.
        const char* phi[16] = {"0",    "0",    "2,5", "2,5", "5",   "5",   "10",  "10",
                               "17,5", "17,5", "10",  "10",  "3,5", "3,5", "1,5", "1,5"};
        for (int i = 0; i < 16; ++i)
            r.PhiKlassen[std::size_t(i)].set(QString::fromUtf8(phi[i]));
        aktuell(r);
        ASSERT_TRUE(BlattZeichnen(kZielZwischenablage));
        EXPECT_TRUE(meldungen.messages.isEmpty());
        const QImage& bild = GrafikC().bild();
        ASSERT_TRUE(bild.save(ausgabeOrdner() + "/" + c.datei));

        // The columns fill the plot's lower part, the legend's keys stand below the plot.
        const Zeichenkontext& kt = kontext();
        const double x0 = kt.AnfangX + kt.TwipsProCm * (e().StatistikRechts == -1 ? 2.5 : 4.0);
        const double breite = kt.TwipsProCm * e().DiagBreite;
        const double legende = kt.AnfangY + kt.TwipsProCm * (e().DiagHoehe + 5.5);
        EXPECT_GT(pixel(bild, e().FarbeSaeule135, x0, legende - 7000, x0 + breite, legende - 1000), 100);
        EXPECT_GT(pixel(bild, e().FarbeRueckstand, x0, legende, x0 + breite, legende + 3000), 4);
        // Bieske's line and the threshold mark are red, on the logarithmic abscissa only.
        const int rot = pixel(bild, 0x0000FF, x0, legende - 7000, x0 + breite, legende - 1000);
        if (e().AbszSkala == 1)
            EXPECT_GT(rot, 100);
        else
            EXPECT_EQ(rot, 0);
    }
}
