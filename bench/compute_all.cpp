// Benchmark of "&Alle Datensätze berechnen" as the user starts it: the main window as the
// program wires it (offscreen), its work file holding 10,000 described records, the command
// triggered from its menu item. It runs the four stages, reloads the work table and lays out and
// redraws the window, with the real progress window. Prints the time of each run (wall clock and
// the processor time of the program, which other load on the machine disturbs less) and the share
// of each stage, read off the moments the command shows in its progress window. Ends with an
// error when a run computed or showed fewer records than it names.
#include "bench_check.h"
#include "calc/grid.h"
#include "calc/progress_service.h"
#include "gui/mainwindow/main_window.h"
#include "gui/mainwindow/program_services.h"
#include "gui/mainwindow/progress_window.h"
#include "platform/message_service.h"
#include "platform/numbers.h"
#include "platform/program_folder.h"
#include "records/program_state.h"
#include "records/record_file.h"
#include "records/sample_record.h"
#include "settings/initialisation.h"
#include "settings/settings.h"
#include "worktable/row_writing.h"
#include "worktable/work_table.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLocale>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>

namespace {

// Records per run: 10,000, or BENCH_RECORDS when set.
const int kRecords = [] {
    const int n = qEnvironmentVariableIntValue("BENCH_RECORDS");
    return n > 0 ? n : 10000;
}();
constexpr int kRuns = 3;

using Clock = std::chrono::steady_clock;

// The stage boundaries of one run, as the progress window sees them.
enum Mark { Start, Vorbehandlung, Petrographie, Berechnung, BerechnungEnde, Laden, LadenEnde, Ende, kMarks };

class TimedProgress : public calc::ProgressService {
public:
    explicit TimedProgress(QWidget* owner) : real(owner) { }

    void load() override { real.load(); }
    void show() override { real.show(); }
    void unload() override
    {
        if (seen(Berechnung) && !seen(BerechnungEnde))
            note(BerechnungEnde);
        else if (seen(Laden) && !seen(LadenEnde))
            note(LadenEnde);
        real.unload();
    }
    void setCaption(const QString& c) override
    {
        if (c.startsWith(QStringLiteral("Berechnung der Sedimenteigenschaften")) && !seen(Berechnung))
            note(Berechnung);
        if (c.endsWith(QStringLiteral(" lädt Datensätze")) && !seen(Laden))
            note(Laden);
        real.setCaption(c);
    }
    void setLabel(const QString& t) override
    {
        if (t == QStringLiteral("Vorbehandlung aller Datensätze"))
            note(Vorbehandlung);
        else if (t.startsWith(QStringLiteral("Vorbehandlung aller Datensätze - abgeschlossen")))
            note(Petrographie);
        real.setLabel(t);
    }
    void setCounted(bool c) override { real.setCounted(c); }
    void setDone(double d, double total) override { real.setDone(d, total); }
    void setCancellable(bool c) override { real.setCancellable(c); }
    void processEvents() override { real.processEvents(); }

    void reset() { marks.fill(Clock::time_point{}); }
    void note(Mark m) { marks[m] = Clock::now(); }
    bool seen(Mark m) const { return marks[m] != Clock::time_point{}; }
    double ms(Mark a, Mark b) const { return std::chrono::duration<double, std::milli>(marks[b] - marks[a]).count(); }

