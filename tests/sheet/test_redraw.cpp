// The redraw on its three targets, seen through the recording surface: page rectangle, scale,
// zoom and pan, the screen page, fonts and origin, the printer's credit line, and the reports.
#include "sheet/sheet_test_support.h"

#include "platform/drawing_surface.h"
#include "settings/settings_file.h"

#include <QFile>

#include <gtest/gtest.h>

#include <random>

using namespace sheet;
using namespace sheet::testing_support;
using diagram::testing_support::kH;
using diagram::testing_support::kT;
using diagram::testing_support::kW;
using diagram::testing_support::kX0;
using diagram::testing_support::kY0;
using platform::Primitive;
using platform::RecordingSurface;

namespace {

constexpr double kRand = 283.4646; // 0.5 cm

class Neuzeichnen : public BlattTest {
protected:
    // A wide screen picture of 1600 x 1000 pixels at 96 dpi.
    RecordingSurface bildschirm{24000.0, 15000.0};
};

} // namespace

TEST_F(Neuzeichnen, PrinterAndClipboardDrawThePaperAtScaleOne)
{
    aktuell(diagram::testing_support::mittelsand());
    hineinzoomen(bildschirm);
    const Rechteck gezoomt = rechteck(kontext());

    for (int16_t ziel : {kZielDrucker, kZielZwischenablage}) {
        SCOPED_TRACE(ziel);
        RecordingSurface papier;
        ASSERT_TRUE(BlattZeichnen(ziel, papier));
        // Exactly 1: the heading sizes are whole points of the scaled size.
        EXPECT_EQ(kontext().Massstab, 1.0f);
        gleich(rechteck(kontext()), {0, 29.7 * kT, 0, 21 * kT});
        // The default plot at paper scale: the frame comes first on the printer.
        const QList<Primitive> linien = papier.of(Primitive::Art::Line);
        ASSERT_GE(linien.size(), 4);
        EXPECT_NEAR(linien[0].x1, kX0, 0.05);
        EXPECT_NEAR(linien[0].y1, kY0, 0.05);
        EXPECT_NEAR(linien[1].x1, kX0 + kW, 0.05);
        EXPECT_NEAR(linien[3].y1, kY0 + kH, 0.05);
    }
    // The zoomed screen view survives the print and the copy: its next redraw keeps it.
    MauspunkteLoeschen();
    BlattZeichnen(kZielBildschirm, bildschirm);
    gleich(rechteck(kontext()), gezoomt);
}

TEST_F(Neuzeichnen, AWidePictureFitsTheLandscapePageByItsHeight)
{
    ASSERT_TRUE(BlattZeichnen(kZielBildschirm, bildschirm));
    const Zeichenkontext& k = kontext();
    EXPECT_NEAR(k.BlattRand, kRand, 0.001);
    gleich(rechteck(k), {kRand, (15000 - kRand) * 29.7 / 21, kRand, 15000 - kRand});
    EXPECT_NEAR(k.Massstab, (k.BlattRechts - k.BlattLinks) / (29.7 * kT), 1e-6);

    // A tall picture: the width limits.
    RecordingSurface hoch(6000.0, 15000.0);
    BlattZeichnen(kZielBildschirm, hoch);
    gleich(rechteck(k), {kRand, 6000 - kRand, kRand, (6000 - kRand) * 21 / 29.7});
}

TEST_F(Neuzeichnen, TheScreenPageOnItsDesk)
{
    ASSERT_TRUE(BlattZeichnen(kZielBildschirm, bildschirm));
    const Zeichenkontext& k = kontext();
    const QList<Primitive>& p = bildschirm.primitives;
    ASSERT_GE(p.size(), 6);
    EXPECT_EQ(p[0].art, Primitive::Art::Clear);
    EXPECT_EQ(p[1].art, Primitive::Art::Clear);
    const struct {
        Primitive::Art art;
        Rechteck r;
        platform::Farbe farbe;
    } erwartet[] = {
        {Primitive::Art::FilledBox, {0, 24000, 0, 15000}, 0x808080},
        {Primitive::Art::FilledBox,
         {k.BlattLinks + 50.0, k.BlattRechts + 50.0, k.BlattOben + 50.0, k.BlattUnten + 50.0},
         0},
        {Primitive::Art::FilledBox, rechteck(k), 0xFFFFFF},
        {Primitive::Art::Box, rechteck(k), 0},
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(p[i + 2].art, erwartet[i].art);
        EXPECT_EQ(p[i + 2].farbe, erwartet[i].farbe);
        gleich({p[i + 2].x1, p[i + 2].x2, p[i + 2].y1, p[i + 2].y2}, erwartet[i].r);
    }
    // The page border is an outline: the fill style is transparent when it is drawn.
    EXPECT_EQ(p[5].fuellstil, platform::kFuellungTransparent);
}

