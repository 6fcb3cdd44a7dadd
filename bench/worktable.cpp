// Benchmark of the work table: the reload of 10,000 computed records into kfTabTemp (without and
// with the progress window), the rewrite of one record's row in a table of 10,000 rows, and the
// first paint of the table view (offscreen). Prints the figures, and ends with an error when a
// reload brought fewer rows than the records or the view painted nothing.
#include "bench_check.h"
#include "bench_support.h"
#include "calc/progress_service.h"
#include "gui/mainwindow/progress_window.h"
#include "gui/mainwindow/work_table_view.h"
#include "petrography/compute_pipeline.h"
#include "platform/program_folder.h"
#include "records/program_state.h"
#include "records/record_file.h"
#include "records/sample_record.h"
#include "settings/initialisation.h"
#include "settings/settings.h"
#include "worktable/row_writing.h"
#include "worktable/temp_database.h"
#include "worktable/work_table.h"

#include <QApplication>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

#include <sys/resource.h>

namespace {

// Records in the table: 10,000, or BENCH_RECORDS when set.
const int kRecords = [] {
    const int n = qEnvironmentVariableIntValue("BENCH_RECORDS");
    return n > 0 ? n : 10000;
}();

// Peak resident memory of the process (MB).
double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// Page faults of the process so far: first touches of fresh memory, which cost much here.
long minorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

constexpr int kDistinct = 200;

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));

    QTemporaryDir folder;
    if (!startProgramIn(folder) || !fillComputedRecords(kRecords, kDistinct)) {
        (void)std::fprintf(stderr, "work file cannot be written\n");
        return 1;
    }

    QWidget window;
    window.resize(1280, 720);
    mainwindow::WorkTableControls controlsOfWindow(&window); // a child of the window, ended before it
    mainwindow::WorkTableControls* controls = &controlsOfWindow;
    controls->dbgTabelle->setGeometry(0, 40, 1280, 680);
    worktable::TempDatenbankAnlegen();

    std::printf("work table: %d computed records (%d distinct results)\n", kRecords, kDistinct);

    // The reload without a progress window on screen.
    WorkCheck check;
    std::vector<double> reloads;
    std::vector<long> faults;
    const int runs = qEnvironmentVariableIntValue("BENCH_RUNS") > 0 ? qEnvironmentVariableIntValue("BENCH_RUNS") : 5;
    for (int run = 0; run < runs; ++run) {
        const long faultsBefore = minorFaults();
        const auto start = BenchClock::now();
        worktable::TabelleNeuLaden();
        reloads.push_back(msSince(start));
        faults.push_back(minorFaults() - faultsBefore);
        check.expect("rows of the work table after a reload", worktable::workTable().rowCount(), kRecords);
    }
    std::printf("  reload, silent progress:   median %.1f ms, best %.1f ms, first %.1f ms (%d rows)\n", median(reloads),
                *std::min_element(reloads.begin(), reloads.end()), reloads.front(), worktable::workTable().rowCount());
    std::printf("  page faults per reload:    first %ld, last %ld\n", faults.front(), faults.back());
    std::printf("  database file:             %.1f MB\n",
                double(QFileInfo(worktable::tempDatabasePath()).size()) / (1024.0 * 1024.0));
    std::printf("  peak memory after reloads: %.0f MB\n", peakMegabytes());
    if (qEnvironmentVariableIsSet("BENCH_RELOAD_ONLY"))
        return check.exitStatus();

    // The reload with the progress window (label and bar set and events let through per record).
    {
        mainwindow::ProgressWindowService progress(&window);
        calc::ScopedProgressService scoped(progress);
        std::vector<double> shown;
        for (int run = 0; run < 3; ++run) {
            const auto start = BenchClock::now();
            worktable::TabelleNeuLaden();
            shown.push_back(msSince(start));
            check.expect("rows of the work table after a reload with the progress window",
                         worktable::workTable().rowCount(), kRecords);
        }
        std::printf("  reload, progress window:   median %.1f ms\n", median(shown));
    }

    // The row of one record rewritten, records spread over the table.
    {
        // A fixed seed, so that every run measures the same work.
        // NOLINTNEXTLINE(cert-msc51-cpp,bugprone-random-generator-seed)
        std::mt19937 rng(7u);
        constexpr int kRewrites = 500;
        const auto start = BenchClock::now();
        for (int k = 0; k < kRewrites; ++k) {
            records::zustand().AktuellerDatensatz = 1 + int(rng() % kRecords);
            worktable::ErgebnisseInTabelle();
        }
        std::printf("  one row rewritten:         %.3f ms per row (mean of %d)\n", msSince(start) / kRewrites,
                    kRewrites);
    }

    // First paint of the view with every row bound.
    {
        window.show();
        const auto start = BenchClock::now();
        const QPixmap picture = controls->dbgTabelle->grab();
        check.expectTrue("the view painted no picture", !picture.isNull() && picture.width() > 0);
        std::printf("  first paint of the view:   %.1f ms (%dx%d px)\n", msSince(start), picture.width(),
                    picture.height());
        const auto again = BenchClock::now();
        controls->dbgTabelle->grab();
        std::printf("  next paint:                %.1f ms\n", msSince(again));
    }

    worktable::workTable().close();
    records::ArbeitsdateiSchliessen();
    platform::setProgramFolder(QString());
    return check.exitStatus();
}
