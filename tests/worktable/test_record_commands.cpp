// The record commands over the work file, the work table and the picture: a new empty record,
// deleting with its question and the compaction (scratch file, renumbering, the current record
// clamped), first and last record, going to a typed number, and a compaction that cannot write.
#include "record_flow_test.h"

#include "platform/program_folder.h"
#include "platform/safe_file.h"
#include "support/small_tmpfs.h"
#include "worktable/record_commands.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

using namespace worktable;
using worktable::testing_support::RecordFlowTest;

// One-letter names that differ from the numbers let a "number:name" entry such as "3:D" show both
// the new number and which of the original records now carries it.
const QStringList kFuenf{"A", "B", "C", "D", "E"};

// The fixture base supplies the recorded doubles: messages with their scripted answers, controls
// for the view, redraw for the picture. A test sets up with startWith, runs one command, and then
// checks that the work file, the table, the program state and the view agree. Checking only one of
// them would miss a command that updates the file but not the table.
class RecordCommands : public RecordFlowTest {
public:
    // What one complete drawing leaves in the redraw log, in this order. Comparing the whole log
    // with it proves that exactly one drawing took place, so a second one fails the test just as a
    // missing one does.
    QStringList redrawOnce() const { return {"MauspunkteLoeschen", "BlattZeichnen 2"}; }
};

TEST_F(RecordCommands, NewRecordOnAnEmptyWorkFile)
{
    // Each column gets a width of its own, 100 plus its index, so a width that was reset or moved
    // to another column would show. Column 72 must therefore still be 172 at the end.
    for (int c = 0; c < kColumnCount; ++c)
        controls.widths[static_cast<size_t>(c)] = 100.0f + static_cast<float>(c);
    DatensatzNeu();

    const records::Programmzustand& z = records::zustand();
    EXPECT_EQ(z.AnzahlDatensaetze, 1);
    EXPECT_EQ(z.AktuellerDatensatz, 1);
    // Flags of the program state are integers, with -1 for set and 0 for not set. A comparison
    // with 1 would fail here.
    EXPECT_EQ(z.DatenGeaendert, -1);
    const records::ProbenDatensatz r = stored(1);
    EXPECT_EQ(r.Nr, 1);
    EXPECT_EQ(r.Datenart, 1);
    EXPECT_EQ(r.Berechnet, 0);
    EXPECT_EQ(r.Geloescht, 0);
    // Every text blank (written, not NUL), every number 0.
    const QString blanks(records::kTextSize, QLatin1Char(' '));
    for (const records::Text255* t : {&r.Name1, &r.Name2, &r.Petrographie, &r.Vorbehandlung, &r.Programmhinweis,
                                      &r.PhiKlassen[15], &r.TexteReserve[5]})
        EXPECT_EQ(t->raw(), blanks);
    EXPECT_EQ(r.kf, 0.0f);
    EXPECT_EQ(r.Anteil(0, records::VarianteMittel), 0.0f);

    // One row with "#" 1 and nothing else; the view stands on it.
    const auto rows = tableRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].toInt(), 1);
    for (int c = 1; c < kColumnCount; ++c)
        EXPECT_TRUE(rows[0][static_cast<size_t>(c)].isNull()) << c;
    // Rows count from 0 and records from 1, so record n stands in row n - 1 throughout these
    // tests.
    EXPECT_EQ(controls.row, 0);
    EXPECT_EQ(controls.caption, QStringLiteral("Datensatz 1 von 1"));
    // The row change does not redraw; the command draws once; the widths survive.
    EXPECT_EQ(redraw.calls, redrawOnce());
    EXPECT_EQ(tabellenzustand().TabelleWirdGeaendert, 0);
    EXPECT_EQ(controls.widths[72], 172.0f);
}

