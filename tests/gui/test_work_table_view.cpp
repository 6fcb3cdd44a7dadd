// The work table in the window: the view dbgTabelle with its 73 headers and all rows, the caption
// label, the edit box with its placeholder, and the labels; clicks and keys run the row change
// handling; a confirmation from the edit box reaches the record; widths in twips; no input is
// taken while the reload lets events through.
#include "gui/mainwindow/work_table_view.h"

#include "calc/progress_service.h"
#include "gui/mainwindow/progress_window.h"
#include "platform/message_service.h"
#include "records/program_state.h"
#include "records/record_file.h"
#include "records/sample_record.h"
#include "settings/settings.h"
#include "support/temp_program_folder.h"
#include "support/window_pictures.h"
#include "support/window_wait.h"
#include "worktable/columns.h"
#include "worktable/grid_sync.h"
#include "worktable/row_writing.h"
#include "worktable/table_state.h"
#include "worktable/temp_database.h"
#include "worktable/work_table.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QTest>
#include <QToolTip>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

using mainwindow::WorkTableControls;
using worktable::columnIndex;

// Drives the work table in a shown window and compares what the view, the edit box, the labels and
// the stored records say after each action. The fixture resets the global state, opens a work file
// in a temporary folder and builds the controls. A typical test then creates the temporary
// database, writes its records and reloads the table, in this order, before it clicks or types.
// Redraw requests end in an object that keeps their arguments in call order, so a test can tell
// how often a redraw was asked for, and with which value.
class CountingRedraw : public worktable::SheetRedraw {
public:
    void MauspunkteLoeschen() override { ++clears; }
    void BlattZeichnen(int16_t ziel) override { targets << ziel; }
    int clears = 0;
    QList<int16_t> targets;
};

QString testOutput(const QString& name)
{
    QDir dir(QCoreApplication::applicationDirPath() + QStringLiteral("/../test-output"));
    dir.mkpath(QStringLiteral("."));
    return dir.filePath(name);
}

// Reads the colour from the palette group that the widget is painted with while its window is
// active. A disabled widget uses its own group, so a fixed Active would check a colour that is not
// on the screen.
QColor colour(const QWidget* w, QPalette::ColorRole role)
{
    return w->palette().color(w->isEnabled() ? QPalette::Active : QPalette::Disabled, role);
}

// The members are built in the order of their declaration and destroyed in reverse. The two scoped
// objects take references to the services declared just before them, and the folder goes last,
// after the window.
class WorkTableView : public ::testing::Test {
protected:
    void SetUp() override
    {
        records::resetZustand();
        settings::resetEinstellungen();
        worktable::resetTabellenzustand();
        records::ProgrammzustandStandard();
        // A fatal failure here ends SetUp and gtest skips the test body. TearDown still runs, but
        // it does not touch controls, which is still null then.
        ASSERT_TRUE(records::ArbeitsdateiOeffnen());
        window.resize(900, 420);
        controls = new WorkTableControls(&window);
        controls->dbgTabelle->setGeometry(0, 60, 900, 360);
        controls->EditBox->setGeometry(10, 5, 200, 24);
        controls->AnzeigeFeldname->setGeometry(220, 5, 200, 24);
        controls->AnzeigeDatensatzNamePetro->setGeometry(430, 5, 460, 24);
        controls->Adodc1->setGeometry(10, 32, 300, 24);
        window.show();
        ASSERT_TRUE(testsupport::becomesExposed(&window));
    }
    // Runs before the members are destroyed, so the table is closed while the window and its view
    // still exist.
    void TearDown() override
    {
        worktable::workTable().close();
        records::resetZustand();
        settings::resetEinstellungen();
        worktable::resetTabellenzustand();
    }

    // Fills the work file with records 1 to n and then sets the count. It has to run before the
    // reload that is to show the rows. Record 3, for example, gets "B3" and "3,0 - 4,0 m".
    void writeRecords(int n)
    {
        for (int i = 1; i <= n; ++i) {
            records::ProbenDatensatz r;
            r.Nr = i;
            r.Datenart = 1;
            r.Name1.set(QStringLiteral("B%1").arg(i));
            r.Name2.set(QStringLiteral("%1,0 - %2,0 m").arg(i).arg(i + 1));
            // Record 2 stays without a petrography, which gives the tests an empty cell in an
            // editable column.
            if (i != 2)
                r.Petrographie.set(QStringLiteral("mS, fs, u'"));
            r.kf = 0.000123f;
            // 0.0625 is exact in binary, so its display "0,063" shows that a half is rounded up at
            // the third decimal.
            r.U = 0.0625f;
            ASSERT_TRUE(records::Arbeitsdatei().write(i, r));
        }
        records::zustand().AnzahlDatensaetze = n;
    }

