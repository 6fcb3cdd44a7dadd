// The QPainter surface on images and printers: the font, twips to pixels, colours, and whole
// sheets rendered to PNG files in test-output/ and to a PDF printer.
#include "sheet/painter_surface.h"
#include "sheet/pictures.h"
#include "sheet/sheet_test_support.h"
#include "support/picture_checks.h"

#include <QFile>
#include <QFontInfo>
#include <QImage>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

using namespace sheet;
using namespace sheet::testing_support;

namespace {

// At 96 dpi a pixel is 1440 / 96 = 15 twips; the pixel positions in the tests that use this
// picture are worked out with that.
QImage bild96(int breite, int hoehe)
{
    Bildflaeche b(QSize(breite, hoehe), 96.0);
    return b.bild();
}

class Maler : public BlattTest { };

} // namespace

TEST(PainterSurface, ArialIsLiberationSans)
{
    // QFontInfo reports the font the system really matched, not the one asked for, so this fails
    // on a machine without Liberation Sans.
    const QFontInfo info(sheetSchrift(8, false));
    EXPECT_EQ(info.family(), "Liberation Sans");
    QImage bild = bild96(100, 100);
    PainterSurface f(bild);
    f.setFontSize(12);
    EXPECT_EQ(QFontInfo(f.schrift()).family(), "Liberation Sans");
    EXPECT_DOUBLE_EQ(f.schrift().pointSizeF(), 12.0);
}

TEST(PainterSurface, TwipsBecomePixelsByTheResolution)
{
    QImage bild = bild96(200, 100);
    {
        // The surface lives only in this block, so its drawing is finished before the pixels are
        // read.
        PainterSurface f(bild);
        // 200 pixels * 15 twips = 3000, and 100 * 15 = 1500.
        EXPECT_DOUBLE_EQ(f.scaleWidth(), 3000.0);
        EXPECT_DOUBLE_EQ(f.scaleHeight(), 1500.0);
        // Red is the low byte of a colour.
        f.filledBox(150, 150, 600, 450, 0x0000FF);
        // 1200 twips / 15 puts the line on pixel row 80, where (100, 80) is read below.
        f.line(0, 1200, 3000, 1200, 0xFF0000);
    }
    EXPECT_EQ(bild.pixelColor(20, 20), QColor(255, 0, 0));
    EXPECT_EQ(bild.pixelColor(5, 5), QColor(Qt::white));
    // The box's second pair is its opposite corner, not its size: 600 / 15 ends it at column 40.
    // Taken as a width, 600 would carry it to column 50 and turn this pixel red.
    EXPECT_EQ(bild.pixelColor(45, 20), QColor(Qt::white));
    EXPECT_EQ(bild.pixelColor(100, 80), QColor(0, 0, 255));
}

TEST(PainterSurface, TextMeasuresAlikeOnScreenAndPaper)
{
    QImage bild = bild96(100, 100);
    PainterSurface bildschirm(bild);
    // Declared before the printer and its surface, so it is destroyed after them and the folder
    // outlasts the PDF written into it.
    QTemporaryDir ordner;
    QPrinter drucker(QPrinter::HighResolution);
    drucker.setOutputFormat(QPrinter::PdfFormat);
    drucker.setOutputFileName(ordner.filePath("masse.pdf"));
    PainterSurface papier(drucker);
    ASSERT_TRUE(papier.aktiv());
    const QString text = QStringLiteral("Massenanteile der");
    for (double punkte : {8.0, 12.0}) {
        bildschirm.setFontSize(punkte);
        papier.setFontSize(punkte);
        // Arial's widths: this text is 8.17 ems wide, one line about 1.15 ems high.
        EXPECT_NEAR(bildschirm.textWidth(text), 8.17 * punkte * 20, 0.015 * 8.17 * punkte * 20);
        EXPECT_NEAR(bildschirm.textWidth(text), papier.textWidth(text), 0.01 * papier.textWidth(text));
        EXPECT_NEAR(bildschirm.textHeight(text), papier.textHeight(text), 0.01 * papier.textHeight(text));
        EXPECT_NEAR(bildschirm.textHeight(text), 1.15 * punkte * 20, 0.1 * punkte * 20);
    }
}

TEST_F(Maler, TheDefaultDiagramOfAComputedRecordOnTheScreen)
{
    aktuell(diagram::testing_support::sandMitSpanne());
    Bildflaeche& grafik = Grafik();
    grafik.setPixelGroesse(QSize(1600, 1000), 96.0);
    int neu = 0;
    grafik.neuGezeichnet = [&] { ++neu; };
    ASSERT_TRUE(BlattZeichnen(kZielBildschirm));
    // The callback holds a reference to the local neu, so it is taken off before neu goes out of
    // scope.
    grafik.neuGezeichnet = nullptr;
    EXPECT_EQ(neu, 1);
    EXPECT_TRUE(meldungen.messages.isEmpty());
    // Nothing draws through the context once the picture is finished.
    EXPECT_EQ(kontext().Zeichenziel, nullptr);

    const QImage& bild = grafik.bild();
    ASSERT_TRUE(bild.save(ausgabeOrdner() + "/diagram_screen_default.png"));
    // Grey desk in the corner, white page, the mean curve in its colour (0xFF8000 is blue).
    EXPECT_EQ(bild.pixelColor(3, 3), QColor(128, 128, 128));
    const Zeichenkontext& k = kontext();
    // The page edges in the context are still readable after drawing and are in twips, hence the
    // 15. The point checked lies midway across the page and three pixels below its top edge.
    const int mitte = int((k.BlattLinks + k.BlattRechts) / 2 / 15);
    EXPECT_EQ(bild.pixelColor(mitte, int(k.BlattOben / 15) + 3), QColor(Qt::white));
    EXPECT_TRUE(hatFarbe(bild, QColor(0x00, 0x80, 0xFF), bild.rect()));
    // Written as a colour number with red in the low byte, this one is 0x00FF80.
    EXPECT_TRUE(hatFarbe(bild, QColor(0x80, 0xFF, 0x00), bild.rect()));
}

