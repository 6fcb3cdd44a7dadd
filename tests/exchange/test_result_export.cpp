// The result table export: the table's name by the clock and the locale, the SQLite file beside
// the chosen Access path, new and existing databases, two exports within one second, an empty
// work table, an apostrophe in the paths, and targets that cannot take the table.
#include "exchange/result_export.h"

#include "access_fixtures.h"
#include "exchange_test.h"
#include "platform/program_folder.h"
#include "platform/safe_file.h"
#include "support/fake_clock.h"
#include "support/named_pipe.h"
#include "worktable/work_table_test.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using namespace worktable;
using namespace exchange;
using namespace exchange::testing_support;

const QDateTime kZeitpunkt(QDate(2024, 12, 10), QTime(16, 9, 5));
const QString kName = QStringLiteral("NRV-Siltavo 1_6_17-10_12_2024 16_09_05");

class ResultExport : public WorkTableTest {
public:
    void SetUp() override
    {
        WorkTableTest::SetUp();
        records::zustand().ProgrammTitel = QStringLiteral("NRV-Siltavo 1.6.17");
        TempDatenbankAnlegen();
    }

    void fillTable(int n)
    {
        writeNumbered(n);
        TabelleNeuLaden();
    }

    QStringList tablesIn(const QString& file)
    {
        QStringList names;
        for (const auto& row : queryFile(file, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid"))
            names << row[0].toString();
        return names;
    }

    QString columnList()
    {
        QString list;
        for (int c = 0; c < kColumnCount; ++c)
            list += (c ? QStringLiteral(",") : QString()) + quotedName(c);
        return list;
    }

    QString success(const QString& name, const QString& sqlite) const
    {
        return QStringLiteral("Ergebnistabelle '") + name + QStringLiteral("' in Datenbank '") + sqlite
               + QStringLiteral("' angelegt.\rDie Datenbank ist eine SQLite-Datenbank: Access-Dateien kann das "
                                "Programm nicht schreiben.");
    }

    QDateTime now = kZeitpunkt;
    // The time of the table name; the steady milliseconds step on as the fixture's do.
    testsupport::FunctionClock clock{testsupport::steppingProgressClock(), [this] { return now; }};
    platform::ScopedClock scopedClock{clock};
};

TEST_F(ResultExport, NameOfTheResultTable)
{
    EXPECT_EQ(ergebnistabellenName(kZeitpunkt), kName);
    // Midnight: the date alone, as the date text shows it.
    EXPECT_EQ(ergebnistabellenName(QDateTime(QDate(2024, 12, 10), QTime(0, 0))),
              QStringLiteral("NRV-Siltavo 1_6_17-10_12_2024"));
    // Every ":" and "." goes, blanks and other characters of the date format stay.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString english = ergebnistabellenName(kZeitpunkt);
    QLocale::setDefault(before);
    EXPECT_EQ(english, QStringLiteral("NRV-Siltavo 1_6_17-12/10/2024 4_09_05 PM"));
}

TEST_F(ResultExport, TheSqliteFileBesideTheChosenPath)
{
    const std::vector<std::pair<QString, QString>> cases{
        {"/daten/Ergebnisse.mdb", "/daten/Ergebnisse.sqlite"},
        {"/daten/Ergebnisse.MDB", "/daten/Ergebnisse.sqlite"},
        {"/daten/Ergebnisse.accdb", "/daten/Ergebnisse.sqlite"},
        {"/da.ten/Ergebnisse", "/da.ten/Ergebnisse.sqlite"},
        {"/daten/Ergebnisse.mdb.txt", "/daten/Ergebnisse.mdb.txt.sqlite"},
    };
    for (const auto& [chosen, sqlite] : cases)
        EXPECT_EQ(ergebnisDatenbankPfad(chosen), sqlite) << chosen.toStdString();
}

TEST_F(ResultExport, ANewDatabaseGetsTheWorkTable)
{
    fillTable(3);
    records::zustand().AktuelleDatei = QStringLiteral("/daten/proben.SLV");
    records::zustand().DateiAnzeige = QStringLiteral("/daten/proben.SLV");
    const QString chosen = folder.file("Ergebnisse.mdb");
    const QString sqlite = folder.file("Ergebnisse.sqlite");

    EXPECT_TRUE(ErgebnistabelleExportieren(chosen));
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages[0].text, success(kName, sqlite));
    EXPECT_EQ(messages.messages[0].icon, platform::MessageIcon::Exclamation);
    EXPECT_EQ(messages.messages[0].title, records::ProgrammTitel());
    // The Access file is never created; nothing else is left in the folder.
    EXPECT_FALSE(QFileInfo::exists(chosen));
    EXPECT_EQ(tablesIn(sqlite), QStringList{kName});
    const QStringList files = QDir(folder.path()).entryList(QDir::Files);
    EXPECT_FALSE(files.join(' ').contains(QStringLiteral("Ergebnisse.sqlite.")));

    // The columns of kfTabTemp with their types, and its rows as they stand.
    const auto info = queryFile(sqlite, QStringLiteral("PRAGMA table_info(\"%1\")").arg(kName));
    ASSERT_EQ(info.size(), static_cast<size_t>(kColumnCount));
    for (int c = 0; c < kColumnCount; ++c) {
        EXPECT_EQ(info[static_cast<size_t>(c)][1].toString(), columnName(c));
        EXPECT_EQ(info[static_cast<size_t>(c)][2].toString(), sqlType(columns()[static_cast<size_t>(c)].type));
    }
    EXPECT_EQ(queryFile(sqlite, QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY rowid").arg(columnList(), kName)),
              tableRows());
    // The save target and the caption stay.
    EXPECT_EQ(records::zustand().AktuelleDatei, QStringLiteral("/daten/proben.SLV"));
    EXPECT_EQ(records::zustand().DateiAnzeige, QStringLiteral("/daten/proben.SLV"));
}

TEST_F(ResultExport, AnExistingDatabaseGetsOneMoreTable)
{
    fillTable(2);
    const QString chosen = folder.file("Ergebnisse.mdb");
    const QString sqlite = folder.file("Ergebnisse.sqlite");
    ASSERT_TRUE(ErgebnistabelleExportieren(chosen));

    // Within the same second: the name is taken; the second export says so and adds nothing.
    messages.messages.clear();
    fillTable(4);
    EXPECT_FALSE(ErgebnistabelleExportieren(chosen));
    EXPECT_EQ(messageTexts(), QStringList{"Die Ergebnistabelle kann nicht angelegt werden:\r" + sqlite
                                          + "\rDie Tabelle '" + kName + "' gibt es dort schon."});
    EXPECT_EQ(tablesIn(sqlite), QStringList{kName});
    EXPECT_EQ(queryFile(sqlite, QStringLiteral("SELECT \"#\" FROM \"%1\"").arg(kName)).size(), 2u);

    // A second later: a second table under the later name, the first one kept.
    messages.messages.clear();
    now = kZeitpunkt.addSecs(1);
    const QString later = QStringLiteral("NRV-Siltavo 1_6_17-10_12_2024 16_09_06");
    EXPECT_TRUE(ErgebnistabelleExportieren(chosen));
    EXPECT_EQ(messageTexts(), QStringList{success(later, sqlite)});
    EXPECT_EQ(tablesIn(sqlite), (QStringList{kName, later}));
    EXPECT_EQ(queryFile(sqlite, QStringLiteral("SELECT \"#\" FROM \"%1\"").arg(kName)).size(), 2u);
    EXPECT_EQ(queryFile(sqlite, QStringLiteral("SELECT \"#\" FROM \"%1\"").arg(later)).size(), 4u);
}

TEST_F(ResultExport, AnEmptyWorkTableGivesATableWithoutRows)
{
    fillTable(0);
    const QString sqlite = folder.file("Leer.sqlite");
    EXPECT_TRUE(ErgebnistabelleExportieren(folder.file("Leer.MDB")));
    EXPECT_EQ(queryFile(sqlite, QStringLiteral("PRAGMA table_info(\"%1\")").arg(kName)).size(),
              static_cast<size_t>(kColumnCount));
    EXPECT_TRUE(queryFile(sqlite, QStringLiteral("SELECT * FROM \"%1\"").arg(kName)).empty());
}

TEST_F(ResultExport, AnExistingAccessFileIsNeverTouched)
{
    fillTable(1);
    const QString chosen = folder.file("Nordwind.mdb");
    const QByteArray access = readBytes(jet3File());
    writeBytes(chosen, access);
    EXPECT_TRUE(ErgebnistabelleExportieren(chosen));
    EXPECT_EQ(readBytes(chosen), access);
    EXPECT_EQ(tablesIn(folder.file("Nordwind.sqlite")), QStringList{kName});
}

TEST_F(ResultExport, AnApostropheInThePathsIsJustACharacter)
{
    // The program folder (and with it the temporary database) and the target both hold one.
    workTable().close();
    QDir(folder.path()).mkpath(QStringLiteral("Peter's Programm"));
    platform::setProgramFolder(folder.file("Peter's Programm"));
    records::ProgrammzustandStandard();
    records::zustand().ProgrammTitel = QStringLiteral("NRV-Siltavo 1.6.17");
    TempDatenbankAnlegen();
    ASSERT_TRUE(tempDatabasePath().contains('\''));
    fillTable(2);
    const QString chosen = folder.file("Peter's Programm/O'Brien.mdb");
    EXPECT_TRUE(ErgebnistabelleExportieren(chosen));
    EXPECT_EQ(messageTexts(), QStringList{success(kName, folder.file("Peter's Programm/O'Brien.sqlite"))});
    EXPECT_EQ(
        queryFile(folder.file("Peter's Programm/O'Brien.sqlite"), QStringLiteral("SELECT * FROM \"%1\"").arg(kName))
            .size(),
        2u);
}

// The database beside the chosen path exists and a named pipe lies under its journal name: the
// export ends with its one message instead of waiting on the pipe, and the database keeps its
// tables.
TEST_F(ResultExport, AJournalNameHoldingAPipeGivesAMessage)
{
    fillTable(2);
    const QString chosen = folder.file("Ziel.mdb");
    const QString sqlite = folder.file("Ziel.sqlite");
    ASSERT_TRUE(ErgebnistabelleExportieren(chosen));
    now = kZeitpunkt.addSecs(1);
    const QString journal = sqlite + QStringLiteral("-journal");
    ASSERT_TRUE(makeNamedPipe(journal));
    messages.messages.clear();
    {
        PipeWatch watch(journal);
        EXPECT_FALSE(ErgebnistabelleExportieren(chosen));
        EXPECT_FALSE(watch.waited());
    }
    EXPECT_EQ(messageTexts(), QStringList{"Die Ergebnistabelle kann nicht angelegt werden:\r" + sqlite
                                          + "\rEine Datei der Datenbank kann nicht geöffnet werden:\r" + journal + "\r"
                                          + platform::notARegularFileText()});
    ASSERT_TRUE(QFile::remove(journal));
    EXPECT_EQ(tablesIn(sqlite), QStringList{kName});
}

TEST_F(ResultExport, TargetsThatCannotTakeTheTable)
{
    fillTable(1);
    const QString text = folder.file("Notizen.sqlite");
    writeBytes(text, "keine Datenbank\r\n");
    struct Case {
        QString chosen;
        QString sqlite;
        QString reason;
    };
    const std::vector<Case> cases{
        {folder.file("Notizen.mdb"), text, "Die Datei ist keine SQLite-Datenbank."},
        {folder.file("fehlt/Ergebnisse.mdb"), folder.file("fehlt/Ergebnisse.sqlite"),
         "Die Datei kann nicht angelegt werden: "},
    };
    for (const Case& c : cases) {
        messages.messages.clear();
        EXPECT_FALSE(ErgebnistabelleExportieren(c.chosen));
        ASSERT_EQ(messages.messages.size(), 1);
        EXPECT_TRUE(messages.messages[0].text.startsWith("Die Ergebnistabelle kann nicht angelegt werden:\r" + c.sqlite
                                                         + "\r" + c.reason))
            << messages.messages[0].text.toStdString();
    }
    EXPECT_EQ(readBytes(text), QByteArray("keine Datenbank\r\n"));
    EXPECT_FALSE(QFileInfo::exists(folder.file("fehlt")));

    // The temporary database gone: the new file is not created, no scratch file is left.
    messages.messages.clear();
    workTable().close();
    QFile::remove(tempDatabasePath());
    EXPECT_FALSE(ErgebnistabelleExportieren(folder.file("Neu.mdb")));
    EXPECT_EQ(messages.messages.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(folder.file("Neu.sqlite")));
    for (const QString& f : QDir(folder.path()).entryList(QDir::Files))
        EXPECT_FALSE(f.startsWith(QStringLiteral("Neu.sqlite"))) << f.toStdString();

    // An empty path: nothing happens.
    messages.messages.clear();
    EXPECT_FALSE(ErgebnistabelleExportieren(QString()));
    EXPECT_TRUE(messages.messages.isEmpty());
}

} // namespace