    QTableView* view() const { return controls->dbgTabelle; }

    // Scrolls the cell into view first, because visualRect is relative to the visible part and a
    // click outside the viewport would miss. The event goes to the viewport, where an item view
    // takes its mouse input. Rows count from 0: row 2 is record 3.
    void click(int row, int column)
    {
        const QModelIndex index = view()->model()->index(row, column);
        view()->scrollTo(index);
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, view()->visualRect(index).center());
    }

    void save(const QString& name) { EXPECT_TRUE(testsupport::savedPictureShows(window, testOutput(name))); }

    TempProgramFolder folder;
    platform::RecordingMessageService messages;
    platform::ScopedMessageService scopedMessages{messages};
    CountingRedraw redraw;
    worktable::ScopedSheetRedraw scopedRedraw{redraw};
    QWidget window;
    WorkTableControls* controls = nullptr;
};

TEST_F(WorkTableView, FirstStartShowsTheHeadersAndNoRow)
{
    worktable::TempDatenbankAnlegen();

    EXPECT_EQ(view()->objectName(), QStringLiteral("dbgTabelle"));
    EXPECT_EQ(window.findChild<QLineEdit*>(QStringLiteral("EditBox")), controls->EditBox);
    EXPECT_FALSE(controls->EditBox->isEnabled()) << "closed until an input column is current";
    EXPECT_EQ(controls->Adodc1->text(), QStringLiteral("Datensatz"));
    ASSERT_EQ(view()->model()->columnCount(), 73);
    EXPECT_EQ(view()->model()->rowCount(), 0);
    for (int c = 0; c < 73; ++c)
        EXPECT_EQ(view()->model()->headerData(c, Qt::Horizontal).toString(), worktable::columnName(c));
    EXPECT_FALSE(view()->horizontalHeader()->isHidden());
    save(QStringLiteral("work_table_first_start.png"));
}

TEST_F(WorkTableView, ReloadShowsEveryRowAndStandsOnTheFirstWithoutChangingTheRecord)
{
    worktable::TempDatenbankAnlegen();
    writeRecords(300);
    // A number other than that of the first row, so that a reload which made record 1 current
    // would be noticed.
    records::zustand().AktuellerDatensatz = 7;
    worktable::TabelleNeuLaden();

    ASSERT_EQ(view()->model()->rowCount(), 300);
    EXPECT_EQ(view()->model()->index(299, 1).data().toString(), QStringLiteral("B300"));
    EXPECT_EQ(view()->model()->index(0, columnIndex(QStringLiteral("kf"))).data().toString(),
              QStringLiteral("0,000123"));
    EXPECT_EQ(view()->model()->index(0, columnIndex(QStringLiteral("U"))).data().toString(), QStringLiteral("0,063"));
    EXPECT_EQ(view()->currentIndex().row(), 0);
    EXPECT_EQ(records::zustand().AktuellerDatensatz, 7) << "binding alone makes no record current";
    EXPECT_EQ(redraw.targets.size(), 0);
    EXPECT_EQ(controls->Adodc1->text(), QStringLiteral("Datensatz 1 von 300"));
    save(QStringLiteral("work_table_reloaded.png"));
}

