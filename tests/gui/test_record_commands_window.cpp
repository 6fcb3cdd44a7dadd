// The record commands and the file commands in the real main window with the program's own
// operations: keys, menu items and toolbar buttons over the table view, its caption and the
// window caption; the go-to window FGeheZuDSNr driven with keys; the question before the end;
// the Qt file dialog and the message boxes with their default buttons.
#include "main_window_fixture.h"

#include "calc/progress_service.h"
#include "gui/mainwindow/file_dialog_window.h"
#include "gui/mainwindow/goto_record_window.h"
#include "gui/mainwindow/program_services.h"
#include "gui/platform/qt_message_service.h"
#include "support/window_pictures.h"
#include "support/window_wait.h"
#include "worktable/file_dialog.h"
#include "worktable/table_state.h"
#include "worktable/work_table.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

#include <optional>

namespace {

using kit::TwipsRect;
using mainwindow::FGeheZuDSNr;
using mainwindow::HMaske;

class RecordWindow : public maintest::MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        worktable::resetTabellenzustand();
    }
    void TearDown() override
    {
        delete gotoWindow().data();
        window.reset();
        scopedDialogs.reset();
        worktable::workTable().close();
        worktable::resetTabellenzustand();
        MainWindowTest::TearDown();
    }

    // An own record file of `count` records named prefix1, prefix2, ..., flagged deleted at the
    // given places.
    QString ownFile(const QString& name, int count, const QString& prefix, const QList<int>& deleted = {})
    {
        QList<records::ProbenDatensatz> list;
        for (int i = 1; i <= count; ++i)
            list << maintest::sampleRecord(i, prefix + QString::number(i), deleted.contains(i) ? -1 : 0);
        QString path = folder.file(name);
        maintest::writeRecordFile(path, list);
        return path;
    }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(window.get(), key, modifiers);
    }
    void click(const char* button) { QTest::mouseClick(window->button(QString::fromLatin1(button)), Qt::LeftButton); }

    int viewRows() const { return window->dbgTabelle->model()->rowCount(); }
    int viewRow() const { return window->dbgTabelle->currentIndex().row(); }
    QString counter() const { return window->Adodc1->text(); }

    static QPointer<FGeheZuDSNr> gotoWindow()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* found = dynamic_cast<FGeheZuDSNr*>(w))
                return found;
        }
        return nullptr;
    }
};

