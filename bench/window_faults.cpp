// Fault runs of the main window's file flows, driven by scripts/window_faults.sh: not a test and
// not part of the suite. One call of this program is one run of NRV-Siltavo as the program wires
// it (offscreen, the start with its lock, its scratch clean-up and its rescue of a leftover work
// file), the file dialogs answered from the command line and every message answered as a careful
// user would and printed.
//
//   bench_window_faults fill <file.SLV> <count>
//       writes <count> described records into a record file.
//   bench_window_faults run <program folder> <source.SLV> <operation> [<target>]
//       starts, opens the source (Ctrl+O), prints "READY", runs the operation, prints "DONE" and
//       ends through the end sequence. Operations: saveas (Speichern unter: the target, whose type
//       picks record file, CSV, tab text or Access exchange), save (Speichern into the source),
//       compact (deletes record 1: the work file is compacted), compute (Alle Datensätze
//       berechnen), end (nothing: the end sequence writes the resume file).
//   bench_window_faults check <program folder> [<file> ...]
//       starts, prints the live records of the resume file, of the work file as the start left
//       it and of each file named, brings the records back ("Wiederaufnahme") and prints their
//       count, lists scratch files left in the program folder and beside the files, and ends.
#include "calc/progress_service.h"
#include "gui/mainwindow/main_window.h"
#include "gui/mainwindow/program_services.h"
#include "gui/mainwindow/progress_window.h"
#include "gui/mainwindow/start.h"
#include "platform/message_service.h"
#include "platform/numbers.h"
#include "platform/program_folder.h"
#include "records/program_state.h"
#include "records/record_file.h"
#include "records/sample_record.h"
#include "worktable/file_dialog.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

#include <cstdio>
#include <random>

namespace {

// Questions get the answer that keeps records: delete and overwrite "Ja", the save question at
// the end "Nein" (the source file stays as it is), everything else its default button.
class AnsweringMessages : public platform::MessageService {
public:
    platform::MessageAnswer show(const QString& text, const QString&, platform::MessageIcon,
                                 platform::MessageButtons buttons, platform::MessageAnswer defaultButton) override
    {
        std::printf("MESSAGE %s\n", qPrintable(platform::messageTextForDisplay(text).replace(u'\n', u' ')));
        (void)std::fflush(stdout);
        if (buttons == platform::MessageButtons::Ok)
            return platform::MessageAnswer::Ok;
        if (text.contains(QStringLiteral("löschen?")) || text.contains(QStringLiteral("überschrieben")))
            return buttons == platform::MessageButtons::OkCancel ? platform::MessageAnswer::Ok
                                                                 : platform::MessageAnswer::Yes;
        if (text.startsWith(QStringLiteral("Möchten Sie Änderungen speichern?")))
            return platform::MessageAnswer::No;
        return defaultButton;
    }
};

class QueuedDialogs : public worktable::FileDialogService {
public:
    QString zeigen(int16_t, const worktable::DateiDialogParameter&) override
    {
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
    QStringList answers;
};

QString description(std::mt19937& rng)
{
    static const QStringList mains{"mS", "gS", "fS", "fG", "mG", "gG", "U", "S", "G", "T"};
    static const QStringList secondaries{"fs", "ms", "gs", "fg", "mg", "gg", "u", "t", "gu", "s", "g"};
    QStringList parts{mains.at(int(rng() % 10))};
    for (int k = int(rng() % 5); k > 0; --k)
        parts << secondaries.at(int(rng() % 11)) + QString::number(1 + rng() % 5);
    return parts.join(QLatin1Char(','));
}

int fill(const QString& path, int count)
{
    // A fixed seed, so that every run measures the same work.
    // NOLINTNEXTLINE(cert-msc51-cpp,bugprone-random-generator-seed)
    std::mt19937 rng(2024u);
    records::RecordFile file;
    QFile::remove(path);
    if (!file.open(path))
        return 1;
    for (int i = 1; i <= count; ++i) {
        records::ProbenDatensatz r;
        r.Nr = i;
        r.Datenart = 1;
        r.Name1.set(QStringLiteral("Bohrung %1").arg(1 + i / 25));
        r.Name2.set(QStringLiteral("%1,0 - %2,0 m").arg(i % 25).arg(i % 25 + 1));
        r.Petrographie.set(description(rng));
        if (!file.write(i, r))
            return 1;
    }
    return 0;
}

QStringList scratchFiles(const QString& folder)
{
    // The safe writer's "<name>.<letters>.tmp" and the compaction or import scratch file.
    static const QRegularExpression scratch(QStringLiteral("(\\.[0-9a-z]{1,5}\\.tmp|_Z1\\.TMP)$"));
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System).filter(scratch);
}

std::unique_ptr<mainwindow::HMaske> start()
{
    auto clock = std::make_shared<qint64>(0);
    mainwindow::StartSeams seams{[clock] { return *clock += 1000; }, [](QDialog&) { return 1; }};
    std::unique_ptr<mainwindow::HMaske> window = mainwindow::ProgrammStart(mainwindow::programmDienste(), seams);
    if (window)
        window->setProgramEnd([] {});
    return window;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(platform::userLocale());
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 3 && args[0] == QLatin1String("fill"))
        return fill(args[1], args[2].toInt());
    if (args.size() < 2 || (args[0] != QLatin1String("run") && args[0] != QLatin1String("check"))) {
        (void)std::fprintf(stderr, "usage: see the head of bench/window_faults.cpp\n");
        return 2;
    }