TEST_F(WorkTableView, ClicksAndKeysRunTheRowChangeHandling)
{
    worktable::TempDatenbankAnlegen();
    writeRecords(3);
    worktable::TabelleNeuLaden();

    click(2, columnIndex(QStringLiteral("Name2")));
    EXPECT_EQ(records::zustand().AktuellerDatensatz, 3);
    EXPECT_EQ(controls->AnzeigeDatensatzNamePetro->text(),
              QStringLiteral("Datensatz 3: B3 / 3,0 - 4,0 m / mS, fs, u'"));
    EXPECT_EQ(controls->Adodc1->text(), QStringLiteral("Datensatz 3 von 3"));
    EXPECT_EQ(controls->AnzeigeFeldname->text(), QStringLiteral("Eingabefeld editierbar"));
    EXPECT_EQ(colour(controls->AnzeigeFeldname, QPalette::WindowText), QColor(0, 128, 0));
    EXPECT_TRUE(controls->EditBox->isEnabled());
    EXPECT_EQ(controls->EditBox->text(), QStringLiteral("3,0 - 4,0 m"));
    EXPECT_EQ(colour(controls->EditBox, QPalette::Base), QColor(0, 128, 0));
    EXPECT_EQ(colour(controls->EditBox, QPalette::Text), QColor(Qt::white));
    EXPECT_EQ(redraw.clears, 1);
    EXPECT_EQ(redraw.targets, QList<int16_t>{2});
    save(QStringLiteral("work_table_edit_open.png"));

    // The key Right moves to "Petrographie"; row 2's is empty: the placeholder shows.
    click(1, columnIndex(QStringLiteral("Name2")));
    QTest::keyClick(view(), Qt::Key_Right);
    EXPECT_EQ(view()->currentIndex().column(), 3);
    EXPECT_EQ(records::zustand().AktuellerDatensatz, 2);
    EXPECT_TRUE(controls->EditBox->isEnabled());
    // The text itself is empty and the hint stands in the placeholder, so code that reads text()
    // cannot take the hint for content.
    EXPECT_EQ(controls->EditBox->text(), QString());
    EXPECT_EQ(controls->EditBox->placeholderText(), QStringLiteral("Feld leer..."));
    EXPECT_EQ(colour(controls->EditBox, QPalette::PlaceholderText), QColor(Qt::white));
    save(QStringLiteral("work_table_edit_placeholder.png"));

    // "#" and "kf" are not editable.
    for (int column : {0, columnIndex(QStringLiteral("kf"))}) {
        click(0, column);
        EXPECT_EQ(controls->AnzeigeFeldname->text(), QStringLiteral("Feld nicht editierbar"));
        EXPECT_EQ(colour(controls->AnzeigeFeldname, QPalette::WindowText), QColor(255, 0, 0));
        EXPECT_FALSE(controls->EditBox->isEnabled());
        EXPECT_EQ(controls->EditBox->text(), QString());
        EXPECT_EQ(controls->EditBox->placeholderText(), QString());
        EXPECT_EQ(colour(controls->EditBox, QPalette::Base), window.palette().color(QPalette::Window));
        EXPECT_EQ(colour(controls->EditBox, QPalette::Text), QColor(Qt::black));
    }
    save(QStringLiteral("work_table_edit_closed.png"));
}

TEST_F(WorkTableView, TextTypedInTheEditBoxIsConfirmedIntoTheRecordAndTheRow)
{
    worktable::TempDatenbankAnlegen();
    writeRecords(4);
    worktable::TabelleNeuLaden();

    click(3, 3);
    controls->EditBox->clear();
    QTest::keyClicks(controls->EditBox, QStringLiteral("Kies"));
    // The test itself hands the typed text on as the text of the current cell; the confirmation
    // below takes no argument and works on that cell.
    controls->setCurrentCellText(controls->EditBox->text());
    EXPECT_EQ(controls->currentCellText(), QStringLiteral("Kies"));
    worktable::ZellEingabeUebernehmen();

    records::ProbenDatensatz r;
    ASSERT_TRUE(records::Arbeitsdatei().read(4, r));
    EXPECT_EQ(r.Petrographie.clean(), QStringLiteral("Kies"));
    EXPECT_EQ(view()->model()->index(3, 3).data().toString(), QStringLiteral("Kies"));

    // The placeholder of an empty cell never reaches the record.
    click(1, 3);
    ASSERT_TRUE(controls->EditBox->text().isEmpty());
    worktable::ZellEingabeUebernehmen();
    ASSERT_TRUE(records::Arbeitsdatei().read(2, r));
    // An empty field is stored as 255 blanks. The raw bytes are compared, so a leftover of the
    // placeholder anywhere in the field would show.
    EXPECT_EQ(QByteArray(r.Petrographie.bytes.data(), 255), QByteArray(255, ' '));
    EXPECT_EQ(view()->model()->index(1, 3).data().toString(), QString());
}

TEST_F(WorkTableView, TypedTextLeavesTheCellWhenThePositionChanges)
{
    worktable::TempDatenbankAnlegen();
    writeRecords(3);
    worktable::TabelleNeuLaden();
    click(0, 1);
    controls->setCurrentCellText(QStringLiteral("B1x"));
    EXPECT_EQ(view()->model()->index(0, 1).data().toString(), QStringLiteral("B1x"));
    click(1, 1);
    // The text was set on the cell but not confirmed, so leaving row 0 discards it and the stored
    // name shows again.
    EXPECT_EQ(view()->model()->index(0, 1).data().toString(), QStringLiteral("B1"));
    // Characters typed in the table do not search and move the row.
    QTest::keyClicks(view(), QStringLiteral("B3"));
    // Column 1 holds "B3" in row 2, so the keyboard search that Qt's item views do by default
    // would have moved there.
    EXPECT_EQ(view()->currentIndex().row(), 1);
}