TEST_F(Neuzeichnen, TwoZoomStepsInAndTwoOutReturnThePage)
{
    BlattZeichnen(kZielBildschirm, bildschirm);
    const Rechteck angepasst = rechteck(kontext());
    hineinzoomen(bildschirm);
    const Rechteck einmal = rechteck(kontext());
    // The step is 0.6 of half the picture's height on each side, about the page's centre.
    EXPECT_NEAR(einmal.r - einmal.l, angepasst.r - angepasst.l + 2 * 4500, 0.05);
    EXPECT_NEAR(einmal.u - einmal.o, angepasst.u - angepasst.o + 2 * 4500 * 21 / 29.7, 0.05);
    EXPECT_EQ(zoomZustand().ZoomSchritt, 0);
    hineinzoomen(bildschirm);
    herauszoomen(bildschirm);
    EXPECT_EQ(zoomZustand().ZoomHeraus, 0);
    herauszoomen(bildschirm);
    gleich(rechteck(kontext()), angepasst, 0.01);

    // A narrower picture of the same height zooms by the same step.
    RecordingSurface schmal(18000.0, 15000.0);
    resetBlattZustand();
    BlattZeichnen(kZielBildschirm, schmal);
    const Rechteck vorher = rechteck(kontext());
    hineinzoomen(schmal);
    EXPECT_NEAR(kontext().BlattRechts - kontext().BlattLinks, vorher.r - vorher.l + 9000, 0.05);
}

