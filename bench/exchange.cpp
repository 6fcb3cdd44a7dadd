// Benchmark of the exchange files: 10,000 lines of CSV and of tab text imported into the work file
// and shown in the work table (the reload that the open flow runs afterwards included), and
// 10,000 computed records exported as CSV with the D-values of the lower envelope curve and as
// tab text. Prints the figures.
#include "bench_support.h"
#include "platform/cp1252.h"
#include "platform/message_service.h"
#include "records/program_state.h"
#include "records/record_file.h"
#include "worktable/csv_export.h"
#include "worktable/csv_import.h"
#include "worktable/row_writing.h"
#include "worktable/tab_text.h"
#include "worktable/temp_database.h"
#include "worktable/work_table.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kLines = 10000;
constexpr int kRuns = 5;

struct Figures {
    std::vector<double> total, step;
};

// A file of 10,000 samples with a header line, in Windows-1252 with CR LF.
QString writeSampleFile(const QString& path, bool csv)
{
    QString text = csv ? QStringLiteral("\"Name1\";\"Name2\";\"Petrographie\"\r\n")
                       : QStringLiteral("Name1\tName2\tPetrographie\r\n");
    for (int i = 1; i <= kLines; ++i) {
        const QString name = QStringLiteral("Bohrung Süd %1").arg(i);
        const QString depth = QStringLiteral("%1,0-%2,5 m").arg(i % 40).arg(i % 40 + 1);
        const QString petro = QStringLiteral("mS, fs, g' \"grau\"; Ü %1").arg(i % 7);
        if (csv)
            text += "\"" + name + "\";\"" + depth + "\";\"" + QString(petro).replace("\"", "\"\"") + "\";\r\n";
        else
            text += name + "\t" + depth + "\t" + petro + "\r\n";
    }
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(platform::toCp1252(text)) < 0)
        std::fprintf(stderr, "sample file cannot be written\n");
    return path;
}

// Opens the file into an emptied work file and reloads the table, as the open flow does.
void importRuns(const char* what, const QString& path,
                worktable::SampleImport (*import)(const QString&, records::RecordFile&, int32_t))
{
    Figures f;
    for (int run = 0; run < kRuns; ++run) {
        records::ArbeitsdateiSchliessen();
        QFile::remove(records::ArbeitsdateiPfad());
        records::ArbeitsdateiOeffnen();
        const auto start = BenchClock::now();
        const worktable::SampleImport result = import(path, records::Arbeitsdatei(), 1);
        f.step.push_back(msSince(start));
        records::zustand().AnzahlDatensaetze = result.lastNumber;
        worktable::TabelleNeuLaden();
        f.total.push_back(msSince(start));
    }
    std::printf("  %-16s import of %d lines: median %.1f ms (reading and writing the records %.1f ms), %d rows\n",
                what, kLines, median(f.total), median(f.step), worktable::workTable().rowCount());
}

void exportRuns(const char* what, const QString& path, bool (*exporter)(const QString&))
{
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        const auto start = BenchClock::now();
        exporter(path);
        times.push_back(msSince(start));
    }
    std::printf("  %-16s export of %d rows: median %.1f ms, best %.1f ms, %lld bytes\n", what,
                worktable::workTable().rowCount(), median(times), *std::min_element(times.begin(), times.end()),
                static_cast<long long>(QFile(path).size()));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));

    QTemporaryDir folder;
    if (!startProgramIn(folder)) {
        std::fprintf(stderr, "work file cannot be opened\n");
        return 1;
    }
    worktable::TempDatenbankAnlegen();

    std::printf("exchange files (open flow: import into the emptied work file, then the table's reload)\n");
    importRuns("CSV", writeSampleFile(folder.filePath("proben.csv"), true), worktable::CsvImportieren);
    importRuns("tab text", writeSampleFile(folder.filePath("proben.txt"), false), worktable::TextdateiImportieren);

    // Computed records; the envelope question is answered with its default button (Yes: the
    // lower envelope curve), so every row gets its eighteen D-values.
    records::ArbeitsdateiSchliessen();
    QFile::remove(records::ArbeitsdateiPfad());
    if (!records::ArbeitsdateiOeffnen() || !fillComputedRecords(kLines, 200)) {
        std::fprintf(stderr, "work file cannot be written\n");
        return 1;
    }
    worktable::TabelleNeuLaden();
    std::printf("exports of %d computed records\n", kLines);
    exportRuns("CSV", folder.filePath("ergebnis.csv"), worktable::CsvExportieren);
    {
        // The same without D-values: both envelope questions answered No.
        platform::RecordingMessageService noEnvelope;
        platform::ScopedMessageService scoped(noEnvelope);
        for (int run = 0; run < kRuns; ++run)
            noEnvelope.answers << platform::MessageAnswer::No << platform::MessageAnswer::No
                               << platform::MessageAnswer::Ok;
        exportRuns("CSV, no D-values", folder.filePath("ohne.csv"), worktable::CsvExportieren);
    }
    exportRuns("tab text", folder.filePath("ergebnis.txt"), worktable::TextdateiExportieren);


    worktable::workTable().close();
    records::ArbeitsdateiSchliessen();
    platform::setProgramFolder(QString());
    return 0;
}
