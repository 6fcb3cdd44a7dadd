// Windows at every screen size and scale. The suite runs these tests on the offscreen platform's
// screen; ctest runs them again on a small (1024 x 768) and a large (1920 x 1080) screen at the
// scales 1, 1.5 and 2 (the variable SILTAVO_TEST_BILDSCHIRM names the screen the run expects).
// Here: the windows of the start and the main window in both splits fit the screen's available
// area with every control in reach, and the sheet picture has the screen's device pixels.
#include "main_window_fixture.h"
#include "screen_run.h"

#include "gui/mainwindow/picture_widget.h"
#include "gui/mainwindow/start.h"
#include "gui/mainwindow/work_table_view.h"
#include "sheet/pictures.h"
#include "support/window_pictures.h"
#include "support/window_wait.h"

#include <QHeaderView>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>

#include <cmath>

namespace {

using screenrun::laufName;
using screenrun::schirm;

TEST(ScreenScale, TheScreenIsTheOneTheRunAsksFor)
{
    const QRegularExpression muster(QStringLiteral("^(\\d+)x(\\d+)@([0-9.]+)$"));
    const auto treffer = muster.match(laufName());
    if (!treffer.hasMatch())
        GTEST_SKIP() << "the suite's own run on the offscreen screen";
    const double massstab = treffer.captured(3).toDouble();
    EXPECT_DOUBLE_EQ(schirm().devicePixelRatio(), massstab);
    // The screen's size in device pixels is the one asked for.
    EXPECT_NEAR(schirm().geometry().width() * massstab, treffer.captured(1).toDouble(), massstab);
    EXPECT_NEAR(schirm().geometry().height() * massstab, treffer.captured(2).toDouble(), massstab);
}

class ScreenMainWindow : public maintest::MainWindowTest { };

using kit::twipsGeometry;

// The main window in its present split: inside the screen's available area; toolbar, edit box
// and hint in the view without scrolling; table, data control, record label, picture and status
// bar on the surface, none over another, and every part of the surface reachable by scrolling;
// the record label readable.
void hauptfensterPruefen(mainwindow::HMaske& w, const QString& name)
{
    SCOPED_TRACE(name.toStdString());
    QCoreApplication::processEvents();
    const QRect frei = schirm().availableGeometry();
    EXPECT_TRUE(frei.contains(w.frameGeometry()))
        << screenrun::text(w.frameGeometry()) << " on " << screenrun::text(frei);
    EXPECT_TRUE(frei.contains(QRect(w.menuBar()->mapToGlobal(QPoint(0, 0)), w.menuBar()->size())));

    QScrollArea* bildlauf = w.Bildlauf;
    bildlauf->horizontalScrollBar()->setValue(0);
    bildlauf->verticalScrollBar()->setValue(0);
    QCoreApplication::processEvents();
    const QWidget* ansicht = bildlauf->viewport();
    // The toolbar: every button, the edit box and its hint in view, the hint's lines whole.
    QList<QWidget*> toolbar;
    for (QToolButton* b : w.client->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
        toolbar << b;
    toolbar << w.EditBox << w.AnzeigeFeldname;
    // "Datenblatt anzeigen" and "Diagramm anzeigen" share their place: one of them is hidden.
    toolbar.removeIf([](const QWidget* t) { return t->isHidden(); });
    EXPECT_EQ(toolbar.size(), 19);
    for (QWidget* t : toolbar) {
        const QRect imBild(t->mapTo(ansicht, QPoint(0, 0)), t->size());
        EXPECT_TRUE(t->isVisible()) << t->objectName().toStdString();
        EXPECT_TRUE(ansicht->rect().contains(imBild)) << t->objectName().toStdString() << " " << screenrun::text(imBild)
                                                      << " in " << screenrun::text(ansicht->rect());
    }
    EXPECT_LE(w.AnzeigeFeldname->heightForWidth(w.AnzeigeFeldname->width()), w.AnzeigeFeldname->height());

    // The surface: everything on it, nothing over anything else. The status bar's first field
    // overlaps the end of its label by design (40 twips).
    QList<QWidget*> teile = toolbar;
    teile << w.dbgTabelle << w.Adodc1 << w.Grafik << w.AnzeigeDatensatzNamePetro;
    for (QWidget* c : w.statusControls)
        teile << c;
    const QRect flaeche = w.client->rect();
    for (QWidget* t : teile) {
        EXPECT_TRUE(flaeche.contains(t->geometry()))
            << t->objectName().toStdString() << " " << screenrun::text(t->geometry());
        EXPECT_GT(t->width(), 0) << t->objectName().toStdString();
        EXPECT_GT(t->height(), 0) << t->objectName().toStdString();
    }
    for (qsizetype i = 0; i < teile.size(); ++i) {
        for (qsizetype j = i + 1; j < teile.size(); ++j) {
            if (teile[i] == w.statusControls[0] && teile[j] == w.statusControls[1])
                continue;
            EXPECT_FALSE(teile[i]->geometry().intersects(teile[j]->geometry()))
                << teile[i]->objectName().toStdString() << " " << screenrun::text(teile[i]->geometry()) << " over "
                << teile[j]->objectName().toStdString() << " " << screenrun::text(teile[j]->geometry());
        }
    }
    // The status line runs from edge to edge.
    const QRect linie = w.Statuslinie->geometry();
    EXPECT_TRUE(flaeche.contains(QRect(0, linie.top(), 1, linie.height())));
    EXPECT_LT(w.Grafik->geometry().bottom(), linie.top());
    EXPECT_LT(w.dbgTabelle->geometry().bottom(), linie.top());
    EXPECT_GT(w.statusControls[0]->geometry().top(), linie.top());
    // The view scrolls as far as the surface reaches.
    EXPECT_GE(ansicht->width() + bildlauf->horizontalScrollBar()->maximum(), flaeche.width());
    EXPECT_GE(ansicht->height() + bildlauf->verticalScrollBar()->maximum(), flaeche.height());
    // Table and picture keep room to work with: the table its header and two rows, the picture
    // at least 1500 twips (100 pixels at 96 dpi) each way.
    auto* tabelle = w.dbgTabelle;
    EXPECT_GE(tabelle->height(),
              tabelle->horizontalHeader()->height() + 2 * tabelle->verticalHeader()->defaultSectionSize());
    EXPECT_GE(twipsGeometry(w.Grafik).height, 1500);
    EXPECT_GE(twipsGeometry(w.Grafik).width, 1500);

    // The record label: its number in view and its text readable on the window's background.
    auto* label = static_cast<mainwindow::RecordLabel*>(w.AnzeigeDatensatzNamePetro);
    EXPECT_TRUE(label->isVisible());
    EXPECT_TRUE(label->angezeigt().startsWith(QStringLiteral("Datensatz 1: "))) << label->angezeigt().toStdString();
    const auto wieGezeigt = [&w](const QWidget* c) {
        return w.grab(QRect(c->mapTo(&w, QPoint(0, 0)), c->size())).toImage();
    };
    EXPECT_TRUE(screenrun::lesbar(wieGezeigt(label))) << "record label";
    EXPECT_TRUE(screenrun::lesbar(wieGezeigt(w.AnzeigeFeldname))) << "edit hint";

    EXPECT_TRUE(testsupport::savedPictureShows(w, screenrun::ausgabeOrdner() + QStringLiteral("/screen_main_window_")
                                                      + name + QLatin1Char('_') + laufName() + ".png"));
    if (bildlauf->verticalScrollBar()->maximum() > 0 || bildlauf->horizontalScrollBar()->maximum() > 0) {
        bildlauf->horizontalScrollBar()->setValue(bildlauf->horizontalScrollBar()->maximum());
        bildlauf->verticalScrollBar()->setValue(bildlauf->verticalScrollBar()->maximum());
        QCoreApplication::processEvents();
        EXPECT_TRUE(testsupport::savedPictureShows(w, screenrun::ausgabeOrdner()
                                                          + QStringLiteral("/screen_main_window_") + name
                                                          + QStringLiteral("_gescrollt_") + laufName() + ".png"));
        bildlauf->horizontalScrollBar()->setValue(0);
        bildlauf->verticalScrollBar()->setValue(0);
    }
}

TEST_F(ScreenMainWindow, EveryWindowOfTheStartAndBothSplitsFitTheAvailableArea)
{
    // As the start shows them: the welcome window during the wait, the notice, then the main
    // window at the size it chose itself.
    qint64 jetzt = 0;
    bool willkommenGesehen = false;
    mainwindow::StartSeams seams;
    seams.clockMs = [&] {
        jetzt += 1000;
        if (!willkommenGesehen) {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (top->objectName() == QLatin1String("Willkommen") && top->isVisible()) {
                    willkommenGesehen = true;
                    screenrun::ganzImBildschirm(*top, QStringLiteral("Willkommen_start"));
                }
            }
        }
        return jetzt;
    };
    bool hinweisGesehen = false;
    seams.modalShow = [&](QDialog& dialog) {
        dialog.show();
        EXPECT_TRUE(testsupport::becomesExposed(&dialog));
        hinweisGesehen = true;
        screenrun::ganzImBildschirm(dialog, dialog.objectName());
        return int(QDialog::Accepted);
    };
    window = mainwindow::ProgrammStart(mainwindow::programmDienste(), seams);
    ASSERT_NE(window, nullptr);
    window->setProgramEnd([this] { ++programEnds; });
    EXPECT_TRUE(willkommenGesehen);
    EXPECT_TRUE(hinweisGesehen);
    window->activateWindow();
    ASSERT_TRUE(testsupport::becomesActive(window.get()));
    mainwindow::HMaske& w = *window;
    // A record, so that the record label names it.
    QTest::keyClick(&w, Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(records::zustand().AnzahlDatensaetze, 1);

    hauptfensterPruefen(w, QStringLiteral("F12"));
    QTest::keyClick(&w, Qt::Key_F11);
    ASSERT_EQ(settings::einstellungen().FensterTeilung, 1);
    hauptfensterPruefen(w, QStringLiteral("F11"));
    // And back: the horizontal split is whole again.
    QTest::keyClick(&w, Qt::Key_F12);
    hauptfensterPruefen(w, QStringLiteral("F11_F12"));

    // The program information: the welcome window with its buttons, over the main window.
    bool infoGesehen = false;
    w.setModalShow([&](QDialog& dialog) {
        dialog.show();
        EXPECT_TRUE(testsupport::becomesExposed(&dialog));
        infoGesehen = true;
        screenrun::ganzImBildschirm(dialog, QStringLiteral("Willkommen_info"));
        return int(QDialog::Accepted);
    });
    QTest::keyClick(&w, Qt::Key_I, Qt::ControlModifier);
    EXPECT_TRUE(infoGesehen);
}

TEST_F(ScreenMainWindow, TheSheetPictureHasTheScreensDevicePixels)
{
    mainwindow::HMaske& w = open();
    w.HauptfensterAnordnen();
    auto* bild = qobject_cast<mainwindow::PictureWidget*>(w.Grafik);
    ASSERT_NE(bild, nullptr);
    const double r = schirm().devicePixelRatio();
    EXPECT_DOUBLE_EQ(bild->pixelVerhaeltnis(), r);
    EXPECT_EQ(sheet::Grafik().pixelGroesse(),
              QSize(int(std::lround(bild->width() * r)), int(std::lround(bild->height() * r))));
    EXPECT_DOUBLE_EQ(sheet::Grafik().dpi(), bild->logicalDpiX() * r);
    // The sheet keeps its size in twips: the picture is as wide in twips as the widget.
    EXPECT_NEAR(sheet::Grafik().breiteTwips(), bild->width() * bild->twipsProPixel(), sheet::Grafik().twipsProPixel());
}

} // namespace
