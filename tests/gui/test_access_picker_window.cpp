// The table picker FAccTabs: its controls at their twip rectangles, the list of tables and
// queries, the field lists that follow a choice, OK, Enter, Abbrechen and Esc; and the whole
// Access import driven through the window on a real file.
#include "gui/mainwindow/access_picker_window.h"

#include "main_window_fixture.h"

#include "gui/mainwindow/progress_window.h"
#include "support/access_crafting.h"
#include "support/fake_progress.h"
#include "exchange/child_process.h"

#include "calc/progress_service.h"
#include "gui/kit/twips.h"
#include "platform/message_service.h"
#include "records/program_state.h"
#include "records/record_file.h"
#include "support/temp_program_folder.h"
#include "exchange/access_import.h"
#include "support/window_pictures.h"
#include "support/window_wait.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using kit::TwipsRect;
using mainwindow::AccessPickerWindow;
using mainwindow::FAccTabs;

// Handlers that note what the window hands them and answer from a table.
class FakeHandlers : public exchange::AccessPickerHandlers {
public:
    std::optional<QStringList> tabelleGewaehlt(const QString& eintrag) override
    {
        chosen << eintrag;
        if (eintrag.startsWith('*'))
            return std::nullopt;
        return QStringList{eintrag + "_A", eintrag + "_B", eintrag + "_C"};
    }
    bool okGeklickt(const QString& t, const QString& n1, const QString& n2, const QString& p) override
    {
        okTexts.push_back({t, n1, n2, p});
        return closeOnOk;
    }
    QStringList chosen;
    std::vector<QStringList> okTexts;
    bool closeOnOk = true;
};

const QStringList kEntries{"*Tabellen*", "Proben", "Umsätze", "*Abfragen*", "Auswahl"};

QStringList items(const QComboBox* combo)
{
    QStringList list;
    for (int i = 0; i < combo->count(); ++i)
        list << combo->itemText(i);
    return list;
}

// Chooses an entry of a combo box with the keyboard, as a user does.
void chooseWithKeys(QComboBox* combo, int index)
{
    combo->setFocus();
    for (int guard = 0; combo->currentIndex() < index && guard < 1000; ++guard)
        QTest::keyClick(combo, Qt::Key_Down);
    for (int guard = 0; combo->currentIndex() > index && guard < 1000; ++guard)
        QTest::keyClick(combo, Qt::Key_Up);
}

