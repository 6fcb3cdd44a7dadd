// Benchmark of the exchange files: 10,000 lines of CSV and of tab text opened through the open
// flow into the work file and the work table, the importers alone on files of 200,000 lines, and
// 10,000 computed records exported as CSV with the D-values of the lower envelope curve and as
// tab text. Prints the figures, and ends with an error when a run read or wrote fewer rows than
// it names.
#include "bench_check.h"
#include "bench_support.h"
#include "platform/cp1252.h"
#include "platform/message_service.h"
#include "records/program_state.h"
#include "records/record_file.h"
#include "exchange/csv_export.h"
#include "exchange/csv_import.h"
#include "exchange/exchange_table.h"
#include "worktable/file_dialog.h"
#include "worktable/file_exchange.h"
#include "worktable/file_flows.h"
#include "worktable/row_writing.h"
#include "exchange/tab_text.h"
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

WorkCheck check;

struct Figures {
    std::vector<double> total, step, reload;
};

// A file of `lines` samples with a header line, in Windows-1252 with CR LF.
QString writeSampleFile(const QString& path, bool csv, int lines = kLines)
{
    QString text = csv ? QStringLiteral("\"Name1\";\"Name2\";\"Petrographie\"\r\n")
                       : QStringLiteral("Name1\tName2\tPetrographie\r\n");
    for (int i = 1; i <= lines; ++i) {
        const QString name = QStringLiteral("Bohrung Süd %1").arg(i);
        const QString depth = QStringLiteral("%1,0-%2,5 m").arg(i % 40).arg(i % 40 + 1);
        const QString petro = QStringLiteral("mS, fs, g' \"grau\"; Ü %1").arg(i % 7);
        if (csv)
            text += "\"" + name + "\";\"" + depth + "\";\"" + QString(petro).replace("\"", "\"\"") + "\";\r\n";
        else
            text += name + "\t" + depth + "\t" + petro + "\r\n";
    }
    const QByteArray bytes = platform::toCp1252(text);
    QFile f(path);
    check.expectTrue("the sample file cannot be written",
                     f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush());
    return path;
}

// The open dialog answering one path.
class ChosenFile : public worktable::FileDialogService {
public:
    QString path;
    QString zeigen(int16_t, const worktable::DateiDialogParameter&) override { return path; }
};

// The file opened through the open flow (read into a new file, put in place of the work file,
// the table reloaded), and, apart, the importer alone writing its records into a record file.
void importRuns(const char* what, const QString& path,
                exchange::SampleImport (*import)(const QString&, records::RecordFile&, int32_t))
{
    ChosenFile dialog;
    dialog.path = path;
    worktable::ScopedFileDialogService scoped(dialog);
    Figures f;
    for (int run = 0; run < kRuns; ++run) {
        auto start = BenchClock::now();
        worktable::DateiOeffnen();
        f.total.push_back(msSince(start));
        check.expect("rows of the work table after the open flow", worktable::workTable().rowCount(), kLines);
        check.expect("records of the work file after the open flow", records::zustand().AnzahlDatensaetze, kLines);

        const QString scratch = path + QStringLiteral(".tmp");
        QFile::remove(scratch);
        records::RecordFile file;
        check.expectTrue("the importer's record file cannot be opened", file.open(scratch));
        start = BenchClock::now();
        const exchange::SampleImport read = import(path, file, 1);
        file.close();
        f.step.push_back(msSince(start));
        check.expectTrue("the importer did not read the whole file", read.read);
        check.expect("records written by the importer", read.lastNumber, kLines);

        start = BenchClock::now();
        worktable::TabelleNeuLaden();
        f.reload.push_back(msSince(start));
        check.expect("rows of the work table after a reload", worktable::workTable().rowCount(), kLines);
    }
    std::printf("  %-16s open of %d lines: median %.1f ms; apart: the importer %.1f ms (%.0f ns per byte), a "
                "reload of the table %.1f ms (the rest is the flow's safe copy into the work file); %d rows\n",
                what, kLines, median(f.total), median(f.step),
                median(f.step) * 1e6 / static_cast<double>(QFile(path).size()), median(f.reload),
                worktable::workTable().rowCount());
}

