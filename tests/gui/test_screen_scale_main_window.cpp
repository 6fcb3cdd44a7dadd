// Windows at every screen size and scale. The suite runs these tests on the offscreen platform's
// screen; ctest runs them again on a small (1024 x 768) and a large (1920 x 1080) screen at the
// scales 1, 1.5 and 2 (the variable SILTAVO_TEST_BILDSCHIRM names the screen the run expects).
// Here: the main window opens inside the screen's available area with its menu bar in view, and
// the sheet picture has the screen's device pixels.
#include "main_window_fixture.h"
#include "screen_run.h"

#include "gui/mainwindow/picture_widget.h"
#include "sheet/pictures.h"

#include <QMenuBar>
#include <QRegularExpression>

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

class ScreenMainWindow : public maintest::MainWindowTest {};

TEST_F(ScreenMainWindow, TheMainWindowOpensInsideTheAvailableAreaWithMenuBarAndStatusRowInView)
{
    // As the start shows it: built, loaded, shown at the size it chose itself.
    window = std::make_unique<mainwindow::HMaske>(maintest::loggingServices(log), answerModal());
    window->setProgramEnd([this] { ++programEnds; });
    window->Laden();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const QRect frei = schirm().availableGeometry();
    EXPECT_TRUE(frei.contains(window->frameGeometry())) << "frame " << window->frameGeometry().x() << ","
                                                        << window->frameGeometry().y() << " "
                                                        << window->frameGeometry().width() << "x"
                                                        << window->frameGeometry().height() << " on "
                                                        << frei.width() << "x" << frei.height();
    const QRect menue(window->menuBar()->mapToGlobal(QPoint(0, 0)), window->menuBar()->size());
    EXPECT_TRUE(frei.contains(menue));
    // Laid out again (a command, a resize): the size clamp of the layout keeps it inside too.
    for (int16_t teilung : {int16_t(1), int16_t(2)}) {
        settings::einstellungen().FensterTeilung = teilung;
        window->HauptfensterAnordnen();
        QCoreApplication::processEvents();
        EXPECT_TRUE(frei.contains(window->frameGeometry())) << "split " << teilung;
    }
    const QWidget* status = window->findChild<QWidget*>(QStringLiteral("status_label_1"));
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(frei.contains(QRect(status->mapToGlobal(QPoint(0, 0)), QSize(1, 1))))
        << "the start of the status row lies on the screen";
    window->grab().save(screenrun::ausgabeOrdner() + QStringLiteral("/screen_main_window_") + laufName() + ".png");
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
