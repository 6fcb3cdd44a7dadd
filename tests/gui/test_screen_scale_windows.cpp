// Windows at every screen size and scale. The suite runs these tests on the offscreen platform's
// screen; ctest runs them again on a small (1024 x 768) and a large (1920 x 1080) screen at the
// scales 1, 1.5 and 2 (the variable SILTAVO_TEST_BILDSCHIRM names the screen the run expects).
// Here: the small windows and the open and save dialogs lie inside the screen's available area,
// with every control inside the window.
#include "main_window_fixture.h"
#include "screen_run.h"

#include "exchange/access_picker.h"
#include "gui/mainwindow/access_picker_window.h"
#include "gui/mainwindow/file_dialog_window.h"
#include "gui/mainwindow/goto_record_window.h"
#include "gui/mainwindow/page_setup_dialog.h"
#include "gui/mainwindow/progress_window.h"
#include "gui/mainwindow/support_window.h"
#include "support/window_pictures.h"
#include "support/window_wait.h"
#include "worktable/file_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

namespace {

class ScreenWindows : public maintest::MainWindowTest {
protected:
    // The main window as the start shows it: at the size it chose for the screen.
    mainwindow::HMaske& hauptfenster()
    {
        window = std::make_unique<mainwindow::HMaske>(maintest::loggingServices(log), answerModal());
        window->setProgramEnd([this] { ++programEnds; });
        window->Laden();
        window->show();
        window->activateWindow();
        EXPECT_TRUE(testsupport::becomesActive(window.get()));
        return *window;
    }
};

class NoHandlers : public exchange::AccessPickerHandlers {
public:
    std::optional<QStringList> tabelleGewaehlt(const QString&) override { return std::nullopt; }
    bool okGeklickt(const QString&, const QString&, const QString&, const QString&) override { return false; }
};

void zeigen(QWidget& fenster)
{
    fenster.show();
    EXPECT_TRUE(testsupport::becomesExposed(&fenster)) << fenster.objectName().toStdString();
}

TEST_F(ScreenWindows, TheSmallWindowsLieInsideTheAvailableAreaWithEveryControlInside)
{
    mainwindow::HMaske& w = hauptfenster();
    {
        mainwindow::FSupport support(&w);
        zeigen(support);
        screenrun::ganzImBildschirm(support, QStringLiteral("FSupport"));
    }
    {
        NoHandlers handlers;
        mainwindow::FAccTabs picker(&w, QStringLiteral("/daten/Proben.mdb"), {QStringLiteral("Proben")}, handlers);
        zeigen(picker);
        screenrun::ganzImBildschirm(picker, QStringLiteral("FAccTabs"));
    }
    {
        mainwindow::FSeiteneinrichtung seite(&w, {});
        zeigen(seite);
        screenrun::ganzImBildschirm(seite, QStringLiteral("FSeiteneinrichtung"));
    }
    {
        mainwindow::Verlauf verlauf(&w);
        zeigen(verlauf);
        screenrun::ganzImBildschirm(verlauf, QStringLiteral("Verlauf"));
    }
    mainwindow::FGeheZuDSNr* geheZu = mainwindow::GeheZuDatensatzNummerZeigen(&w);
    ASSERT_NE(geheZu, nullptr);
    EXPECT_TRUE(testsupport::becomesExposed(geheZu));
    screenrun::ganzImBildschirm(*geheZu, QStringLiteral("FGeheZuDSNr"));
    geheZu->close();
}

TEST_F(ScreenWindows, TheOpenAndSaveDialogsShowTheirButtonsTheFileTypeListAndWholeColumns)
{
    hauptfenster();
    const QRect frei = screenrun::schirm().availableGeometry();
    // A folder with a record file of 35 KiB, a sub-folder and a file of a type the system does
    // not know: the size, type and date columns show their longest German texts.
    const QString auswahl = folder.path() + QStringLiteral("/Auswahl");
    ASSERT_TRUE(QDir().mkpath(auswahl + QStringLiteral("/Archiv")));
    {
        QFile proben(auswahl + QStringLiteral("/Proben.SLV"));
        ASSERT_TRUE(proben.open(QIODevice::WriteOnly));
        ASSERT_EQ(proben.write(QByteArray(36000, 'x')), 36000);
        QFile notiz(auswahl + QStringLiteral("/notiz.qqq"));
        ASSERT_TRUE(notiz.open(QIODevice::WriteOnly));
    }
    for (int16_t modus : {int16_t(1), int16_t(2)}) {
        const QString name =
            modus == 1 ? QStringLiteral("DateiDialog_oeffnen") : QStringLiteral("DateiDialog_speichern");
        SCOPED_TRACE(name.toStdString());
        bool gesehen = false;
        mainwindow::QtFileDialogService dienst([&](QFileDialog& dialog) -> int {
            gesehen = true;
            zeigen(dialog);
            dialog.setDirectory(auswahl);
            // Every file listed (all types shown), then each column as wide as its widest text and
            // its caption: nothing is cut (the list scrolls sideways where it is narrower).
            if (modus == 1)
                dialog.selectNameFilter(dialog.nameFilters().constLast());
            auto* baum = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
            // Through the base class, whose size hint of a column (its widest cell as drawn) is public.
            const QAbstractItemView* liste = baum;
            EXPECT_NE(liste, nullptr);
            if (liste) {
                EXPECT_TRUE(testsupport::comesTrue(
                    [&] { return liste->model()->rowCount(liste->rootIndex()) == (modus == 1 ? 3 : 2); },
                    "the folder's entries in the file list"));
                QCoreApplication::processEvents();
                QHeaderView* kopf = baum->header();
                EXPECT_EQ(kopf->count(), 4);
                for (int spalte = 0; spalte < kopf->count(); ++spalte) {
                    SCOPED_TRACE(kopf->model()->headerData(spalte, Qt::Horizontal).toString().toStdString());
                    EXPECT_FALSE(kopf->isSectionHidden(spalte));
                    EXPECT_GE(kopf->sectionSize(spalte), liste->sizeHintForColumn(spalte));
                    EXPECT_GE(kopf->sectionSize(spalte), kopf->sectionSizeHint(spalte));
                }
            }
            QCoreApplication::processEvents();
            EXPECT_TRUE(frei.contains(dialog.frameGeometry()))
                << screenrun::text(dialog.frameGeometry()) << " on " << screenrun::text(frei);
            QList<QWidget*> teile;
            for (const char* n : {"fileTypeCombo", "fileNameEdit", "lookInCombo", "treeView"})
                teile << dialog.findChild<QWidget*>(QString::fromLatin1(n));
            auto* knoepfe = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
            EXPECT_NE(knoepfe, nullptr);
            if (knoepfe) {
                for (QAbstractButton* b : knoepfe->buttons())
                    teile << b;
            }
            for (QWidget* t : teile) {
                EXPECT_NE(t, nullptr);
                if (!t)
                    continue;
                const QRect imDialog(t->mapTo(&dialog, QPoint(0, 0)), t->size());
                EXPECT_TRUE(t->isVisible()) << t->objectName().toStdString();
                EXPECT_TRUE(dialog.rect().contains(imDialog))
                    << t->objectName().toStdString() << " " << screenrun::text(imDialog) << " in "
                    << screenrun::text(dialog.rect());
                // Not squeezed below the size it needs to show its text (the folder list shortens
                // a long path, the file list scrolls).
                EXPECT_GE(t->height(), t->minimumSizeHint().height()) << t->objectName().toStdString();
                if (qobject_cast<QAbstractButton*>(t) || t->objectName() == QLatin1String("fileTypeCombo")) {
                    EXPECT_GE(t->width(), t->minimumSizeHint().width()) << t->objectName().toStdString();
                }
            }
            EXPECT_TRUE(testsupport::savedPictureShows(dialog, screenrun::ausgabeOrdner() + QStringLiteral("/screen_")
                                                                   + name + QLatin1Char('_') + screenrun::laufName()
                                                                   + QStringLiteral(".png")));
            return int(QDialog::Rejected);
        });
        worktable::DateiDialogParameter p;
        p.DialogTitle = modus == 1 ? QStringLiteral("Datei öffnen") : QStringLiteral("Datei speichern");
        worktable::DateifilterBilden(modus, QStringLiteral("SLV"), p);
        EXPECT_EQ(dienst.zeigen(modus, p), QString());
        EXPECT_TRUE(gesehen);
    }
}

} // namespace
