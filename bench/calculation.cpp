// Computing all records: 10,000 records of varied class fractions in all three estimates in a
// work file of a temporary program folder, computed through BerechneDatensaetze with a silent
// progress window. Prints records per second (run once to build the shared march grids, then
// timed), and the same for the calculation in memory alone. Then the slowest of a set of odd
// records: key-7 descriptions with negative percentages, which make the curves fall, and class
// fractions that are not numbers, infinite, huge, negative or flat on a threshold. Ends with an
// error when a run computed fewer records than it names.
#include "bench_check.h"
#include "calc/driver.h"
#include "petrography/pretreatment.h"
#include "petrography/recognition.h"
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
#include <algorithm>
#include <chrono>
#include <limits>
#include <string>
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
            w[k] = 0.0; // some classes absent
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
    f[mainClass] += 100.0f - total; // the rounding rest to the main class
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

struct OddRecord {
    std::string name;
    records::ProbenDatensatz record;
};

// Key-7 descriptions whose percentages make the estimates fall, read, pre-treated and
// recognised through the work file as a calculation command would.
std::vector<OddRecord> fallingFromDescriptions(int firstNumber)
{
    const char* const texts[] = {"mS95,u-1,t6",      "u-1,t6",          "fS80,u-10,t30",
                                 "G60,S30,u-40,t50", "mS50,gs-30,fs80", "gG90,fg-20,t30"};
    auto& key = settings::einstellungen().BeschreibungsSchluessel;
    const auto keyBefore = key;
    key.fill(0);
    key[5] = -1; // key 7, percentages in the text
    std::vector<OddRecord> odd;
    int n = firstNumber;
    for (const char* text : texts) {
        records::ProbenDatensatz r;
        r.Nr = n;
        r.Datenart = 1;
        r.Name1.set(QString::fromLatin1(text));
        r.Petrographie.set(QString::fromLatin1(text));
        records::Arbeitsdatei().write(n, r);
        ++n;
    }
    records::zustand().AnzahlDatensaetze = n - 1;
    petrography::VorbehandlungPetrographie(firstNumber, n - 1);
    petrography::KomponentenerkennungPetrographie(firstNumber, n - 1);
    for (int i = firstNumber; i < n; ++i) {
        records::ProbenDatensatz r;
        records::Arbeitsdatei().read(i, r);
        odd.push_back({std::string("key 7 \"") + texts[i - firstNumber] + "\"", r});
    }
    key = keyBefore;
    return odd;
}

// Records whose three estimates all hold the given class fractions (%).
std::vector<OddRecord> oddFractions()
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float big = std::numeric_limits<float>::max();
    // stones, gG, mG, fG, gS, mS, fS, U, T
    const std::pair<const char*, Fractions> cases[] = {
        {"negative silt", {0, 0, 0, 0, 0, 80, 0, -10, 30}},
        {"falls below 0 and rises", {0, 0, 0, 0, 70, 0, 50, -40, 20}},
        {"only negative", {0, 0, 0, 0, -30, 0, 0, -20, 0}},
        {"not a number", {0, 0, 0, 0, 0, 80, 0, 0, nan}},
        {"not a number in the gravel", {0, 0, nan, 0, 0, 40, 0, 0, 10}},
        {"infinite clay", {0, 0, 0, 0, 0, 80, 0, 0, inf}},
        {"infinite both ways", {0, 0, 0, 0, 0, 0, -inf, 0, inf}},
        {"largest floats", {0, 0, 0, 0, 0, 0, 0, big, big}},
        {"huge and cancelling", {0, 0, 0, 0, 0, 60, 0, -1e30f, 1e30f}},
        {"flat on the midpoint below 43 %", {57, 0, 0, 0, 0, 0, 0, 2.9999981f, 40}},
        {"flat on the midpoint below 80 %", {0, 20, 0, 0, 0, 0, 0, 0.99999619f, 79}},
        {"flat 1e-5 % below 43 %", {57, 0, 0, 0, 0, 0, 0, 0, 42.99999f}},
        {"trace of fines, rest stones", {99.9999f, 0, 0, 0, 0, 0, 0, 0, 0.0001f}},
        {"sums to 300 %", {0, 100, 0, 0, 100, 0, 0, 0, 100}},
    };
    std::vector<OddRecord> odd;
    for (const auto& [name, f] : cases) {
        records::ProbenDatensatz r;
        r.Datenart = 2;
        r.Fraktionen = f;
        records::DatensatzLeeren(r);
        for (int v : {records::VarianteUG, records::VarianteMittel, records::VarianteOG})
            for (int k = 0; k < 9; ++k)
                r.Anteil(k, v) = f[static_cast<std::size_t>(k)];
        odd.push_back({name, r});
    }
    return odd;
}

