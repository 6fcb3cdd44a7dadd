// A walk over every menu item and every toolbar button of the main window as the program wires
// it: each one is used once, offscreen, with its dialogs answered (every help link of a dialog is
// clicked, then the dialog is cancelled), file dialogs cancelled, message boxes and the shell
// recorded. Every help page that a command or a dialog's link opens must be one of the pages the
// build installs.
#include "one_printer.h"
#include "program_window_fixture.h"

#include "gui/kit/help_links.h"
#include "gui/mainwindow/program_services.h"
#include "platform/shell_service.h"
#include "worktable/file_dialog.h"
#include "support/window_wait.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QToolButton>

namespace {

using mainwindow::HMaske;

class CancelledFileDialogs : public worktable::FileDialogService {
public:
    QString zeigen(int16_t, const worktable::DateiDialogParameter&) override { return {}; }
};

// Answers every modal dialog the program shows by itself (QDialog::exec): clicks each of its help
// links, then cancels it.
class DialogAnswerer : public QObject {
public:
    QStringList shown;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (event->type() == QEvent::Show && dialog && dialog->isModal() && !answering_.contains(dialog)) {
            answering_ << dialog;
            shown << dialog->objectName();
            QPointer<QDialog> d(dialog);
            testsupport::runInEventLoop(
                [this, d] {
                    if (!d)
                        return;
                    for (QLabel* link : d->findChildren<QLabel*>()) {
                        if (link->text() != QStringLiteral("Hilfe öffnen")
                            && link->text() != QStringLiteral("Literaturquellen"))
                            continue;
                        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), link->mapToGlobal(QPointF(2, 2)),
                                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
                        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), link->mapToGlobal(QPointF(2, 2)),
                                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
                        QCoreApplication::sendEvent(link, &press);
                        QCoreApplication::sendEvent(link, &release);
                    }
                    if (d)
                        d->reject();
                    answering_.removeAll(d.data());
                },
                this);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QList<QDialog*> answering_;
};

class MainWindowWalk : public maintest::ProgramWindowTest {
protected:
    void SetUp() override
    {
        ProgramWindowTest::SetUp();
        // The program folder holds the help pages of the build, as an installed program does.
        const QDir build(QCoreApplication::applicationDirPath() + QStringLiteral("/Hilfe/files"));
        QDir().mkpath(folder.path() + QStringLiteral("/Hilfe/files"));
        for (const QString& page : build.entryList(QDir::Files)) {
            buildPages << page;
            QFile::copy(build.filePath(page), folder.path() + QStringLiteral("/Hilfe/files/") + page);
        }
        qApp->installEventFilter(&answerer);
    }
    void TearDown() override
    {
        qApp->removeEventFilter(&answerer);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("FGeheZuDSNr"))
                delete w;
        ProgramWindowTest::TearDown();
    }

    // Uses one command and notes whether it named a help page that is missing.
    void use(const std::function<void()>& command)
    {
        messages.messages.clear();
        command();
        QCoreApplication::processEvents();
        // Modeless windows (the go-to window) are closed again.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("FGeheZuDSNr") && w->isVisible())
                w->close();
        for (const auto& m : messages.messages)
            missingPages = missingPages || m.text.contains(QStringLiteral("wurde nicht gefunden"));
    }

    CancelledFileDialogs fileDialogs;
    worktable::ScopedFileDialogService scopedDialogs{fileDialogs};
    // A printer to choose, so that the page setup and print windows open.
    maintest::EinDrucker drucker;
    platform::RecordingShellService shell;
    platform::ScopedShellService scopedShell{shell};
    DialogAnswerer answerer;
    QStringList buildPages;
    bool missingPages = false;
};

TEST_F(MainWindowWalk, EveryMenuItemAndToolbarButtonIsWired)
{
    HMaske& w = *window;
    QStringList used;

    for (QAction* top : w.menuBar()->actions()) {
        QMenu* menu = top->menu();
        ASSERT_NE(menu, nullptr);
        for (QAction* item : menu->actions()) {
            // Separators, the hidden items, and the end of the program (used last).
            if (item->isSeparator() || !item->isVisible() || item->objectName() == QLatin1String("MenueBeenden"))
                continue;
            used << item->objectName();
            use([item] { item->trigger(); });
        }
    }
    const QList<QToolButton*> buttons = w.client->findChildren<QToolButton*>();
    for (QToolButton* button : buttons) {
        if (!button->objectName().startsWith(QLatin1String("icon")))
            continue;
        used << button->objectName();
        use([button] { button->click(); });
    }

    // The four link labels of the status bar open their dialogs as well.
    for (QWidget* control : w.statusControls) {
        if (!control->objectName().startsWith(QLatin1String("status_label_")))
            continue;
        used << control->objectName();
        use([control] { QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3)); });
    }
    EXPECT_EQ(answerer.shown.count("FEinstellungenVorbehandlung"), 4);
    EXPECT_EQ(answerer.shown.count("FEinstellungenParameterberechnungen"), 2);

    // Every item of the menus and every button of the toolbar was used.
    for (const char* name : {"MenueOeffnen",
                             "MenueSpeichern",
                             "DSneu",
                             "GeheZuDSnr",
                             "Menue_Datei_Einstellen",
                             "MenueVorbehandlung",
                             "KompErkennung",
                             "AuswUndBerech",
                             "ParamBerech",
                             "MenueHilfe",
                             "Support",
                             "Update",
                             "Homepage",
                             "Feedback",
                             "MenuHaftung",
                             "icon_help",
                             "icon_cent",
                             "icon_open",
                             "icon_save",
                             "icon_dia",
                             "icon_db"})
        EXPECT_TRUE(used.contains(QString::fromLatin1(name))) << name;

    // The dialogs of the settings menu and of support were opened (and their links clicked).
    for (const char* name :
         {"FEinstellungenDatei", "FEinstellungenVorbehandlung", "FEinstellungenKomponentenerkennung",
          "FEinstellungenBerechnung", "FEinstellungenParameterberechnungen", "FSupport", "FSeiteneinrichtung",
          "FEinstellungenKopfBeschriftung", "FEinstellungenDatenblatt", "FEinstellungenDiagramm"})
        EXPECT_TRUE(answerer.shown.contains(QString::fromLatin1(name))) << name;

    // Every page opened is one the build installs; none was missing.
    EXPECT_FALSE(missingPages);
    const QString pages = folder.path() + QStringLiteral("/Hilfe/files/");
    QStringList opened;
    for (const QString& document : shell.opened)
        if (document.startsWith(pages))
            opened << document.mid(pages.size());
    for (const QString& page : opened)
        EXPECT_TRUE(buildPages.contains(page)) << page.toStdString();
    for (const char* page :
         {"startseite.html", "help.html", "haftung.html", "einstellungen_formate.html", "einstellungen_schluessel.html",
          "einstellungen_vorbehandlung.html", "literatur.html", "einstellungen_calc.html",
          "einstellungen_calc_verfahren.html", "print_edit.html", "print.html", "einstellungen_design.html",
          "einstellungen_datenblattdesign.html", "einstellungen_diagrammdesign.html"})
        EXPECT_TRUE(opened.contains(QString::fromLatin1(page))) << page;

    // "Beenden" ends the program through its end sequence (changes are not saved).
    messages.answers << platform::MessageAnswer::No;
    use([&] { w.action("MenueBeenden")->trigger(); });
    EXPECT_TRUE(w.beendet());
}

} // namespace
