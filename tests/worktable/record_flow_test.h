#pragma once
// The work table with its database, plus what the record commands and the file flows reach
// beyond it: the file dialog (answered from a queue), the main window's caption and pointer, and
// record files written and read back by the names of their records.
#include "work_table_test.h"

#include "worktable/file_dialog.h"
#include "worktable/file_flows.h"

#include <QByteArray>
#include <QFile>
#include <QList>

namespace worktable::testing_support {

// Answers every dialog from the front of `answers` ("" = cancelled; cancelled when empty) and
// notes what it was shown.
class FakeFileDialog : public FileDialogService {
public:
    struct Call {
        int16_t mode;
        DateiDialogParameter parameter;
    };
    QString zeigen(int16_t mode, const DateiDialogParameter& parameter) override
    {
        calls.append({mode, parameter});
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
    QStringList answers;
    QList<Call> calls;
};

// The main window's frame: the caption it would show and its pointer changes.
class FakeFrame : public MainWindowFrame {
public:
    void FensterTitelSetzen() override
    {
        const records::Programmzustand& z = records::zustand();
        caption = z.DateiAnzeige.isEmpty()
                      ? z.ProgrammTitel
                      : z.ProgrammTitel + QStringLiteral(" - [") + z.DateiAnzeige + QStringLiteral("]");
        log << QStringLiteral("caption");
    }
    void SanduhrAn() override { log << QStringLiteral("hourglass"); }
    void SanduhrAus() override { log << QStringLiteral("pointer"); }
    QString caption;
    QStringList log;
};

// A record named `name` (Name1), live or flagged deleted.
inline records::ProbenDatensatz namedRecord(const QString& name, bool deleted = false)
{
    records::ProbenDatensatz r = sampleRecord(name, QStringLiteral("0,0 - 1,0 m"), QStringLiteral("mS, fs"));
    r.Geloescht = deleted ? records::kTrue : records::kFalse;
    return r;
}

// A record file holding `list` as records 1, 2, ... (numbers as given by position).
inline void writeRecordFile(const QString& path, const std::vector<records::ProbenDatensatz>& list)
{
    QFile::remove(path);
    records::RecordFile file;
    ASSERT_TRUE(file.open(path));
    for (std::size_t i = 0; i < list.size(); ++i) {
        records::ProbenDatensatz r = list[i];
        r.Nr = static_cast<int32_t>(i + 1);
        ASSERT_TRUE(file.write(r.Nr, r));
    }
}

// "Nr:Name1" of every record of a record file, deleted ones marked with "-".
inline QStringList recordsIn(const QString& path)
{
    QStringList names;
    records::RecordFile file;
    if (!file.open(path, records::RecordFile::Mode::ReadOnly))
        return {QStringLiteral("<unreadable>")};
    records::ProbenDatensatz r;
    for (int32_t n = 1; n <= file.count(); ++n) {
        file.read(n, r);
        names << QString::number(r.Nr) + QLatin1Char(':') + r.Name1.clean()
                     + (r.Geloescht != 0 ? QStringLiteral("-") : QString());
    }
    return names;
}

inline QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class RecordFlowTest : public WorkTableTest {
public:
    void SetUp() override
    {
        WorkTableTest::SetUp();
        records::MeldungenLaden();
        TempDatenbankAnlegen();
    }

    // The work file holds records named `names` (all live), the table shows them, `current` is
    // the current record.
    void startWith(const QStringList& names, int32_t current)
    {
        // The work file holds these records and nothing after them.
        records::ArbeitsdateiSchliessen();
        QFile::remove(records::ArbeitsdateiPfad());
        ASSERT_TRUE(records::ArbeitsdateiOeffnen());
        std::vector<records::ProbenDatensatz> list;
        for (const QString& name : names)
            list.push_back(namedRecord(name));
        writeRecords(list);
        TabelleNeuLaden();
        records::zustand().AktuellerDatensatz = current;
        controls.moves = 0;
        redraw.calls.clear();
        progress.log.clear();
    }

    // Name1 of every row of the table in table order, with its "#".
    QStringList tableNames()
    {
        QStringList names;
        for (const auto& row : query(QStringLiteral("SELECT \"#\", Name1 FROM kfTabTemp ORDER BY rowid")))
            names << row[0].toString() + QLatin1Char(':') + row[1].toString();
        return names;
    }

    QStringList workRecords() { return recordsIn(records::ArbeitsdateiPfad()); }

    // Runs the open (0) or add (-1) flow with the dialog answering `path`. Opening over changed
    // records first asks whether to save them: answered "No" here and taken out of the messages,
    // so that a test sees the flow's own ones (the question has tests of its own).
    void openFile(const QString& path, int16_t mode = 0)
    {
        const records::Programmzustand& z = records::zustand();
        const bool asks = mode == 0 && z.DatenGeaendert != 0 && z.AnzahlDatensaetze > 0;
        const qsizetype question = messages.messages.size();
        if (asks)
            messages.answers.prepend(platform::MessageAnswer::No);
        records::zustand().HinzufuegenModus = mode;
        dialogs.answers = {path};
        DateiOeffnen();
        if (asks) {
            ASSERT_GT(messages.messages.size(), question);
            EXPECT_EQ(messages.messages[question].text, QStringLiteral("Möchten Sie Änderungen speichern?"));
            messages.messages.removeAt(question);
        }
    }

    // The program's state that an open that fails must leave alone.
    struct Snapshot {
        QStringList work, table;
        int32_t count, current;
        QString aktuelleDatei, dateiAnzeige;
        int16_t changed;
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot snapshot()
    {
        const records::Programmzustand& z = records::zustand();
        return {workRecords(),   tableNames(),   z.AnzahlDatensaetze, z.AktuellerDatensatz,
                z.AktuelleDatei, z.DateiAnzeige, z.DatenGeaendert};
    }

    FakeFileDialog dialogs;
    ScopedFileDialogService scopedDialogs{dialogs};
    FakeFrame frame;
    ScopedMainWindowFrame scopedFrame{frame};
};

} // namespace worktable::testing_support