// Time (s) of computing one record in memory: the median of several runs.
double recordSeconds(const records::ProbenDatensatz& record, const calc::CalculationSettings& s)
{
    std::vector<double> times;
    for (int run = 0; run < 15; ++run) {
        records::ProbenDatensatz r = record;
        const auto start = std::chrono::steady_clock::now();
        calc::computeRecord(r, s);
        times.push_back(secondsSince(start));
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QTemporaryDir dir;
    if (!dir.isValid()) {
        (void)std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    platform::setProgramFolder(dir.path());
    settings::resetEinstellungen();
    records::resetZustand();
    records::ProgrammzustandStandard();
    if (!records::ArbeitsdateiOeffnen()) {
        (void)std::fprintf(stderr, "error: the work file cannot be opened\n");
        return 1;
    }

    // A fixed seed, so that every run measures the same work.
    // NOLINTNEXTLINE(cert-msc51-cpp,bugprone-random-generator-seed)
    std::mt19937 rng(20240611);
    std::vector<records::ProbenDatensatz> list;
    list.reserve(kRecords);
    for (int n = 1; n <= kRecords; ++n) {
        list.push_back(randomRecord(rng, n));
        if (!records::Arbeitsdatei().write(n, list.back())) {
            (void)std::fprintf(stderr, "error: the work file cannot be written\n");
            return 1;
        }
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
    int rewritten = 0;
    for (int n = 1; n <= kRecords; ++n)
        rewritten += records::Arbeitsdatei().write(n, list[n - 1]) ? 1 : 0;
    start = std::chrono::steady_clock::now();
    calc::BerechneDatensaetze(1, kRecords);
    const double second = secondsSince(start);

    const calc::CalculationSettings s = calc::CalculationSettings::fromSettings();
    int computedInMemory = 0;
    start = std::chrono::steady_clock::now();
    for (records::ProbenDatensatz r : list) {
        calc::computeRecord(r, s);
        computedInMemory += r.Berechnet == -1 ? 1 : 0;
    }
    const double memory = secondsSince(start);

    int computed = 0;
    int withKf = 0;
    records::ProbenDatensatz back;
    for (int n = 1; n <= kRecords; ++n) {
        const bool read = records::Arbeitsdatei().read(n, back);
        computed += read && back.Berechnet == -1 ? 1 : 0;
        withKf += read && back.kf > 0.0f ? 1 : 0;
    }
    WorkCheck check;
    check.expect("records put back uncomputed before the timed run", rewritten, kRecords);
    check.expect("records computed by BerechneDatensaetze", computed, kRecords);
    // The automatic kf choice leaves records outside every method's range without kf.
    check.expectAtLeast("records with a kf value", withKf, 1);
    check.expect("records computed in memory", computedInMemory, kRecords);

    // The odd records, after the ordinary ones have built the shared grids.
    std::vector<OddRecord> odd = fallingFromDescriptions(kRecords + 1);
    for (OddRecord& o : oddFractions())
        odd.push_back(std::move(o));
    double slowest = 0.0;
    std::string slowestName;
    for (const OddRecord& o : odd) {
        const double t = recordSeconds(o.record, s);
        if (t > slowest) {
            slowest = t;
            slowestName = o.name;
        }
    }
    double ordinary = 0.0;
    for (int i = 0; i < kRecords; i += kRecords / 100)
        ordinary = std::max(ordinary, recordSeconds(list[static_cast<std::size_t>(i)], s));

    std::printf("records computed:                       %d of %d (%d with a kf value)\n", computed, kRecords, withKf);
    std::printf("BerechneDatensaetze, first run:         %.3f s  (%.0f records/s, incl. building march grids)\n", first,
                kRecords / first);
    std::printf("BerechneDatensaetze, work file:         %.3f s  (%.0f records/s)\n", second, kRecords / second);
    std::printf("computeRecord in memory:                %.3f s  (%.0f records/s, %.1f us per record)\n", memory,
                kRecords / memory, memory * 1e6 / kRecords);
    std::printf("slowest of 100 ordinary records:        %.1f us (median of 15 runs)\n", ordinary * 1e6);
    std::printf("worst-case record of %zu odd ones:       %.1f us (median of 15 runs): %s\n", odd.size(), slowest * 1e6,
                slowestName.c_str());
    check.expect("odd records timed", static_cast<long long>(odd.size()), 20);
    records::resetZustand();
    return check.exitStatus();
}