    AnsweringMessages messages;
    platform::setMessageService(&messages);
    QueuedDialogs dialogs;
    platform::setProgramFolder(args[1]);
    mainwindow::ProgressWindowService progress;
    calc::setProgressService(&progress);

    std::unique_ptr<mainwindow::HMaske> window = start();
    if (!window)
        return 3;
    // The program installs Qt's file dialog; this run answers them itself.
    worktable::setFileDialogService(&dialogs);
    records::Programmzustand& z = records::zustand();

    if (args[0] == QLatin1String("check")) {
        const QString work = records::ArbeitsdateiPfad();
        std::printf("RESUME %d\n", records::LebendeDatensaetze(records::WiederaufnahmeDateiPfad()));
        std::printf("WORK %d (count %d)\n", QFileInfo::exists(work) ? records::LebendeDatensaetze(work) : 0,
                    z.AnzahlDatensaetze);
        for (const QString& file : args.mid(2)) {
            std::printf("FILE %s %d\n", qPrintable(QFileInfo(file).fileName()),
                        QFileInfo::exists(file) ? records::LebendeDatensaetze(file) : -2);
            std::printf("SCRATCH BESIDE %s: %s\n", qPrintable(QFileInfo(file).fileName()),
                        qPrintable(scratchFiles(QFileInfo(file).absolutePath()).join(u' ')));
        }
        std::printf("SCRATCH IN PROGRAM FOLDER: %s\n", qPrintable(scratchFiles(args[1]).join(u' ')));
        if (z.AnzahlDatensaetze == 0)
            window->action(QStringLiteral("Wiederaufnahme"))->trigger();
        std::printf("AFTER RESUME %d\n", z.AnzahlDatensaetze);
        (void)std::fflush(stdout);
    } else {
        if (args.size() < 4)
            return 2;
        const QString& source = args[2];
        const QString& operation = args[3];
        dialogs.answers = {source};
        window->action(QStringLiteral("MenueOeffnen"))->trigger();
        std::printf("OPENED %d\n", z.AnzahlDatensaetze);
        std::printf("READY\n");
        (void)std::fflush(stdout);
        if (operation == QLatin1String("saveas")) {
            dialogs.answers = {args.value(4)};
            window->action(QStringLiteral("MenueSpeichernUnter"))->trigger();
        } else if (operation == QLatin1String("save")) {
            window->action(QStringLiteral("MenueSpeichern"))->trigger();
        } else if (operation == QLatin1String("compact")) {
            window->action(QStringLiteral("DSloeschen"))->trigger();
        } else if (operation == QLatin1String("compute")) {
            window->action(QStringLiteral("DSalleberechnen"))->trigger();
        }
        std::printf("DONE %d\n", z.AnzahlDatensaetze);
        (void)std::fflush(stdout);
    }
    window->close();
    std::printf("ENDED %d\n", window->beendet() ? 1 : 0);
    window.reset();
    calc::setProgressService(nullptr);
    platform::setMessageService(nullptr);
    return 0;
}
