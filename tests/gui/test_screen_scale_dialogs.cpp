// Windows at every screen size and scale. The suite runs these tests on the offscreen platform's
// screen; ctest runs them again on a small (1024 x 768) and a large (1920 x 1080) screen at the
// scales 1, 1.5 and 2 (the variable SILTAVO_TEST_BILDSCHIRM names the screen the run expects).
// Here: every settings dialog can be used whole, with OK and Abbrechen in view.
#include "screen_run.h"
#include "settings_dialog_fixture.h"
#include "settings_dialog_openers.h"

#include "gui/settings/calculation_switches_dialog.h"
#include "gui/settings/data_sheet_dialog.h"
#include "gui/settings/diagram_dialog.h"
#include "gui/settings/header_dialog.h"
#include "gui/settings/parameter_methods_dialog.h"
#include "gui/petrography/petrography_openers.h"
#include "support/window_pictures.h"

#include <QScrollArea>
#include <QScrollBar>

namespace {

using screenrun::laufName;
using screenrun::schirm;

class ScreenDialogs : public dialogtest::SettingsDialogTest { };

TEST_F(ScreenDialogs, EverySettingsDialogCanBeUsedWholeWithItsButtonsInView)
{
    const QRect frei = schirm().availableGeometry();
    for (const dialogtest::SettingsDialogOpener& c : dialogtest::settingsDialogOpeners(false)) {
        SCOPED_TRACE(c.name);
        bool gesehen = false;
        openWith<QDialog>(c.opener, [&](QDialog& d) {
            gesehen = true;
            EXPECT_TRUE(frei.contains(d.frameGeometry()))
                << d.frameGeometry().width() << "x" << d.frameGeometry().height() << " at " << d.frameGeometry().x()
                << "," << d.frameGeometry().y() << " on " << frei.width() << "x" << frei.height();
            // OK and Abbrechen lie inside the dialog, visible, without scrolling.
            for (const char* knopf : {"OKButton", "CancelButton"}) {
                auto* b = d.findChild<QPushButton*>(QString::fromLatin1(knopf));
                ASSERT_NE(b, nullptr);
                EXPECT_TRUE(b->isVisible()) << knopf;
                const QRect imDialog(b->mapTo(&d, QPoint(0, 0)), b->size());
                EXPECT_TRUE(d.rect().contains(imDialog)) << knopf;
                EXPECT_FALSE(b->visibleRegion().isEmpty()) << knopf;
            }
            // Every control can be reached: it lies inside the dialog, or on a page that scrolls
            // there.
            auto* bildlauf = d.findChild<QScrollArea*>(QStringLiteral("Bildlauf"));
            for (QWidget* w : d.findChildren<QWidget*>()) {
                if (!(w->focusPolicy() & Qt::TabFocus) || w->isHidden() || w->window() != &d)
                    continue;
                if (bildlauf && bildlauf->widget() && bildlauf->widget()->isAncestorOf(w)) {
                    const QRect aufSeite(w->mapTo(bildlauf->widget(), QPoint(0, 0)), w->size());
                    EXPECT_TRUE(bildlauf->widget()->rect().contains(aufSeite)) << w->objectName().toStdString();
                } else if (!bildlauf || !bildlauf->isAncestorOf(w)) {
                    EXPECT_TRUE(d.rect().contains(QRect(w->mapTo(&d, QPoint(0, 0)), w->size())))
                        << w->objectName().toStdString();
                }
            }
            if (bildlauf) {
                // The page scrolls as far as its last control.
                const QWidget* seite = bildlauf->widget();
                EXPECT_GE(bildlauf->viewport()->width() + bildlauf->horizontalScrollBar()->maximum(), seite->width());
                EXPECT_GE(bildlauf->viewport()->height() + bildlauf->verticalScrollBar()->maximum(), seite->height());
                // It scrolls only in a direction in which the room is used up: a page only too wide
                // shows its whole height.
                const QSize platz = kit::roomOnScreen(schirm());
                if (d.height() < platz.height()) {
                    EXPECT_EQ(bildlauf->verticalScrollBar()->maximum(), 0) << d.height() << " of " << platz.height();
                }
                if (d.width() < platz.width()) {
                    EXPECT_EQ(bildlauf->horizontalScrollBar()->maximum(), 0) << d.width() << " of " << platz.width();
                }
            }
            EXPECT_TRUE(testsupport::savedPictureShows(d, dialogtest::testOutputFolder() + QStringLiteral("/screen_")
                                                              + QString::fromLatin1(c.name) + QLatin1Char('_')
                                                              + laufName() + QStringLiteral(".png")));
            dialogtest::click(d.findChild<QPushButton*>(QStringLiteral("CancelButton")));
            EXPECT_FALSE(d.isVisible());
        });
        EXPECT_TRUE(gesehen);
    }
}

} // namespace
