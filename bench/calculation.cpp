// Computing all records: 10,000 records of varied class fractions in all three estimates in a
// work file of a temporary program folder, computed through BerechneDatensaetze with a silent
// progress window. Prints records per second (run once to build the shared march grids, then
// timed), and the same for the calculation in memory alone.
#include "calc/driver.h"
#include "calc/progress_service.h"
#include "calc/record_calculation.h"
#include "platform/message_service.h"
#include "platform/program_folder.h"
#include "records/program_state.h"
#include "records/record_file.h"
#include "records/sample_record.h"
#include "settings/settings.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTemporaryDir>

#include <array>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr int kRecords = 10000;

using Fractions = std::array<float, 9>;

// Fractions (%) summing to 100 with one decimal: a main class, its neighbours and some fines.
Fractions randomEstimate(std::mt19937& rng, int mainClass, float spread)
{
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::array<double, 9> w{};
    for (int k = 0; k < 9; ++k) {
        const double distance = std::abs(k - mainClass);
        w[k] = std::exp(-distance / spread) * (0.2 + unit(rng));
        if (unit(rng) < 0.25f)
            w[k] = 0.0;  // some classes absent
    }
    w[mainClass] += 1.0;
    double sum = 0;
    for (double v : w)
        sum += v;
    Fractions f{};
    float total = 0;
    for (int k = 0; k < 9; ++k) {
        f[k] = std::round(static_cast<float>(w[k] / sum * 1000.0)) / 10.0f;
        total += f[k];
    }
    f[mainClass] += 100.0f - total;  // the rounding rest to the main class
    return f;
}

records::ProbenDatensatz randomRecord(std::mt19937& rng, int n)
{
    std::uniform_int_distribution<int> mainClass(0, 8);
    std::uniform_real_distribution<float> spread(0.4f, 2.0f);
    const int main = mainClass(rng);
    const float s = spread(rng);
    records::ProbenDatensatz r;
    r.Nr = n;
    r.Datenart = 1;
    r.Name1.set(QStringLiteral("B %1").arg(n));
    if (n % 97 == 0) {
        // Now and then a single class of 100 %.
        r.Fraktionen = {};
        r.Fraktionen[main] = 100.0f;
    } else {
        r.Fraktionen = randomEstimate(rng, main, s);
    }
    records::DatensatzLeeren(r);
    // The lower estimate finer (main class one step towards clay), the upper one coarser.
    const Fractions lower = randomEstimate(rng, std::min(main + 1, 8), s);
    const Fractions upper = randomEstimate(rng, std::max(main - 1, 0), s);
    for (int k = 0; k < 9; ++k) {
        r.Anteil(k, records::VarianteUG) = lower[k];
        r.Anteil(k, records::VarianteOG) = upper[k];
    }
    return r;
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    platform::setProgramFolder(dir.path());
    settings::resetEinstellungen();
    records::resetZustand();
    records::ProgrammzustandStandard();
    if (!records::ArbeitsdateiOeffnen())
        return 1;

    std::mt19937 rng(20240611);
    std::vector<records::ProbenDatensatz> list;
    list.reserve(kRecords);
    for (int n = 1; n <= kRecords; ++n) {
        list.push_back(randomRecord(rng, n));
        records::Arbeitsdatei().write(n, list.back());
    }
    records::zustand().AnzahlDatensaetze = kRecords;

    calc::SilentProgressService silent;
    calc::ScopedProgressService scoped(silent);

    // First run builds the shared march grids (once per program run); then the record results
    // are the same, and the second run is timed as a user would see it again.
    auto start = std::chrono::steady_clock::now();
    calc::BerechneDatensaetze(1, kRecords);
    const double first = secondsSince(start);

    // The records as they came, so that the timed run computes the same work again.
    for (int n = 1; n <= kRecords; ++n)
        records::Arbeitsdatei().write(n, list[n - 1]);
    start = std::chrono::steady_clock::now();
    calc::BerechneDatensaetze(1, kRecords);
    const double second = secondsSince(start);

    const calc::CalculationSettings s = calc::CalculationSettings::fromSettings();
    start = std::chrono::steady_clock::now();
    for (records::ProbenDatensatz r : list)
        calc::computeRecord(r, s);
    const double memory = secondsSince(start);

    int computed = 0;
    records::ProbenDatensatz back;
    for (int n = 1; n <= kRecords; ++n) {
        records::Arbeitsdatei().read(n, back);
        computed += back.Berechnet == -1 ? 1 : 0;
    }

    std::printf("records computed:                       %d of %d\n", computed, kRecords);
    std::printf("BerechneDatensaetze, first run:         %.3f s  (%.0f records/s, incl. building march grids)\n",
                first, kRecords / first);
    std::printf("BerechneDatensaetze, work file:         %.3f s  (%.0f records/s)\n", second, kRecords / second);
    std::printf("computeRecord in memory:                %.3f s  (%.0f records/s)\n", memory, kRecords / memory);
    records::resetZustand();
    return 0;
}
