// The data sheet and the diagram of described samples through QPainter, pictures in
// test-output/ for a person to look at: fine soils whose D-values lie on distinct grid points, a
// clay of 100 %, a key 7 sample without lower and upper estimates, a gravelly sand with long
// texts and numbers, and the abscissa cut at limits that are no decade (0,63 and 0,005 mm).
#include "sheet/data_sheet_test_support.h"
#include "sheet/painter_surface.h"
#include "sheet/pictures.h"

#include <QImage>

#include <functional>

#include <gtest/gtest.h>

using namespace sheet;
using namespace sheet::testing_support;

namespace {

class BeschriebeneProbenBilder : public DatenblattTest { };

} // namespace

TEST_F(BeschriebeneProbenBilder, DataSheetsAndDiagramsOfFineSoilsAndOfCutScales)
{
    using diagram::testing_support::beschriebenerDatensatz;
    struct Case {
        const char* datei;
        int16_t ansicht;
        std::function<void(settings::Einstellungen&)> einstellen;
        std::function<records::ProbenDatensatz()> datensatz;
    };
    const auto nichts = [](settings::Einstellungen&) {};
    const auto bis063 = [](settings::Einstellungen& s) { s.SkalaMax = 0.63f; };
    const auto bis0005 = [](settings::Einstellungen& s) { s.SkalaMax = 0.005f; };
    const Case cases[] = {
        {"fine_soil_sheet_U_t.png", 2, nichts, [] { return beschriebenerDatensatz("U, t"); }},
        {"fine_soil_sheet_U_t5_fs1.png", 2, nichts, [] { return beschriebenerDatensatz("U;t5,fs1"); }},
        {"fine_soil_sheet_clay.png", 2, nichts, [] { return diagram::testing_support::reinerTon(); }},
        {"fine_soil_sheet_key7_U80_T20.png", 2, nichts, [] { return beschriebenerDatensatz("U80,T20"); }},
        {"fine_soil_sheet_gravelly_sand.png", 2, nichts,
         [] { return beschriebenerDatensatz("mS-gS, fs2, fg2, mg1, gg1, u1, t1, x1"); }},
        {"fine_soil_sheet_to_0.63.png", 2, bis063, [] { return beschriebenerDatensatz("U;t5,fs1"); }},
        {"fine_soil_diagram_U_t5_fs1.png", 1, nichts, [] { return beschriebenerDatensatz("U;t5,fs1"); }},
        {"fine_soil_diagram_key7_U80_T20.png", 1, nichts, [] { return beschriebenerDatensatz("U80,T20"); }},
        {"fine_soil_diagram_clay.png", 1, nichts, [] { return diagram::testing_support::reinerTon(); }},
        {"fine_soil_diagram_to_0.63.png", 1, bis063, [] { return beschriebenerDatensatz("U, t"); }},
        {"fine_soil_diagram_to_0.005.png", 1, bis0005, [] { return beschriebenerDatensatz("U, t"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.datei);
        settings::resetEinstellungen();
        e().Ansicht = c.ansicht;
        e().ZeigeBieske = -1;
        e().StatistikRechts = c.ansicht == 1 ? -1 : 0;
        c.einstellen(e());
        aktuell(c.datensatz());
        const QImage bild = seiteAlsBild(c.datei);
        ASSERT_FALSE(bild.isNull());
        // The mean curve is drawn (0xFF8000 as 0x00BBGGRR: blue).
        EXPECT_TRUE(hatFarbe(bild, QColor(0x00, 0x80, 0xFF), bild.rect()));
    }
}
