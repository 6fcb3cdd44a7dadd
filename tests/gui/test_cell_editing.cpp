// Typing into the input columns of the record table: the key typed on the table moves into the
// edit box, the box's text shows in the cell at once, and a confirmation (or a step that leaves
// the cell) takes it into the record;
// Escape (in the box or on the table) and "Änderung verwerfen" bring the record's text back;
// Backspace on the table empties the cell; the table's and the
// box's colours while typing; the hint label's click.
#include "program_window_fixture.h"

#include "worktable/grid_sync.h"

#include <QApplication>
#include <QToolButton>

namespace {

using maintest::ProgramWindowTest;

const QColor kGetoent(0xE6, 0xE6, 0xC8);  // 0x00C8E6E6
const QColor kHellrosa(0xFF, 0xD2, 0xC8); // 0x00C8D2FF

class CellEditing : public ProgramWindowTest {
protected:
    void SetUp() override
    {
        ProgramWindowTest::SetUp();
        addRecords({QStringLiteral("mS,fs2,u"), QStringLiteral("G,s3"), QString()}, 1);
    }

    QColor tableBack() const { return view()->palette().color(QPalette::Base); }
    QColor tableText() const { return view()->palette().color(QPalette::Text); }
    QColor boxText() const { return editBox()->palette().color(QPalette::Text); }
    QString shown(int row, int column) const { return view()->model()->index(row, column).data().toString(); }
    QString storedName1(int32_t n) const { return stored(n).Name1.clean(); }
};

TEST_F(CellEditing, KiesTypedIntoPetrographieReachesTheRecordOnEnter)
{
    const int petro = worktable::columnIndex(QStringLiteral("Petrographie"));
    clickCell(2, petro);
    ASSERT_TRUE(editBox()->isEnabled());
    EXPECT_EQ(editBox()->placeholderText(), QStringLiteral("Feld leer...")) << "its cell is empty";

    QTest::keyClick(view(), 'K');
    EXPECT_EQ(editBox()->text(), QStringLiteral("K"));
    EXPECT_EQ(QApplication::focusWidget(), editBox());
    EXPECT_EQ(editBox()->cursorPosition(), 1);
    EXPECT_EQ(shown(2, petro), QStringLiteral("K"));
    EXPECT_EQ(tableBack(), kGetoent);
    EXPECT_EQ(tableText(), QColor(Qt::black));
    EXPECT_EQ(boxText(), kHellrosa);

    QTest::keyClicks(editBox(), QStringLiteral("ies"));
    EXPECT_EQ(shown(2, petro), QStringLiteral("Kies"));
    EXPECT_TRUE(stored(3).Petrographie.clean().isEmpty()) << "nothing reaches the record before Enter";
    EXPECT_EQ(records::zustand().DatenGeaendert, 0);
    savePicture(QStringLiteral("cell_editing_kies_typing.png"));

    QTest::keyClick(editBox(), Qt::Key_Return);
    EXPECT_EQ(tableBack(), QColor(Qt::white));
    EXPECT_EQ(tableText(), QColor(Qt::black));
    EXPECT_EQ(boxText(), QColor(Qt::white));
    EXPECT_EQ(shown(2, petro), QStringLiteral("Kies"));
    EXPECT_EQ(stored(3).Petrographie.clean(), QStringLiteral("Kies"));
    EXPECT_EQ(worktable::workTable().value(2, petro).toString(), QStringLiteral("Kies")) << "stored in the row";
    EXPECT_EQ(records::zustand().DatenGeaendert, -1) << "unsaved changes";
    savePicture(QStringLiteral("cell_editing_kies_confirmed.png"));
}

TEST_F(CellEditing, EscapeOnTheTableCancelsAndBackspaceEmptiesTheCell)
{
    struct Case {
        const char* what;
        std::function<void()> before; // on record 1's Name1, before the key on the table
        Qt::Key key;
        const char* shown;        // what box and cell show after the key
        bool typing;              // typing started: the box has the focus, the table is tinted
        const char* afterLeaving; // record 1's Name1 once the user has moved on
    };
    const Case cases[] = {
        // Escape cancels, as in the box: the record's text again, nothing to take on leaving.
        {"Escape", [] {}, Qt::Key_Escape, "B1", false, "B1"},
        // Typed, then back on the table by a click on the same cell: Escape drops the typed text.
        {"Escape after typing",
         [this] {
             QTest::keyClick(view(), 'K');
             clickCell(0, 1);
             ASSERT_EQ(QApplication::focusWidget(), view());
             ASSERT_EQ(shown(0, 1), QStringLiteral("K"));
         },
         Qt::Key_Escape, "B1", false, "B1"},
        // Backspace starts typing with an empty text, taken like any typed text on leaving.
        {"Backspace", [] {}, Qt::Key_Backspace, "", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Record 1 holds "B1".
        clickCell(0, 1);
        editBox()->setText(QStringLiteral("B1"));
        QTest::keyClick(editBox(), Qt::Key_Return);
        ASSERT_EQ(storedName1(1), QStringLiteral("B1"));
        clickCell(0, 1);
        view()->setFocus(Qt::MouseFocusReason);
        c.before();

        QTest::keyClick(view(), c.key);
        EXPECT_EQ(editBox()->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(shown(0, 1), QString::fromLatin1(c.shown));
        EXPECT_EQ(QApplication::focusWidget(), c.typing ? static_cast<QWidget*>(editBox()) : view());
        EXPECT_EQ(tableBack() == kGetoent, c.typing);
        EXPECT_EQ(worktable::EingabeAusstehend(), c.typing);
        EXPECT_EQ(storedName1(1), QStringLiteral("B1")) << "nothing stored by the key itself";

        clickCell(1, 1);
        EXPECT_EQ(storedName1(1), QString::fromLatin1(c.afterLeaving));
        EXPECT_EQ(shown(0, 1), QString::fromLatin1(c.afterLeaving));
    }
}

TEST_F(CellEditing, KeysOutsideTheInputColumnsOrWithoutCharacterChangeNothing)
{
    struct Case {
        int column;
        Qt::Key key;
        char character; // 0: the key alone
    };
    const int kf = worktable::columnIndex(QStringLiteral("kf"));
    const Case cases[] = {
        {0, Qt::Key_X, 'x'},    {kf, Qt::Key_X, 'x'}, {kf, Qt::Key_Escape, 0},
        {1, Qt::Key_Return, 0}, {1, Qt::Key_Tab, 0},  {2, Qt::Key_Down, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "column " << c.column << ", key " << c.key);
        clickCell(0, c.column);
        const QColor back = tableBack();
        if (c.character)
            QTest::keyClick(view(), c.character);
        else
            QTest::keyClick(view(), c.key);
        // No typing started: the table keeps its colours and the focus, and the box shows the
        // text of the cell that is current now (a navigation key may have moved it).
        EXPECT_EQ(tableBack(), back);
        EXPECT_EQ(QApplication::focusWidget(), view());
        const QModelIndex current = view()->currentIndex();
        EXPECT_EQ(editBox()->text(), editBox()->isEnabled() ? current.data().toString() : QString());
        if (editBox()->isEnabled()) {
            EXPECT_EQ(boxText(), QColor(Qt::white));
        }
        EXPECT_EQ(shown(0, 1), QStringLiteral("B1"));
    }
}

TEST_F(CellEditing, ConfirmingAndDiscardingTypedText)
{
    struct Case {
        const char* what;
        std::function<void()> act;
        const char* record; // Name1 of record 1 afterwards
        const char* cell;   // what the cell shows afterwards
        bool tinted;        // the table still tinted
    };
    const auto button = [this](const char* name) {
        return [this, name] {
            window->activateWindow();
            window->button(QString::fromLatin1(name))->click();
        };
    };
    const Case cases[] = {
        {"icon_yes", button("icon_yes"), "Kx", "Kx", true},
        {"icon_no", button("icon_no"), "B1", "B1", true},
        {"Escape in the box", [this] { QTest::keyClick(editBox(), Qt::Key_Escape); }, "B1", "B1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Record 1 holds "B1" again; typing starts in the table.
        clickCell(1, 1);
        clickCell(0, 1);
        editBox()->setText(QStringLiteral("B1"));
        worktable::ZellEingabeUebernehmen();
        QTest::keyClick(view(), 'K');
        QTest::keyClicks(editBox(), QStringLiteral("x"));
        ASSERT_EQ(shown(0, 1), QStringLiteral("Kx"));

        c.act();
        EXPECT_EQ(storedName1(1), QString::fromLatin1(c.record));
        EXPECT_EQ(shown(0, 1), QString::fromLatin1(c.cell));
        EXPECT_EQ(editBox()->text(), QString::fromLatin1(c.cell));
        EXPECT_EQ(tableBack() == kGetoent, c.tinted);
    }
}

TEST_F(CellEditing, EveryChangeInTheBoxShowsInTheCell)
{
    clickCell(1, 2);
    QTest::keyClick(view(), 'K');
    QTest::keyClicks(editBox(), QStringLiteral("ies"));
    QTest::keyClick(editBox(), Qt::Key_Backspace);
    EXPECT_EQ(shown(1, 2), QStringLiteral("Kie"));
    QTest::keyClick(editBox(), Qt::Key_Home);
    QTest::keyClicks(editBox(), QStringLiteral("x"));
    EXPECT_EQ(shown(1, 2), QStringLiteral("xKie"));
    EXPECT_EQ(stored(2).Name2.clean(), QStringLiteral("2,0 m"));
    QTest::keyClick(editBox(), Qt::Key_Enter);
    EXPECT_EQ(stored(2).Name2.clean(), QStringLiteral("xKie"));
}

TEST_F(CellEditing, TypingOnTheRowTheReloadLeftCurrentWritesThatRowsRecord)
{
    // The view stands on the first row after the reload while record 3 is still current.
    clickCell(2, 1);
    worktable::TabelleNeuLaden();
    ASSERT_EQ(view()->currentIndex(), view()->model()->index(0, 1));
    ASSERT_EQ(records::zustand().AktuellerDatensatz, 3);

    QTest::keyClick(view(), 'X');
    QTest::keyClick(editBox(), Qt::Key_Return);
    EXPECT_EQ(storedName1(1), QStringLiteral("X"));
    EXPECT_EQ(storedName1(3), QStringLiteral("B3"));
    EXPECT_EQ(records::zustand().AktuellerDatensatz, 1);
    EXPECT_EQ(shown(0, 1), QStringLiteral("X"));
    EXPECT_EQ(shown(2, 1), QStringLiteral("B3"));
}

TEST_F(CellEditing, HintLabelLeadsToTheBoxOrTheTable)
{
    clickCell(0, 0);
    ASSERT_FALSE(editBox()->isEnabled());
    QTest::mouseClick(window->AnzeigeFeldname, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), view());
    clickCell(0, 1);
    QTest::mouseClick(window->AnzeigeFeldname, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), editBox());
}

} // namespace
