// Grid synchronisation and cell editing: the current row's record becomes the current record,
// the labels, the caption and the edit box follow the current cell, the picture is redrawn unless
// the table is being reshaped; a confirmation writes only the three input texts of the record;
// column widths survive a refill.
#include "work_table_test.h"

#include "calc/progress_service.h"
#include "worktable/row_writing.h"

#include <cstring>

namespace {

using namespace worktable;
using worktable::testing_support::sampleRecord;
using worktable::testing_support::WorkTableTest;

constexpr int32_t kRot = 0x000000FF;
constexpr int32_t kGruen = 0x00008000;

class GridSync : public WorkTableTest {
public:
    void SetUp() override
    {
        WorkTableTest::SetUp();
        TempDatenbankAnlegen();
        std::vector<records::ProbenDatensatz> list;
        for (int i = 1; i <= 9; ++i)
            list.push_back(sampleRecord(QStringLiteral("B%1").arg(i), QStringLiteral("%1,0 m").arg(i),
                                        i == 5 ? QString() : QStringLiteral("mS, fs")));
        // Record 4 carries results and texts that a confirmation must not touch.
        list[3].kf = 0.00042f;
        list[3].Berechnet = records::kTrue;
        list[3].Programmhinweis.set(QStringLiteral("Hinweis"));
        list[3].PhiKlassen[3].set(QStringLiteral("12,5"));
        writeRecords(list);
        TabelleNeuLaden();
        redraw.calls.clear();
    }
};

TEST_F(GridSync, MovingToACellOfAnInputColumnMakesItsRecordCurrentAndOpensTheEditBox)
{
    controls.moveTo(6, columnIndex(QStringLiteral("Name2")));

    EXPECT_EQ(records::zustand().AktuellerDatensatz, 7);
    EXPECT_EQ(records::ProbenPuffer().Name1.clean(), QStringLiteral("B7"));
    EXPECT_EQ(controls.recordLabel, QStringLiteral("Datensatz 7: B7 / 7,0 m / mS, fs"));
    EXPECT_EQ(controls.caption, QStringLiteral("Datensatz 7 von 9"));
    EXPECT_EQ(controls.hint, QStringLiteral("Eingabefeld editierbar"));
    EXPECT_EQ(controls.hintColour, kGruen);
    EXPECT_TRUE(controls.editOpen);
    EXPECT_EQ(controls.editText, QStringLiteral("7,0 m"));
    EXPECT_EQ(redraw.calls, (QStringList{"MauspunkteLoeschen", "BlattZeichnen 2"}));
}

TEST_F(GridSync, EditBoxOpensOnlyForTheThreeInputColumns)
{
    const struct {
        int column;
        bool open;
        const char* text;
    } cases[] = {
        {0, false, ""},
        {1, true, "B5"},
        {2, true, "5,0 m"},
        {3, true, ""}, // an empty cell: the box shows its placeholder
        {columnIndex(QStringLiteral("kf")), false, ""},
        {72, false, ""},
    };
    for (const auto& c : cases) {
        controls.editText = QStringLiteral("vorher");
        controls.moveTo(4, c.column);
        EXPECT_EQ(controls.editOpen, c.open) << c.column;
        EXPECT_EQ(controls.editText, QString::fromLatin1(c.text)) << c.column;
        EXPECT_EQ(controls.hint,
                  c.open ? QStringLiteral("Eingabefeld editierbar") : QStringLiteral("Feld nicht editierbar"))
            << c.column;
        EXPECT_EQ(controls.hintColour, c.open ? kGruen : kRot) << c.column;
    }
}

TEST_F(GridSync, WhileTheTableIsReshapedTheLabelsFollowButThePictureIsNotRedrawn)
{
    tabellenzustand().TabelleWirdGeaendert = -1;
    controls.moveTo(1, 1);
    EXPECT_EQ(records::zustand().AktuellerDatensatz, 2);
    EXPECT_EQ(controls.caption, QStringLiteral("Datensatz 2 von 9"));
    EXPECT_TRUE(redraw.calls.isEmpty());
}

TEST_F(GridSync, RowWithoutNumberKeepsThePreviousRecord)
{
    controls.moveTo(2, 0);
    ASSERT_EQ(records::zustand().AktuellerDatensatz, 3);
    execute(QStringLiteral("INSERT INTO kfTabTemp (Name1) VALUES ('ohne Nummer')"));
    ASSERT_TRUE(TabelleBinden());
    controls.moveTo(9, 1);
    EXPECT_EQ(records::zustand().AktuellerDatensatz, 3);
    EXPECT_EQ(controls.recordLabel, QStringLiteral("Datensatz 3: B3 / 3,0 m / mS, fs"));
}

TEST_F(GridSync, ConfirmingATextChangesOnlyTheThreeInputTextsOfTheRecord)
{
    const records::ProbenDatensatz before = stored(4);
    controls.moveTo(3, 3);
    controls.editText = QStringLiteral("G, s, u'");
    ZellEingabeUebernehmen();

    records::ProbenDatensatz expected = before;
    expected.Petrographie.set(QStringLiteral("G, s, u'"));
    const records::ProbenDatensatz after = stored(4);
    EXPECT_EQ(after, expected);
    EXPECT_EQ(QByteArray(after.Petrographie.bytes.data(), 255), QByteArray("G, s, u'") + QByteArray(247, ' '));
    EXPECT_EQ(query(QStringLiteral("SELECT Petrographie FROM kfTabTemp WHERE \"#\" = 4"))[0][0].toString(),
              QStringLiteral("G, s, u'"));
    // Every other record stays as it was.
    EXPECT_EQ(stored(3).Petrographie.clean(), QStringLiteral("mS, fs"));
    EXPECT_TRUE(messages.messages.isEmpty());
}

TEST_F(GridSync, ConfirmationTakesTheRowsNamesIntoTheRecord)
{
    // Name1 edited in the table earlier and not yet in the record: the confirmation of Name2
    // takes both from the row.
    ASSERT_TRUE(workTable().setCell(3, 1, QVariant(QStringLiteral("B4 neu"))));
    controls.moveTo(3, 2);
    controls.editText = QStringLiteral("  4,5 m\t\r\n");
    ZellEingabeUebernehmen();
    const records::ProbenDatensatz after = stored(4);
    EXPECT_EQ(after.Name1.clean(), QStringLiteral("B4 neu"));
    EXPECT_EQ(after.Name2.clean(), QStringLiteral("4,5 m")) << "no control character reaches the record";
    EXPECT_EQ(workTable().cellText(3, 2), QStringLiteral("4,5 m"));
}

TEST_F(GridSync, EmptyCellStaysEmptyAndANullColumnLeavesTheRecordText)
{
    // Record 10 with its row appended: every column but "#" is null.
    records::ProbenDatensatz fresh =
        sampleRecord(QStringLiteral("alt1"), QStringLiteral("alt2"), QStringLiteral("alt3"));
    fresh.Nr = 10;
    ASSERT_TRUE(records::Arbeitsdatei().write(10, fresh));
    records::zustand().AnzahlDatensaetze = 10;
    TabellenZeileAnhaengen();
    ASSERT_EQ(controls.row, 9);

    controls.moveTo(9, 1);
    EXPECT_EQ(controls.editText, QString()) << "an empty cell opens the box empty";
    controls.editText = QStringLiteral("Neu");
    ZellEingabeUebernehmen();
    const records::ProbenDatensatz after = stored(10);
    EXPECT_EQ(after.Name1.clean(), QStringLiteral("Neu"));
    EXPECT_EQ(after.Name2, fresh.Name2);
    EXPECT_EQ(after.Petrographie, fresh.Petrographie);

    // An empty text confirmed empties the field (blanks), it does not fill it with a hint.
    controls.moveTo(9, 1);
    controls.editText.clear();
    ZellEingabeUebernehmen();
    EXPECT_EQ(QByteArray(stored(10).Name1.bytes.data(), 255), QByteArray(255, ' '));
}

TEST_F(GridSync, OnlyTheInputColumnsCanBeWrittenByAConfirmation)
{
    const auto tableBefore = tableRows();
    const records::ProbenDatensatz before = stored(4);
    for (int column : {0, columnIndex(QStringLiteral("kf")), 4, 72}) {
        controls.moveTo(3, column);
        controls.editText = QStringLiteral("99"); // whatever the box holds
        ZellEingabeUebernehmen();
    }
    EXPECT_EQ(tableRows(), tableBefore);
    EXPECT_EQ(stored(4), before);
    EXPECT_EQ(workTable().rowOfRecord(4), 3);
}

TEST_F(GridSync, ARecordThatDoesNotTakeTheTextLeavesCellAndRecordAsTheyWere)
{
    const struct {
        const char* what;
        records::RecordFile::Mode mode; // the work file opened again so
        bool opened;                    // false: closed
        const char* message;
    } cases[] = {
        {"not readable", records::RecordFile::Mode::ReadWrite, false,
         "Der Datensatz 4 kann nicht aus der Arbeitsdatei gelesen werden."},
        {"not writable", records::RecordFile::Mode::ReadOnly, true,
         "Der Datensatz 4 kann nicht in die Arbeitsdatei geschrieben werden."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        messages.messages.clear();
        controls.moveTo(3, 1);
        const records::ProbenDatensatz before = stored(4);
        records::ArbeitsdateiSchliessen();
        if (c.opened) {
            ASSERT_TRUE(records::Arbeitsdatei().open(records::ArbeitsdateiPfad(), c.mode));
        }
        controls.editText = QStringLiteral("B4 neu");
        workTable().setPendingText(3, 1, controls.editText);
        EXPECT_FALSE(ZellEingabeUebernehmen());
        ASSERT_EQ(messages.messages.size(), 1);
        EXPECT_EQ(messages.messages[0].text, QString::fromUtf8(c.message));
        // The cell holds what the record holds and shows the text as still typed; the record
        // buffer is the record as it is.
        EXPECT_EQ(workTable().value(3, 1).toString(), QStringLiteral("B4"));
        EXPECT_EQ(workTable().cellText(3, 1), QStringLiteral("B4 neu"));
        EXPECT_TRUE(EingabeAusstehend());
        EXPECT_EQ(records::zustand().DatenGeaendert, 0);
        records::ArbeitsdateiSchliessen();
        ASSERT_TRUE(records::ArbeitsdateiOeffnen());
        EXPECT_EQ(stored(4), before);
        if (c.opened) {
            EXPECT_EQ(records::ProbenPuffer(), before);
        }

        // Once the record can be written, the same text is taken.
        EXPECT_TRUE(ZellEingabeUebernehmen());
        EXPECT_EQ(stored(4).Name1.clean(), QStringLiteral("B4 neu"));
        EXPECT_FALSE(EingabeAusstehend());
        controls.editText = QStringLiteral("B4");
        ASSERT_TRUE(ZellEingabeUebernehmen());
        records::zustand().DatenGeaendert = 0;
    }
}

TEST_F(GridSync, NoConfirmationWhileBusy)
{
    controls.moveTo(3, 1);
    controls.editText = QStringLiteral("B4 neu");
    {
        calc::BusyGuard busy;
        EXPECT_FALSE(ZellEingabeUebernehmen());
    }
    EXPECT_EQ(stored(4).Name1.clean(), QStringLiteral("B4"));
    EXPECT_EQ(workTable().cellText(3, 1), QStringLiteral("B4"));
}

TEST_F(GridSync, ATypedTextIsPendingOnlyWhileItWouldChangeTheCell)
{
    controls.moveTo(3, 1);
    EXPECT_FALSE(EingabeAusstehend()) << "nothing typed";
    const struct {
        const char* typed;
        bool pending;
    } cases[] = {
        {"B4x", true},
        {"B4", false},
        {"  B4\t", false}, // as the record would hold it
        {"", true},
    };
    for (const auto& c : cases) {
        workTable().setPendingText(3, 1, QString::fromLatin1(c.typed));
        EXPECT_EQ(EingabeAusstehend(), c.pending) << c.typed;
    }
    // Typed for another cell than the current one: not this cell's.
    workTable().setPendingText(4, 1, QStringLiteral("B5x"));
    EXPECT_FALSE(EingabeAusstehend());
}

TEST_F(GridSync, TypedTextIsShownUntilThePositionChanges)
{
    controls.moveTo(3, 1);
    workTable().setPendingText(3, 1, QStringLiteral("B4x"));
    EXPECT_EQ(workTable().cellText(3, 1), QStringLiteral("B4x"));
    controls.moveTo(4, 1);
    EXPECT_EQ(workTable().cellText(3, 1), QStringLiteral("B4"));
    EXPECT_EQ(query(QStringLiteral("SELECT Name1 FROM kfTabTemp WHERE \"#\" = 4"))[0][0].toString(),
              QStringLiteral("B4"));
}

TEST_F(GridSync, ColumnWidthsSurviveARefill)
{
    SpaltenbreitenWiederherstellen(); // nothing remembered yet: no width changes
    EXPECT_EQ(controls.widths, (std::array<float, kColumnCount>{}));

    for (int c = 0; c < kColumnCount; ++c)
        controls.widths[static_cast<size_t>(c)] = 300.0f + 15.0f * static_cast<float>(c);
    const auto widths = controls.widths;
    SpaltenbreitenMerken();
    controls.widths.fill(1500.0f); // the refill gives every column its default
    TabelleNeuLaden();
    SpaltenbreitenWiederherstellen();
    EXPECT_EQ(controls.widths, widths);
}

} // namespace