// Each way of moving starts on cell (1, 1) and runs twice, once with a check that refuses and once
// with one that allows. A refusal must leave the cell, the selection, the record and the drawing
// as they were.
TEST_F(WorkTableView, EveryMoveToAnotherCellAsksTheLeaveCheckFirst)
{
    worktable::TempDatenbankAnlegen();
    writeRecords(4);
    worktable::TabelleNeuLaden();
    auto* table = controls->dbgTabelle;
    const auto centre = [this](int row, int column) {
        return view()->visualRect(view()->model()->index(row, column)).center();
    };
    // The button pressed on the current cell (1, 1), moved with the button held to (2, 1), then
    // over (3, 2), released there.
    const auto drag = [&] {
        QWidget* viewport = view()->viewport();
        QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, centre(1, 1));
        for (const QPoint& at : {centre(2, 1), centre(3, 2)}) {
            // The event names no changed button but lists the left one as held, which is what
            // makes the view treat the movement as a drag.
            QMouseEvent move(QEvent::MouseMove, QPointF(at), viewport->mapToGlobal(QPointF(at)), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(viewport, &move);
        }
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, centre(3, 2));
    };
    struct Move {
        const char* what;
        std::function<void()> act;
        QModelIndex whenAllowed; // where the current cell is when the check allows the move
        int asked;               // how often the check is asked when it refuses
    };
    const auto at = [this](int row, int column) { return view()->model()->index(row, column); };
    const Move moves[] = {
        {"click", [&] { click(2, 1); }, at(2, 1), 1},
        {"right click", [&] { QTest::mouseClick(view()->viewport(), Qt::RightButton, Qt::NoModifier, centre(0, 2)); },
         at(0, 2), 1},
        // Refused at the first move; the rest of the drag is not asked again.
        {"drag", drag, at(3, 2), 1},
        {"key Down", [&] { QTest::keyClick(view(), Qt::Key_Down); }, at(2, 1), 1},
        {"key Tab", [&] { QTest::keyClick(view(), Qt::Key_Tab); }, at(1, 2), 1},
        {"the program: another row", [&] { controls->setCurrentRow(3); }, at(3, 1), 1},
        // Shown anew, the cell would lose a text typed for it.
        {"the program: the same row", [&] { controls->setCurrentRow(1); }, at(1, 1), 1},
    };
    for (const bool allowed : {false, true}) {
        for (const Move& m : moves) {
            SCOPED_TRACE(testing::Message() << m.what << (allowed ? ", allowed" : ", refused"));
            // The check of the round before refers to a counter that no longer exists and may
            // refuse, so it has to be removed before the click back to the start.
            table->setLeaveCheck(nullptr);
            click(1, 1);
            view()->setFocus();
            ASSERT_EQ(records::zustand().AktuellerDatensatz, 2);
            int asked = 0;
            table->setLeaveCheck([&] {
                ++asked;
                return allowed;
            });
            // The click to the start may have asked for a redraw of its own, which must not count.
            redraw.targets.clear();

            m.act();
            if (allowed) {
                EXPECT_EQ(view()->currentIndex(), m.whenAllowed);
                // Not an exact number: the drag passes two cells, and each may be asked about when
                // moves are allowed.
                EXPECT_GE(asked, 1);
                EXPECT_FALSE(redraw.targets.isEmpty());
            } else {
                EXPECT_EQ(asked, m.asked);
                EXPECT_EQ(view()->currentIndex(), at(1, 1));
                // A press or a drag can change the selection even where the current cell stays, so
                // exactly this one cell must be selected.
                EXPECT_EQ(view()->selectionModel()->selectedIndexes(), QModelIndexList{at(1, 1)});
                EXPECT_EQ(records::zustand().AktuellerDatensatz, 2);
                EXPECT_TRUE(redraw.targets.isEmpty()) << "no position change";
            }
        }
    }
    // Staying on the cell asks nothing: a click on it, a key that types, the reload's own placing.
    table->setLeaveCheck(nullptr);
    click(1, 1);
    int asked = 0;
    table->setLeaveCheck([&] {
        ++asked;
        return false;
    });
    click(1, 1);
    QTest::keyClick(view(), 'x');
    worktable::TabelleNeuLaden();
    // The reload goes from row 1 to row 0 and keeps the column, although the check would have
    // refused the move.
    EXPECT_EQ(view()->currentIndex(), at(0, 1));
    EXPECT_EQ(asked, 0);
}

