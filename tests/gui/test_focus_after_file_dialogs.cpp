// The keyboard comes back to the main window after "Öffnen" and "Hinzufügen" with a file chosen in
// the program's own file dialog. The name is typed, as a user does: the dialog's list of matching
// names pops up and holds the focus when Enter closes the dialog. Without a window manager nobody
// else gives the focus back; the offscreen platform, like such a desktop, gives none of its own.
#include "program_window_fixture.h"

#include "gui/mainwindow/file_dialog_window.h"
#include "support/fake_progress.h"
#include "worktable/file_dialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTreeView>
#include <QWindow>

namespace {

using maintest::ProgramWindowTest;

class FocusAfterFileDialogs : public ProgramWindowTest {
protected:
    void SetUp() override
    {
        ProgramWindowTest::SetUp();
        // The progress window stays out of sight: the offscreen platform gives every window it shows
        // the focus, and the progress window's end would hand it back, where an X server without
        // a window manager gives the progress window none.
        scopedProgress.reset();
        scopedProgress = std::make_unique<calc::ScopedProgressService>(unsichtbar);
    }

    testsupport::FakeProgress unsichtbar;
    mainwindow::QtFileDialogService dialogs;
    worktable::ScopedFileDialogService scopedDialogs{dialogs};

    // Types `name` into the open dialog's name box once the dialog lists its folder, waits until
    // the list of matching names has popped up and holds the focus, and presses Enter.
    void typeAndEnter(const QString& name)
    {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->setDirectory(folder.path());
        auto* liste = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(liste, nullptr);
        ASSERT_NE(edit, nullptr);
        ASSERT_TRUE(testsupport::comesTrue([&] { return liste->model()->rowCount(liste->rootIndex()) > 0; },
                                           "the folder's files in the dialog"));
        edit->clear();
        QTest::keyClicks(edit, name);
        ASSERT_TRUE(testsupport::comesTrue(
            [] {
                const QWidget* popup = QApplication::activePopupWidget();
                return popup != nullptr && QGuiApplication::focusWindow() == popup->windowHandle();
            },
            "the list of matching names with the focus"));
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Return);
    }

    // Keys typed now reach the main window.
    ::testing::AssertionResult keysReachTheMainWindow()
    {
        return testsupport::comesTrue([&] { return QGuiApplication::focusWindow() == window->windowHandle(); },
                                      "the focus on the main window");
    }
};

} // namespace

TEST_F(FocusAfterFileDialogs, OpenAndAddWithATypedNameLeaveTheFocusOnTheMainWindow)
{
    const QString datei = folder.file(QStringLiteral("bohrung.slv"));
    maintest::writeRecordFile(
        datei, {maintest::sampleRecord(1, QStringLiteral("B1")), maintest::sampleRecord(2, QStringLiteral("B2"))});
    struct Case {
        const char* name;
        Qt::Key key;
        int32_t records; // after the command
    };
    // Opened: the file's two records; added: those two after the three there are.
    const Case cases[] = {{"Öffnen", Qt::Key_O, 2}, {"Hinzufügen", Qt::Key_H, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::runInEventLoop([this] { typeAndEnter(QStringLiteral("bohrung.slv")); });
        press(c.key);
        EXPECT_EQ(records::zustand().AnzahlDatensaetze, c.records);
        ASSERT_TRUE(keysReachTheMainWindow());
        // Ctrl+N reaches the window without a click: a new record.
        QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_N, Qt::ControlModifier);
        EXPECT_EQ(records::zustand().AnzahlDatensaetze, c.records + 1);
    }
    EXPECT_TRUE(messages.messages.isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
}
