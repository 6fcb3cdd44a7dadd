// Benchmark of a full calculation command: 10,000 records of varied descriptions (and some
// measured class fractions) in one work file go through pre-treatment, component
// recognition with the description from class fractions (one pass) and calculation. One run per
// description key; prints the time of each run, then the time of each stage on a second run.
// Ends with an error when a run computed fewer records than it names.
#include "bench_check.h"
#include "calc/driver.h"
#include "calc/grid.h"
#include "petrography/compute_pipeline.h"
#include "petrography/from_fractions.h"
#include "petrography/keys.h"
#include "petrography/pretreatment.h"
#include "petrography/recognition.h"
#include "platform/program_folder.h"
#include "records/program_state.h"
#include "records/record_file.h"
#include "records/sample_record.h"
#include "settings/settings.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <random>
#include <utility>
#include <vector>

namespace {

// Records per run: 10,000, or BENCH_RECORDS when set.
const int kRecords = [] {
    const int n = qEnvironmentVariableIntValue("BENCH_RECORDS");
    return n > 0 ? n : 10000;
}();

struct Notation {
    int key;
    QStringList mains;
    QStringList secondaries;
    QStringList marks; // grade marks written after a secondary
    QString separator; // between components
};

QString pick(const QStringList& list, std::mt19937& rng)
{
    return list.at(int(rng() % std::uint32_t(list.size())));
}

// A description in the notation: one or two main components and up to four secondaries.
QString description(const Notation& n, std::mt19937& rng)
{
    QStringList parts;
    parts << pick(n.mains, rng);
    if (rng() % 4 == 0)
        parts << pick(n.mains, rng);
    const int count = int(rng() % 5);
    if (n.key == 7) {
        // Percentages: the main component takes what the secondaries leave (sometimes off).
        int rest = 100;
        QStringList secs;
        for (int i = 0; i < count && rest > 45; ++i) {
            const int p = 1 + int(rng() % 15);
            rest -= p;
            secs << pick(n.secondaries, rng) + QString::number(p);
        }
        if (rng() % 10 == 0)
            rest += 5;
        QStringList out{parts.first() + QString::number(rest)};
        out << secs;
        return out.join(n.separator);
    }
    for (int i = 0; i < count; ++i)
        parts << pick(n.secondaries, rng) + pick(n.marks, rng);
    return parts.join(n.separator);
}

std::vector<Notation> notations()
{
    const QStringList din4022Mains{"mS", "gS", "fS", "fG", "mG", "gG", "U", "S", "G", "T"};
    const QStringList din4022Secs{"fs", "ms", "gs", "fg", "mg", "gg", "u", "t", "ffs", "gu", "s", "g"};
    return {
        {1, din4022Mains, din4022Secs, {"1", "2", "3", "4", "5", ""}, QStringLiteral(",")},
        {2,
         {"MSa", "CSa", "FSa", "FGr", "MGr", "CGr", "Si", "Sa", "Gr"},
         {"fsa", "msa", "csa", "fgr", "mgr", "cgr", "si", "cl"},
         {"'", "*", ""},
         QString()},
        {3, din4022Mains, din4022Secs, {"'", "*", ""}, QStringLiteral(",")},
        {4,
         {"SM", "SG", "SF", "KF", "KM", "KG", "U"},
         {"SF", "SM", "SG", "KF", "KM", "KG", "U", "T"},
         {")", "(", "!"},
         QStringLiteral(",")},
        {5,
         {"Ms", "Gs", "Fs", "Fki", "Mki", "Gki", "Su"},
         {"fs", "ms", "gs", "fki", "mki", "gki", "su", "t"},
         {"''", "'", "", "-", "="},
         QStringLiteral(",")},
        {7,
         {"mS", "gS", "fS", "fG", "mG", "gG", "U"},
         {"fs", "ms", "gs", "fg", "mg", "gg", "u", "t"},
         {},
         QStringLiteral(",")},
    };
}

void chooseKey(int key)
{
    auto& flags = settings::einstellungen().BeschreibungsSchluessel;
    flags.fill(0);
    flags[std::size_t(key == 7 ? 5 : key - 1)] = 1;
}

WorkCheck check;

// Records 1 .. kRecords of the work file computed (Berechnet = -1), and those with a kf value.
std::pair<int, int> computedRecords()
{
    int computed = 0;
    int withKf = 0;
    records::ProbenDatensatz r;
    for (int i = 1; i <= kRecords; ++i) {
        if (!records::Arbeitsdatei().read(i, r))
            continue;
        computed += r.Berechnet == -1 ? 1 : 0;
        withKf += r.kf > 0.0f ? 1 : 0;
    }
    return {computed, withKf};
}

void fillWorkFile(const Notation& n, std::mt19937& rng)
{
    records::RecordFile& file = records::Arbeitsdatei();
    for (int i = 1; i <= kRecords; ++i) {
        records::ProbenDatensatz r;
        r.Nr = i;
        r.Name1.set(QStringLiteral("B%1").arg(i));
        if (i % 10 == 0) {
            // Measured class fractions.
            r.Datenart = 2;
            float rest = 100.0f;
            for (int k = 8; k >= 1; --k) {
                const float p = float(rng() % 20);
                r.Fraktionen[std::size_t(k)] = p < rest ? p : rest;
                rest -= r.Fraktionen[std::size_t(k)];
            }
            r.Fraktionen[std::size_t(1 + rng() % 8)] += rest;
        } else {
            r.Datenart = 1;
            r.Petrographie.set(description(n, rng));
        }
        if (!file.write(i, r)) {
            check.expectTrue("the work file cannot be written", false);
            break;
        }
    }
    records::zustand().AnzahlDatensaetze = kRecords;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));

    QTemporaryDir folder;
    platform::setProgramFolder(folder.path());
    records::resetZustand();
    settings::resetEinstellungen();
    if (!records::ArbeitsdateiOeffnen()) {
        (void)std::fprintf(stderr, "work file cannot be opened\n");
        return 1;
    }

    // The grids are built as the program's start builds them, during its welcome wait.
    calc::startBuildingMarchGrids();
    calc::waitForMarchGrids();

    // A fixed seed, so that every run measures the same work.
    // NOLINTNEXTLINE(cert-msc51-cpp,bugprone-random-generator-seed)
    std::mt19937 rng(20240611u);
    double worst = 0.0;
    {
        // The first record of the run, alone: what a user waits for on the first command.
        settings::resetEinstellungen();
        chooseKey(1);
        fillWorkFile(notations().front(), rng);
        const auto start = std::chrono::steady_clock::now();
        petrography::DatensaetzeVollstaendigBerechnen(1, 1);
        std::printf("first record of the run: %.3f ms\n",
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        records::ProbenDatensatz first;
        check.expectTrue("the first record was not computed",
                         records::Arbeitsdatei().read(1, first) && first.Berechnet == -1);
    }
    std::printf("pipeline: %d records per run, all four stages on one work file\n", kRecords);
    // BENCH_KEYS="4 7" runs only these keys (to profile one of them).
    const QStringList onlyKeys = qEnvironmentVariable("BENCH_KEYS").split(QLatin1Char(' '), Qt::SkipEmptyParts);
    int keysRun = 0;
    for (const Notation& n : notations()) {
        if (!onlyKeys.isEmpty() && !onlyKeys.contains(QString::number(n.key)))
            continue;
        ++keysRun;
        settings::resetEinstellungen();
        chooseKey(n.key);
        fillWorkFile(n, rng);

        const auto start = std::chrono::steady_clock::now();
        petrography::DatensaetzeVollstaendigBerechnen(1, kRecords);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        worst = seconds > worst ? seconds : worst;

        const auto [computed, withKf] = computedRecords();
        check.expect("records computed by the whole command", computed, kRecords);
        std::printf("  key %d: %.3f s (%.1f us per record), %d computed, %d with kf\n", n.key, seconds,
                    seconds * 1e6 / kRecords, computed, withKf);

        // The same records once more, stage by stage, to show where the time goes.
        fillWorkFile(n, rng);
        using Clock = std::chrono::steady_clock;
        const auto ms = [](Clock::time_point a, Clock::time_point b) {
            return std::chrono::duration<double, std::milli>(b - a).count();
        };
        const auto t0 = Clock::now();
        petrography::VorbehandlungPetrographie(1, kRecords);
        const auto t1 = Clock::now();
        // Recognition and description from fractions share one pass, as in the command.
        petrography::KomponentenerkennungPetrographie(1, kRecords, petrography::beschreibungAusFraktionen);
        const auto t2 = Clock::now();
        calc::BerechneDatensaetze(1, kRecords);
        const auto t3 = Clock::now();
        std::printf("         pre-treatment %.0f ms, recognition and from fractions %.0f ms, "
                    "calculation %.0f ms\n",
                    ms(t0, t1), ms(t1, t2), ms(t2, t3));
        check.expect("records computed stage by stage", computedRecords().first, computed);
    }
    std::printf("slowest key: %.3f s for %d records\n", worst, kRecords);
    check.expectAtLeast("description keys run", keysRun, 1);

    records::ArbeitsdateiSchliessen();
    platform::setProgramFolder(QString());
    return check.exitStatus();
}
