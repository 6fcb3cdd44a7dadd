#pragma once
// A main window for tests: a temporary program folder, recorded message boxes, services that
// log every call, the notice answered at once, and the program's end counted instead of done.
#include "gui/kit/controls.h"
#include "gui/mainwindow/main_window.h"
#include "gui/mainwindow/program_services.h"
#include "gui/kit/twips.h"
#include "platform/message_service.h"
#include "platform/program_folder.h"
#include "records/program_state.h"
#include "records/record_file.h"
#include "settings/initialisation.h"
#include "settings/settings.h"
#include "support/temp_program_folder.h"
#include "support/window_wait.h"
#include "worktable/file_dialog.h"
#include "worktable/window_services.h"
#include "worktable/work_table.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QStringList>
#include <QTest>

#include <initializer_list>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>

// Texts in failure messages as text.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace kit {
inline void PrintTo(const TwipsRect& r, std::ostream* os)
{
    *os << r.left << ", " << r.top << "; " << r.width << " x " << r.height;
}
} // namespace kit

namespace maintest {

// Answers the file dialogs from a queue ("" or an empty queue: cancelled) and counts them.
class QueuedFileDialogs : public worktable::FileDialogService {
public:
    QString zeigen(int16_t mode, const worktable::DateiDialogParameter&) override
    {
        modes << mode;
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
    QStringList answers;
    QList<int16_t> modes;
};

// Services whose every call is written to `log` ("TabelleNeuLaden", "BlattZeichnen 2",
// "DateiOeffnen mode=-1", ...).
inline mainwindow::MainWindowServices loggingServices(QStringList& log)
{
    mainwindow::MainWindowServices s;
    const auto plain = [&log](const char* name) { return [&log, name] { log << QString::fromLatin1(name); }; };
    const auto number = [&log](const char* name) {
        return [&log, name](int n) { log << QString::fromLatin1(name) + QLatin1Char(' ') + QString::number(n); };
    };
    s.TempDatenbankAnlegen = plain("TempDatenbankAnlegen");
    s.TabelleNeuLaden = plain("TabelleNeuLaden");
    s.TabelleLeeren = plain("TabelleLeeren");
    s.DatensatzAnzeigen = number("DatensatzAnzeigen");
    s.StatusleisteAktualisieren = plain("StatusleisteAktualisieren");
    s.MauspunkteLoeschen = plain("MauspunkteLoeschen");
    s.BlattZeichnen = number("BlattZeichnen");
    s.DateiOeffnen = [&log] {
        log << QStringLiteral("DateiOeffnen mode=") + QString::number(records::zustand().HinzufuegenModus);
    };
    s.DateiSpeichern = number("DateiSpeichern");
    s.SeiteneinrichtungZeigen = number("SeiteneinrichtungZeigen");
    s.DatensatzNeu = plain("DatensatzNeu");
    s.DatensatzLoeschen = plain("DatensatzLoeschen");
    s.DatensatzBerechnen = plain("DatensatzBerechnen");
    s.AlleDatensaetzeBerechnen = plain("AlleDatensaetzeBerechnen");
    s.AusschnittKopieren = plain("AusschnittKopieren");
    s.GrafikKopieren = plain("GrafikKopieren");
    s.ErsterDatensatz = plain("ErsterDatensatz");
    s.LetzterDatensatz = plain("LetzterDatensatz");
    s.GeheZuDatensatzNummerZeigen = plain("GeheZuDatensatzNummerZeigen");
    s.EinstellungenDateiZeigen = plain("EinstellungenDateiZeigen");
    s.EinstellungenVorbehandlungZeigen = plain("EinstellungenVorbehandlungZeigen");
    s.EinstellungenKomponentenerkennungZeigen = plain("EinstellungenKomponentenerkennungZeigen");
    s.EinstellungenBerechnungZeigen = plain("EinstellungenBerechnungZeigen");
    s.EinstellungenParameterberechnungenZeigen = plain("EinstellungenParameterberechnungenZeigen");
    s.EinstellungenKopfBeschriftungZeigen = plain("EinstellungenKopfBeschriftungZeigen");
    s.EinstellungenDatenblattZeigen = plain("EinstellungenDatenblattZeigen");
    s.EinstellungenDiagrammZeigen = plain("EinstellungenDiagrammZeigen");
    s.HilfeseiteOeffnen = [&log](const QString& page) { log << QStringLiteral("Hilfe ") + page; };
    s.SupportZeigen = plain("SupportZeigen");
    s.UpdateSeiteOeffnen = plain("UpdateSeiteOeffnen");
    s.WebseiteOeffnen = plain("WebseiteOeffnen");
    s.FeedbackSeiteOeffnen = plain("FeedbackSeiteOeffnen");
    s.ZoomPlus = plain("ZoomPlus");
    s.ZoomMinus = plain("ZoomMinus");
    s.ZoomZuruecksetzen = plain("ZoomZuruecksetzen");
    s.EingabeBestaetigen = plain("EingabeBestaetigen");
    s.EingabeVerwerfen = plain("EingabeVerwerfen");
    return s;
}

// A record with a name, for the record files of the tests.
inline records::ProbenDatensatz sampleRecord(int32_t nr, const QString& name, int16_t deleted = 0)
{
    records::ProbenDatensatz r;
    r.Nr = nr;
    r.Geloescht = deleted;
    r.Name1.set(name);
    r.Petrographie.set(QStringLiteral("mS, fs, g'"));
    return r;
}

// The program folder is `path` (a small disk of a test) while the object lives; afterwards the
// work table and the work file are closed and `back` is the program folder again.
class ProgramFolderElsewhere {
public:
    ProgramFolderElsewhere(const QString& path, QString back) : back_(std::move(back))
    {
        platform::setProgramFolder(path);
        settings::ProgrammInitialisieren();
    }
    ~ProgramFolderElsewhere()
    {
        worktable::workTable().close();
        records::ArbeitsdateiSchliessen();
        platform::setProgramFolder(back_);
        settings::ProgrammInitialisieren();
    }
    ProgramFolderElsewhere(const ProgramFolderElsewhere&) = delete;
    ProgramFolderElsewhere& operator=(const ProgramFolderElsewhere&) = delete;

private:
    QString back_;
};

// Writes records into a record file (a missing file is created).
inline void writeRecordFile(const QString& path, const QList<records::ProbenDatensatz>& list)
{
    records::RecordFile file;
    ASSERT_TRUE(file.open(path));
    for (qsizetype i = 0; i < list.size(); ++i)
        ASSERT_TRUE(file.write(int32_t(i + 1), list[i]));
    file.close();
}

// The names of the records of a record file, in file order.
inline QStringList recordNames(const QString& path)
{
    QStringList names;
    records::RecordFile file;
    if (!file.open(path, records::RecordFile::Mode::ReadOnly))
        return names;
    records::ProbenDatensatz r;
    for (int32_t n = 1; n <= file.count(); ++n) {
        file.read(n, r);
        names << QString::number(r.Nr) + QLatin1Char(':') + r.Name1.clean();
    }
    return names;
}

// The folder for pictures that tests render: test-output beside the build's bin folder.
inline QString testOutputFolder()
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../test-output");
    QDir().mkpath(folder);
    return QDir(folder).absolutePath();
}

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings::resetEinstellungen();
        records::resetZustand();
        settings::ProgrammInitialisieren();
    }

    void TearDown() override
    {
        window.reset();
        scopedDialogs.reset();
        records::resetZustand();
        settings::resetEinstellungen();
    }

    // Builds the window, runs its load sequence and shows it at its design size, active.
    mainwindow::HMaske& open() { return build(loggingServices(log)); }

    // The main window with the program's operations; file dialogs answered from `dialogs`.
    mainwindow::HMaske& openProgram()
    {
        // The program installs Qt's file dialog with its services: the queue takes its place after.
        mainwindow::MainWindowServices services = mainwindow::programmDienste();
        scopedDialogs.reset();
        scopedDialogs.emplace(dialogs);
        return build(std::move(services));
    }

    // The window with the program's own operations in the places named; every other service
    // logs. The work table's redraw and the file dialogs that the program installs are taken out
    // again: they are not part of these tests.
    mainwindow::HMaske&
    openWith(std::initializer_list<std::function<void()> mainwindow::MainWindowServices::*> operations)
    {
        mainwindow::HMaske& w = open();
        const mainwindow::MainWindowServices program = mainwindow::programmDienste();
        worktable::setSheetRedraw(nullptr);
        worktable::setFileDialogService(nullptr);
        for (auto operation : operations)
            w.services().*operation = program.*operation;
        return w;
    }

    // Runs `answer` on the next modal dialog once it is shown.
    static void whenShown(const std::function<void(QDialog&)>& answer)
    {
        testsupport::runInEventLoop([answer] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            answer(*dialog);
        });
    }

    mainwindow::HMaske& build(mainwindow::MainWindowServices services)
    {
        window = std::make_unique<mainwindow::HMaske>(std::move(services), answerModal());
        window->setProgramEnd([this] { ++programEnds; });
        window->Laden();
        show();
        return *window;
    }

    void show()
    {
        window->show();
        window->setFenstergroesse(mainwindow::kHMaskeBreite, mainwindow::kHMaskeHoehe);
        window->activateWindow();
        EXPECT_TRUE(testsupport::becomesActive(window.get()));
        log.clear();
    }

    // Modal windows are recorded by name and answered at once, or by `onModal` when set.
    kit::ModalShow answerModal()
    {
        return [this](QDialog& dialog) {
            modals << dialog.objectName();
            if (onModal)
                return onModal(dialog);
            return int(QDialog::Accepted);
        };
    }

    TempProgramFolder folder;
    platform::RecordingMessageService messages;
    platform::ScopedMessageService scopedMessages{messages};
    QStringList log;
    QStringList modals;
    std::function<int(QDialog&)> onModal;
    int programEnds = 0;
    std::unique_ptr<mainwindow::HMaske> window;
    QueuedFileDialogs dialogs;
    std::optional<worktable::ScopedFileDialogService> scopedDialogs;
};

} // namespace maintest