    mainwindow::ProgressWindowService real;
    std::array<Clock::time_point, kMarks> marks{};
};

// Descriptions in the symbol key: one or two main components, up to four graded secondaries.
QString description(std::mt19937& rng)
{
    static const QStringList mains{"mS", "gS", "fS", "fG", "mG", "gG", "U", "S", "G", "T"};
    static const QStringList secondaries{"fs", "ms", "gs", "fg", "mg", "gg", "u", "t", "gu", "s", "g"};
    QStringList parts{mains.at(int(rng() % 10))};
    if (rng() % 5 == 0)
        parts << mains.at(int(rng() % 10));
    for (int k = int(rng() % 5); k > 0; --k)
        parts << secondaries.at(int(rng() % 11)) + QString::number(1 + rng() % 5);
    return parts.join(QLatin1Char(','));
}

bool fillWorkFile()
{
    // A fixed seed, so that every run measures the same work.
    // NOLINTNEXTLINE(cert-msc51-cpp,bugprone-random-generator-seed)
    std::mt19937 rng(2024u);
    records::RecordFile& file = records::Arbeitsdatei();
    for (int i = 1; i <= kRecords; ++i) {
        records::ProbenDatensatz r;
        r.Nr = i;
        r.Datenart = 1;
        r.Name1.set(QStringLiteral("Bohrung %1").arg(1 + i / 25));
        r.Name2.set(QStringLiteral("%1,0 - %2,0 m").arg(i % 25).arg(i % 25 + 1));
        r.Petrographie.set(description(rng));
        if (!file.write(i, r))
            return false;
    }
    records::zustand().AnzahlDatensaetze = kRecords;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(platform::userLocale());
    QTemporaryDir folder;
    platform::setProgramFolder(folder.path());
    // The completion message is answered at once.
    platform::RecordingMessageService messages;
    platform::setMessageService(&messages);

    settings::ProgrammInitialisieren();
    // The grids are built as the program's start builds them, during its welcome wait.
    calc::startBuildingMarchGrids();
    calc::waitForMarchGrids();
    auto window = std::make_unique<mainwindow::HMaske>(mainwindow::programmDienste(),
                                                       [](QDialog&) { return int(QDialog::Accepted); });
    window->setProgramEnd([] {});
    TimedProgress progress(window.get());
    calc::setProgressService(&progress);
    window->Laden();
    window->show();
    QApplication::processEvents();

    if (!fillWorkFile()) {
        (void)std::fprintf(stderr, "work file cannot be written\n");
        return 1;
    }
    worktable::TabelleNeuLaden();
    worktable::moveToRecordRow(1);
    QAction* command = window->action(QStringLiteral("DSalleberechnen"));

    std::printf("compute all: %d described records, menu command in the offscreen main window\n", kRecords);
    WorkCheck check;
    check.expectTrue("the main window has no command \"DSalleberechnen\"", command != nullptr);
    if (command == nullptr)
        return check.exitStatus();
    double best = 0.0;
    for (int run = 1; run <= kRuns; ++run) {
        progress.reset();
        messages.messages.clear();
        const std::clock_t cpuStart = std::clock();
        progress.note(Start);
        command->trigger();
        progress.note(Ende);
        const double cpu = double(std::clock() - cpuStart) * 1000.0 / CLOCKS_PER_SEC;
        const double total = progress.ms(Start, Ende);
        best = run == 1 || total < best ? total : best;

        int computed = 0;
        records::ProbenDatensatz r;
        for (int i = 1; i <= kRecords; ++i)
            computed += records::Arbeitsdatei().read(i, r) && r.Berechnet == -1 ? 1 : 0;
        std::printf("run %d: %.0f ms (%.1f us per record; processor time %.0f ms), %d records computed, %d rows, "
                    "%d message(s)\n",
                    run, total, total * 1000.0 / kRecords, cpu, computed, worktable::workTable().storedRows(),
                    int(messages.messages.size()));
        check.expect("records computed by the command", computed, kRecords);
        check.expect("rows of the work table after the command", worktable::workTable().storedRows(), kRecords);
        check.expectTrue("the command's stages were not all seen in its progress window",
                         progress.seen(Vorbehandlung) && progress.seen(Petrographie) && progress.seen(Berechnung)
                             && progress.seen(BerechnungEnde) && progress.seen(Laden) && progress.seen(LadenEnde));
        struct Share {
            const char* what;
            Mark from, to;
        };
        const Share shares[] = {
            {"start and progress window", Start, Vorbehandlung},
            {"pre-treatment", Vorbehandlung, Petrographie},
            {"recognition and description from fractions", Petrographie, Berechnung},
            {"calculation", Berechnung, BerechnungEnde},
            {"column widths", BerechnungEnde, Laden},
            {"table reload", Laden, LadenEnde},
            {"show record, layout and redraw", LadenEnde, Ende},
        };
        for (const Share& s : shares) {
            const double ms = progress.ms(s.from, s.to);
            std::printf("    %-44s %7.1f ms  %5.1f %%\n", s.what, ms, ms * 100.0 / total);
        }
    }
    std::printf("best of %d runs: %.0f ms\n", kRuns, best);

    calc::setProgressService(nullptr);
    window.reset();
    worktable::workTable().close();
    records::ArbeitsdateiSchliessen();
    platform::setMessageService(nullptr);
    platform::setProgramFolder(QString());
    return check.exitStatus();
}