// A twip is 1/1440 inch. At 96 dpi, 1500 twips are 1500 * 96 / 1440 = 100 pixels and 3000 twips
// are 200.
TEST_F(WorkTableView, ColumnWidthsInTwipsSurviveTheReload)
{
    worktable::TempDatenbankAnlegen();
    writeRecords(3);
    worktable::TabelleNeuLaden();
    const double dpi = view()->logicalDpiX();
    controls->setColumnWidthTwips(5, 1500.0f);
    EXPECT_EQ(view()->columnWidth(5), static_cast<int>(std::lround(1500.0 * dpi / 1440.0)));
    controls->setColumnWidthTwips(1, 3000.0f);
    // Read back after the rounding to whole pixels; these values, not 1500 and 3000, can be
    // compared exactly after the reload.
    const float width1 = controls->columnWidthTwips(1);
    const float width5 = controls->columnWidthTwips(5);
    // The tolerance is one pixel, which is 1440 / 96 = 15 twips at 96 dpi.
    EXPECT_NEAR(width5, 1500.0f, 1440.0 / dpi);

    worktable::SpaltenbreitenMerken();
    worktable::TabelleNeuLaden();
    worktable::SpaltenbreitenWiederherstellen();
    EXPECT_EQ(controls->columnWidthTwips(1), width1);
    EXPECT_EQ(controls->columnWidthTwips(5), width5);
}

TEST_F(WorkTableView, NewRowBecomesTheViewsCurrentRow)
{
    worktable::TempDatenbankAnlegen();
    writeRecords(12);
    worktable::TabelleNeuLaden();
    click(4, 2);
    records::ProbenDatensatz r;
    r.Nr = 13;
    ASSERT_TRUE(records::Arbeitsdatei().write(13, r));
    records::zustand().AnzahlDatensaetze = 13;
    // With this value the append moves to the new row without asking for a redraw, as the empty
    // target list below shows; after the change to 0 the same position does ask for one.
    worktable::tabellenzustand().TabelleWirdGeaendert = -1;
    redraw.targets.clear();

    worktable::TabellenZeileAnhaengen();

    EXPECT_EQ(view()->currentIndex().row(), 12);
    EXPECT_EQ(view()->currentIndex().column(), 2);
    EXPECT_EQ(view()->model()->index(12, 0).data().toString(), QStringLiteral("13"));
    EXPECT_EQ(view()->model()->index(12, 1).data().toString(), QString());
    EXPECT_EQ(controls->Adodc1->text(), QStringLiteral("Datensatz 13 von 13"));
    EXPECT_EQ(controls->AnzeigeDatensatzNamePetro->text(), QStringLiteral("Datensatz 13:  /  / "));
    EXPECT_EQ(records::zustand().AktuellerDatensatz, 13);
    EXPECT_TRUE(redraw.targets.isEmpty());

    // Positioning on a record that is current already still runs the handling.
    worktable::tabellenzustand().TabelleWirdGeaendert = 0;
    // Takes the record number, not the row: 13 is row 12. For 14 there is no row and the result is
    // false.
    EXPECT_TRUE(worktable::moveToRecordRow(13));
    EXPECT_EQ(redraw.targets, QList<int16_t>{2});
    EXPECT_FALSE(worktable::moveToRecordRow(14));
}

