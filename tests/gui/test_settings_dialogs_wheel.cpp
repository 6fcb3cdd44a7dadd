// The mouse wheel never changes a setting on its own: over a list box or a number box without
// the keyboard focus it scrolls the page the box stands on (or does nothing where nothing
// scrolls) and gives the box no focus; a box that has the focus takes the wheel.
#include "settings_dialog_fixture.h"
#include "settings_dialog_openers.h"

#include "gui/mainwindow/file_type_window.h"
#include "gui/settings/calculation_switches_dialog.h"
#include "gui/settings/data_sheet_dialog.h"
#include "gui/settings/diagram_dialog.h"
#include "gui/settings/header_dialog.h"
#include "gui/settings/parameter_methods_dialog.h"
#include "gui/settings/petrography_openers.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

using namespace settings::dialogs;
using dialogtest::click;

// Notches of the wheel over the middle of a box (positive: away from the user, or to the left
// for a wheel turned sideways), as the application hands them to the box once the widget under
// the pointer (its edit field) has let them pass.
void wheel(QWidget* box, int notches, bool seitwaerts = false)
{
    const QPointF at = QRectF(box->rect()).center();
    const QPoint delta = seitwaerts ? QPoint(120 * notches, 0) : QPoint(0, 120 * notches);
    QWheelEvent event(at, box->mapToGlobal(at), QPoint(), delta, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(box, &event);
}

// What a box shows.
QString boxText(const QWidget* box)
{
    if (const auto* list = qobject_cast<const QComboBox*>(box))
        return list->currentText();
    return static_cast<const QAbstractSpinBox*>(box)->text();
}

class WheelInDialogs : public dialogtest::SettingsDialogTest {};

// A page higher than the room scrolls up and down; one only too wide scrolls sideways (the
// dialog then shows its whole height), from the plain wheel as from a wheel turned sideways.
TEST_F(WheelInDialogs, OverAnUnfocusedListBoxOnAScrolledPageTheWheelScrollsThePage)
{
    struct Drehung {
        const char* name;
        bool seitwaerts;  // the wheel turned sideways (else the plain wheel, up and down)
    };
    const Drehung drehungen[] = {{"the plain wheel", false}, {"the wheel turned sideways", true}};
    for (const Drehung& drehung : drehungen) {
        SCOPED_TRACE(drehung.name);
        openWith<FEinstellungenParameterberechnungen>(
            EinstellungenParameterberechnungenZeigen, [&](FEinstellungenParameterberechnungen& d) {
                auto* bildlauf = d.findChild<QScrollArea*>(QStringLiteral("Bildlauf"));
                ASSERT_NE(bildlauf, nullptr) << "the dialog is larger than the test's screen: its controls scroll";
                QComboBox* liste = d.abs_poro;
                ASSERT_EQ(liste->currentText(), QStringLiteral("Balke et al. (2000)"));
                bildlauf->ensureWidgetVisible(liste);
                const bool nurSeitwaerts = bildlauf->verticalScrollBar()->maximum() == 0;
                if (drehung.seitwaerts && !nurSeitwaerts) {
                    click(d.CancelButton);
                    return;  // a page that scrolls up and down takes the plain wheel only
                }
                QScrollBar* leiste = nurSeitwaerts ? bildlauf->horizontalScrollBar() : bildlauf->verticalScrollBar();
                ASSERT_GT(leiste->maximum(), 0);
                const int vorher = leiste->value();
                // Toward the side the page can still go.
                const int richtung = vorher > leiste->minimum() ? 1 : -1;
                d.OKButton->setFocus(Qt::TabFocusReason);
                ASSERT_FALSE(liste->hasFocus());

                wheel(liste, richtung, drehung.seitwaerts);
                EXPECT_EQ(liste->currentText(), QStringLiteral("Balke et al. (2000)"));
                EXPECT_NE(leiste->value(), vorher) << "the page scrolled";
                EXPECT_FALSE(liste->hasFocus());
                // Over a number box without the focus the same.
                if (QAbstractSpinBox* zahl = d.findChild<QAbstractSpinBox*>(); zahl && zahl->isVisibleTo(&d)) {
                    bildlauf->ensureWidgetVisible(zahl);
                    const QString text = boxText(zahl);
                    const int zuvor = leiste->value();
                    wheel(zahl, zuvor > leiste->minimum() ? 1 : -1, drehung.seitwaerts);
                    EXPECT_NE(leiste->value(), zuvor) << zahl->objectName().toStdString();
                    EXPECT_EQ(boxText(zahl), text);
                    EXPECT_FALSE(zahl->hasFocus());
                }
                click(d.OKButton);
                EXPECT_EQ(settings::einstellungen().GesamtporositaetVerfahren, QStringLiteral("Balke et al. (2000)"));
            });
    }
    // Given the focus (a click or Tab), the list takes the wheel; the page stays.
    openWith<FEinstellungenParameterberechnungen>(
        EinstellungenParameterberechnungenZeigen, [&](FEinstellungenParameterberechnungen& d) {
            auto* bildlauf = d.findChild<QScrollArea*>(QStringLiteral("Bildlauf"));
            ASSERT_NE(bildlauf, nullptr);
            QComboBox* liste = d.abs_poro;
            bildlauf->ensureWidgetVisible(liste);
            liste->setFocus(Qt::TabFocusReason);
            const int seite = bildlauf->verticalScrollBar()->value();
            const int quer = bildlauf->horizontalScrollBar()->value();
            // Toward the user is the next entry, away the one before.
            wheel(liste, liste->currentIndex() + 1 < liste->count() ? -1 : 1);
            const QString gewaehlt = liste->currentText();
            EXPECT_NE(gewaehlt, QStringLiteral("Balke et al. (2000)"));
            EXPECT_EQ(bildlauf->verticalScrollBar()->value(), seite);
            EXPECT_EQ(bildlauf->horizontalScrollBar()->value(), quer);
            click(d.OKButton);
            EXPECT_EQ(settings::einstellungen().GesamtporositaetVerfahren, gewaehlt);
        });
}

TEST_F(WheelInDialogs, NoListOrNumberBoxOfAnyDialogTakesTheWheelWithoutTheFocus)
{
    int boxes = 0;
    for (const dialogtest::SettingsDialogOpener& c : dialogtest::settingsDialogOpeners(true)) {
        SCOPED_TRACE(c.name);
        openWith<QDialog>(c.opener, [&](QDialog& d) {
            auto* bildlauf = d.findChild<QScrollArea*>(QStringLiteral("Bildlauf"));
            QList<QWidget*> found;
            for (QComboBox* list : d.findChildren<QComboBox*>())
                found << list;
            for (QAbstractSpinBox* number : d.findChildren<QAbstractSpinBox*>())
                found << number;
            for (QWidget* box : found) {
                if (!box->isVisibleTo(&d) || !box->isEnabled())
                    continue;
                SCOPED_TRACE(box->objectName().toStdString());
                ++boxes;
                // A click or Tab gives a box the focus, the wheel never does.
                EXPECT_NE(int(box->focusPolicy()) & int(Qt::WheelFocus), int(Qt::WheelFocus));
                if (bildlauf)
                    bildlauf->ensureWidgetVisible(box);
                box->clearFocus();
                const QString vorher = boxText(box);
                for (int notches : {-1, 1, 1, -1})
                    wheel(box, notches);
                EXPECT_EQ(boxText(box), vorher);
                EXPECT_FALSE(box->hasFocus());
            }
            click(d.findChild<QPushButton*>(QStringLiteral("CancelButton")));
        });
    }
    EXPECT_GE(boxes, 20) << "the dialogs' list boxes were tried";
}

} // namespace
