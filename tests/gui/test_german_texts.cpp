// Qt's own texts in German, as the program loads them at start: the buttons of a question box,
// the key names of shortcuts, the colour chooser.
#include "gui/platform/qt_message_service.h"
#include "support/window_wait.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>

#include <gtest/gtest.h>

namespace {

QString ohneKuerzel(QString text)
{
    return text.remove(QLatin1Char('&'));
}

TEST(GermanQtTexts, AQuestionBoxReadsJaNeinAbbrechen)
{
    platform::QtMessageService service;
    QStringList buttons;
    QString defaultButton;
    // The box runs its own loop: read it once it is up, then answer with its Cancel button.
    testsupport::runInEventLoop([&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        for (QAbstractButton* b : box->buttons())
            buttons << ohneKuerzel(b->text());
        defaultButton = ohneKuerzel(box->defaultButton()->text());
        box->button(QMessageBox::Cancel)->click();
    });
    const platform::MessageAnswer answer = service.show(
        QStringLiteral("Sollen die Änderungen gespeichert werden?"), QStringLiteral("NRV-Siltavo"),
        platform::MessageIcon::Question, platform::MessageButtons::YesNoCancel, platform::MessageAnswer::Yes);
    EXPECT_EQ(answer, platform::MessageAnswer::Cancel);
    buttons.sort();
    EXPECT_EQ(buttons, QStringList({"Abbrechen", "Ja", "Nein"}));
    EXPECT_EQ(defaultButton, "Ja");
}

TEST(GermanQtTexts, ShortcutsShowGermanKeyNames)
{
    const struct {
        QKeySequence keys;
        const char* shown;
    } cases[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_S), "Strg+S"},
        {QKeySequence(Qt::SHIFT | Qt::Key_F1), "Umschalt+F1"},
        {QKeySequence(Qt::CTRL | Qt::Key_F2), "Strg+F2"},
        {QKeySequence(Qt::Key_Delete), "Entf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.keys.toString(QKeySequence::NativeText), QString::fromUtf8(c.shown));
}

TEST(GermanQtTexts, TheColourChooserSpeaksGerman)
{
    QColorDialog dialog;
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Farbauswahl"));
}

// The state Qt keeps for its dialogs (file dialog history, custom colours) goes to the test
// program's own home in the temporary folder, never into the user's ~/.config.
TEST(GermanQtTexts, TheDialogsKeepTheirStateOutsideTheUsersHome)
{
    const QString temp = QDir(QDir::tempPath()).canonicalPath() + QLatin1Char('/');
    EXPECT_TRUE(QDir(QDir::homePath()).canonicalPath().startsWith(temp)) << QDir::homePath().toStdString();
    {
        QColorDialog dialog;
        dialog.setOption(QColorDialog::DontUseNativeDialog);
        QColorDialog::setCustomColor(0, QColor(0x12, 0x34, 0x56));
    }
    const QSettings qt(QSettings::UserScope, QStringLiteral("QtProject"));
    EXPECT_TRUE(QFileInfo(qt.fileName()).absoluteFilePath().startsWith(temp)) << qt.fileName().toStdString();
}

} // namespace