TEST(AccessPickerWindow, ControlsAndTheirPlaces)
{
    FakeHandlers handlers;
    FAccTabs w(nullptr, "/daten/Proben.mdb", kEntries, handlers);
    EXPECT_EQ(w.objectName(), QStringLiteral("FAccTabs"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Tabellen und Felder auswählen"));
    EXPECT_EQ(w.size(), QSize(kit::twipsToPixels(7224), kit::twipsToPixels(5676)));

    struct Place {
        QWidget* control;
        const char* name;
        TwipsRect at;
    };
    const std::vector<Place> places{
        {w.Label1, "Label1", {120, 240, 1452, 252}},      {w.Tabelle, "Tabelle", {1680, 240, 3972, 288}},
        {w.Label2, "Label2", {480, 840, 1212, 252}},      {w.AwN1, "AwN1", {1800, 840, 3852, 288}},
        {w.Label3, "Label3", {480, 1200, 1212, 252}},     {w.AwN2, "AwN2", {1800, 1200, 3852, 288}},
        {w.LAwPetr, "LAwPetr", {480, 1560, 1212, 252}},   {w.AwPetr, "AwPetr", {1800, 1560, 3852, 288}},
        {w.OKButton, "OKButton", {5880, 120, 1215, 375}}, {w.CancelButton, "CancelButton", {5880, 600, 1215, 375}},
        {w.Datei, "Datei", {5880, 1560, 1212, 288}},
    };
    for (const Place& p : places) {
        EXPECT_EQ(p.control->objectName(), QString::fromLatin1(p.name));
        EXPECT_EQ(kit::twipsGeometry(p.control), p.at) << p.name;
        EXPECT_EQ(p.control->geometry(), kit::twipsRectToPixels(p.at)) << p.name;
    }
    EXPECT_EQ(w.Label1->text(), QStringLiteral("Tabelle / Abfrage:"));
    EXPECT_EQ(w.Label2->text(), QStringLiteral("Name1:"));
    EXPECT_EQ(w.Label3->text(), QStringLiteral("Name2:"));
    EXPECT_EQ(w.LAwPetr->text(), QStringLiteral("Petrographie:"));
    EXPECT_EQ(w.OKButton->text(), QStringLiteral("OK"));
    EXPECT_EQ(w.CancelButton->text(), QStringLiteral("Abbrechen"));
    EXPECT_TRUE(w.OKButton->isDefault());

    // The list of the file, nothing chosen; the field lists empty; the path kept out of sight.
    w.show();
    EXPECT_EQ(items(w.Tabelle), kEntries);
    EXPECT_EQ(w.Tabelle->currentText(), QString());
    for (QComboBox* combo : {w.Tabelle, w.AwN1, w.AwN2, w.AwPetr})
        EXPECT_TRUE(combo->isEditable());
    for (QComboBox* combo : {w.AwN1, w.AwN2, w.AwPetr})
        EXPECT_EQ(combo->count(), 0);
    EXPECT_EQ(w.Datei->text(), QStringLiteral("/daten/Proben.mdb"));
    EXPECT_FALSE(w.Datei->isVisible());
}

TEST(AccessPickerWindow, ChoosingAnEntryFillsTheFieldLists)
{
    FakeHandlers handlers;
    FAccTabs w(nullptr, "/daten/Proben.mdb", kEntries, handlers);
    w.show();
    chooseWithKeys(w.Tabelle, 2); // "Umsätze"
    EXPECT_EQ(handlers.chosen.last(), QStringLiteral("Umsätze"));
    const QStringList fields{"Umsätze_A", "Umsätze_B", "Umsätze_C"};
    for (QComboBox* combo : {w.AwN1, w.AwN2, w.AwPetr}) {
        EXPECT_EQ(items(combo), fields);
        EXPECT_EQ(combo->currentText(), QString()); // nothing preselected
    }
    // A heading leaves the field lists as they are.
    chooseWithKeys(w.Tabelle, 3); // "*Abfragen*"
    EXPECT_EQ(handlers.chosen.last(), QStringLiteral("*Abfragen*"));
    EXPECT_EQ(items(w.AwN1), fields);
    // Another entry: the lists are filled anew and a text typed before is gone.
    w.AwN1->setFocus();
    QTest::keyClicks(w.AwN1, "getippt");
    chooseWithKeys(w.Tabelle, 4); // "Auswahl"
    EXPECT_EQ(items(w.AwPetr), (QStringList{"Auswahl_A", "Auswahl_B", "Auswahl_C"}));
    EXPECT_EQ(w.AwN1->currentText(), QString());
    // A typed field name is never added to a list.
    QTest::keyClicks(w.AwN2, "Sonstwas");
    QTest::keyClick(w.AwN2, Qt::Key_Tab);
    EXPECT_EQ(w.AwN2->count(), 3);
}

TEST(AccessPickerWindow, OkHandsOverTheFourTextsAndClosesOnlyWhenTheImportSaysSo)
{
    FakeHandlers handlers;
    handlers.closeOnOk = false;
    FAccTabs w(nullptr, "/daten/Proben.mdb", kEntries, handlers);
    w.show();
    chooseWithKeys(w.Tabelle, 1);
    w.AwN1->setCurrentIndex(0);
    QTest::keyClicks(w.AwN2, "von Hand");
    w.AwPetr->setCurrentIndex(2);
    QTest::mouseClick(w.OKButton, Qt::LeftButton);
    ASSERT_EQ(handlers.okTexts.size(), 1u);
    EXPECT_EQ(handlers.okTexts[0], (QStringList{"Proben", "Proben_A", "von Hand", "Proben_C"}));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Rejected);

    // Enter is OK as well; now the import closes the picker.
    handlers.closeOnOk = true;
    w.AwPetr->setFocus();
    QTest::keyClick(w.AwPetr, Qt::Key_Return);
    EXPECT_EQ(handlers.okTexts.size(), 2u);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Accepted);
}