// The importer alone on a large file (progress window silent), writing into a record file.
void largeImportRuns(const char* what, const QString& path, int lines,
                     exchange::SampleImport (*import)(const QString&, records::RecordFile&, int32_t))
{
    std::vector<double> times;
    int32_t last = 0;
    for (int run = 0; run < 3; ++run) {
        const QString scratch = path + QStringLiteral(".tmp");
        QFile::remove(scratch);
        records::RecordFile file;
        check.expectTrue("the importer's record file cannot be opened", file.open(scratch));
        const auto start = BenchClock::now();
        const exchange::SampleImport read = import(path, file, 1);
        times.push_back(msSince(start));
        file.close();
        QFile::remove(scratch);
        last = read.lastNumber;
        check.expectTrue("the importer did not read the whole file", read.read);
        check.expect("records written by the importer", last, lines);
    }
    const double bytes = static_cast<double>(QFile(path).size());
    std::printf("  %-16s %.1f MB, %d records: median %.0f ms, %.0f ns per byte\n", what, bytes / 1e6, last,
                median(times), median(times) * 1e6 / bytes);
}

void exportRuns(const char* what, const QString& path, bool (*exporter)(const QString&))
{
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        QFile::remove(path);
        const auto start = BenchClock::now();
        const bool written = exporter(path);
        times.push_back(msSince(start));
        check.expectTrue("the export did not write its file", written && QFile(path).size() > 0);
    }
    check.expect("rows of the work table exported", worktable::workTable().rowCount(), kLines);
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
        (void)std::fprintf(stderr, "work file cannot be opened\n");
        return 1;
    }
    worktable::TempDatenbankAnlegen();
    // The importers and exporters by file type, as the program installs them at its start: the
    // open flow reaches the CSV and tab text readers only through this table.
    worktable::setFileExchange(exchange::programFileExchange);

    std::printf("exchange files opened through the open flow\n");
    importRuns("CSV", writeSampleFile(folder.filePath("proben.csv"), true), exchange::CsvImportieren);
    importRuns("tab text", writeSampleFile(folder.filePath("proben.txt"), false), exchange::TextdateiImportieren);

    constexpr int kLargeLines = 200000;
    std::printf("the importers alone on files of 200,000 lines\n");
    largeImportRuns("CSV", writeSampleFile(folder.filePath("gross.csv"), true, kLargeLines), kLargeLines,
                    exchange::CsvImportieren);
    largeImportRuns("tab text", writeSampleFile(folder.filePath("gross.txt"), false, kLargeLines), kLargeLines,
                    exchange::TextdateiImportieren);

    // Computed records; the envelope question is answered with its default button (Yes: the
    // lower envelope curve), so every row gets its eighteen D-values.
    records::ArbeitsdateiSchliessen();
    QFile::remove(records::ArbeitsdateiPfad());
    if (!records::ArbeitsdateiOeffnen() || !fillComputedRecords(kLines, 200)) {
        (void)std::fprintf(stderr, "work file cannot be written\n");
        return 1;
    }
    worktable::TabelleNeuLaden();
    std::printf("exports of %d computed records\n", kLines);
    exportRuns("CSV", folder.filePath("ergebnis.csv"), exchange::CsvExportieren);
    {
        // The same without D-values: both envelope questions answered No.
        platform::RecordingMessageService noEnvelope;
        platform::ScopedMessageService scoped(noEnvelope);
        for (int run = 0; run < kRuns; ++run)
            noEnvelope.answers << platform::MessageAnswer::No << platform::MessageAnswer::No
                               << platform::MessageAnswer::Ok;
        exportRuns("CSV, no D-values", folder.filePath("ohne.csv"), exchange::CsvExportieren);
    }
    exportRuns("tab text", folder.filePath("ergebnis.txt"), exchange::TextdateiExportieren);

    worktable::setFileExchange({});
    worktable::workTable().close();
    records::ArbeitsdateiSchliessen();
    platform::setProgramFolder(QString());
    return check.exitStatus();
}