TEST_F(RecordWindow, NewDeleteFirstAndLastThroughKeysAndButtons)
{
    HMaske& w = openProgram();
    const records::Programmzustand& z = records::zustand();
    for (int i = 0; i < 3; ++i)
        press(Qt::Key_N, Qt::ControlModifier);
    click("icon_add");
    EXPECT_EQ(z.AnzahlDatensaetze, 4);
    EXPECT_EQ(z.AktuellerDatensatz, 4);
    EXPECT_EQ(viewRows(), 4);
    EXPECT_EQ(viewRow(), 3);
    EXPECT_EQ(counter(), QStringLiteral("Datensatz 4 von 4"));
    EXPECT_EQ(maintest::recordNames(records::ArbeitsdateiPfad()), (QStringList{"1:", "2:", "3:", "4:"}));

    click("icon_left");
    EXPECT_EQ(z.AktuellerDatensatz, 1);
    EXPECT_EQ(viewRow(), 0);
    EXPECT_EQ(counter(), QStringLiteral("Datensatz 1 von 4"));
    press(Qt::Key_F2, Qt::ShiftModifier);
    EXPECT_EQ(z.AktuellerDatensatz, 4);
    EXPECT_EQ(viewRow(), 3);
    press(Qt::Key_F1, Qt::ShiftModifier);
    click("icon_right");
    EXPECT_EQ(z.AktuellerDatensatz, 4);

    // Delete: Cancel keeps everything, OK removes record 2 of 4.
    w.dbgTabelle->setCurrentIndex(w.dbgTabelle->model()->index(1, 2));
    EXPECT_EQ(z.AktuellerDatensatz, 2);
    messages.answers = {platform::MessageAnswer::Cancel};
    press(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(z.AnzahlDatensaetze, 4);
    messages.answers = {platform::MessageAnswer::Ok};
    click("icon_del");
    ASSERT_EQ(messages.messages.size(), 2);
    EXPECT_EQ(messages.messages[1].text, QStringLiteral("Möchten Sie diesen Datensatz löschen?"));
    EXPECT_EQ(messages.messages[1].defaultButton, platform::MessageAnswer::Cancel);
    EXPECT_EQ(z.AnzahlDatensaetze, 3);
    EXPECT_EQ(z.AktuellerDatensatz, 2);
    EXPECT_EQ(viewRows(), 3);
    EXPECT_EQ(viewRow(), 1);
    EXPECT_EQ(counter(), QStringLiteral("Datensatz 2 von 3"));
    EXPECT_EQ(maintest::recordNames(records::ArbeitsdateiPfad()), (QStringList{"1:", "2:", "3:"}));
}

TEST_F(RecordWindow, DeletingTheOnlyRecordShowsNoRecordAndTheBareTitle)
{
    HMaske& w = openProgram();
    const QString path = ownFile(QStringLiteral("eine.slv"), 1, QStringLiteral("E"));
    dialogs.answers = {path};
    press(Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("NRV-Siltavo 1.6.17 - [") + path + QStringLiteral("]"));
    EXPECT_EQ(w.AnzeigeDatensatzNamePetro->text().left(14), QStringLiteral("Datensatz 1: E"));

    messages.answers = {platform::MessageAnswer::Ok};
    press(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(records::zustand().AnzahlDatensaetze, 0);
    EXPECT_EQ(records::zustand().AktuellerDatensatz, 0);
    EXPECT_EQ(viewRows(), 0);
    EXPECT_EQ(counter(), QStringLiteral("Datensatz 0 von 0"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("NRV-Siltavo 1.6.17"));
    EXPECT_EQ(w.AnzeigeDatensatzNamePetro->text(), QString());
    EXPECT_FALSE(w.EditBox->isEnabled());
    EXPECT_EQ(records::zustand().AktuelleDatei, path);
}

TEST_F(RecordWindow, GoToWindowTakesATypedNumber)
{
    HMaske& w = openProgram();
    dialogs.answers = {ownFile(QStringLiteral("zwoelf.slv"), 12, QStringLiteral("P"))};
    press(Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(records::zustand().AnzahlDatensaetze, 12);

    click("icon_cent");
    QPointer<FGeheZuDSNr> dialog = gotoWindow();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(testsupport::becomesExposed(dialog.data()));
    // Its look: caption, fixed size, controls at their places; it does not block the main window.
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Gehe zu Datensatznummer"));
    EXPECT_FALSE(dialog->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(dialog->size(), QSize(kit::twipsToPixels(5172), kit::twipsToPixels(1092)));
    EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
    EXPECT_EQ(dialog->Label1->text(), QStringLiteral("Eingabe Datensatznummer"));
    EXPECT_EQ(kit::twipsGeometry(dialog->Label1), (TwipsRect{120, 360, 2295, 255}));
    EXPECT_EQ(kit::twipsGeometry(dialog->DsNr), (TwipsRect{2400, 360, 1092, 288}));
    EXPECT_EQ(kit::twipsGeometry(dialog->OKButton), (TwipsRect{3840, 120, 1215, 375}));
    EXPECT_EQ(kit::twipsGeometry(dialog->CancelButton), (TwipsRect{3840, 600, 1215, 375}));
    EXPECT_EQ(dialog->OKButton->text(), QStringLiteral("OK"));
    EXPECT_EQ(dialog->CancelButton->text(), QStringLiteral("Abbrechen"));
    EXPECT_TRUE(dialog->OKButton->isDefault());
    EXPECT_EQ(dialog->DsNr->text(), QStringLiteral("1"));
    EXPECT_TRUE(
        testsupport::savedPictureShows(*dialog, maintest::testOutputFolder() + QStringLiteral("/FGeheZuDSNr.png")));

    // A number out of range: the message, the window stays with the text as typed.
    dialog->activateWindow();
    dialog->DsNr->setFocus();
    dialog->DsNr->selectAll();
    QTest::keyClicks(dialog->DsNr, QStringLiteral("13"));
    QTest::keyClick(dialog->DsNr, Qt::Key_Return);
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages[0].text, QStringLiteral("Diese Datensatznummer ist nicht vorhanden."));
    EXPECT_EQ(messages.messages[0].icon, platform::MessageIcon::Exclamation);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->DsNr->text(), QStringLiteral("13"));
    EXPECT_EQ(records::zustand().AktuellerDatensatz, 1);

    // An empty text does nothing.
    dialog->DsNr->clear();
    QTest::keyClick(dialog->DsNr, Qt::Key_Return);
    EXPECT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(dialog->isVisible());

    // While it is open the main window goes on working; opening again brings it to the front with
    // the current number.
    click("icon_right");
    EXPECT_EQ(records::zustand().AktuellerDatensatz, 12);
    click("icon_cent");
    EXPECT_EQ(gotoWindow(), dialog);
    EXPECT_EQ(dialog->DsNr->text(), QStringLiteral("12"));

    // " 7 " goes to record 7 and closes the window; not while a long operation runs.
    dialog->DsNr->selectAll();
    QTest::keyClicks(dialog->DsNr, QStringLiteral(" 7 "));
    {
        calc::BusyGuard busy;
        QTest::mouseClick(dialog->OKButton, Qt::LeftButton);
        EXPECT_EQ(records::zustand().AktuellerDatensatz, 12);
        EXPECT_TRUE(dialog->isVisible());
    }
    QTest::mouseClick(dialog->OKButton, Qt::LeftButton);
    EXPECT_EQ(records::zustand().AktuellerDatensatz, 7);
    EXPECT_EQ(viewRow(), 6);
    EXPECT_EQ(counter(), QStringLiteral("Datensatz 7 von 12"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());

    // Esc closes it without a change.
    click("icon_cent");
    dialog = gotoWindow();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->DsNr->text(), QStringLiteral("7"));
    QTest::keyClicks(dialog->DsNr, QStringLiteral("3"));
    QTest::keyClick(dialog->DsNr, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
    EXPECT_EQ(records::zustand().AktuellerDatensatz, 7);
    EXPECT_EQ(&w, window.get());
}

TEST_F(RecordWindow, GoToWindowWithoutRecords)
{
    openProgram();
    QPointer<FGeheZuDSNr> dialog = mainwindow::GeheZuDatensatzNummerZeigen(window.get());
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->DsNr->text(), QStringLiteral("0"));
    QTest::mouseClick(dialog->OKButton, Qt::LeftButton);
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages[0].text, QStringLiteral("Diese Datensatznummer ist nicht vorhanden."));
    EXPECT_TRUE(dialog->isVisible());
    QTest::mouseClick(dialog->CancelButton, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
}

TEST_F(RecordWindow, OpenAddSaveAndTheQuestionBeforeTheEnd)
{
    HMaske& w = openProgram();
    const QString probe = ownFile(QStringLiteral("probe.slv"), 12, QStringLiteral("P"), {3, 7});
    dialogs.answers = {probe};
    click("icon_open");
    EXPECT_EQ(viewRows(), 10);
    EXPECT_EQ(viewRow(), 0);
    EXPECT_EQ(counter(), QStringLiteral("Datensatz 1 von 10"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("NRV-Siltavo 1.6.17 - [") + probe + QStringLiteral("]"));
    EXPECT_EQ(w.mauszeiger(), 0);
    EXPECT_EQ(records::zustand().HinzufuegenModus, 0);
    EXPECT_TRUE(testsupport::savedPictureShows(
        w, maintest::testOutputFolder() + QStringLiteral("/main_window_after_opening_a_record_file.png")));

    // "Speichern" writes back without a dialog; the button always asks.
    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(dialogs.modes, QList<int16_t>{1});
    EXPECT_EQ(maintest::recordNames(probe).size(), 10);
    click("icon_save");
    EXPECT_EQ(dialogs.modes, (QList<int16_t>{1, 2}));

    // Adding five to ten gives records 11 to 15, the last one current.
    dialogs.answers = {ownFile(QStringLiteral("dazu.slv"), 5, QStringLiteral("N"))};
    press(Qt::Key_H, Qt::ControlModifier);
    EXPECT_EQ(viewRows(), 15);
    EXPECT_EQ(viewRow(), 14);
    EXPECT_EQ(counter(), QStringLiteral("Datensatz 15 von 15"));
    EXPECT_EQ(records::zustand().HinzufuegenModus, 0);

    // The records changed: the end asks; Cancel keeps the program running, Yes saves them into
    // the added file, the target of "Speichern", and ends.
    messages.messages.clear();
    messages.answers = {platform::MessageAnswer::Cancel};
    press(Qt::Key_Q, Qt::ControlModifier);
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages[0].text, QStringLiteral("Möchten Sie Änderungen speichern?"));
    EXPECT_EQ(programEnds, 0);
    messages.answers = {platform::MessageAnswer::Yes};
    press(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(programEnds, 1);
    EXPECT_EQ(maintest::recordNames(folder.file(QStringLiteral("dazu.slv"))).size(), 15);
}

// The Qt file dialog as the program shows it: filters, title, default extension, no question of
// its own; a typed name gets the default extension.
TEST_F(RecordWindow, QtFileDialogShowsTheFilterListAndAddsTheDefaultExtension)
{
    QStringList seen;
    mainwindow::QtFileDialogService service([&](QFileDialog& dialog) {
        seen << dialog.windowTitle();
        seen << dialog.nameFilters().join(QLatin1Char('|'));
        seen << dialog.defaultSuffix();
        seen << (dialog.acceptMode() == QFileDialog::AcceptOpen ? QStringLiteral("open") : QStringLiteral("save"));
        seen << (dialog.testOption(QFileDialog::DontConfirmOverwrite) ? QStringLiteral("no question")
                                                                      : QStringLiteral("asks"));
        return int(QDialog::Rejected);
    });
    worktable::DateiDialogParameter p;
    p.DialogTitle = QStringLiteral("Siltavo-Datei öffnen");
    worktable::DateifilterBilden(1, QStringLiteral("CSV"), p);
    EXPECT_EQ(service.zeigen(1, p), QString());
    EXPECT_EQ(seen, (QStringList{"Siltavo-Datei öffnen",
                                 // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one filter text over two lines
                                 "MS EXCEL-Austauschdatei (*.CSV)|Siltavo-Datei (*.SLV)|Tab-Text-Datei (*.TXT)|"
                                 "MS ACCESS-Datenbank (*.MDB)|Alle Dateien (*)",
                                 "CSV", "open", "no question"}));
    seen.clear();
    worktable::DateifilterBilden(2, QStringLiteral("SLV"), p);
    service.zeigen(2, p);
    EXPECT_EQ(seen[1], QStringLiteral("Siltavo-Datei (*.SLV)|MS EXCEL-Austauschdatei (*.CSV)|Tab-Text-Datei (*.TXT)|"
                                      "MS ACCESS-Datenbank (*.MDB)"));
    EXPECT_EQ(seen[3], QStringLiteral("save"));

    // The real dialog: a name typed without an extension comes back with it.
    mainwindow::QtFileDialogService real;
    testsupport::runInEventLoop([this] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        dialog->setDirectory(folder.path());
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(name);
        name->setText(QStringLiteral("bohrung"));
        QTest::keyClick(name, Qt::Key_Return);
    });
    EXPECT_EQ(real.zeigen(2, p), folder.file(QStringLiteral("bohrung.SLV")));
}

// The save dialog: the type chosen in the list decides the extension of a typed name; a pattern
// typed (or the initial "*.SLV" left as it is) filters the list and closes nothing; the open
// dialog takes only a file that exists.
TEST_F(RecordWindow, QtFileDialogTakesTheChosenTypeAndNoPattern)
{
    worktable::DateiDialogParameter p;
    worktable::DateifilterBilden(2, QStringLiteral("SLV"), p);
    mainwindow::QtFileDialogService real;
    const QString csv = QStringLiteral("MS EXCEL-Austauschdatei (*.CSV)");

    // Enter on the initial "*.SLV": the list is filtered, the dialog stays; then the type CSV and
    // the name "ergebnis".
    bool stayedOpen = false;
    testsupport::runInEventLoop([&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        dialog->setDirectory(folder.path());
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(name);
        EXPECT_EQ(name->text(), QStringLiteral("*.SLV"));
        QTest::keyClick(name, Qt::Key_Return);
        stayedOpen = dialog->isVisible() && QApplication::activeModalWidget() == dialog;
        name->setText(QStringLiteral("probe*"));
        QTest::keyClick(name, Qt::Key_Return);
        stayedOpen = stayedOpen && dialog->isVisible();
        // The type list: one entry down from "Siltavo-Datei" is the CSV exchange file.
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_TRUE(types);
        QTest::keyClick(types, Qt::Key_Down);
        EXPECT_EQ(dialog->selectedNameFilter(), csv);
        name->setText(QStringLiteral("ergebnis"));
        QTest::keyClick(name, Qt::Key_Return);
    });
    EXPECT_EQ(real.zeigen(2, p), folder.file(QStringLiteral("ergebnis.CSV")));
    EXPECT_TRUE(stayedOpen);

    // A name with another ending gets the chosen type's extension.
    testsupport::runInEventLoop([&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        dialog->setDirectory(folder.path());
        dialog->selectNameFilter(QStringLiteral("Tab-Text-Datei (*.TXT)"));
        emit dialog->filterSelected(QStringLiteral("Tab-Text-Datei (*.TXT)"));
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        name->setText(QStringLiteral("bohrung.2024"));
        QTest::keyClick(name, Qt::Key_Return);
    });
    EXPECT_EQ(real.zeigen(2, p), folder.file(QStringLiteral("bohrung.2024.TXT")));

    // The open dialog: a name that does not exist is refused, an existing file taken.
    {
        QFile da(folder.file(QStringLiteral("da.csv")));
        ASSERT_TRUE(da.open(QIODevice::WriteOnly));
        ASSERT_EQ(da.write("P1;a;b\r\n"), 8);
    }
    worktable::DateifilterBilden(1, QStringLiteral("CSV"), p);
    bool refused = false;
    testsupport::runInEventLoop([&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
        dialog->setDirectory(folder.path());
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        name->setText(QStringLiteral("fehlt.csv"));
        // The dialog says so in a message box of its own, closed here.
        testsupport::runInEventLoop([&] {
            QWidget* box = QApplication::activeModalWidget();
            refused = box != dialog && qobject_cast<QMessageBox*>(box) != nullptr;
            if (box && box != dialog)
                box->close();
        });
        QTest::keyClick(name, Qt::Key_Return);
        name->setText(QStringLiteral("da.csv"));
        QTest::keyClick(name, Qt::Key_Return);
    });
    EXPECT_EQ(real.zeigen(1, p), folder.file(QStringLiteral("da.csv")));
    EXPECT_TRUE(refused);
}

// The message boxes answer with their default button on Enter and with Cancel on Esc.
TEST_F(RecordWindow, MessageBoxesKeepTheirDefaultButtons)
{
    using platform::MessageAnswer;
    using platform::MessageButtons;
    struct Case {
        const char* name;
        MessageButtons buttons;
        MessageAnswer defaultButton;
        Qt::Key key;
        MessageAnswer expected;
    };
    const Case cases[] = {
        {"delete question, Enter", MessageButtons::OkCancel, MessageAnswer::Cancel, Qt::Key_Return,
         MessageAnswer::Cancel},
        {"delete question, Esc", MessageButtons::OkCancel, MessageAnswer::Cancel, Qt::Key_Escape,
         MessageAnswer::Cancel},
        {"save question, Enter", MessageButtons::YesNoCancel, MessageAnswer::Yes, Qt::Key_Return, MessageAnswer::Yes},
        {"save question, Esc", MessageButtons::YesNoCancel, MessageAnswer::Yes, Qt::Key_Escape, MessageAnswer::Cancel},
        {"overwrite question, Enter", MessageButtons::YesNo, MessageAnswer::No, Qt::Key_Return, MessageAnswer::No},
    };
    platform::QtMessageService service;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::runInEventLoop([&c] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_TRUE(qobject_cast<QMessageBox*>(box));
            QTest::keyClick(box, c.key);
        });
        EXPECT_EQ(service.show(QStringLiteral("Frage?"), QStringLiteral("NRV-Siltavo"), platform::MessageIcon::Question,
                               c.buttons, c.defaultButton),
                  c.expected);
    }
}

} // namespace