TEST_F(Maler, PaperScalePicturesOfTheClipboard)
{
    struct Case {
        const char* datei;
        std::function<void(settings::Einstellungen&)> einstellen;
        bool berechnet;
    };
    const Case cases[] = {
        {"diagram_clipboard_default.png", [](settings::Einstellungen&) {}, true},
        {"diagram_clipboard_markers_log_um.png",
         [](settings::Einstellungen& s) {
             s.ZeigeEinzelpunkte = -1;
             s.ZeigeStuetzstellen = -1;
             s.OrdinateSkala = 2;
             s.Absz1Einheit = 2;
             s.Absz2Einheit = 1;
             s.ZeigeTickmarken = -1;
             s.OrdinateLinksFarbig = -1;
             s.OrdinateRechtsFarbig = -1;
         },
         true},
        {"diagram_clipboard_linear.png", [](settings::Einstellungen& s) { s.AbszSkala = 2; }, true},
        {"diagram_clipboard_0.01_to_10_phi.png",
         [](settings::Einstellungen& s) {
             s.SkalaMin = 0.01f;
             s.SkalaMax = 10.0f;
             s.Absz1Einheit = 3;
             s.ZeigeSekAbszisse = 0;
             s.StatistikRechts = -1;
         },
         true},
        {"diagram_clipboard_not_computed.png", [](settings::Einstellungen&) {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.datei);
        // The settings outlast a pass of the loop: without the reset, the OrdinateSkala of the
        // second case would still hold in the third.
        settings::resetEinstellungen();
        c.einstellen(e());
        records::ProbenDatensatz r = diagram::testing_support::sandMitSpanne();
        // Only the flag differs; the record keeps its other data, and the page must still show a
        // drawing when it is not computed.
        r.Berechnet = c.berechnet ? records::kTrue : records::kFalse;
        aktuell(r);
        ASSERT_TRUE(BlattZeichnen(kZielZwischenablage));
        const QImage& bild = GrafikC().bild();
        // The size is the same for each case, whatever the settings.
        EXPECT_EQ(bild.size(), QSize(1133, 1000));
        EXPECT_TRUE(meldungen.messages.isEmpty());
        ASSERT_TRUE(bild.save(ausgabeOrdner() + "/" + c.datei));
        // No desk on the clipboard picture: its corner is white; the page is drawn on it.
        EXPECT_EQ(bild.pixelColor(2, 2), QColor(Qt::white));
        EXPECT_TRUE(testsupport::holdsADrawing(bild)) << "nothing drawn on the page";
    }
}

TEST_F(Maler, PrintingOnAPdfPrinter)
{
    const QString pfad = ordner.file("blatt.pdf");
    PdfDrucker pdf(pfad);
    // Declared after pdf, so it is destroyed first and never outlives the printer it was given.
    DruckerInstalliert installiert(pdf);
    aktuell(diagram::testing_support::sandMitSpanne());
    ASSERT_TRUE(BlattZeichnen(kZielDrucker));
    EXPECT_EQ(DruckerAktuell(), "PDF-Drucker");
    QFile datei(pfad);
    // The file is read while pdf still exists, so BlattZeichnen must have written it out by the
    // time it returns.
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    EXPECT_TRUE(datei.read(5) == "%PDF-");
    EXPECT_GT(datei.size(), 2000);
    EXPECT_FLOAT_EQ(kontext().Massstab, 1.0f);
    EXPECT_EQ(kontext().Zeichenziel, nullptr);
}

TEST_F(Maler, AZoomedScreenPictureIsNotMovedByACopyOrAPrint)
{
    aktuell(diagram::testing_support::mittelsand());
    Grafik().setPixelGroesse(QSize(800, 500), 96.0);
    BlattZeichnen(kZielBildschirm);
    zoomZustand().ZoomSchritt = -1;
    zoomZustand().ZoomAktiv = -1;
    BlattZeichnen(kZielBildschirm);
    // Set only after the zoomed picture was drawn, so it is pending while the clipboard picture is
    // made.
    zoomZustand().ZoomVerschieben = -1;
    // A deep copy, which later drawing on Grafik() cannot change.
    const QImage vorher = Grafik().bild().copy();
    ASSERT_TRUE(vorher.save(ausgabeOrdner() + "/diagram_screen_zoomed.png"));

    BlattZeichnen(kZielZwischenablage);
    // Shows that the clipboard drawing left the screen's pixels alone; it goes to GrafikC()
    // instead.
    EXPECT_EQ(Grafik().bild(), vorher);
    MauspunkteLoeschen();
    BlattZeichnen(kZielBildschirm);
    // The redraw works from the zoom state, so an equal picture shows that the clipboard drawing
    // did not shift the zoomed view either, which the comparison before the redraw could not
    // reveal.
    EXPECT_EQ(Grafik().bild(), vorher);
}