TEST(AccessPickerWindow, AbbrechenAndEscCloseWithoutOk)
{
    for (int way = 0; way < 2; ++way) {
        FakeHandlers handlers;
        FAccTabs w(nullptr, "/daten/Proben.mdb", kEntries, handlers);
        w.show();
        chooseWithKeys(w.Tabelle, 1);
        if (way == 0)
            QTest::mouseClick(w.CancelButton, Qt::LeftButton);
        else
            QTest::keyClick(w.AwN1, Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible()) << way;
        EXPECT_EQ(w.result(), QDialog::Rejected);
        EXPECT_TRUE(handlers.okTexts.empty());
    }
}

// The program's picker runs the window modally; the user cancels it from within.
TEST(AccessPickerWindow, ShownModallyUntilClosed)
{
    FakeHandlers handlers;
    AccessPickerWindow picker; // the program's modal show
    bool sawIt = false;
    testsupport::runInEventLoop([&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->objectName() == QStringLiteral("FAccTabs") && top->isVisible()) {
                auto* w = static_cast<FAccTabs*>(top);
                sawIt = w->isModal() && items(w->Tabelle) == kEntries;
                QTest::mouseClick(w->CancelButton, Qt::LeftButton);
            }
        }
    });
    picker.zeigen("/daten/Proben.mdb", kEntries, handlers);
    EXPECT_TRUE(sawIt);
}

// The whole import through the window on the Jet 3 file: the user picks "Umsätze" and its
// fields with the keyboard; an OK with a missing field first shows the check's message.
TEST(AccessPickerWindow, ImportThroughTheWindow)
{
    TempProgramFolder folder;
    records::resetZustand();
    records::ProgrammzustandStandard();
    platform::RecordingMessageService messages;
    platform::ScopedMessageService scopedMessages(messages);
    records::RecordFile target;
    ASSERT_TRUE(target.open(folder.file("import.TMP")));

    AccessPickerWindow picker([&](QDialog& dialog) {
        auto& w = static_cast<FAccTabs&>(dialog);
        w.show();
        const int umsaetze = w.Tabelle->findText(QStringLiteral("Umsätze"));
        EXPECT_GT(umsaetze, 0);
        chooseWithKeys(w.Tabelle, umsaetze);
        EXPECT_EQ(w.AwN1->count(), 14);
        w.AwN1->setCurrentIndex(w.AwN1->findText(QStringLiteral("ShipName")));
        w.AwN2->setCurrentIndex(w.AwN2->findText(QStringLiteral("ShipCity")));
        EXPECT_TRUE(testsupport::savedPictureShows(w, maintest::testOutputFolder()
                                                          + QStringLiteral("/access_picker_window.png")));
        QTest::mouseClick(w.OKButton, Qt::LeftButton);
        EXPECT_TRUE(w.isVisible());
        w.AwPetr->setFocus();
        QTest::keyClicks(w.AwPetr, QStringLiteral("shipcountry"));
        QTest::keyClick(w.AwPetr, Qt::Key_Return);
        EXPECT_FALSE(w.isVisible());
        return w.result();
    });
    exchange::ScopedAccessTablePicker scopedPicker(picker);
    EXPECT_EQ(exchange::AccessTabellenWaehlen(QStringLiteral(SILTAVO_ACCESS_FIXTURES "/nwind.mdb"), target),
              worktable::ImportResult::Read);
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages[0].text, QStringLiteral("Kein Petrographiefeld zugewiesen."));
    EXPECT_EQ(target.count(), 830);
    records::ProbenDatensatz r;
    ASSERT_TRUE(target.read(8, r));
    EXPECT_EQ(r.Name1.clean(), QStringLiteral("Frankenversand"));
    EXPECT_EQ(r.Name2.clean(), QStringLiteral("München"));
    EXPECT_EQ(r.Petrographie.clean(), QStringLiteral("Germany"));
    target.close();
    records::resetZustand();
}

