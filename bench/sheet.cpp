// Benchmark of the screen redraw: the default grain-size diagram of a computed record drawn on
// a screen picture of 1600 x 1000 pixels, repeated, first fitted (every relayout) and then as a
// live pan (a shift on every mouse move). A live pan follows the mouse when one redraw takes
// well under 10 ms. Prints the mean, the fastest and the slowest redraw, and ends with an error
// when a redraw failed or left the picture blank.
#include "bench_check.h"
#include "calc/record_calculation.h"
#include "platform/program_folder.h"
#include "records/program_state.h"
#include "records/record_file.h"
#include "records/sample_record.h"
#include "settings/settings.h"
#include "sheet/pictures.h"
#include "sheet/redraw.h"
#include "sheet/zoom_state.h"

#include <QGuiApplication>
#include <QLocale>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kRedraws = 300;

WorkCheck check;

// Pixels of the screen picture that are not white: a drawn diagram has many thousands.
long long inkedPixels()
{
    const QImage picture = sheet::Grafik().bild().convertToFormat(QImage::Format_RGB32);
    long long inked = 0;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            inked += (line[x] & 0xffffffu) != 0xffffffu ? 1 : 0;
    }
    return inked;
}

// A silty, gravelly sand with a range between its estimates: all three curves and their
// residue curves are drawn.
records::ProbenDatensatz computedRecord()
{
    const float lower[9] = {0, 0, 2, 6, 12, 40, 25, 10, 5};
    const float mean[9] = {0, 0, 5, 10, 20, 35, 20, 7, 3};
    const float upper[9] = {0, 5, 10, 15, 25, 30, 10, 5, 0};
    records::ProbenDatensatz r;
    r.Nr = 1;
    r.Datenart = 2;
    for (int c = 0; c < 9; ++c) {
        r.Fraktionen[std::size_t(c)] = mean[c];
        r.Anteil(c, records::VarianteUG) = lower[c];
        r.Anteil(c, records::VarianteMittel) = mean[c];
        r.Anteil(c, records::VarianteOG) = upper[c];
    }
    calc::computeRecord(r, calc::CalculationSettings::fromSettings());
    r.Berechnet = records::kTrue;
    return r;
}

template <typename Step>
void measure(const char* name, Step step)
{
    std::vector<double> ms;
    ms.reserve(kRedraws);
    int drawn = 0;
    for (int i = 0; i < kRedraws; ++i) {
        const auto start = std::chrono::steady_clock::now();
        drawn += step(i) ? 1 : 0;
        const auto end = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    check.expect((std::string(name) + ": redraws that drew").c_str(), drawn, kRedraws);
    check.expectAtLeast((std::string(name) + ": pixels drawn in the last redraw").c_str(), inkedPixels(), 10000);
    double sum = 0;
    for (double v : ms)
        sum += v;
    std::printf("%-28s %d redraws: mean %.2f ms, fastest %.2f ms, slowest %.2f ms\n", name, kRedraws, sum / kRedraws,
                *std::min_element(ms.begin(), ms.end()), *std::max_element(ms.begin(), ms.end()));
}

} // namespace

int main(int argc, char** argv)
{
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QGuiApplication app(argc, argv);

    QTemporaryDir folder;
    platform::setProgramFolder(folder.path());
    settings::StandardEinstellungen();
    records::ProgrammzustandStandard();
    if (!records::ArbeitsdateiOeffnen()) {
        (void)std::fprintf(stderr, "error: the work file cannot be opened\n");
        return 1;
    }
    const records::ProbenDatensatz r = computedRecord();
    check.expectTrue("the record has no kf value: it was not computed", r.kf > 0.0f);
    check.expectTrue("the record cannot be written into the work file", records::Arbeitsdatei().write(1, r));
    records::zustand().AnzahlDatensaetze = 1;
    records::zustand().AktuellerDatensatz = 1;

    sheet::Grafik().setPixelGroesse(QSize(1600, 1000), 96.0);
    // Warm up fonts and glyph caches once.
    sheet::BlattZeichnen(sheet::kZielBildschirm);

    measure("fitted page", [](int) {
        sheet::MauspunkteLoeschen();
        return sheet::BlattZeichnen(sheet::kZielBildschirm);
    });

    sheet::ZoomZustand& zoom = sheet::zoomZustand();
    zoom.ZoomSchritt = -1;
    zoom.ZoomAktiv = -1;
    sheet::BlattZeichnen(sheet::kZielBildschirm);
    zoom.ZoomVerschieben = -1;
    measure("live pan of a zoomed page", [&](int i) {
        // A mouse move of 3 pixels, back and forth.
        zoom.MausXStart = 0;
        zoom.MausYStart = 0;
        zoom.MausXEnde = (i % 40 < 20) ? 45.0f : -45.0f;
        zoom.MausYEnde = 15.0f;
        return sheet::BlattZeichnen(sheet::kZielBildschirm, sheet::Fehleranzeige::Keine);
    });

    records::ArbeitsdateiSchliessen();
    return check.exitStatus();
}
