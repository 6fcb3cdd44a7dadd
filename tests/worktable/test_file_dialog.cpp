// The open and save dialogs: the filter list with the requested type first, the initial name and
// default extension, the type memory of the chosen file, the cut of a save path ending in ".*",
// and the question before an existing file other than an Access database is replaced.
#include "record_flow_test.h"

#include "worktable/file_dialog.h"
#include "worktable/file_flows.h"

#include <QDir>

namespace {

using namespace worktable;
using worktable::testing_support::RecordFlowTest;

// The descriptions of the filter entries in order.
QStringList descriptions(const QString& filter)
{
    QStringList list;
    for (const auto& entry : filterEntries(filter))
        list << entry.first;
    return list;
}

const QString kSlv = QStringLiteral("Siltavo-Datei (*.SLV)");
const QString kCsv = QStringLiteral("MS EXCEL-Austauschdatei (*.CSV)");
const QString kTxt = QStringLiteral("Tab-Text-Datei (*.TXT)");
const QString kMdb = QStringLiteral("MS ACCESS-Datenbank (*.MDB)");
const QString kAlle = QStringLiteral("Alle Dateien (*.*)");

using FileDialogs = RecordFlowTest;

TEST_F(FileDialogs, FilterListsPutTheRequestedTypeFirst)
{
    struct Case {
        int16_t mode;
        const char* typ;
        QStringList entries;
    };
    const Case cases[] = {
        {1, "CSV", {kCsv, kSlv, kTxt, kMdb, kAlle}},
        {1, "SLV", {kSlv, kCsv, kTxt, kMdb, kAlle}},
        {1, "TXT", {kTxt, kSlv, kCsv, kMdb, kAlle}},
        {1, "MDB", {kMdb, kSlv, kCsv, kTxt, kAlle}},
        // Compared in upper case; the initial name keeps the type as passed.
        {1, "slv", {kSlv, kCsv, kTxt, kMdb, kAlle}},
        // None of the four: the four in their order.
        {1, "DAT", {kSlv, kCsv, kTxt, kMdb, kAlle}},
        // The save dialog offers no "all files".
        {2, "MDB", {kMdb, kSlv, kCsv, kTxt}},
        {2, "SLV", {kSlv, kCsv, kTxt, kMdb}},
        {3, "TXT", {kTxt, kSlv, kCsv, kMdb}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + c.typ);
        DateiDialogParameter p;
        DateifilterBilden(c.mode, QString::fromLatin1(c.typ), p);
        EXPECT_EQ(descriptions(p.Filter), c.entries);
        EXPECT_EQ(p.FileName, QStringLiteral("*.") + QString::fromLatin1(c.typ));
        EXPECT_EQ(p.DefaultExt, QString::fromLatin1(c.typ));
        EXPECT_EQ(p.FilterIndex, 0);
        EXPECT_EQ(p.Flags, 0);
    }

    // The entries as the platform dialog gets them: text NUL pattern NUL ..., a closing NUL.
    DateiDialogParameter p;
    DateifilterBilden(1, QStringLiteral("CSV"), p);
    const QChar nul(u'\0');
    EXPECT_EQ(p.Filter, kCsv + nul + "*.CSV" + nul + kSlv + nul + "*.SLV" + nul + kTxt + nul + "*.TXT" + nul + kMdb
                            + nul + "*.MDB" + nul + kAlle + nul + "*.*" + nul + nul);
    DateifilterBilden(2, QStringLiteral("MDB"), p);
    EXPECT_TRUE(p.Filter.endsWith(QStringLiteral("*.TXT") + nul + nul));
}

TEST_F(FileDialogs, TheDialogGetsModeTitleAndFilterAndReturnsThePathWithoutOuterBlanks)
{
    dialogs.answers = {QStringLiteral("  /daten/probe.slv  ")};
    EXPECT_EQ(DateiDialog(1, QStringLiteral("SLV"), QStringLiteral("Siltavo-Datei öffnen")),
              QStringLiteral("/daten/probe.slv"));
    ASSERT_EQ(dialogs.calls.size(), 1);
    EXPECT_EQ(dialogs.calls[0].mode, 1);
    EXPECT_EQ(dialogs.calls[0].parameter.DialogTitle, QStringLiteral("Siltavo-Datei öffnen"));
    EXPECT_EQ(dialogs.calls[0].parameter.FileName, QStringLiteral("*.SLV"));
    EXPECT_EQ(dialogs.calls[0].parameter.InitDir, QString());
    EXPECT_EQ(descriptions(dialogs.calls[0].parameter.Filter).first(), kSlv);
}

TEST_F(FileDialogs, TheChosenFileSetsTheTypeMemoryByItsEndingInUpperOrLowerCase)
{
    struct Case {
        const char* chosen;
        int16_t expected; // DateitypWahl[0] afterwards, starting from 3 (TXT)
    };
    const Case cases[] = {
        {"/d/probe.csv", 2},
        {"/d/PROBE.CSV", 2},
        {"/d/probe.slv", 4},
        {"/d/probe.MDB", 1},
        {"/d/probe.txt", 3},
        {"/d/probe.Csv", 3}, // mixed case: unchanged
        {"/d/probe.dat", 3}, // another type (chosen through "all files"): unchanged
        {"", 3},             // cancelled: unchanged
    };
    for (const Case& c : cases) {
        for (int16_t mode : {int16_t(1), int16_t(2)}) {
            SCOPED_TRACE(std::string(c.chosen) + " mode " + std::to_string(mode));
            tabellenzustand().DateitypWahl = {3, 0};
            dialogs.answers = {QString::fromLatin1(c.chosen)};
            EXPECT_EQ(DateiDialog(mode, QStringLiteral("SLV"), QString()), QString::fromLatin1(c.chosen));
            EXPECT_EQ(tabellenzustand().DateitypWahl[0], c.expected);
            EXPECT_EQ(tabellenzustand().DateitypWahl[1], 0); // the save flow's own
        }
    }
}

TEST_F(FileDialogs, ASavePathEndingInDotStarLosesIt)
{
    dialogs.answers = {folder.file(QStringLiteral("probe.*"))};
    EXPECT_EQ(DateiDialog(2, QStringLiteral("SLV"), QString()), folder.file(QStringLiteral("probe")));
    // The type memory looked at the uncut path.
    EXPECT_EQ(tabellenzustand().DateitypWahl[0], 0);
    // Only the save dialog cuts; in the open dialog the name stays a pattern, which names no file.
    dialogs.answers = {folder.file(QStringLiteral("probe.*"))};
    EXPECT_EQ(DateiDialog(1, QStringLiteral("SLV"), QString()), QString());
}

// A name that is empty or a pattern names no file: the save flow writes nothing (never a file
// named "*.SLV") and keeps its target; the open flow opens nothing.
TEST_F(FileDialogs, AnEmptyOrPatternNameSavesAndOpensNothing)
{
    writeNumbered(2);
    records::zustand().DatenGeaendert = -1;
    for (const QString& path :
         {folder.file("*.SLV"), folder.file("probe?.slv"), folder.file("*.*"), folder.path() + "/"}) {
        SCOPED_TRACE(path.toStdString());
        dialogs.answers = {path};
        EXPECT_EQ(DateiDialog(2, QStringLiteral("SLV"), QString()), QString());
        dialogs.answers = {path};
        EXPECT_FALSE(DateiSpeichern(-1));
        EXPECT_TRUE(records::zustand().AktuelleDatei.isEmpty());
        dialogs.answers = {path};
        EXPECT_EQ(DateiDialog(1, QStringLiteral("SLV"), QString()), QString());
    }
    EXPECT_TRUE(QDir(folder.path()).entryList({"*.SLV", "*.slv", "probe*"}, QDir::Files).isEmpty());
    EXPECT_TRUE(messages.messages.isEmpty());
}

TEST_F(FileDialogs, AnExistingFileIsReplacedOnlyAfterTheQuestion)
{
    const QString slv = folder.file(QStringLiteral("probe.slv"));
    const QString mdb = folder.file(QStringLiteral("ergebnis.mdb"));
    testing_support::writeRecordFile(slv, {testing_support::namedRecord(QStringLiteral("alt"))});
    testing_support::writeRecordFile(mdb, {});

    // No: the dialog comes again with the same title, filter and name; Yes: the path.
    dialogs.answers = {slv, slv};
    messages.answers = {platform::MessageAnswer::No, platform::MessageAnswer::Yes};
    EXPECT_EQ(DateiDialog(2, QStringLiteral("SLV"), QStringLiteral("Siltavo-Datei speichern")), slv);
    ASSERT_EQ(dialogs.calls.size(), 2);
    EXPECT_EQ(dialogs.calls[1].parameter.DialogTitle, dialogs.calls[0].parameter.DialogTitle);
    EXPECT_EQ(dialogs.calls[1].parameter.Filter, dialogs.calls[0].parameter.Filter);
    EXPECT_EQ(dialogs.calls[1].parameter.FileName, dialogs.calls[0].parameter.FileName);
    ASSERT_EQ(messages.messages.size(), 2);
    const auto& question = messages.messages[0];
    EXPECT_EQ(question.text,
              slv + QStringLiteral("\rbesteht bereits.\r\rMöchten Sie, dass diese Datei überschrieben wird?"));
    EXPECT_EQ(question.title, QStringLiteral("NRV-Siltavo"));
    EXPECT_EQ(question.icon, platform::MessageIcon::Exclamation);
    EXPECT_EQ(question.buttons, platform::MessageButtons::YesNo);
    EXPECT_EQ(question.defaultButton, platform::MessageAnswer::No);

    // No, then the dialog cancelled: nothing is chosen.
    messages.messages.clear();
    dialogs.answers = {slv, QString()};
    messages.answers = {platform::MessageAnswer::No};
    EXPECT_EQ(DateiDialog(2, QStringLiteral("SLV"), QString()), QString());

    // An Access database gets a table added: no question; nor in the open dialog.
    messages.messages.clear();
    dialogs.answers = {mdb, slv};
    EXPECT_EQ(DateiDialog(2, QStringLiteral("MDB"), QString()), mdb);
    EXPECT_EQ(DateiDialog(1, QStringLiteral("SLV"), QString()), slv);
    EXPECT_TRUE(messages.messages.isEmpty());
}

TEST_F(FileDialogs, WithoutADialogServiceEveryDialogCountsAsCancelled)
{
    setFileDialogService(nullptr);
    tabellenzustand().DateitypWahl = {2, 0};
    EXPECT_EQ(DateiDialog(1, QStringLiteral("SLV"), QString()), QString());
    EXPECT_EQ(tabellenzustand().DateitypWahl[0], 2);
    setFileDialogService(&dialogs);
}

TEST_F(FileDialogs, TypeCodesOfTextsAndPaths)
{
    EXPECT_EQ(typCode(QStringLiteral("SLV")), kTypSLV);
    EXPECT_EQ(typCode(QStringLiteral("slv")), 0); // texts are compared exactly
    EXPECT_EQ(typCode(QStringLiteral(" SLV")), 0);
    EXPECT_EQ(typCodeOfPath(QStringLiteral("/d/probe.Slv")), kTypSLV);
    EXPECT_EQ(typCodeOfPath(QStringLiteral("/d/probe.csv")), kTypCSV);
    EXPECT_EQ(typCodeOfPath(QStringLiteral("/d/probe.tx")), 0);
    EXPECT_EQ(typText(kTypMDB), QStringLiteral("MDB"));
    EXPECT_EQ(typText(0), QString());
}

} // namespace
