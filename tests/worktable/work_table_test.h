#pragma once
// A program folder with a work file and the temporary database for the work table tests: the
// table view, the redraw, the progress window and the message boxes are fakes that record what
// the work table does to them; the database is read back through a connection of its own.
#include "calc/progress_service.h"
#include "platform/message_service.h"
#include "records/program_state.h"
#include "records/record_file.h"
#include "records/sample_record.h"
#include "settings/settings.h"
#include "support/fake_progress.h"
#include "support/temp_program_folder.h"
#include "worktable/columns.h"
#include "worktable/grid_sync.h"
#include "worktable/table_state.h"
#include "worktable/temp_database.h"
#include "worktable/row_writing.h"
#include "worktable/window_services.h"
#include "worktable/work_table.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace worktable::testing_support {

// The table view as the work table drives it: a current cell, the captions and the edit box.
// Moving the current row runs the row change handling, as the real view does.
class FakeControls : public TableControls {
public:
    void setCaption(const QString& c) override { caption = c; }
    int currentRow() const override { return row; }
    int currentColumn() const override { return column; }
    void setCurrentRow(int r) override
    {
        row = r;
        if (column < 0)
            column = 0;
        ++moves;
        TabellenPositionGeaendert();
    }
    float columnWidthTwips(int c) const override { return widths[static_cast<size_t>(c)]; }
    void setColumnWidthTwips(int c, float twips) override { widths[static_cast<size_t>(c)] = twips; }
    void setRecordLabel(const QString& text) override { recordLabel = text; }
    void setFieldHint(const QString& text, int32_t colour) override
    {
        hint = text;
        hintColour = colour;
    }
    void openEditBox(const QString& text) override
    {
        editOpen = true;
        editText = text;
    }
    void closeEditBox() override
    {
        editOpen = false;
        editText.clear();
    }
    QString editBoxText() const override { return editText; }

    // The user moves to a cell.
    void moveTo(int r, int c)
    {
        row = r;
        column = c;
        TabellenPositionGeaendert();
    }

    int row = -1, column = -1, moves = 0;
    QString caption, recordLabel, hint, editText;
    int32_t hintColour = -1;
    bool editOpen = false;
    std::array<float, kColumnCount> widths{};
};

class FakeRedraw : public SheetRedraw {
public:
    void MauspunkteLoeschen() override { calls << QStringLiteral("MauspunkteLoeschen"); }
    void BlattZeichnen(int16_t ziel) override { calls << QStringLiteral("BlattZeichnen %1").arg(ziel); }
    QStringList calls;
};

// A record with its three input texts and some results.
inline records::ProbenDatensatz sampleRecord(const QString& name1, const QString& name2, const QString& petro)
{
    records::ProbenDatensatz r;
    r.Datenart = 1;
    r.Name1.set(name1);
    r.Name2.set(name2);
    r.Petrographie.set(petro);
    return r;
}

class WorkTableTest : public ::testing::Test {
public:
    void SetUp() override
    {
        records::resetZustand();
        settings::resetEinstellungen();
        resetTabellenzustand();
        records::ProgrammzustandStandard();
        records::zustand().ProgrammTitel = QStringLiteral("NRV-Siltavo");
        ASSERT_TRUE(records::ArbeitsdateiOeffnen());
    }
    void TearDown() override
    {
        workTable().close();
        if (QSqlDatabase::contains(kReader))
            QSqlDatabase::removeDatabase(kReader);
        records::resetZustand();
        settings::resetEinstellungen();
        resetTabellenzustand();
    }

    // Writes the records as records 1, 2, ... of the work file and sets the count.
    void writeRecords(const std::vector<records::ProbenDatensatz>& list)
    {
        for (std::size_t i = 0; i < list.size(); ++i) {
            records::ProbenDatensatz r = list[i];
            r.Nr = static_cast<int32_t>(i + 1);
            ASSERT_TRUE(records::Arbeitsdatei().write(r.Nr, r));
        }
        records::zustand().AnzahlDatensaetze = static_cast<int32_t>(list.size());
    }

    // n records named "Probe i" / "T i" / "mS, fs".
    void writeNumbered(int n)
    {
        std::vector<records::ProbenDatensatz> list;
        for (int i = 1; i <= n; ++i)
            list.push_back(sampleRecord(QStringLiteral("Probe %1").arg(i), QStringLiteral("T %1").arg(i),
                                        QStringLiteral("mS, fs")));
        writeRecords(list);
    }

    records::ProbenDatensatz stored(int32_t n)
    {
        records::ProbenDatensatz r;
        EXPECT_TRUE(records::Arbeitsdatei().read(n, r));
        return r;
    }

    // The database file read through a connection of its own: every row of a query.
    std::vector<std::vector<QVariant>> query(const QString& sql) { return queryFile(tempDatabasePath(), sql); }

    // Every row of a query on any SQLite file, read through the same connection.
    std::vector<std::vector<QVariant>> queryFile(const QString& file, const QString& sql)
    {
        std::vector<std::vector<QVariant>> rows;
        {
            QSqlDatabase db = QSqlDatabase::contains(kReader)
                                  ? QSqlDatabase::database(kReader)
                                  : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kReader);
            db.setDatabaseName(file);
            EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
            QSqlQuery q(db);
            EXPECT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
            while (q.next()) {
                std::vector<QVariant> row;
                for (int c = 0; c < q.record().count(); ++c)
                    row.push_back(q.value(c));
                rows.push_back(row);
            }
            q.finish();
            db.close();
        }
        return rows;
    }

    // The texts of the messages shown so far.
    QStringList messageTexts() const
    {
        QStringList texts;
        for (const auto& m : messages.messages)
            texts << m.text;
        return texts;
    }

    // Every row of kfTabTemp in table order, all 73 columns.
    std::vector<std::vector<QVariant>> tableRows()
    {
        QString list;
        for (int c = 0; c < kColumnCount; ++c)
            list += (c ? QStringLiteral(",") : QString()) + quotedName(c);
        return query(QStringLiteral("SELECT ") + list + QStringLiteral(" FROM kfTabTemp ORDER BY rowid"));
    }

    std::vector<int> numbersInTable()
    {
        std::vector<int> numbers;
        for (const auto& row : query(QStringLiteral("SELECT \"#\" FROM kfTabTemp ORDER BY rowid")))
            numbers.push_back(row[0].toInt());
        return numbers;
    }

    // Runs a statement on the database file through the reading connection.
    void execute(const QString& sql) { query(sql); }

    static inline const QString kReader = QStringLiteral("worktable_test_reader");

    TempProgramFolder folder;
    FakeControls controls;
    ScopedTableControls scopedControls{controls};
    FakeRedraw redraw;
    ScopedSheetRedraw scopedRedraw{redraw};
    testsupport::FakeProgress progress;
    calc::ScopedProgressService scopedProgress{progress};
    platform::RecordingMessageService messages;
    platform::ScopedMessageService scopedMessages{messages};
};

} // namespace worktable::testing_support
