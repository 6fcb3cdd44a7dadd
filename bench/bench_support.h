#pragma once
// What the benchmarks of the work table share: the clock, the median of runs, a program started
// in a temporary folder, and a work file filled with records whose results came through the
// whole calculation.
#include "petrography/compute_pipeline.h"
#include "platform/program_folder.h"
#include "records/program_state.h"
#include "records/record_file.h"
#include "records/sample_record.h"
#include "settings/initialisation.h"

#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

using BenchClock = std::chrono::steady_clock;

inline double msSince(BenchClock::time_point start)
{
    return std::chrono::duration<double, std::milli>(BenchClock::now() - start).count();
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The program folder in `folder`, the program initialised as at its start, the work file open.
inline bool startProgramIn(const QTemporaryDir& folder)
{
    platform::setProgramFolder(folder.path());
    settings::ProgrammInitialisieren();
    records::ProgrammzustandStandard();
    return records::ArbeitsdateiOeffnen();
}

// `distinct` descriptions computed through the whole calculation, then copied into `count`
// records of the work file with names of their own; AnzahlDatensaetze = count.
inline bool fillComputedRecords(int count, int distinct)
{
    const QStringList mains{"mS", "gS", "fS", "fG", "mG", "gG", "U", "S", "G"};
    const QStringList secondaries{"fs", "ms", "gs", "fg", "mg", "gg", "u", "t"};
    const QStringList marks{"'", "", "*"};
    // A fixed seed, so that every run measures the same work.
    // NOLINTNEXTLINE(cert-msc51-cpp,bugprone-random-generator-seed)
    std::mt19937 rng(15u);
    records::RecordFile& file = records::Arbeitsdatei();
    for (int i = 1; i <= distinct; ++i) {
        QStringList parts{mains.at(int(rng() % 9))};
        for (int k = int(rng() % 4); k > 0; --k)
            parts << secondaries.at(int(rng() % 8)) + marks.at(int(rng() % 3));
        records::ProbenDatensatz r;
        r.Nr = i;
        r.Datenart = 1;
        r.Petrographie.set(parts.join(QStringLiteral(", ")));
        if (!file.write(i, r))
            return false;
    }
    records::zustand().AnzahlDatensaetze = distinct;
    petrography::DatensaetzeVollstaendigBerechnen(1, distinct);

    std::vector<records::ProbenDatensatz> computed(distinct);
    for (int i = 0; i < distinct; ++i)
        file.read(i + 1, computed[size_t(i)]);
    for (int i = 1; i <= count; ++i) {
        records::ProbenDatensatz r = computed[size_t((i - 1) % distinct)];
        r.Nr = i;
        r.Name1.set(QStringLiteral("Bohrung Süd %1").arg(i));
        r.Name2.set(QStringLiteral("%1,0 - %2,5 m").arg(i % 40).arg(i % 40 + 1));
        if (!file.write(i, r))
            return false;
    }
    records::zustand().AnzahlDatensaetze = count;
    return true;
}