TEST_F(RecordCommands, NewRecordWhileAnotherIsShownStartsEmpty)
{
    // Nine records named after their numbers, with record 5 current and read. If the new record
    // took over texts from the one shown, stored(10) would carry the name "5" instead of being
    // blank.
    startWith({"1", "2", "3", "4", "5", "6", "7", "8", "9"}, 5);
    records::DatensatzLesen(5);
    DatensatzNeu();
    EXPECT_EQ(records::zustand().AnzahlDatensaetze, 10);
    EXPECT_EQ(records::zustand().AktuellerDatensatz, 10);
    EXPECT_EQ(stored(10).Name1.clean(), QString());
    EXPECT_EQ(stored(10).Petrographie.clean(), QString());
    EXPECT_EQ(stored(5).Name1.clean(), QStringLiteral("5"));
    EXPECT_EQ(numbersInTable(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST_F(RecordCommands, ANewRecordThatCannotBeWrittenIsNotCounted)
{
    startWith({"A", "B"}, 2);
    // With the work file closed, writing record 3 must fail. The count, the current record and the
    // table all have to stay at two records; a count raised before the write succeeded would point
    // to a record that is not in the file.
    records::ArbeitsdateiSchliessen();
    DatensatzNeu();
    EXPECT_EQ(messageTexts(), QStringList{"Der Datensatz 3 kann nicht in die Arbeitsdatei geschrieben werden."});
    EXPECT_EQ(records::zustand().AnzahlDatensaetze, 2);
    EXPECT_EQ(records::zustand().AktuellerDatensatz, 2);
    EXPECT_EQ(numbersInTable(), (std::vector<int>{1, 2}));
}

TEST_F(RecordCommands, DeleteAsksAndCompacts)
{
    struct Case {
        const char* name;
        QStringList records;
        int32_t current;
        platform::MessageAnswer answer;
        QStringList after; // the work file afterwards
        int32_t current2;
        QString caption;
    };
    // The current number becomes the smaller of the old number and the new count. Deleting 3 of 5
    // keeps 3, which is now D; deleting 5 of 5 gives min(5, 4) = 4; deleting 1 keeps 1, which is
    // now B.
    const Case cases[] = {
        {"3 of 5", kFuenf, 3, platform::MessageAnswer::Ok, {"1:A", "2:B", "3:D", "4:E"}, 3, "Datensatz 3 von 4"},
        {"the last", kFuenf, 5, platform::MessageAnswer::Ok, {"1:A", "2:B", "3:C", "4:D"}, 4, "Datensatz 4 von 4"},
        {"the first", kFuenf, 1, platform::MessageAnswer::Ok, {"1:B", "2:C", "3:D", "4:E"}, 1, "Datensatz 1 von 4"},
        {"cancelled",
         kFuenf,
         3,
         platform::MessageAnswer::Cancel,
         {"1:A", "2:B", "3:C", "4:D", "5:E"},
         3,
         "Datensatz 3 von 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one fixture, so the messages of the previous case must go before they
        // are counted. The redraw log is also compared whole below but not cleared here: the test
        // relies on startWith to leave it empty.
        messages.messages.clear();
        startWith(c.records, c.current);
        // Starts from "not changed", so that -1 afterwards can only come from the deletion and a
        // cancelled one can be seen to leave 0.
        records::zustand().DatenGeaendert = 0;
        // The answer must be in place before the command runs, because the question is asked and
        // answered inside it.
        messages.answers = {c.answer};
        DatensatzLoeschen();

        const records::Programmzustand& z = records::zustand();
        ASSERT_EQ(messages.messages.size(), 1);
        const auto& question = messages.messages[0];
        EXPECT_EQ(question.text, QStringLiteral("Möchten Sie diesen Datensatz löschen?"));
        EXPECT_EQ(question.icon, platform::MessageIcon::Question);
        EXPECT_EQ(question.buttons, platform::MessageButtons::OkCancel);
        // Cancel is the default, so confirming the question without choosing a button keeps the
        // record.
        EXPECT_EQ(question.defaultButton, platform::MessageAnswer::Cancel);
        EXPECT_EQ(question.title, QStringLiteral("NRV-Siltavo"));

        EXPECT_EQ(workRecords(), c.after);
        EXPECT_EQ(z.AnzahlDatensaetze, c.after.size());
        EXPECT_EQ(z.AktuellerDatensatz, c.current2);
        EXPECT_EQ(controls.caption, c.caption);
        EXPECT_EQ(tableNames().size(), c.after.size());
        // The table stands on the current record again, which is read, and the picture is drawn
        // once, after the table was reshaped.
        EXPECT_EQ(controls.row, c.current2 - 1);
        EXPECT_EQ(records::ProbenPuffer().Nr, c.current2);
        // This holds for the cancelled case too: the question alone is followed by one drawing and
        // by the table standing on the unchanged current record.
        EXPECT_EQ(redraw.calls, redrawOnce());
        EXPECT_EQ(tabellenzustand().TabelleWirdGeaendert, 0);
        EXPECT_EQ(z.DatenGeaendert, c.answer == platform::MessageAnswer::Ok ? -1 : 0);
    }
}

// The compaction's scratch file, a full copy of the records, does not stay until the end.
TEST_F(RecordCommands, DeleteRenumbersTheTableAndRemovesTheScratchFile)
{
    startWith(kFuenf, 3);
    messages.answers = {platform::MessageAnswer::Ok};
    DatensatzLoeschen();
    EXPECT_EQ(tableNames(), (QStringList{"1:A", "2:B", "3:D", "4:E"}));
    const QString scratch = folder.file(QStringLiteral("~Siltavo_Z1.TMP"));
    EXPECT_EQ(records::KompaktierungsDateiPfad(), scratch);
    EXPECT_FALSE(QFileInfo::exists(scratch));
    EXPECT_EQ(workRecords(), (QStringList{"1:A", "2:B", "3:D", "4:E"}));
    // The compaction replaces the work file's contents, yet the file must be open when the command
    // returns, since the commands that follow read and write through it.
    EXPECT_TRUE(records::ArbeitsdateiOffen());
}

// A link planted under the name of the compaction's scratch file (or of the resume file) leads
// nowhere: the delete writes the program's own file in its place, the file the link names stays
// byte for byte, and the records are compacted all the same.
TEST_F(RecordCommands, ALinkUnderTheNameOfAProgramFileIsNotWrittenThrough)
{
    // The two links reveal writing through in different ways: with an existing target its bytes
    // would change, with a dangling one the target would come into being.
    for (const bool dangling : {false, true}) {
        SCOPED_TRACE(dangling ? "dangling link" : "link to a user's file");
        QTemporaryDir elsewhere;
        const QString victim = elsewhere.filePath(QStringLiteral("Gutachten.docx"));
        const QByteArray precious = QByteArray("Gutachten, Fassung 7\n").repeated(50);
        if (!dangling) {
            QFile f(victim);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_EQ(f.write(precious), precious.size());
        }
        const QString scratch = records::KompaktierungsDateiPfad();
        // symlink() fails when the name already exists, so whatever is there goes first. Removing
        // a link deletes the link itself and not its target; the result is ignored because there
        // may be nothing to remove.
        QFile::remove(scratch);
        ASSERT_EQ(::symlink(QFile::encodeName(victim).constData(), QFile::encodeName(scratch).constData()), 0);
        startWith(kFuenf, 3);
        messages.answers = {platform::MessageAnswer::Ok};
        DatensatzLoeschen();
        EXPECT_EQ(workRecords(), (QStringList{"1:A", "2:B", "3:D", "4:E"}));
        if (dangling) {
            EXPECT_FALSE(QFileInfo::exists(victim));
        } else {
            QFile f(victim);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), precious);
        }
        // This looks at the name itself and not at the link's target. It holds whether the name is
        // gone or now belongs to an ordinary file.
        EXPECT_FALSE(QFileInfo(scratch).isSymLink());
    }
}

TEST_F(RecordCommands, DeletingTheOnlyRecordEmptiesEverything)
{
    startWith({"A"}, 1);
    // Both names start out equal, so the end of the test can show that they are treated
    // separately: the displayed one is cleared, the one used for saving is kept.
    records::zustand().DateiAnzeige = QStringLiteral("/daten/bohrung.slv");
    records::zustand().AktuelleDatei = QStringLiteral("/daten/bohrung.slv");
    controls.recordLabel = QStringLiteral("Datensatz 1: A");
    // The edit box stands over a cell that is about to disappear. It has to be closed with the
    // deletion, or its text would have no record left to go to.
    controls.openEditBox(QStringLiteral("A"));
    messages.answers = {platform::MessageAnswer::Ok};
    DatensatzLoeschen();

    const records::Programmzustand& z = records::zustand();
    EXPECT_EQ(z.AnzahlDatensaetze, 0);
    EXPECT_EQ(z.AktuellerDatensatz, 0);
    EXPECT_TRUE(workRecords().isEmpty());
    EXPECT_TRUE(tableNames().isEmpty());
    EXPECT_EQ(controls.caption, QStringLiteral("Datensatz 0 von 0"));
    EXPECT_EQ(controls.recordLabel, QString());
    EXPECT_FALSE(controls.editOpen);
    EXPECT_EQ(z.DateiAnzeige, QString());
    EXPECT_EQ(frame.caption, QStringLiteral("NRV-Siltavo"));
    // A later plain save still goes to the file.
    EXPECT_EQ(z.AktuelleDatei, QStringLiteral("/daten/bohrung.slv"));
}

TEST_F(RecordCommands, DeleteWithoutRecordsAsksNothing)
{
    for (int c = 0; c < kColumnCount; ++c)
        controls.widths[static_cast<size_t>(c)] = 300.0f;
    DatensatzLoeschen();
    EXPECT_TRUE(messages.messages.isEmpty());
    EXPECT_TRUE(redraw.calls.isEmpty());
    EXPECT_EQ(controls.widths[5], 300.0f);
    EXPECT_EQ(tabellenzustand().TabelleWirdGeaendert, 0);
}

// The compaction writes its copies beside their targets; when one cannot be written, the record
// stays, live, and everything is as before the command. One message says that the record was
// not deleted, and why, with the program folder where the work file is written; the compaction's
// scratch file is not named.
TEST_F(RecordCommands, ADeleteWhoseCompactionCannotWriteLosesNothing)
{
    struct Case {
        const char* name;
        platform::SimulatedWriteFaults faults;
        QString reason;
    };
    const QString noPermission = QStringLiteral("Keine Berechtigung für diese Datei oder diesen Ordner.");
    // Each case switches on one fault by its position in the braces: the third member for the
    // interruption, the fourth for the read-only folder, and the first, otherwise -1, for the full
    // disk. The first two lead to the same reason text.
    const Case cases[] = {
        {"interrupted between writing and renaming", {-1, false, true, false}, noPermission},
        {"read-only folder", {-1, false, false, true}, noPermission},
        {"disk full", {20000, false, false, false}, QStringLiteral("Der Datenträger ist voll.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.messages.clear();
        startWith(kFuenf, 3);
        // The raw bytes are kept as well as the record list, because a partly rewritten file could
        // still read as the same five records.
        const QByteArray before = testing_support::bytesOf(records::ArbeitsdateiPfad());
        const QStringList tableBefore = tableNames();
        messages.answers = {platform::MessageAnswer::Ok};
        {
            // The faults last only for this block. They end before the checks, which then read the
            // files under normal conditions.
            platform::ScopedWriteFaults faults(c.faults);
            DatensatzLoeschen();
        }
        // The question, then one message.
        ASSERT_EQ(messages.messages.size(), 2);
        EXPECT_EQ(messages.messages[1].text,
                  QStringLiteral("Der Datensatz 3 wurde nicht gelöscht.\r") + c.reason
                      + QStringLiteral("\rZum Löschen wird die Arbeitsdatei im Programmordner neu geschrieben:\r")
                      + platform::programFolder() + QStringLiteral("\rAlle Datensätze bleiben, wie sie waren."));
        EXPECT_EQ(messages.messages[1].icon, platform::MessageIcon::Exclamation);
        EXPECT_EQ(testing_support::bytesOf(records::ArbeitsdateiPfad()), before);
        EXPECT_EQ(workRecords(), (QStringList{"1:A", "2:B", "3:C", "4:D", "5:E"}));
        EXPECT_EQ(records::zustand().AnzahlDatensaetze, 5);
        EXPECT_EQ(records::zustand().AktuellerDatensatz, 3);
        EXPECT_EQ(tableNames(), tableBefore);
        EXPECT_EQ(controls.caption, QStringLiteral("Datensatz 3 von 5"));
        EXPECT_TRUE(records::ArbeitsdateiOffen());
        EXPECT_FALSE(QFileInfo::exists(records::KompaktierungsDateiPfad()));
    }
}

// On a program folder whose disk is really full, a deletion keeps every record and says that
// the record was not deleted because the disk is full, naming the folder.
TEST_F(RecordCommands, ADeleteOnAFullDiskSaysTheRecordWasNotDeleted)
{
    SILTAVO_SMALL_TMPFS(disk, 4 << 20);
    // The work file and the table database lie in the program folder, so both are closed before
    // the folder changes. Otherwise the open files would still be those of the old folder.
    records::ArbeitsdateiSchliessen();
    workTable().close();
    platform::setProgramFolder(disk.path());
    records::ProgrammzustandStandard();
    // The destructor restores the fixture's folder even when a failed ASSERT leaves the test
    // early. Being declared after disk, it runs before disk is destroyed, so no file is still open
    // there at that point.
    struct Back {
        QString folder;
        ~Back()
        {
            records::ArbeitsdateiSchliessen();
            workTable().close();
            platform::setProgramFolder(folder);
            records::ProgrammzustandStandard();
        }
    } back{folder.path()};
    TempDatenbankAnlegen();
    startWith(kFuenf, 3);
    // The disk is filled only after the records are written, so the first write to meet the lack
    // of space is the deletion's.
    ASSERT_TRUE(disk.fillUp(QStringLiteral("voll.bin")));
    const QByteArray before = testing_support::bytesOf(records::ArbeitsdateiPfad());
    messages.messages.clear();
    messages.answers = {platform::MessageAnswer::Ok};
    DatensatzLoeschen();
    ASSERT_EQ(messages.messages.size(), 2);
    EXPECT_EQ(messages.messages[1].text,
              QStringLiteral("Der Datensatz 3 wurde nicht gelöscht.\rDer Datenträger ist voll.\r"
                             "Zum Löschen wird die Arbeitsdatei im Programmordner neu geschrieben:\r")
                  + disk.path() + QStringLiteral("\rAlle Datensätze bleiben, wie sie waren."));
    EXPECT_EQ(testing_support::bytesOf(records::ArbeitsdateiPfad()), before);
    EXPECT_EQ(workRecords(), (QStringList{"1:A", "2:B", "3:C", "4:D", "5:E"}));
    EXPECT_EQ(tableNames(), (QStringList{"1:A", "2:B", "3:C", "4:D", "5:E"}));
    EXPECT_EQ(records::zustand().AnzahlDatensaetze, 5);
    EXPECT_FALSE(QFileInfo::exists(records::KompaktierungsDateiPfad()));

    // With room again, the same deletion goes through.
    ASSERT_TRUE(QFile::remove(disk.file(QStringLiteral("voll.bin"))));
    messages.messages.clear();
    messages.answers = {platform::MessageAnswer::Ok};
    DatensatzLoeschen();
    // Only the question this time; a failed compaction would add a second message. The earlier
    // failure left record 3 current, so the retry deletes C.
    EXPECT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(workRecords(), (QStringList{"1:A", "2:B", "3:D", "4:E"}));
}

TEST_F(RecordCommands, FirstAndLastRecord)
{
    struct Case {
        const char* name;
        void (*command)();
        int32_t count;
        int32_t current;
        int32_t expected;
        bool drawn;
        const char* caption;
    };
    // The two commands differ when there is nowhere to go: the first-record command does nothing
    // at record 1 or without records, while the last-record command always goes through, even to
    // "Datensatz 0 von 0".
    const Case cases[] = {
        {"first from 3", ErsterDatensatz, 5, 3, 1, true, "Datensatz 1 von 5"},
        {"first at 1", ErsterDatensatz, 5, 1, 1, false, ""},
        {"first without records", ErsterDatensatz, 0, 0, 0, false, ""},
        {"last from 2", LetzterDatensatz, 5, 2, 5, true, "Datensatz 5 von 5"},
        {"last at the last", LetzterDatensatz, 5, 5, 5, true, "Datensatz 5 von 5"},
        {"last without records", LetzterDatensatz, 0, 0, 0, true, "Datensatz 0 von 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startWith(kFuenf.mid(0, c.count), c.current);
        // Cleared so that an empty caption afterwards proves the command never set it.
        controls.caption.clear();
        c.command();
        EXPECT_EQ(records::zustand().AktuellerDatensatz, c.expected);
        EXPECT_EQ(controls.caption, QString::fromLatin1(c.caption));
        // One drawing is two log entries. With records the log holds four, without records two,
        // and a command that does nothing leaves it empty.
        EXPECT_EQ(redraw.calls.size(), c.drawn ? (c.count > 0 ? 4 : 2) : 0);
        if (c.drawn && c.count > 0) {
            EXPECT_EQ(controls.row, c.expected - 1);
        }
    }
}

TEST_F(RecordCommands, GoToATypedNumber)
{
    struct Case {
        const char* text;
        int32_t count;
        bool closes;
        bool message;
        int32_t current; // afterwards, starting at 2
    };
    // The number is rounded first and checked against 1 to count afterwards: "12,4" becomes 12 and
    // is accepted, "12,6" becomes 13 and is refused, "0,6" becomes 1. "1e30" exceeds int32_t and
    // must end in the message too. An empty text is a case of its own: it neither closes nor
    // complains, whereas a single blank gets the message.
    const Case cases[] = {
        {"5", 12, true, false, 5},    {" 7 ", 12, true, false, 7},  {"12", 12, true, false, 12},
        {"6,5", 12, true, false, 6}, // halves to the even number
        {"7,5", 12, true, false, 8},  {"0,6", 12, true, false, 1},  {"12,4", 12, true, false, 12},
        {"13", 12, false, true, 2},   {"12,6", 12, false, true, 2}, {"0", 12, false, true, 2},
        {"-3", 12, false, true, 2},   {"abc", 12, false, true, 2},  {" ", 12, false, true, 2},
        {"1e30", 12, false, true, 2}, {"", 12, false, false, 2},    {"1", 0, false, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "' of " + std::to_string(c.count));
        messages.messages.clear();
        QStringList names;
        for (int i = 1; i <= c.count; ++i)
            names << QString::number(i);
        // No accepted case leads to record 2, so ending at 2 means that the current record was not
        // moved.
        startWith(names, 2);
        EXPECT_EQ(GeheZuDatensatzNummer(QString::fromLatin1(c.text)), c.closes);
        EXPECT_EQ(records::zustand().AktuellerDatensatz, c.current);
        if (c.message) {
            ASSERT_EQ(messages.messages.size(), 1);
            EXPECT_EQ(messages.messages[0].text, QStringLiteral("Diese Datensatznummer ist nicht vorhanden."));
            EXPECT_EQ(messages.messages[0].icon, platform::MessageIcon::Exclamation);
            EXPECT_EQ(messages.messages[0].buttons, platform::MessageButtons::Ok);
        } else {
            EXPECT_TRUE(messages.messages.isEmpty());
        }
        if (c.closes) {
            EXPECT_EQ(controls.row, c.current - 1);
            EXPECT_EQ(controls.caption, QStringLiteral("Datensatz %1 von %2").arg(c.current).arg(c.count));
            // Only the last two entries are compared, since the log can hold earlier ones from the
            // move to the row.
            EXPECT_EQ(redraw.calls.mid(redraw.calls.size() - 2), redrawOnce());
        } else {
            EXPECT_TRUE(redraw.calls.isEmpty());
        }
    }
}

TEST_F(RecordCommands, ShowingARecordPositionsTheTableAndSetsTheCaption)
{
    startWith(kFuenf, 4);
    // 0 stands for the current record, here 4, hence row 3; other numbers name the record
    // directly.
    DatensatzAnzeigen(0);
    EXPECT_EQ(controls.row, 3);
    EXPECT_EQ(controls.caption, QStringLiteral("Datensatz 4 von 5"));
    DatensatzAnzeigen(2);
    EXPECT_EQ(controls.row, 1);
    EXPECT_EQ(controls.caption, QStringLiteral("Datensatz 2 von 5"));
    // No such row: the table stays, the caption is still set; the current record is not changed
    // by showing.
    records::zustand().AktuellerDatensatz = 4;
    DatensatzAnzeigen(9);
    EXPECT_EQ(controls.row, 1);
    EXPECT_EQ(controls.caption, QStringLiteral("Datensatz 9 von 5"));
    EXPECT_EQ(records::zustand().AktuellerDatensatz, 4);
}

} // namespace