TEST_F(WorkTableView, ReloadTakesNoInputWhileItLetsEventsThrough)
{
    worktable::TempDatenbankAnlegen();
    writeRecords(5);
    worktable::TabelleNeuLaden();
    click(0, 1);
    ASSERT_EQ(records::zustand().AktuellerDatensatz, 1);

    mainwindow::ProgressWindowService progress(&window);
    calc::ScopedProgressService scopedProgress(progress);
    // A click on record 4 and a key in the edit box wait among the pending events.
    const QRect cell = view()->visualRect(view()->model()->index(3, 1));
    const QPointF at = cell.center();
    // postEvent only queues, so the input is still waiting when the reload starts; sendEvent would
    // have run the click at once. The queue takes over the events and deletes them, hence new
    // without delete.
    QCoreApplication::postEvent(view()->viewport(),
                                new QMouseEvent(QEvent::MouseButtonPress, at, view()->viewport()->mapToGlobal(at),
                                                Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(view()->viewport(),
                                new QMouseEvent(QEvent::MouseButtonRelease, at, view()->viewport()->mapToGlobal(at),
                                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    QCoreApplication::postEvent(controls->EditBox,
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x")));

    worktable::TabelleNeuLaden();

    EXPECT_EQ(records::zustand().AktuellerDatensatz, 1);
    EXPECT_EQ(controls->EditBox->text(), QStringLiteral("B1"));
    EXPECT_EQ(progress.window(), nullptr) << "the progress window exists only while the reload runs";
    // An event that was merely put off would arrive here and change the record after all.
    QCoreApplication::processEvents();
    EXPECT_EQ(records::zustand().AktuellerDatensatz, 1) << "the input was dropped, not kept for later";
}

} // namespace

namespace {

// Records every text a style draws and the rectangle it is drawn into.
class TextRecordingStyle : public QProxyStyle {
public:
    // A proxy owns its base style, so it gets a Fusion instance of its own. Naming the style makes
    // the drawing independent of the desktop's own style.
    TextRecordingStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) { }
    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& pal, bool enabled,
                      const QString& text, QPalette::ColorRole textRole) const override
    {
        drawn.append({text, rect});
        QProxyStyle::drawItemText(painter, rect, flags, pal, enabled, text, textRole);
    }
    // Mutable because drawItemText is const. It grows with each text drawn until a test clears it.
    mutable QList<QPair<QString, QRect>> drawn;
};

} // namespace

// Makes two columns far narrower than their names, lets the header draw itself through the
// recording style and looks for the shortened text in what was recorded. The tooltip is then asked
// for in the middle of the same section.
TEST_F(WorkTableView, AColumnNameWiderThanItsColumnIsShortenedInTheMiddleAndShownWholeAsTooltip)
{
    worktable::TempDatenbankAnlegen();
    QHeaderView* header = view()->horizontalHeader();
    TextRecordingStyle style;
    // setStyle does not take ownership, and the header outlives this local style, so the style is
    // taken off again at the end.
    header->setStyle(&style);
    const int petro = columnIndex("Erkannte Petrographie");
    const int hinweis = columnIndex("Programmhinweis");
    ASSERT_GE(petro, 0);
    ASSERT_GE(hinweis, 0);
    view()->setColumnWidth(petro, 60);
    view()->setColumnWidth(hinweis, 45);
    const QFontMetrics metrics(header->font());
    for (const int column : {petro, hinweis}) {
        SCOPED_TRACE(worktable::columnName(column).toStdString());
        view()->scrollTo(view()->model()->index(0, column));
        // Drops the texts of earlier paints, so that the search sees only this repaint.
        style.drawn.clear();
        header->viewport()->repaint();
        QCoreApplication::processEvents();
        const QString name = worktable::columnName(column);
        // 0x2026 is the ellipsis character. Both ends of the name have to survive: "Erkannte
        // Petrographie" must begin with "Er" and end in "ie", so a text cut at its right end is
        // not found.
        const auto found = std::find_if(style.drawn.cbegin(), style.drawn.cend(), [&](const auto& d) {
            return d.first.contains(QChar(0x2026)) && d.first.startsWith(name.left(2))
                   && d.first.endsWith(name.right(2));
        });
        ASSERT_NE(found, style.drawn.cend()) << "no text shortened in the middle";
        EXPECT_LE(metrics.horizontalAdvance(found->first), found->second.width()) << found->first.toStdString();
        EXPECT_LE(found->second.width(), 60);
        // The tooltip of the section gives the whole name.
        const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
        QHelpEvent help(QEvent::ToolTip, QPoint(x, header->height() / 2),
                        header->viewport()->mapToGlobal(QPoint(x, header->height() / 2)));
        QCoreApplication::sendEvent(header->viewport(), &help);
        EXPECT_EQ(QToolTip::text(), name);
    }
    // Every name drawn fits into its rectangle; none is cut at its edges.
    for (const auto& [text, rect] : style.drawn)
        EXPECT_LE(metrics.horizontalAdvance(text), rect.width()) << text.toStdString();
    save(QStringLiteral("work_table_narrow_headers.png"));
    header->setStyle(nullptr);
    // The tooltip belongs to the application and could otherwise still stand when the next test
    // runs.
    QToolTip::hideText();
}
