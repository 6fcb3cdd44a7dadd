#pragma once
// Settings dialogs under test: a temporary program folder, recorded message boxes and shell
// calls, a colour dialog that answers from a queue (a cancel when it is empty), and the main window's relayout and
// status fields counted. A dialog is opened through its real opener; the test drives it with QTest while it is shown
// "modally" (the modal show of the services hands it to the test).
#include "gui/kit/controls.h"
#include "platform/colour_dialog.h"
#include "platform/message_service.h"
#include "platform/shell_service.h"
#include "gui/settings/settings_dialog.h"
#include "settings/initialisation.h"
#include "settings/settings.h"
#include "settings/settings_file.h"
#include "support/temp_program_folder.h"
#include "support/window_pictures.h"
#include "support/window_wait.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QList>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace dialogtest {

// The folder for pictures that tests render: test-output beside the build's bin folder.
inline QString testOutputFolder()
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../test-output");
    QDir().mkpath(folder);
    return QDir(folder).absolutePath();
}

// The bytes of a file; empty when it does not exist.
inline QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Left button press and release on a widget, as a click: on the box of a check box or an option
// button, in the middle of anything else.
inline void click(QWidget* w)
{
    QPoint at = w->rect().center();
    if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w))
        at = QPoint(6, w->height() / 2);
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at);
}

// The mouse moving over a widget without a button pressed.
inline void hover(QWidget* w, QPoint at = QPoint(-1, -1))
{
    if (at.x() < 0)
        at = w->rect().center();
    QMouseEvent move(QEvent::MouseMove, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(w, &move);
}

// Picks the entry `text` of a list as the user does (runs the list's click rule).
inline void pick(QComboBox* list, const QString& text)
{
    const int index = list->findText(text, Qt::MatchExactly);
    ASSERT_GE(index, 0) << text.toStdString();
    list->setCurrentIndex(index);
    emit list->activated(index);
}

// Types a text into a text box or a list's edit field, replacing what it held.
inline void type(QWidget* box, const QString& text)
{
    QLineEdit* edit = qobject_cast<QLineEdit*>(box);
    if (!edit)
        edit = qobject_cast<QComboBox*>(box)->lineEdit();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    // Key presses for plain letters; a text with umlauts goes in as typed input of the box.
    bool ascii = true;
    for (QChar c : text)
        ascii = ascii && c.unicode() < 128;
    if (ascii)
        QTest::keyClicks(edit, text);
    else
        edit->insert(text);
}

class SettingsDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings::resetEinstellungen();
        settings::ProgrammInitialisieren();
    }

    void TearDown() override { settings::resetEinstellungen(); }

    // Services whose modal show runs `drive` on the shown dialog (nested dialogs come to `drive`
    // as well); the relayout and the status fields are counted.
    settings::dialogs::SettingsDialogServices services()
    {
        settings::dialogs::SettingsDialogServices s;
        s.modalShow = [this](QDialog& dialog) {
            shown << dialog.objectName();
            dialog.show();
            EXPECT_TRUE(testsupport::becomesExposed(&dialog));
            if (drive)
                drive(dialog);
            const bool stillOpen = dialog.isVisible();
            dialog.hide();
            return stillOpen ? int(QDialog::Rejected) : dialog.result();
        };
        s.HauptfensterAnordnen = [this] { log << QStringLiteral("HauptfensterAnordnen"); };
        s.StatusKfAnzeigen = [this] {
            const settings::Einstellungen& e = settings::einstellungen();
            log << QStringLiteral("StatusKfAnzeigen ") + e.KfVerfahren + QStringLiteral(" / ") + e.KfEinheit;
        };
        return s;
    }

    // Opens a dialog through its opener and lets `run` work on it while it is shown.
    template <class Dialog>
    void openWith(void (*opener)(const settings::dialogs::SettingsDialogServices&), std::function<void(Dialog&)> run)
    {
        drive = [run = std::move(run)](QDialog& d) { run(static_cast<Dialog&>(d)); };
        opener(services());
    }

    QString settingsFile() const { return settings::settingsFilePath(); }

    // The settings as the settings file holds them now.
    settings::Einstellungen settingsInFile() const
    {
        settings::Einstellungen e;
        const QByteArray bytes = fileBytes(settingsFile());
        EXPECT_EQ(settings::decodeSettingsRecord(bytes, e), settings::DecodeResult::Ok);
        return e;
    }

    // Saves a picture of the dialog in the test output folder.
    static void screenshot(QWidget& dialog, const QString& name)
    {
        const QString path = testOutputFolder() + QLatin1Char('/') + name + QStringLiteral(".png");
        EXPECT_TRUE(testsupport::savedPictureShows(dialog, path)) << path.toStdString();
    }

    TempProgramFolder folder;
    platform::RecordingMessageService messages;
    platform::ScopedMessageService scopedMessages{messages};
    platform::RecordingShellService shell;
    platform::ScopedShellService scopedShell{shell};
    platform::RecordingColourDialog colours;
    platform::ScopedColourDialog scopedColours{colours};
    QStringList shown;
    QStringList log;
    std::function<void(QDialog&)> drive;
};

} // namespace dialogtest