// An import through the real window: program folder and state, recorded messages, the real
// progress window, and the record file the import writes.
struct ImportScene {
    ImportScene()
    {
        records::resetZustand();
        records::ProgrammzustandStandard();
        target.open(folder.file("import.TMP"));
    }
    ~ImportScene()
    {
        target.close();
        records::resetZustand();
    }
    TempProgramFolder folder;
    platform::RecordingMessageService messages;
    platform::ScopedMessageService scopedMessages{messages};
    mainwindow::ProgressWindowService progress;
    calc::ScopedProgressService scopedProgress{progress};
    records::RecordFile target;
};

// More rows than a few thousand are written with the progress window; over the modal picker its
// Abbrechen takes the click and stops the import.
TEST(AccessPickerWindow, ManyRowsShowTheProgressWindowWhoseAbbrechenWorks)
{
    ImportScene scene;
    ASSERT_TRUE(scene.target.isOpen());
    auto& messages = scene.messages;
    auto& target = scene.target;

    bool sawProgress = false;
    // Every request of the import to let events through is due, however fast the rows are
    // written, so that the watch below sees the progress window on any machine.
    testsupport::FunctionClock stepping(testsupport::steppingProgressClock());
    platform::ScopedClock clock(stepping);
    AccessPickerWindow picker([&](QDialog& dialog) {
        auto& w = static_cast<FAccTabs&>(dialog);
        // Modal, as the program shows it.
        w.setWindowModality(Qt::ApplicationModal);
        w.show();
        // "Order Details" has 2155 rows.
        chooseWithKeys(w.Tabelle, w.Tabelle->findText(QStringLiteral("Order Details")));
        w.AwN1->setCurrentIndex(0);
        w.AwN2->setCurrentIndex(1);
        w.AwPetr->setCurrentIndex(2);
        QTimer watch;
        watch.setInterval(0);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                auto* verlauf =
                    top->objectName() == QStringLiteral("Verlauf") ? static_cast<mainwindow::Verlauf*>(top) : nullptr;
                if (verlauf && verlauf->isVisible() && verlauf->Abbrechen->isVisible() && !sawProgress) {
                    sawProgress = true;
                    // Over the modal picker the progress window is the one that takes input.
                    EXPECT_EQ(QApplication::activeModalWidget(), verlauf);
                    QTest::mouseClick(verlauf->Abbrechen, Qt::LeftButton);
                }
            }
        });
        watch.start();
        QTest::mouseClick(w.OKButton, Qt::LeftButton);
        watch.stop();
        EXPECT_FALSE(w.isVisible());
        return w.result();
    });
    {
        exchange::ScopedAccessTablePicker scopedPicker(picker);
        EXPECT_EQ(exchange::AccessTabellenWaehlen(QStringLiteral(SILTAVO_ACCESS_FIXTURES "/nwind.mdb"), target),
                  worktable::ImportResult::Cancelled);
    }
    EXPECT_TRUE(sawProgress);
    EXPECT_TRUE(messages.messages.isEmpty());
}

// Chooses an entry of a combo box from its drop-down list with the mouse.
void chooseWithMouse(QComboBox* combo, const QString& text)
{
    const int index = combo->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    const QModelIndex item = view->model()->index(index, 0);
    view->scrollTo(item);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(item).center());
}

