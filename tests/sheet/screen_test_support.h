#pragma once
// The redraw fixture as the window layer uses it: a computed medium sand as the current record,
// the screen picture at 1600 x 1000 pixels (96 dpi: 24000 x 15000 twips), counters of the
// redraws of the screen and clipboard pictures, empty printer-survey lists, the page setup at
// its start and a progress window that logs what is done to it.
#include "sheet/page_setup.h"
#include "sheet/pictures.h"
#include "sheet/sheet_test_support.h"
#include "support/fake_progress.h"

namespace sheet::testing_support {

class BildTest : public BlattTest {
protected:
    void SetUp() override
    {
        BlattTest::SetUp();
        records::FelderDimensionieren();
        records::zustand().ProgrammTitel = QStringLiteral("NRV-Siltavo");
        resetSeiteneinrichtung();
        aktuell(diagram::testing_support::mittelsand());
        Grafik().setPixelGroesse(QSize(1600, 1000), 96.0);
        Grafik().neuGezeichnet = [this] { ++bildschirm; };
        GrafikC().neuGezeichnet = [this] { ++zwischenablage; };
    }
    void TearDown() override
    {
        Grafik().neuGezeichnet = nullptr;
        GrafikC().neuGezeichnet = nullptr;
        Grafik().setPixelGroesse(QSize(1, 1), 96.0);
        resetSeiteneinrichtung();
        BlattTest::TearDown();
    }

    testsupport::FakeProgress verlauf;
    calc::ScopedProgressService verlaufInstalliert{verlauf};
    int bildschirm = 0;     // redraws of the screen picture
    int zwischenablage = 0; // redraws of the clipboard picture
};

} // namespace sheet::testing_support
