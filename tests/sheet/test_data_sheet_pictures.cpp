// The data sheet rendered through QPainter: pictures of computed and uncomputed records in
// test-output/, and the colours that must appear on them.
#include "sheet/data_sheet_test_support.h"
#include "sheet/painter_surface.h"
#include "sheet/pictures.h"

#include <QImage>

#include <functional>

#include <gtest/gtest.h>

using namespace sheet;
using namespace sheet::testing_support;

namespace {

class DatenblattBild : public DatenblattTest { };

} // namespace

TEST_F(DatenblattBild, PaperScalePicturesOfTheDataSheet)
{
    struct Case {
        const char* datei;
        std::function<void(settings::Einstellungen&)> einstellen;
        std::function<records::ProbenDatensatz()> datensatz;
        bool hinweis; // "Keine Berechnung" in red
    };
    const Case cases[] = {
        {"data_sheet_computed.png", [](settings::Einstellungen& s) { s.ZeigeBlattUeberschrift = -1; },
         [] { return beschrifteterDatensatz(); }, false},
        {"data_sheet_0.01_to_10_din18123.png",
         [](settings::Einstellungen& s) {
             s.ZeigeBlattUeberschrift = -1;
             s.SkalaMin = 0.01f;
             s.SkalaMax = 10.0f;
             s.FraktionierungNorm = 3;
         },
         [] { return beschrifteterDatensatz(); }, false},
        // Curves that pass a scale limit start and end on the chart's frame.
        {"data_sheet_2_to_63.png",
         [](settings::Einstellungen& s) {
             s.SkalaMin = 2.0f;
             s.SkalaMax = 63.0f;
         },
         [] { return beschrifteterDatensatz(); }, false},
        {"data_sheet_0.06_to_2.png",
         [](settings::Einstellungen& s) {
             s.SkalaMin = 0.06f;
             s.SkalaMax = 2.0f;
         },
         [] { return beschrifteterDatensatz(); }, false},
        {"data_sheet_not_computed.png", [](settings::Einstellungen&) {},
         [] {
             records::ProbenDatensatz r = beschrifteterDatensatz();
             r.Berechnet = records::kFalse;
             return r;
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.datei);
        settings::resetEinstellungen();
        e().Ansicht = 2;
        c.einstellen(e());
        aktuell(c.datensatz());
        const QImage bild = seiteAlsBild(c.datei);
        ASSERT_FALSE(bild.isNull());
        // The mean curve (0xFF8000, blue) and the envelopes (0x00FF80, green) on the chart, the
        // notice in red only on the uncomputed record.
        EXPECT_TRUE(hatFarbe(bild, QColor(0x00, 0x80, 0xFF), bild.rect()));
        EXPECT_TRUE(hatFarbe(bild, QColor(0x80, 0xFF, 0x00), bild.rect()));
        EXPECT_EQ(hatFarbe(bild, QColor(0xFF, 0x00, 0x00), bild.rect()), c.hinweis);
        // White paper at the corner: no desk on the clipboard picture.
        EXPECT_EQ(bild.pixelColor(2, 2), QColor(Qt::white));
    }
}

TEST_F(DatenblattBild, TheDataSheetFittedIntoTheScreenPicture)
{
    e().ZeigeBlattUeberschrift = -1;
    aktuell(beschrifteterDatensatz());
    // A screen picture of 1200 x 850 pixels at 96 dpi: the page at about 0.7 of its size.
    Bildflaeche bildflaeche(QSize(1200, 850), 96.0);
    {
        PainterSurface flaeche(bildflaeche.bild());
        ASSERT_TRUE(BlattZeichnen(kZielBildschirm, flaeche));
    }
    kontext().Zeichenziel = nullptr;
    EXPECT_TRUE(meldungen.messages.isEmpty());
    const QImage& bild = bildflaeche.bild();
    ASSERT_TRUE(bild.save(ausgabeOrdner() + "/data_sheet_screen.png"));
    EXPECT_EQ(bild.pixelColor(3, 3), QColor(128, 128, 128));
    // The chart with its curves lies inside the sheet on the page.
    const Zeichenkontext& k = kontext();
    const QRect diagramm(int(k.BlattDiagrammLinks / 15), int(k.BlattOben / 15), int(cm(10.8) * k.Massstab / 15),
                         int((k.BlattUnten - k.BlattOben) / 15));
    EXPECT_TRUE(hatFarbe(bild, QColor(0x00, 0x80, 0xFF), diagramm));
}