TEST_F(Neuzeichnen, PanByTheMouseOffset)
{
    hineinzoomen(bildschirm);
    const Rechteck gezoomt = rechteck(kontext());
    struct Case {
        const char* name;
        float xs, ys, xe, ye;
        double dx, dy;
    };
    const Case cases[] = {
        {"equal points", 500, 700, 500, 700, 0, 0},
        {"drag right and up", 500, 700, 800, 500, 300, -200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rechteck start = rechteck(kontext());
        ZoomZustand& z = zoomZustand();
        z.MausXStart = c.xs;
        z.MausYStart = c.ys;
        z.MausXEnde = c.xe;
        z.MausYEnde = c.ye;
        BlattZeichnen(kZielBildschirm, bildschirm);
        gleich(rechteck(kontext()), {start.l + c.dx, start.r + c.dx, start.o + c.dy, start.u + c.dy});
    }
    // After the points are cleared a redraw keeps the zoomed page where it is.
    const Rechteck verschoben = rechteck(kontext());
    MauspunkteLoeschen();
    BlattZeichnen(kZielBildschirm, bildschirm);
    gleich(rechteck(kontext()), verschoben);
    EXPECT_NEAR(verschoben.r - verschoben.l, gezoomt.r - gezoomt.l, 0.01);
}

TEST_F(Neuzeichnen, FontSizesAndOriginOfBothViews)
{
    // A small picture: scale about 0.06.
    RecordingSurface klein(3000.0, 1200.0);
    struct Case {
        int16_t ansicht;
        float ueberschrift;
    };
    for (const Case& c : {Case{1, 1.0f}, Case{2, 0.0f}}) {
        SCOPED_TRACE(c.ansicht);
        e().Ansicht = c.ansicht;
        resetBlattZustand();
        BlattZeichnen(kZielBildschirm, klein);
        const Zeichenkontext& k = kontext();
        const double s = k.Massstab;
        ASSERT_LT(s, 1.0 / 14);
        // View 1 raises a heading of size 0 to 1; view 2 keeps 0.
        EXPECT_FLOAT_EQ(k.SchriftUeberschrift, c.ueberschrift);
        EXPECT_FLOAT_EQ(k.SchriftKopf, 0.0f);
        EXPECT_NEAR(k.SchriftBasis, (c.ansicht == 1 ? 8 : 10) * s, 1e-5);
        EXPECT_NEAR(k.SchriftLegende, (c.ansicht == 1 ? 5 : 9) * s, 1e-5);
        EXPECT_NEAR(k.SymbolRadius, 35 * s, 1e-5);
        const double links = 2.0, oben = c.ansicht == 1 ? 1.0 : 2.0;
        EXPECT_NEAR(k.AnfangX, k.BlattLinks + links * kT * s, 0.01);
        EXPECT_NEAR(k.AnfangY, k.BlattOben + oben * kT * s, 0.01);
        // The data sheet moves it to the left edge of its chart, 2.5 cm right of the origin.
        EXPECT_NEAR(k.BlattDiagrammLinks, k.AnfangX + (c.ansicht == 1 ? 0.0 : 2.5 * kT * s), 0.01);
        // The redraw leaves the legend's font size.
        EXPECT_NEAR(klein.fontSize(), k.SchriftLegende, 1e-5);
    }
}

TEST_F(Neuzeichnen, ZeroPageSizesBecomeA4Portrait)
{
    settings::Einstellungen& s = e();
    s.SeiteBreiteCm = 0;
    s.SeiteHoeheCm = 0;
    s.Ausrichtung = 2;
    s.PapierGroesse = 8;
    s.PapierFormat = "A3";
    RecordingSurface papier;
    ASSERT_TRUE(BlattZeichnen(kZielDrucker, papier));
    EXPECT_FLOAT_EQ(s.SeiteBreiteCm, 21.0f);
    EXPECT_FLOAT_EQ(s.SeiteHoeheCm, 29.7f);
    EXPECT_EQ(s.Ausrichtung, 1);
    EXPECT_EQ(s.PapierGroesse, 9);
    EXPECT_EQ(s.PapierFormat, "A4");
    gleich(rechteck(kontext()), {0, 21 * kT, 0, 29.7 * kT}, 0.01);
}

TEST_F(Neuzeichnen, AnUnknownViewShowsTheEmptyPageOnly)
{
    aktuell(diagram::testing_support::mittelsand());
    e().Ansicht = 3;
    ASSERT_TRUE(BlattZeichnen(kZielBildschirm, bildschirm));
    QList<Primitive::Art> arten;
    for (const Primitive& p : bildschirm.primitives)
        arten << p.art;
    EXPECT_EQ(arten,
              (QList<Primitive::Art>{Primitive::Art::Clear, Primitive::Art::Clear, Primitive::Art::FilledBox,
                                     Primitive::Art::FilledBox, Primitive::Art::FilledBox, Primitive::Art::Box}));
}

TEST_F(Neuzeichnen, ThePrintedPageEndsWithTheCreditLine)
{
    aktuell(diagram::testing_support::mittelsand());
    RecordingSurface papier;
    ASSERT_TRUE(BlattZeichnen(kZielDrucker, papier));
    const QList<Primitive>& p = papier.primitives;
    ASSERT_GE(p.size(), 2);
    EXPECT_EQ(p.last().art, Primitive::Art::EndDocument);
    const Primitive& text = p[p.size() - 2];
    ASSERT_EQ(text.art, Primitive::Art::Text);
    EXPECT_TRUE(text.text.startsWith("Erstellt mit "));
    EXPECT_DOUBLE_EQ(text.schriftgroesse, 4.0);
    const double breite = double(text.text.size()) * 10.0 * 4, hoehe = 23.0 * 4;
    EXPECT_NEAR(text.x1, 29.7 * kT - 2.5 * breite, 0.05);
    EXPECT_NEAR(text.y1, 21 * kT - 8 * hoehe, 0.05);
    EXPECT_EQ(papier.of(Primitive::Art::EndDocument).size(), 1);
    // The screen and clipboard pictures get no credit and no end of document.
    RecordingSurface bild;
    BlattZeichnen(kZielZwischenablage, bild);
    EXPECT_TRUE(bild.of(Primitive::Art::EndDocument).isEmpty());
    EXPECT_EQ(bild.findText(text.text), nullptr);
}

TEST_F(Neuzeichnen, AtMostOneMessagePerDrawingAndNoneWhileAPanRedraws)
{
    aktuell(diagram::testing_support::mittelsand());
    bildschirm.verweigern = [](const Primitive& p) { return p.art == Primitive::Art::Text; };
    BlattZeichnen(kZielBildschirm, bildschirm);
    ASSERT_EQ(meldungen.messages.size(), 1);
    EXPECT_EQ(meldungen.messages[0].icon, platform::MessageIcon::Exclamation);

    meldungen.messages.clear();
    BlattZeichnen(kZielBildschirm, bildschirm, Fehleranzeige::Keine);
    EXPECT_TRUE(meldungen.messages.isEmpty());
    // The next drawing starts with a fresh report.
    bildschirm.verweigern = nullptr;
    BlattZeichnen(kZielBildschirm, bildschirm);
    EXPECT_TRUE(meldungen.messages.isEmpty());
}

TEST_F(Neuzeichnen, APictureTooSmallForAPageShowsTheDeskOnly)
{
    aktuell(diagram::testing_support::mittelsand());
    RecordingSurface winzig(300.0, 300.0);
    ASSERT_TRUE(BlattZeichnen(kZielBildschirm, winzig));
    EXPECT_TRUE(winzig.texts().isEmpty());
    EXPECT_TRUE(winzig.of(Primitive::Art::Line).isEmpty());
    EXPECT_TRUE(meldungen.messages.isEmpty());
}

TEST_F(Neuzeichnen, UnknownTargetsDrawNothing)
{
    for (int16_t ziel : {int16_t(0), int16_t(4), int16_t(-1)}) {
        RecordingSurface f;
        EXPECT_FALSE(BlattZeichnen(ziel, f));
        EXPECT_FALSE(BlattZeichnen(ziel));
        EXPECT_TRUE(f.primitives.isEmpty());
    }
}

TEST_F(Neuzeichnen, NoPrinterDrawsNothingAnywhere)
{
    PdfDrucker keiner(ordner.file("nie.pdf"));
    keiner.vorhanden = false;
    DruckerInstalliert installiert(keiner);
    BlattZeichnen(kZielBildschirm, bildschirm);
    const Zeichenkontext vorher = kontext();

    EXPECT_FALSE(BlattZeichnen(kZielDrucker));
    EXPECT_EQ(kontext().Zeichenziel, vorher.Zeichenziel);
    EXPECT_EQ(kontext().Ziel, kZielBildschirm);
    EXPECT_FLOAT_EQ(kontext().Massstab, vorher.Massstab);
    EXPECT_FALSE(QFile::exists(ordner.file("nie.pdf")));
    EXPECT_TRUE(DruckerAktuell().isEmpty());
}

TEST_F(Neuzeichnen, ThePrinterNameIsTakenFromTheCurrentPrinter)
{
    PdfDrucker pdf(ordner.file("blatt.pdf"));
    DruckerInstalliert installiert(pdf);
    SeiteVorgabenSetzen();
    EXPECT_EQ(DruckerAktuell(), "PDF-Drucker");
    DruckerAktuell() = "Anderer";
    SeiteVorgabenSetzen();
    EXPECT_EQ(DruckerAktuell(), "Anderer");
}

// A settings file of the right version that holds noise: what the load takes passes the dialogs'
// rules, so the diagram and the data sheet draw without "Ungültiger Eigenschaftswert".
TEST_F(Neuzeichnen, NoiseInTheSettingsFileNeverReachesTheDrawing)
{
    aktuell(diagram::testing_support::sandMitSpanne());
    std::mt19937 zufall(30u);
    const QByteArray gut = settings::encodeSettingsRecord(settings::Einstellungen{});
    int gezeichnet = 0;
    for (int runde = 0; runde < 40; ++runde) {
        SCOPED_TRACE(runde);
        QByteArray bytes = gut;
        // Every number of the record behind the qualifier texts (22 bytes with the defaults),
        // the two reserve texts' lengths left readable.
        for (int i = 350; i < 642; ++i)
            if (i < 448 || i >= 452)
                bytes[i] = static_cast<char>(std::uniform_int_distribution<int>(0, 255)(zufall));
        QFile datei(settings::settingsFilePath());
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(datei.write(bytes), bytes.size());
        datei.close();
        settings::resetEinstellungen();
        settings::EinstellungenLaden();
        for (int16_t ansicht : {int16_t(1), int16_t(2)}) {
            settings::einstellungen().Ansicht = ansicht;
            meldungen.messages.clear();
            RecordingSurface flaeche{24000.0, 15000.0};
            if (BlattZeichnen(kZielBildschirm, flaeche))
                ++gezeichnet;
            for (const auto& m : meldungen.messages)
                EXPECT_FALSE(m.text.contains(platform::invalidPropertyText())) << m.text.toStdString();
        }
    }
    EXPECT_EQ(gezeichnet, 80);
}
