// Benchmark of the children's answers: the processor time of the query child on a table of
// 1,000,000 rows (copied into its scratch database, every row of "SELECT *" sent back), and of a
// child that does nothing but write 1,000,000 rows of its answer; beside each, the program's own
// processor time to send the input and read the answer. Each run checks that every row arrived. A child's time is read
// from the accounting of the children the program has waited for (getrusage of RUSAGE_CHILDREN).
#include "bench_support.h"
#include "exchange/access_query_internal.h"
#include "exchange/child_process.h"
#include "exchange/child_reply.h"
#include "platform/child_mode.h"

#include <QCoreApplication>
#include <QLocale>

#include <cstdio>
#include <vector>

#include <sys/resource.h>

namespace {

constexpr int kRows = 1000000;
constexpr int kRuns = 3;

// The values of row i: a name, a depth, a description and a number, as an import reads them.
QList<QVariant> rowValues(int i)
{
    return {QStringLiteral("Bohrung Süd %1").arg(i), QStringLiteral("%1,0 - %2,5 m").arg(i % 40).arg(i % 40 + 1),
            QStringLiteral("mS, fs, g' grau; Ü %1").arg(i % 7), qlonglong(i)};
}

int writesRows(const QByteArray&, const platform::ChildSender& send)
{
    exchange::ReplyWriter reply(send);
    const std::vector<std::pair<QString, quint8>> heads{
        {QStringLiteral("Name1"), quint8(exchange::AccessKind::Text)},
        {QStringLiteral("Name2"), quint8(exchange::AccessKind::Text)},
        {QStringLiteral("Petrographie"), quint8(exchange::AccessKind::Text)},
        {QStringLiteral("Nr"), quint8(exchange::AccessKind::Integer)}};
    if (!reply.columns(heads))
        return 2;
    // The values are made once, so that the writing alone is measured.
    std::vector<QList<QVariant>> rows;
    for (int i = 1; i <= 1000; ++i)
        rows.push_back(rowValues(i));
    for (int i = 1; i <= kRows; ++i) {
        QList<QVariant>& values = rows[size_t(i % 1000)];
        values[3] = qlonglong(i);
        if (!reply.row(values))
            return 2;
    }
    return reply.end() ? 0 : 2;
}

[[maybe_unused]] const bool benchJob = platform::registerChildJob("bench-writes-rows", writesRows);

double seconds(const timeval& t)
{
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

// Processor time (user and system, or the system's part alone) of the program, or of the
// children it has waited for.
double processorSeconds(int who, bool systemOnly = false)
{
    rusage usage{};
    ::getrusage(who, &usage);
    return (systemOnly ? 0.0 : seconds(usage.ru_utime)) + seconds(usage.ru_stime);
}

struct Figures {
    std::vector<double> child, childSystem, program;
};

// Runs the job `runs` times; false when a run did not read the rows it should have.
bool measure(const char* what, const char* job, const QByteArray& input, qint64 expected = kRows)
{
    Figures f;
    for (int run = 0; run < kRuns; ++run) {
        exchange::ReplyReader reply(exchange::kMostAccessRows);
        const double children = processorSeconds(RUSAGE_CHILDREN);
        const double childrenSystem = processorSeconds(RUSAGE_CHILDREN, true);
        const double program = processorSeconds(RUSAGE_SELF);
        const exchange::ChildOutcome outcome = exchange::runChild(job, input, reply, exchange::ChildTask::Query);
        f.child.push_back(processorSeconds(RUSAGE_CHILDREN) - children);
        f.childSystem.push_back(processorSeconds(RUSAGE_CHILDREN, true) - childrenSystem);
        f.program.push_back(processorSeconds(RUSAGE_SELF) - program);
        const qint64 rows = reply.rowsRead();
        if (outcome != exchange::ChildOutcome::Finished || reply.state() != exchange::ReplyReader::State::Complete
            || rows != expected) {
            (void)std::fprintf(stderr, "%s: the child read %lld rows of %lld (outcome %d, state %d)\n", what,
                               static_cast<long long>(rows), static_cast<long long>(expected), int(outcome),
                               int(reply.state()));
            return false;
        }
    }
    std::printf("  %-32s child %.2f s of processor time (%.2f s of it in the system; median of %d), the program "
                "%.2f s to send and read\n",
                what, median(f.child), median(f.childSystem), kRuns, median(f.program));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // The children are fresh starts of this program.
    if (platform::isChildStart(argc, argv))
        return platform::runChildJob(argc, argv);
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The table and its copy in the child take more than the import's memory limit allows.
    exchange::ChildLimits limits = exchange::childLimits();
    limits.extraMemoryBytes = int64_t{4} << 30;
    limits.quietSeconds = 600.0;
    exchange::ScopedChildLimits scoped(limits);

    std::printf("answers of children, %d rows\n", kRows);
    if (!measure("the reply writer alone", "bench-writes-rows", QByteArray()))
        return 1;

    QByteArray input, columnsOnly;
    {
        exchange::AccessTable table;
        table.columns = {{QStringLiteral("Name1"), exchange::AccessKind::Text},
                         {QStringLiteral("Name2"), exchange::AccessKind::Text},
                         {QStringLiteral("Petrographie"), exchange::AccessKind::Text},
                         {QStringLiteral("Nr"), exchange::AccessKind::Integer}};
        table.rows.reserve(kRows);
        for (int i = 1; i <= kRows; ++i) {
            const QList<QVariant> values = rowValues(i);
            table.rows.emplace_back(values.begin(), values.end());
        }
        std::vector<std::pair<QString, exchange::AccessTable>> tables;
        tables.emplace_back(QStringLiteral("Proben"), std::move(table));
        input = exchange::accessquery::queryChildInput(tables, QStringLiteral("SELECT * FROM \"Proben\""));
        columnsOnly = exchange::accessquery::queryChildInput(tables, QStringLiteral("SELECT * FROM \"Proben\""), false);
    }
    if (!measure("the query child (SELECT *)", "access-query", input))
        return 1;
    // The same child asked for the columns alone: it takes its input and copies the table, and
    // sends no row.
    if (!measure("  of it, the input and its copy", "access-query", columnsOnly, 0))
        return 1;
    return 0;
}