// Crafted copies of nwind.mdb through the window: a query whose text attaches a database gives
// one message that names it and writes nothing; while the OK of a cross join reads its tables
// and while it runs, the picker stays usable: its Abbrechen stops the import within half a
// second on the test's clock (each round of the wait is 50 ms on it) and closes the picker.
TEST(AccessPickerWindow, CraftedQueriesThroughTheWindow)
{
    ImportScene scene;
    ASSERT_TRUE(scene.target.isOpen());
    auto& messages = scene.messages;
    auto& target = scene.target;
    access_crafting::ShortTempFolder tmp;
    ASSERT_TRUE(tmp.valid());
    const QString attached = tmp.path() + QStringLiteral("/p");

    const QString attack = tmp.path() + QStringLiteral("/attach.mdb");
    ASSERT_EQ(access_crafting::writeCraftedCopy(attack, {access_crafting::attachPatch(attached.toUtf8())}), QString());
    AccessPickerWindow attackPicker([&](QDialog& dialog) {
        auto& w = static_cast<FAccTabs&>(dialog);
        w.show();
        chooseWithMouse(w.Tabelle, QStringLiteral("Sales Totals by Amount"));
        EXPECT_EQ(w.Tabelle->currentText(), QStringLiteral("Sales Totals by Amount"));
        EXPECT_EQ(w.AwN1->count(), 0);
        QTest::mouseClick(w.CancelButton, Qt::LeftButton);
        return w.result();
    });
    {
        exchange::ScopedAccessTablePicker scopedPicker(attackPicker);
        EXPECT_EQ(exchange::AccessTabellenWaehlen(attack, target), worktable::ImportResult::Cancelled);
    }
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages[0].text,
              QStringLiteral("Die Abfrage 'Sales Totals by Amount' kann nicht ausgeführt werden:\r"
                             "Sie liest die Abfrage 'Order Subtotals': Ihr Text enthält mehr als eine Anweisung."));
    EXPECT_FALSE(QFile::exists(attached));

    const QString crossJoin = tmp.path() + QStringLiteral("/cross.mdb");
    ASSERT_EQ(access_crafting::writeCraftedCopy(crossJoin, access_crafting::crossJoinPatches()), QString());
    struct Phase {
        const char* what;
        exchange::ChildTask task;
        std::optional<exchange::ChildPhase> phase; // any when none
    };
    const std::vector<Phase> phases{
        {"while the tables are read from the file", exchange::ChildTask::Table, std::nullopt},
        {"while the query runs", exchange::ChildTask::Query, exchange::ChildPhase::Querying},
    };
    for (const Phase& phase : phases) {
        qint64 now = 0;
        std::optional<qint64> clickedAt;
        bool armed = false;
        FAccTabs* shown = nullptr;
        exchange::ScopedChildClock clock([&](exchange::ChildTask task, exchange::ChildPhase childPhase) {
            now += 50;
            if (armed && !clickedAt && task == phase.task && (!phase.phase || childPhase == *phase.phase)) {
                clickedAt = now;
                // The window still paints, and its Abbrechen is heard.
                EXPECT_TRUE(shown->isVisible()) << phase.what;
                EXPECT_TRUE(testsupport::savedPictureShows(
                    *shown, maintest::testOutputFolder() + QStringLiteral("/access_picker_query_running.png")));
                QTest::mouseClick(shown->CancelButton, Qt::LeftButton);
            }
            return now;
        });
        AccessPickerWindow crossPicker([&](QDialog& dialog) {
            auto& w = static_cast<FAccTabs&>(dialog);
            shown = &w;
            w.show();
            // Choosing the query lists its fields without running it.
            chooseWithMouse(w.Tabelle, QStringLiteral("Product Sales for 1995"));
            EXPECT_EQ(items(w.AwN1), (QStringList{"CategoryName", "ProductName", "ProductSales"})) << phase.what;
            w.AwN1->setCurrentIndex(0);
            w.AwN2->setCurrentIndex(1);
            w.AwPetr->setCurrentIndex(2);
            armed = true;
            QTest::mouseClick(w.OKButton, Qt::LeftButton);
            EXPECT_FALSE(w.isVisible()) << phase.what;
            return w.result();
        });
        {
            exchange::ScopedAccessTablePicker scopedPicker(crossPicker);
            EXPECT_EQ(exchange::AccessTabellenWaehlen(crossJoin, target), worktable::ImportResult::Cancelled)
                << phase.what;
        }
        ASSERT_TRUE(clickedAt.has_value()) << phase.what;
        EXPECT_LE(now - *clickedAt, 500) << phase.what;
        EXPECT_EQ(messages.messages.size(), 1) << phase.what; // stopped by the user: nothing more to say
        EXPECT_EQ(target.count(), 0) << phase.what;
    }
}

} // namespace
